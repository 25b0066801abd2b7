/*
 * Checks how an assets folder is picked from an ordered list of candidates, using real folders
 * made for each test: the earliest one that holds a scenes/ folder is returned, and failing that
 * the error lists the places tried.
 */
#include "engine/runtime/asset_folder.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using testing_support::TempFolder;

TEST(AssetFolderTest, TheFirstCandidateWithScenesWins) {
    TempFolder folder;
    folder.Write("empty/readme.txt", "no scenes here");
    folder.Write("first/scenes/Boot.json", "{}");
    folder.Write("second/scenes/Boot.json", "{}");
    const Result<std::string> found =
        FindAssetFolder({"", folder.File("missing"), folder.File("empty"), folder.File("first"), folder.File("second")});
    ASSERT_TRUE(found.ok()) << found.error();
    EXPECT_EQ(*found, folder.File("first"));
}

TEST(AssetFolderTest, NoneFoundNamesEveryFolderLookedIn) {
    TempFolder folder;
    folder.Write("empty/readme.txt", "no scenes here");
    const Result<std::string> found = FindAssetFolder({folder.File("missing"), "", folder.File("empty")});
    ASSERT_FALSE(found.ok());
    // The empty candidate leaves no mark on the message, not even a second space between the two
    // paths.
    EXPECT_EQ(found.error(), "no assets folder (a folder with scenes/) found; looked in: " + folder.File("missing") + " " +
                                 folder.File("empty"));
}

}  // namespace
}  // namespace engine
