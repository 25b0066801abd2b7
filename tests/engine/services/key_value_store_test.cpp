/*
 * Checks the key-value stores, in memory and on disk, and the default services that hold them. A
 * change alters the values at once and is marked pending; the end of the world's frame, or a
 * direct Save, writes all pending changes in one go through a temporary file and a rename. Much of
 * the work is about bad circumstances: damaged or odd files, killed writers, planted links and
 * folders that refuse writes. In each, the old content must survive, either in place or under a
 * new name, and the log must tell what happened.
 */
#include "engine/core/world.h"
#include "engine/services/file_key_value_store.h"
#include "engine/services/services.h"
#include "support/temp_folder.h"
#include "support/trace_capture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <random>

using namespace engine;
using testing_support::TempFolder;
using testing_support::TraceCapture;

namespace {

// Directory iteration has no fixed order, so the names are sorted; the lists they are compared
// with must be in sorted order too.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Exceptions are switched off for the parse: broken text gives a discarded value, which is not an
// object, so a test can report it instead of ending in a throw.
nlohmann::json ReadJson(const TempFolder& folder, const std::string& name) {
    return nlohmann::json::parse(folder.Read(name), nullptr, false);
}

}  // namespace

TEST(MemoryKeyValueStore, IntegersAndTextsReadOnlyAsTheirOwnKind) {
    MemoryKeyValueStore store;
    store.SetInt("n", -3);
    store.SetString("s", "mk");
    struct Case {
        const char* key;
        int32_t asInt;
        std::string asText;
        bool has;
    } cases[] = {
        {"n", -3, "fallback", true},
        {"s", 7, "mk", true},
        {"absent", 7, "fallback", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(store.GetInt(c.key, 7), c.asInt) << c.key;
        EXPECT_EQ(store.GetString(c.key, "fallback"), c.asText) << c.key;
        EXPECT_EQ(store.HasKey(c.key), c.has) << c.key;
    }
    store.SetString("n", "now a text");  // a key changes kind when set with the other kind
    EXPECT_EQ(store.GetInt("n", 1), 1);
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("s"));
}

TEST(MemoryKeyValueStore, EveryChangeAndWriteIsTraced) {
    TraceCapture trace;
    World world;
    MemoryKeyValueStore store;
    store.SetInt("PlayMusic", 1);
    store.SetString("Language", "mk");
    store.DeleteAll();
    // The three changes above cause a single write event, and it comes only once the frame has
    // run.
    world.Frame(1 / 60.0f);
    const auto events = trace.Of("store");
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0]["op"], "set-int");
    EXPECT_EQ(events[0]["key"], "PlayMusic");
    EXPECT_EQ(events[0]["value"], 1);
    EXPECT_EQ(events[1]["op"], "set-string");
    EXPECT_EQ(events[1]["value"], "mk");
    EXPECT_EQ(events[2]["op"], "delete-all");
    EXPECT_EQ(events[3]["op"], "write");
    EXPECT_EQ(events[3]["value"], 0);  // the number of keys written
}

// Only the path is prepared here; each test makes its own store, because much of what is checked
// happens in the constructor.
class FileStoreTest : public ::testing::Test {
protected:
    std::string Path() const { return folder.File("progress.json"); }
    TempFolder folder;
    TraceCapture trace;
};

TEST_F(FileStoreTest, ChangesReachTheFileAtTheEndOfTheFrameOnceAndReadBack) {
    World world;
    {
        FileKeyValueStore store(Path());
        store.SetInt("ScoreAdd20", 31);
        store.SetString("Language", "mk");
        EXPECT_FALSE(std::filesystem::exists(Path()));  // not before the frame ends
        EXPECT_TRUE(store.hasPendingChanges());
        world.Frame(1 / 60.0f);
        EXPECT_FALSE(store.hasPendingChanges());
        EXPECT_EQ(store.saveCount(), 1);  // both changes in one write
        world.Frame(1 / 60.0f);
        EXPECT_EQ(store.saveCount(), 1);  // nothing new, nothing written
    }
    EXPECT_EQ(ReadJson(folder, "progress.json"), (nlohmann::json{{"Language", "mk"}, {"ScoreAdd20", 31}}));
    // A second store on the same path has nothing but the file to go by, so it proves the values
    // were read back.
    FileKeyValueStore again(Path());
    EXPECT_EQ(again.GetInt("ScoreAdd20"), 31);
    EXPECT_EQ(again.GetString("Language"), "mk");
    EXPECT_TRUE(again.setAsidePath().empty());
}

