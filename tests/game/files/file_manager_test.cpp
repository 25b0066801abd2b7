// The folder manager: it answers and lists truthfully, reports create, delete and move without
// touching the disk, keeps to the data folder, and makes a new instance after the old one is let go.
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/json_fields.h"
#include "engine/services/services.h"
#include "game/files/file_gui.h"
#include "game/files/file_manager.h"
#include "support/temp_folder.h"
#include "support/trace_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Gives each test an empty data folder, a log capture and a world. The order of the members
// matters: they are destroyed from the last to the first, so the world and its manager go while
// the log capture and the folder still exist.
class FileManagerTest : public ::testing::Test {
protected:
    FileManagerTest() {
        // Set before a test can call initialize(), which takes the manager's path from here.
        engine::Services::Application().SetDataPath(data.path());
    }
    // The instance, initialised, with the log cleared after.
    game::FileManager& Ready() {
        game::FileManager* fm = game::FileManager::Instance();
        fm->initialize();
        trace.Clear();
        return *fm;
    }
    // Looks the manager up without making one. Instance() would create it, so it can't be used to
    // show that none exists yet.
    game::FileManager* Existing() const {
        engine::GameObject* go = world.Find(game::FileManager::kObjectName);
        return go ? go->GetComponent<game::FileManager>() : nullptr;
    }
    // Makes missing parents too, so "levels/zeta" also creates "levels". A folder that is already
    // there is left as it is.
    void Folder(const std::string& name) const { fs::create_directories(data.File(name)); }
    bool IsFolder(const std::string& name) const { return fs::is_directory(data.File(name)); }
    // Every entry under the data folder, to show that nothing changed.
    std::vector<std::string> Everything() const {
        std::vector<std::string> out;
        for (auto& e : fs::recursive_directory_iterator(data.path())) out.push_back(e.path().string());
        // The order in which a folder is walked is not fixed, so two snapshots can only be
        // compared once sorted.
        std::sort(out.begin(), out.end());
        return out;
    }
    // The tests mostly compare this whole list, so an extra line or a changed order fails as much
    // as a missing line.
    Lines Info() const { return trace.Logs("info"); }

    testing_support::TempFolder data;
    testing_support::TraceCapture trace;
    engine::World world;
};

TEST_F(FileManagerTest, InitializeTakesTheDataFolderAndOnlyReportsCreatingAMissingGameData) {
    game::FileManager* fm = game::FileManager::Instance();
    fm->initialize();
    EXPECT_EQ(fm->path, data.path());
    EXPECT_EQ(Info(), (Lines{"file manager initialized.", "Path: " + data.path(), "Creating directory: gamedata"}));
    EXPECT_FALSE(IsFolder("gamedata")) << "nothing is created";
    EXPECT_TRUE(Everything().empty());

    // With the folder present, a second initialize() on the same instance logs the same two lines
    // but no longer the one about creating it.
    Folder("gamedata");
    trace.Clear();
    fm->initialize();
    EXPECT_EQ(Info(), (Lines{"file manager initialized.", "Path: " + data.path()}));
}

TEST_F(FileManagerTest, CreateAndDeleteReportWhatTheyWouldDoAndChangeNothing) {
    game::FileManager& fm = Ready();
    Folder("saves");
    // Taken after "saves" is made, so it is the state that every case below must leave unchanged.
    const auto before = Everything();
    const struct {
        const char* what;
        std::function<void()> call;
        std::string line;
    } cases[] = {
        {"create a new one", [&] { fm.createDirectory("maps"); }, "Creating directory: maps"},
        {"create one that exists", [&] { fm.createDirectory("saves"); },
         "Error: You are trying to create the directory saves but it already exists!"},
        {"delete one that exists", [&] { fm.deleteDirectory("saves"); }, "Deleting directory: saves"},
        {"delete a missing one", [&] { fm.deleteDirectory("maps"); },
         "Error: You are trying to delete the directory maps but it does not exist!"},
    };
    for (const auto& c : cases) {
        trace.Clear();
        c.call();
        EXPECT_EQ(Info(), (Lines{c.line})) << c.what;
        EXPECT_EQ(Everything(), before) << c.what;
    }
}

