// The data folder's file helpers: a folder that cannot be made is reported as a failure, with the
// reason, at every depth.
#include "engine/services/atomic_file.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

TEST(FileIo, AFolderThatCannotBeMadeIsAFailureWithItsReason) {
    testing_support::TempFolder folder;
    folder.Write("file", "x");
    for (const std::string& below : {folder.File("file"), folder.File("file/a"), folder.File("file/a/b/c")}) {
        const engine::Status made = engine::FileIo::MakeFolders(below);
        EXPECT_FALSE(made) << below;
        EXPECT_NE(made.error().find(folder.File("file")), std::string::npos) << below << ": " << made.error();
    }
    const engine::Status made = engine::FileIo::MakeFolders(folder.File("new/deep/er"));
    EXPECT_TRUE(made) << made.error();
    EXPECT_TRUE(engine::FileIo::Exists(folder.File("new/deep/er")));
}

}  // namespace