TEST_F(FileStoreTest, AWorldThatEndsBeforeItsFrameEndsDoesNotStopLaterWrites) {
    FileKeyValueStore store(Path());
    {
        World first;
        store.SetInt("a", 1);  // queued on a world that never finishes its frame
    }
    // The write queued on the first world was lost with it. The store must not go on believing
    // that a write is still queued, or the next change would never reach the disk.
    World second;
    store.SetInt("b", 2);
    second.Frame(1 / 60.0f);
    // "a" was still pending, so it is written together with "b" and not lost.
    EXPECT_EQ(ReadJson(folder, "progress.json"), (nlohmann::json{{"a", 1}, {"b", 2}}));
}

TEST_F(FileStoreTest, WritesGoThroughATemporaryFileThatIsRenamedOverTheOldOne) {
    folder.Write("progress.json", "{\"old\": 1}");
    FileKeyValueStore store(Path());
    EXPECT_EQ(store.temporaryPrefix(), Path() + ".tmp-");
    EXPECT_EQ(store.GetInt("old"), 1);
    // The old file is never written in place: a reader holding it open still sees it whole.
    struct stat before {};
    ASSERT_EQ(stat(Path().c_str(), &before), 0);
    // Opened before the save, this stream keeps the old file alive after the rename. Its inode
    // number therefore cannot be given to the new file, which makes the comparison below reliable.
    std::ifstream oldReader(Path(), std::ios::binary);
    store.SetInt("new", 2);
    ASSERT_TRUE(store.Save());
    struct stat after {};
    ASSERT_EQ(stat(Path().c_str(), &after), 0);
    // A different inode means the path now names another file, not the old one with new content.
    EXPECT_NE(before.st_ino, after.st_ino);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(oldReader), {}), "{\"old\": 1}");
    EXPECT_EQ(FilesIn(folder.path()), (std::vector<std::string>{"progress.json"}));
    EXPECT_EQ(ReadJson(folder, "progress.json"), (nlohmann::json{{"new", 2}, {"old", 1}}));
    const auto writes = trace.Of("store");
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes.back()["op"], "write");
    EXPECT_EQ(writes.back()["key"], Path());
}

TEST_F(FileStoreTest, LeftoversOfKilledWritersAreRemovedAtStartAndNeverRead) {
    // Names a killed run leaves: the fixed name of earlier versions, and fresh names of writers
    // that are gone (no process has id 0x7ffffff0). A live writer's file (this process's parent)
    // is left alone.
    const std::string live = "progress.json.tmp-" + std::to_string(getppid()) + "-0000beef";
    folder.Write("progress.json.tmp", "{\"half\": ");
    // 2147483632 is 0x7ffffff0 in decimal, the process id in this name.
    folder.Write("progress.json.tmp-2147483632-1234abcd", "{\"half\": 2");
    folder.Write(live, "{}");
    // This name starts like a temporary file but has no dash and writer id after ".tmp", so the
    // clean-up must pass over it.
    folder.Write("progress.json.tmpfile", "not ours");
    folder.Write("progress.json", "{\"old\": 1}");
    FileKeyValueStore store(Path());
    EXPECT_EQ(store.GetInt("old"), 1);
    EXPECT_FALSE(store.HasKey("half"));
    EXPECT_EQ(FilesIn(folder.path()), (std::vector<std::string>{"progress.json", live, "progress.json.tmpfile"}));
}