TEST_F(FileManagerTest, MoveMovesNothingAndComplainsUnlessTheSourceExistsAndTheTargetDoesNot) {
    game::FileManager& fm = Ready();
    const std::string error =
        "Error: You are trying to move a directory but it either does not exist or a folder of the same name "
        "already exists";
    // All four combinations of source and target. Only a source that exists with a free target
    // name gives the "Moving" line; the other three share one error text.
    const struct {
        bool a, b;
        std::string line;
    } cases[] = {
        {true, true, error},
        {true, false, "Moving directory: a"},
        {false, false, error},
        {false, true, error},
    };
    for (const auto& c : cases) {
        // Both folders are removed first, because the case before may have left one that this case
        // needs to be absent.
        fs::remove_all(data.File("a"));
        fs::remove_all(data.File("b"));
        if (c.a) Folder("a");
        if (c.b) Folder("b");
        trace.Clear();
        fm.moveDirectory("a", "b");
        EXPECT_EQ(Info(), (Lines{c.line})) << c.a << c.b;
        // After the "Moving" line for {true, false}, "a" must still be there and "b" still
        // missing.
        EXPECT_EQ(IsFolder("a"), c.a);
        EXPECT_EQ(IsFolder("b"), c.b);
    }
}

TEST_F(FileManagerTest, CheckAndListingAnswerFromTheDisk) {
    game::FileManager& fm = Ready();
    // Folders and files are created in reverse alphabetical order, so a listing in order of
    // creation would not match the sorted one expected below.
    Folder("levels/zeta");
    Folder("levels/alpha");
    data.Write("levels/b.json", "{}");
    data.Write("levels/a.txt", "x");
    data.Write("note.txt", "not a folder");
    EXPECT_TRUE(fm.checkDirectory("levels"));
    EXPECT_TRUE(fm.checkDirectory("levels/alpha"));
    EXPECT_FALSE(fm.checkDirectory("missing"));
    EXPECT_FALSE(fm.checkDirectory("note.txt"));

    // Listings give full paths, not bare names, and each kind leaves out the other: no files among
    // the folders, no folders among the files.
    const std::string levels = data.File("levels");
    EXPECT_EQ(fm.findSubDirectories("levels"), (Lines{levels + "/alpha", levels + "/zeta"}));
    EXPECT_EQ(fm.findFiles("levels"), (Lines{levels + "/a.txt", levels + "/b.json"}));
    EXPECT_EQ(Info(), (Lines{"Checking directory levels for sub directories", "Checking directory levels for files"}));
    EXPECT_TRUE(fm.findFiles("levels/alpha").empty());
}

TEST_F(FileManagerTest, ListingAFolderThatDoesNotExistGivesNothingAndAWarning) {
    game::FileManager& fm = Ready();
    data.Write("note.txt", "x");
    // A missing name and a plain file are treated alike. Each of the two listing calls gives an
    // empty result and its own warning, hence two per name.
    for (const char* name : {"missing", "note.txt"}) {
        trace.Clear();
        EXPECT_TRUE(fm.findSubDirectories(name).empty()) << name;
        EXPECT_TRUE(fm.findFiles(name).empty()) << name;
        EXPECT_EQ(trace.Logs("warning").size(), 2u) << name;
        EXPECT_TRUE(trace.Logged("warning", std::string("The directory ") + name + " cannot be listed")) << name;
    }
}

// The names come from whoever calls the operations (a control client can); none may reach past
// the data folder.
TEST_F(FileManagerTest, NamesThatLeaveTheDataFolderAreRefused) {
    game::FileManager& fm = Ready();
    // A real folder, so that moving it to an outside name can be refused only because of the
    // target.
    Folder("inside");
    const fs::path outside = fs::path(data.path()).parent_path();
    // The parent, a way out and back in by the folder's own name, a way out through an existing
    // folder, an absolute path and the root. The second ends in the data folder itself and is
    // still refused.
    const std::string escapes[] = {"..", "../" + fs::path(data.path()).filename().string(), "inside/../..",
                                   outside.string(), "/"};
    for (const std::string& name : escapes) {
        trace.Clear();
        EXPECT_FALSE(fm.checkDirectory(name)) << name;
        EXPECT_TRUE(fm.findSubDirectories(name).empty()) << name;
        EXPECT_TRUE(fm.findFiles(name).empty()) << name;
        fm.createDirectory(name);
        fm.deleteDirectory(name);
        fm.moveDirectory("inside", name);
        fm.moveDirectory(name, "elsewhere");
        // One error for each of the seven calls: the check, two listings, create, delete, and a
        // move with the bad name on either side.
        EXPECT_EQ(trace.Logs("error").size(), 7u) << name;
        // The listings may log their opening line before they refuse. A "Creating", "Deleting" or
        // "Moving" line would mean the name had been accepted.
        for (const std::string& line : Info())
            EXPECT_EQ(line.rfind("Checking directory ", 0), 0u) << name << ": " << line;
    }
    EXPECT_TRUE(fm.checkDirectory("inside"));
}

