// Reading a stored file: only a file that is not there reads as missing. Anything else that stops
// the read is a fault the caller must see, or a store would start afresh and later write over a
// file it could not read.
#include "engine/base/file_read.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using engine::FileReadResult;

TEST(FileRead, OnlyAnAbsentFileReadsAsMissing) {
    testing_support::TempFolder folder;
    folder.Write("plain.json", "{}");
    ASSERT_EQ(::symlink("loop", folder.File("loop").c_str()), 0);  // a link to itself
    struct Case {
        std::string path;
        FileReadResult expected;
    } cases[] = {
        {folder.File("plain.json"), FileReadResult::Ok},
        {folder.File("absent.json"), FileReadResult::Missing},
        {folder.File("plain.json/under-a-file.json"), FileReadResult::Missing},
        {folder.File("loop"), FileReadResult::Unreadable},
        {folder.path(), FileReadResult::Unreadable},  // a folder in the file's place
    };
    for (const Case& c : cases) {
        std::string text, error;
        EXPECT_EQ(engine::ReadFileLimited(c.path, 1 << 20, text, error), c.expected) << c.path << ": " << error;
        if (c.expected == FileReadResult::Unreadable) {
            EXPECT_FALSE(error.empty()) << c.path;
        }
    }
}

}  // namespace