TEST_F(FileStoreTest, ASymlinkPlantedWhereTheTemporaryFileGoesIsNeverWrittenThrough) {
    // Whatever name an attacker guesses, the write makes its own file and leaves the target alone.
    folder.Write("victim", "precious");
    // Two names are linked to the victim file: the fixed one, and one with this process's own id,
    // which a writer here could come upon. A plain open for writing would follow the link and
    // destroy the target.
    for (const std::string& name : std::vector<std::string>{"progress.json.tmp", "progress.json.tmp-" + std::to_string(getpid()) + "-00000000"})
        ASSERT_EQ(symlink(folder.File("victim").c_str(), folder.File(name).c_str()), 0);
    FileKeyValueStore store(Path());
    // Repeated saves give a name clash more chances to show; the last value written is 19.
    for (int i = 0; i < 20; ++i) {
        store.SetInt("k", i);
        ASSERT_TRUE(store.Save());
    }
    EXPECT_EQ(folder.Read("victim"), "precious");
    EXPECT_EQ(ReadJson(folder, "progress.json"), (nlohmann::json{{"k", 19}}));
    EXPECT_FALSE(std::filesystem::is_symlink(Path()));
}

TEST_F(FileStoreTest, AFifoOrADeviceInPlaceOfTheFileIsSetAsideAtOnce) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        const char* reason;
    } cases[] = {
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, "not a regular file"},
        {"a symlink to /dev/zero", [](const std::string& p) { ASSERT_EQ(symlink("/dev/zero", p.c_str()), 0); },
         "not a regular file"},
        {"a file past the size cap",
         [](const std::string& p) {
             // The text alone is as long as the cap, and the JSON around it takes the file past
             // it. It is valid JSON, so only its size can be the reason for refusing it.
             std::ofstream(p) << "{\"Language\": \"" << std::string(FileKeyValueStore::kMaxStoreFileBytes, 'a') << "\"}";
         },
         "larger than 4 MiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(folder.path());
        std::filesystem::create_directories(folder.path());
        c.make(Path());
        trace.Clear();
        FileKeyValueStore store(Path());  // returns: a FIFO with no writer would block a plain open
        EXPECT_TRUE(store.values().empty());
        EXPECT_FALSE(store.setAsidePath().empty());
        EXPECT_TRUE(trace.Logged("error", c.reason));
        // symlink_status looks at the link itself. A plain exists would follow it and could not
        // tell whether the link had been moved.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(Path())));
        store.SetInt("k", 1);
        EXPECT_TRUE(store.Save());
        // After the odd entry is out of the way the path works normally: a save makes a regular
        // file that loads again.
        EXPECT_EQ(FileKeyValueStore(Path()).GetInt("k"), 1);
    }
}

TEST_F(FileStoreTest, MissingFoldersAreMadeOnTheFirstWrite) {
    const std::string path = folder.File("deep/er/progress.json");
    FileKeyValueStore store(path);
    store.SetInt("k", 5);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(FileKeyValueStore(path).GetInt("k"), 5);
}

// Kills a writer at random moments: whatever is on disk afterwards is a whole, consistent file.
TEST_F(FileStoreTest, AKillAtAnyMomentLeavesTheOldOrTheNewFile) {
    // A fixed seed repeats the same delays in each run, though the moment at which the child is
    // hit still depends on scheduling.
    std::mt19937 random(12345);
    int sawFile = 0;
    for (int round = 0; round < 30; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            World world;  // the three changes of one frame are written together
            FileKeyValueStore store(Path());
            // The counter goes on from the file, so each round also loads what the previous kill
            // left behind.
            int32_t next = store.GetInt("counter") + 1;
            // The loop has no exit: the child must never return into the test runner, and only the
            // kill ends it.
            for (;; ++next) {
                store.SetInt("counter", next);
                // Length and letter follow from the counter, which ties the three values together.
                // For 100 the pad is 20003 times "w" and check is 700; a mix of two frames would
                // not fit.
                store.SetString("pad", std::string(20000 + next % 97, static_cast<char>('a' + next % 26)));
                store.SetInt("check", next * 7);
                world.Frame(1 / 60.0f);
            }
        }
        usleep(std::uniform_int_distribution<int>(500, 20000)(random));
        kill(child, SIGKILL);
        int status = 0;
        // Waiting collects the dead child. Until then its process id still exists, and a later
        // store could take its temporary file for that of a live writer.
        waitpid(child, &status, 0);
        // A kill before the first completed write leaves no file, which is a valid outcome and not
        // a failure.
        if (!std::filesystem::exists(Path())) continue;
        ++sawFile;
        const nlohmann::json doc = ReadJson(folder, "progress.json");
        ASSERT_TRUE(doc.is_object()) << "round " << round << ": the file is not whole";
        const int counter = doc["counter"].get<int>();
        EXPECT_EQ(doc["check"].get<int>(), counter * 7);
        EXPECT_EQ(doc["pad"].get<std::string>().size(), static_cast<size_t>(20000 + counter % 97));
    }
    // Guards against a test that proves nothing: if every child had died before its first write,
    // none of the checks above would have run.
    EXPECT_GT(sawFile, 0);
    // The order matters: building this store clears away what the last killed child may have left,
    // and only then is the folder listed.
    FileKeyValueStore after(Path());  // and it loads without being set aside
    EXPECT_TRUE(after.setAsidePath().empty());
    EXPECT_EQ(FilesIn(folder.path()), (std::vector<std::string>{"progress.json"}));  // no temporary file left
}

