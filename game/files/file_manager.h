// Looks at folders below the application's data folder: whether one exists, and what folders
// and files it holds. Creating, deleting and moving a folder are only checked and reported in
// the log; nothing on disk is ever changed. One instance, made on first use.
//
// Every folder name is relative to the data folder. A name that would reach outside it (an
// absolute path, a ".." part, or a symlink that leads out) is refused with an error line, and so is every name
// before initialize() has set the data folder, so no caller can make the manager look elsewhere
// on the device.
#pragma once

#include "engine/core/component.h"

#include <string>
#include <vector>

namespace game {

class FileManager final : public engine::Component {
    ENGINE_COMPONENT(FileManager)
public:
    static constexpr const char* kObjectName = "FileManager";
    static constexpr const char* kGameDataFolder = "gamedata";

    std::string path;  // the data folder, set by initialize() and by nothing else

    // The instance, made (on a new object named "FileManager") when there is none.
    static FileManager* Instance();

    void initialize();
    bool checkDirectory(const std::string& directory);
    void createDirectory(const std::string& directory);
    void deleteDirectory(const std::string& directory);
    void moveDirectory(const std::string& originalDestination, const std::string& newDestination);
    // Full paths, sorted; a folder that does not exist gives an empty list and a warning.
    std::vector<std::string> findSubDirectories(const std::string& directory);
    std::vector<std::string> findFiles(const std::string& directory);
    // Forgets the instance; its object stays. Run when the application quits.
    void destroyInstance();

    // The path is shown but cannot be set from data or a control client: it is what keeps every
    // name inside the data folder.
    void Fields(engine::FieldVisitor& f) override;
    static void Operations(engine::OperationTable<FileManager>& ops);

private:
    inline static engine::Ref<FileManager> instance;

    // path + "/" + directory, or "" (with an error line) for a name that leaves the data folder
    // or before initialize() (an empty path would make every name a folder of the root).
    std::string FullPath(const std::string& directory) const;
    bool Exists(const std::string& directory) const;
    enum class EntryKind { Folder, File };
    std::vector<std::string> List(const std::string& directory, EntryKind kind) const;
};

}  // namespace game
