/*
 * Answers questions about folders below the data folder, with FullPath as the gate in front of the
 * lookups. A caller passes a relative name, and FullPath returns either a usable path or an empty
 * string, which the callers treat as a stop. initialize() must run first, since it fills the path
 * that FullPath builds on. Creating, deleting and moving go through the same checks but end in a
 * log line.
 */
#include "game/files/file_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/runtime/runtime.h"
#include "engine/services/services.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace game {

namespace fs = std::filesystem;

namespace {

// Judges the name alone, without touching the disk. A ".." part is refused even in a/../b, which
// would end up inside. has_root_name also catches a Windows name such as C:x, which has a drive
// but is not absolute.
bool StaysInside(const std::string& directory) {
    const fs::path name(directory);
    if (name.is_absolute() || name.has_root_name()) return false;
    for (const fs::path& part : name)
        if (part == "..") return false;
    return true;
}

// Whether `full` (canonical) is `base` (canonical) or lies below it.
bool IsWithin(const fs::path& full, const fs::path& base) {
    // Compared part by part, not as text: with base /data/app, the path /data/app/gamedata uses up
    // the whole base and passes, while /data/app2 differs at the second name and fails, although
    // it begins with the same characters.
    auto [baseEnd, fullAt] = std::mismatch(base.begin(), base.end(), full.begin(), full.end());
    (void)fullAt;
    return baseEnd == base.end();
}

}  // namespace

FileManager* FileManager::Instance() {
    if (instance) return instance.get();
    engine::GameObject* holder = engine::World::Current().CreateObject(kObjectName);
    FileManager* made = holder->AddComponent<FileManager>();
    instance = made;
    // The instance is let go when the application quits.
    if (engine::Runtime* runtime = engine::Runtime::Current()) {
        runtime->AtShutdown([mine = engine::Ref<FileManager>(made)] {
            // By shutdown another manager may have taken this one's place; the comparison keeps
            // the callback from dropping that later instance.
            if (mine && instance == mine) mine->destroyInstance();
        });
    }
    return made;
}

void FileManager::initialize() {
    engine::Log::Info("file manager initialized.");
    // Must come before the check below, because FullPath refuses every name while path is empty.
    path = engine::Services::Application().dataPath();
    engine::Log::Info("Path: " + path);
    if (!checkDirectory(kGameDataFolder)) createDirectory(kGameDataFolder);
}

std::string FileManager::FullPath(const std::string& directory) const {
    if (path.empty()) {
        engine::Log::Error("Error: The file manager has no data folder yet (initialize() sets it)");
        return {};
    }
    if (!StaysInside(directory)) {
        engine::Log::Error("Error: The directory " + directory + " lies outside the data folder");
        return {};
    }
    // Symlinks are followed to where they lead: one inside the folder may point anywhere.
    std::error_code ec;
    const fs::path base = fs::weakly_canonical(path, ec);
    // weakly_canonical accepts a tail that does not exist, so the name of a folder still to be
    // made can be checked too. An error in either step counts as a refusal.
    const fs::path full = ec ? fs::path() : fs::weakly_canonical(base / directory, ec);
    if (ec || !IsWithin(full, base)) {
        engine::Log::Error("Error: The directory " + directory + " lies outside the data folder");
        return {};
    }
    return path + "/" + directory;
}

bool FileManager::Exists(const std::string& directory) const {
    const std::string full = FullPath(directory);
    std::error_code ec;
    // False covers a refused name, a missing folder and a plain file of that name alike.
    return !full.empty() && fs::is_directory(full, ec);
}

bool FileManager::checkDirectory(const std::string& directory) { return Exists(directory); }

void FileManager::createDirectory(const std::string& directory) {
    // FullPath has already logged the refusal. Without this return Exists would give false, and
    // the log would go on to announce a new folder.
    if (FullPath(directory).empty()) return;
    if (Exists(directory))
        engine::Log::Info("Error: You are trying to create the directory " + directory + " but it already exists!");
    else
        engine::Log::Info("Creating directory: " + directory);
}

void FileManager::deleteDirectory(const std::string& directory) {
    if (FullPath(directory).empty()) return;
    if (Exists(directory))
        engine::Log::Info("Deleting directory: " + directory);
    else
        engine::Log::Info("Error: You are trying to delete the directory " + directory + " but it does not exist!");
}

void FileManager::moveDirectory(const std::string& originalDestination, const std::string& newDestination) {
    // The second name is checked only if the first one passes, so a refused move logs one error,
    // not two.
    if (FullPath(originalDestination).empty() || FullPath(newDestination).empty()) return;
    if (!Exists(originalDestination) || Exists(newDestination))
        engine::Log::Info("Error: You are trying to move a directory but it either does not exist or a folder of "
                          "the same name already exists");
    else
        engine::Log::Info("Moving directory: " + originalDestination);
}

std::vector<std::string> FileManager::findSubDirectories(const std::string& directory) {
    engine::Log::Info("Checking directory " + directory + " for sub directories");
    return List(directory, EntryKind::Folder);
}

std::vector<std::string> FileManager::findFiles(const std::string& directory) {
    engine::Log::Info("Checking directory " + directory + " for files");
    return List(directory, EntryKind::File);
}

std::vector<std::string> FileManager::List(const std::string& directory, EntryKind kind) const {
    const std::string full = FullPath(directory);
    if (full.empty()) return {};
    std::vector<std::string> out;
    std::error_code ec;
    fs::directory_iterator it(full, ec);
    if (ec) {
        engine::Log::Warning("The directory " + directory + " cannot be listed: " + ec.message());
        return out;
    }
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code typeError;
        // The error code keeps an unreadable entry from throwing; it then counts as neither kind
        // and is left out. Links are followed, so a link to a folder is listed as a folder.
        const bool folder = it->is_directory(typeError);
        const bool file = it->is_regular_file(typeError);
        if ((kind == EntryKind::Folder && folder) || (kind == EntryKind::File && file))
            out.push_back(full + "/" + it->path().filename().string());
    }
    // directory_iterator promises no order, so sorting is what makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

void FileManager::destroyInstance() {
    engine::Log::Info("Instance destroyed");
    // The next Instance() call makes a new manager on a new object, and that one needs
    // initialize() again.
    instance = nullptr;
}

void FileManager::Fields(engine::FieldVisitor& f) {
    // The visitor gets a copy, so a value it writes does not reach path. A difference afterwards
    // shows that a write was tried, and it is refused.
    std::string shown = path;
    f("path", shown);
    if (shown != path) f.Refuse("path", "no value: it is the data folder, which only the game sets");
}

void FileManager::Operations(engine::OperationTable<FileManager>& ops) {
    ops("initialize", &FileManager::initialize);
    ops("checkDirectory", &FileManager::checkDirectory);
    ops("createDirectory", &FileManager::createDirectory);
    ops("deleteDirectory", &FileManager::deleteDirectory);
    ops("findSubDirectories", &FileManager::findSubDirectories);
    ops("findFiles", &FileManager::findFiles);
    ops("destroyInstance", &FileManager::destroyInstance);
}

}  // namespace game