TEST_F(FileManagerTest, SymlinksThatLeadOutAreRefusedAndThePathCannotBeMovedElsewhere) {
    game::FileManager& fm = Ready();
    Folder("inside/deeper");
    testing_support::TempFolder elsewhere;
    // This folder really exists behind the link, so a false answer for "away/secret" means it was
    // refused and not merely missing.
    fs::create_directories(elsewhere.File("secret"));
    fs::create_directory_symlink(elsewhere.path(), data.File("away"));
    fs::create_directory_symlink(data.File("inside"), data.File("near"));  // stays inside: fine
    EXPECT_FALSE(fm.checkDirectory("away"));
    EXPECT_FALSE(fm.checkDirectory("away/secret"));
    EXPECT_TRUE(fm.findSubDirectories("away").empty());
    // Two checks and one listing, with one error each.
    EXPECT_EQ(trace.Logs("error").size(), 3u);
    EXPECT_TRUE(fm.checkDirectory("near"));
    // The result is spelled through the link, as near/deeper, and not through the folder it points
    // to.
    EXPECT_EQ(fm.findSubDirectories("near"), Lines{data.File("near/deeper")});

    // The path is shown to a control client but never moved by one, and the attempt fails
    // (a `set` answers it as an error).
    engine::GameObject* holder = world.Find(game::FileManager::kObjectName);
    ASSERT_NE(holder, nullptr);
    const engine::Status set = engine::SetField(fm, "path", "/");
    EXPECT_FALSE(set.ok());
    EXPECT_NE(set.error().find("FileManager.path"), std::string::npos) << set.error();
    EXPECT_NE(set.error().find("data folder"), std::string::npos) << set.error();
    EXPECT_EQ(fm.path, data.path());
    EXPECT_EQ(engine::DumpFields(fm)["path"], data.path());
    // Had the path become "/", this name would mean /etc, which exists on Unix-like systems.
    EXPECT_FALSE(fm.checkDirectory("etc"));
}

TEST_F(FileManagerTest, BeforeInitializeThePathCannotBeSetEither) {
    game::FileManager* fm = game::FileManager::Instance();
    EXPECT_FALSE(engine::SetField(*fm, "path", "/").ok());
    EXPECT_EQ(fm->path, "");
    fm->initialize();
    EXPECT_EQ(fm->path, data.path()) << "initialize() still sets it";
}

TEST_F(FileManagerTest, BeforeInitializeNoNameIsLookedUp) {
    // The folder is there on disk, so the false answer below comes from the manager having no path
    // yet.
    Folder("gamedata");
    game::FileManager* fm = game::FileManager::Instance();
    EXPECT_FALSE(fm->checkDirectory("gamedata"));
    EXPECT_TRUE(fm->findSubDirectories("").empty());
    EXPECT_TRUE(trace.Logged("error", "no data folder"));
}

TEST_F(FileManagerTest, InstanceAfterDestroyInstanceMakesASecondObject) {
    game::FileManager* first = game::FileManager::Instance();
    EXPECT_EQ(game::FileManager::Instance(), first);
    EXPECT_EQ(first->gameObject()->name(), "FileManager");
    first->destroyInstance();
    // The log was not cleared before, so this also shows that Instance() by itself logs nothing.
    EXPECT_EQ(Info(), (Lines{"Instance destroyed"}));
    game::FileManager* second = game::FileManager::Instance();
    // The first object is still in the world, so its address can't have been reused and a
    // different pointer means a new manager.
    EXPECT_NE(second, first);
    // Counts among the roots, because a lookup by name gives back just one object even when two
    // share the name.
    int objects = 0;
    for (engine::GameObject* root : world.roots())
        if (root->name() == "FileManager") ++objects;
    EXPECT_EQ(objects, 2) << "the first object stays";
    EXPECT_EQ(second->gameObject()->name(), "FileManager");
}

TEST_F(FileManagerTest, TheGuiStartsTheManagerOnItsFirstFrameAndDrawsNothing) {
    world.CreateObject("Gui")->AddComponent<game::FileGUI>();
    EXPECT_FALSE(Existing());
    // Adding the component starts nothing by itself; this first frame is what makes the manager
    // appear.
    world.Frame(1.0f / 60);
    ASSERT_TRUE(Existing());
    EXPECT_EQ(Existing()->path, data.path());
    const Lines info = Info();
    // Guards the two indexed reads. Only the first two lines are compared, as initialize() logs
    // more after them.
    ASSERT_GE(info.size(), 2u);
    EXPECT_EQ(info[0], "Starting File Manager GUI");
    EXPECT_EQ(info[1], "file manager initialized.");
}

}  // namespace