TEST_F(FileStoreTest, ABadFileIsMovedAsideNamedInTheLogAndTheStoreStartsEmpty) {
    const std::string notANumber = " is neither a 32-bit integer nor a text";
    // One unusable value condemns the whole file; no part of it is loaded. 4294967296 is two to
    // the power of 32, far above 2147483647, the largest value a signed 32-bit integer holds.
    const struct {
        std::string what, text, reason;
    } bad[] = {
        {"not json", "PlayMusic=1", "(the file is not valid JSON)"},
        {"truncated", "{\"PlayMusic\": 1, \"Langu", "(the file is not valid JSON)"},
        {"empty", "", "(the file is empty)"},
        {"a list", "[1, 2]", "(expected a JSON object of keys)"},
        {"a fraction", "{\"ScoreAdd10\": 1.5}", "the value of \"ScoreAdd10\"" + notANumber},
        {"beyond 32 bits", "{\"ScoreAdd10\": 4294967296}", "the value of \"ScoreAdd10\"" + notANumber},
        {"a nested value", "{\"ScoreAdd10\": [1]}", "the value of \"ScoreAdd10\"" + notANumber},
        {"a null", "{\"Language\": null}", "the value of \"Language\"" + notANumber},
    };
    for (auto& [what, text, reason] : bad) {
        SCOPED_TRACE(what);
        // The folder is emptied for each case, so a file set aside earlier cannot be mistaken for
        // this one.
        std::filesystem::remove_all(folder.path());
        std::filesystem::create_directories(folder.path());
        folder.Write("progress.json", text);
        trace.Clear();
        FileKeyValueStore store(Path());
        EXPECT_TRUE(store.values().empty());
        ASSERT_FALSE(store.setAsidePath().empty());
        EXPECT_EQ(store.setAsidePath().rfind(Path() + ".corrupt-", 0), 0u);
        EXPECT_FALSE(std::filesystem::exists(Path()));
        EXPECT_TRUE(trace.Logged("error", Path()));
        // The log must name both the original path and the new one, so that the player's data can
        // be found again.
        EXPECT_TRUE(trace.Logged("error", store.setAsidePath()));
        EXPECT_TRUE(trace.Logged("error", reason));
        // The next write makes a fresh file and leaves the bad one as it was.
        store.SetInt("LevelDificculty", 2);
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(FileKeyValueStore(Path()).GetInt("LevelDificculty"), 2);
        // Read as raw bytes and after the new save, to show that neither the move nor the later
        // write touched the content.
        std::ifstream kept(store.setAsidePath(), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), text);
    }
}

TEST_F(FileStoreTest, AFolderInPlaceOfTheFileIsAlsoSetAside) {
    std::filesystem::create_directories(Path());
    FileKeyValueStore store(Path());
    EXPECT_FALSE(store.setAsidePath().empty());
    // The folder is moved as a whole and is still a folder under its new name, so anything in it
    // would be kept.
    EXPECT_TRUE(std::filesystem::is_directory(store.setAsidePath()));
    store.SetInt("k", 1);
    EXPECT_TRUE(store.Save());
}

