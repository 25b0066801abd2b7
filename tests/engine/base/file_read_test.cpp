// Reading a stored file: only a file that is not there reads as missing. Anything else that stops
// the read is a fault the caller must see, or a store would start afresh and later write over a
// file it could not read.
#include "engine/base/file_read.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

enum class Found { Text, Missing, Fault };

TEST(FileRead, OnlyAnAbsentFileReadsAsMissing) {
    testing_support::TempFolder folder;
    folder.Write("plain.json", "{}");
    ASSERT_EQ(::symlink("loop", folder.File("loop").c_str()), 0);  // a link to itself
    struct Case {
        std::string path;
        Found expected;
    } cases[] = {
        {folder.File("plain.json"), Found::Text},
        {folder.File("absent.json"), Found::Missing},
        {folder.File("plain.json/under-a-file.json"), Found::Missing},
        {folder.File("loop"), Found::Fault},
        {folder.path(), Found::Fault},  // a folder in the file's place
    };
    for (const Case& c : cases) {
        const engine::Result<engine::FileText> read = engine::ReadFileLimited(c.path, 1 << 20);
        const Found found = !read ? Found::Fault : read->missing ? Found::Missing : Found::Text;
        EXPECT_EQ(found, c.expected) << c.path << ": " << read.error();
        if (found == Found::Fault) {
            EXPECT_NE(read.error().find(c.path), std::string::npos) << "the fault names the file: " << read.error();
        }
        if (found == Found::Text) {
            EXPECT_EQ(read->text, "{}");
        }
    }
}

}  // namespace