TEST_F(FileStoreTest, TwoBadFilesInOneSecondGetTwoNames) {
    folder.Write("progress.json", "x");
    // Each store is a temporary that is gone at the end of its statement, so the second one starts
    // from the file alone.
    const std::string first = FileKeyValueStore(Path()).setAsidePath();
    folder.Write("progress.json", "y");
    const std::string second = FileKeyValueStore(Path()).setAsidePath();
    EXPECT_NE(first, second);
    // Both contents are read back, since a reused name would have let the second file replace the
    // first.
    EXPECT_EQ(folder.Read(std::filesystem::path(first).filename().string()), "x");
    EXPECT_EQ(folder.Read(std::filesystem::path(second).filename().string()), "y");
}

namespace {
// Makes a folder immutable (even for root) for the life of the guard, where the file system allows.
class ImmutableFolder {
public:
    // Reads the folder's present flags and adds the immutable one. If opening or either ioctl
    // fails, ok_ stays false, and the test must ask ok() before relying on the lock.
    explicit ImmutableFolder(const std::string& path) : fd_(open(path.c_str(), O_RDONLY | O_DIRECTORY)) {
        if (fd_ < 0 || ioctl(fd_, FS_IOC_GETFLAGS, &flags_) != 0) return;
        int set = flags_ | FS_IMMUTABLE_FL;
        ok_ = ioctl(fd_, FS_IOC_SETFLAGS, &set) == 0;
    }
    // The saved flags go back first, because the ioctl needs the descriptor open. They are
    // restored only if they were changed, while the descriptor is closed whenever it was opened.
    ~ImmutableFolder() {
        if (ok_) ioctl(fd_, FS_IOC_SETFLAGS, &flags_);
        if (fd_ >= 0) close(fd_);
    }
    bool ok() const { return ok_; }

private:
    // Owned by the guard and kept open for its whole life, because the destructor needs it to undo
    // the flag.
    int fd_;
    int flags_ = 0;
    bool ok_ = false;
};
}  // namespace

TEST_F(FileStoreTest, ABadFileThatCannotBeMovedAsideIsNeverOverwritten) {
    folder.Write("progress.json", "garbage the player may want back");
    // The file has to be written before the lock, as nothing can be created in the folder
    // afterwards. Being local, the guard is destroyed before the fixture's folder, which can then
    // be deleted again.
    ImmutableFolder lock(folder.path());
    if (!lock.ok()) GTEST_SKIP() << "the file system cannot make a folder immutable here";
    FileKeyValueStore store(Path());
    // A store that could not rescue the old file refuses to write at all. The change stays in
    // memory and pending, and Save reports failure.
    EXPECT_FALSE(store.writable());
    EXPECT_TRUE(trace.Logged("error", "could not be moved aside"));
    store.SetInt("k", 1);
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(store.hasPendingChanges());
    // An immutable folder blocks new names and renames but not writing into a file already there,
    // so this shows that the store did not fall back to that.
    EXPECT_EQ(folder.Read("progress.json"), "garbage the player may want back");
}

TEST_F(FileStoreTest, AFailedWriteIsReportedOnceAndStaysPending) {
    folder.Write("blocker", "a file where the folder should be");
    FileKeyValueStore store(folder.File("blocker/progress.json"));
    store.SetInt("k", 1);
    EXPECT_FALSE(store.Save());
    store.SetInt("k", 2);
    EXPECT_FALSE(store.Save());
    // A failed save must not clear the mark, or the change would never be tried again.
    EXPECT_TRUE(store.hasPendingChanges());
    EXPECT_EQ(trace.Logs("error").size(), 1u);
    EXPECT_TRUE(trace.Of("store").back()["op"] == "set-int");  // no write event for a failed write
}

TEST(Services, StartWithInMemoryStandIns) {
    // A pointer cast gives null for any other type, so this checks which store is installed, not
    // merely that there is one.
    EXPECT_NE(dynamic_cast<MemoryKeyValueStore*>(&Services::Storage()), nullptr);
    Services::Storage().SetInt("x", 1);
    // The key set above must not survive the reset; otherwise one test's data would reach the next
    // through the shared services.
    Services::ResetToDefaults();
    EXPECT_FALSE(Services::Storage().HasKey("x"));
    Services::SetStorage(nullptr);  // clearing a service puts the stand-in back, never a null
    EXPECT_FALSE(Services::Storage().HasKey("x"));
}
