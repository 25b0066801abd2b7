/*
 * Writes files so that a reader finds the old content or the complete new content, and appends
 * lines or moves files aside for the services that keep data. A full write goes through folder
 * creation, an exclusively made temporary, a flush, a rename and a folder flush, in that order.
 * Temporary names carry the writer's process id, which the later clean-up uses to tell abandoned
 * files from those in use. Failures come back as a status with the system's reason.
 */
#include "engine/services/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine::FileIo {
namespace {

std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Reads errno, so it must run before any other call can change it; callers build their status
// before they close or unlink.
std::string Reason(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

// One write call may take only part of the text: of 10 bytes it may accept 6, and the next round
// sends the other 4. A call interrupted by a signal is repeated.
bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// A rename is an entry in the folder, so the folder needs its own flush to survive a power cut.
// This is best effort: failures are not reported.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool Exists(const std::string& path) {
    struct stat st {};
    // lstat does not follow links, so a dangling symlink counts as existing and MoveAside will not
    // pick its name.
    return ::lstat(path.c_str(), &st) == 0;
}

// "a/b.json" gives "a", "/b.json" gives "/" and "b.json" gives ".", so the answer can always be
// opened as a folder name.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Recurses upwards until it meets a folder that exists, then makes the missing ones on the way
// back. stat follows links, so a symlink to a folder is accepted.
Status MakeFolders(const std::string& folder) {
    if (folder.empty() || folder == "." || folder == "/") return Status::Ok();
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return Status::Ok();
        return Status::Error(folder + " exists and is not a folder");
    }
    if (Status parent = MakeFolders(FolderOf(folder)); !parent) return parent;
    // Another process may make the folder between the stat and this call; EEXIST is therefore no
    // failure.
    if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
        return Status::Error(Reason("cannot make folder", folder));
    }
    return Status::Ok();
}

std::string TemporaryPrefix(const std::string& path) { return path + ".tmp-"; }

namespace {

// A name no one else uses: this process's id (so a later start can tell a dead writer's leftover
// from a live one's file) and a random part.
std::string FreshTemporaryName(const std::string& path) {
    static std::mt19937_64 random(std::random_device{}() ^ static_cast<uint64_t>(::getpid()));
    char suffix[32];
    // The mask keeps 32 bits, which fit the eight hex digits; process 1234 might get
    // "1234-0000beef".
    std::snprintf(suffix, sizeof suffix, "%ld-%08llx", static_cast<long>(::getpid()),
                  static_cast<unsigned long long>(random() & 0xffffffffu));
    return TemporaryPrefix(path) + suffix;
}

// Makes the temporary file exclusively: never through a symlink someone planted, never over a file
// that is there already.
int CreateTemporary(const std::string& path, std::string& tempPath) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        tempPath = FreshTemporaryName(path);
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        // Only a name clash is worth another try with a new random part; any other error would
        // recur, so it is returned with errno intact.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool WriterIsAlive(const std::string& suffix) {
    char* end = nullptr;
    const long pid = std::strtol(suffix.c_str(), &end, 10);
    // The suffix must start with a positive number followed by "-". Anything else names no writer
    // and counts as dead, so its file may be removed.
    if (end == suffix.c_str() || *end != '-' || pid <= 0) return false;
    // Signal 0 delivers nothing and only tests whether the process exists. EPERM means it does,
    // but belongs to another user.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

int RemoveLeftoverTemporaries(const std::string& path) {
    const std::string folder = FolderOf(path);
    // Without a slash, npos + 1 wraps to 0 and the whole path is the base name.
    const std::string base = path.substr(path.find_last_of('/') + 1);
    const std::string prefix = TemporaryPrefix(base);
    const std::string ownPrefix = std::to_string(::getpid()) + "-";
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        const bool oldName = name == base + ".tmp";  // what earlier versions wrote through
        if (!oldName && name.compare(0, prefix.size(), prefix) != 0) continue;
        if (!oldName) {
            // Another copy of the game writing right now keeps its file.
            const std::string writer = name.substr(prefix.size());
            // A file with this process's own id is removed although that id is alive, since ids
            // are reused and an earlier run may have had the same one. So this must not run while
            // this process is writing the same path.
            if (writer.rfind(ownPrefix, 0) != 0 && WriterIsAlive(writer)) continue;
        }
        // unlink removes a symlink itself, never what it points at.
        if (::unlink((folder + "/" + name).c_str()) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}

Status WriteAtomically(const std::string& path, const std::string& text) {
    if (Status folder = MakeFolders(FolderOf(path)); !folder) return folder;
    std::string tempPath;
    const int fd = CreateTemporary(path, tempPath);
    if (fd < 0) return Status::Error(Reason("cannot create", tempPath));
    // The data must be on the disk before the rename; otherwise a power cut could leave the real
    // name pointing at an incomplete file.
    if (!WriteAll(fd, text) || ::fsync(fd) != 0) {
        const Status failed = Status::Error(Reason("cannot write", tempPath));
        ::close(fd);
        ::unlink(tempPath.c_str());
        return failed;
    }
    // Some file systems report a delayed write error only on close, so the old file is not
    // replaced until close succeeds.
    if (::close(fd) != 0) {
        const Status failed = Status::Error(Reason("cannot close", tempPath));
        ::unlink(tempPath.c_str());
        return failed;
    }
    // The temporary lies in the same folder, which lets rename swap the file in one step without
    // crossing file systems.
    if (::rename(tempPath.c_str(), path.c_str()) != 0) {
        const Status failed = Status::Error(Reason("cannot replace", path));
        ::unlink(tempPath.c_str());
        return failed;
    }
    SyncFolder(FolderOf(path));
    return Status::Ok();
}

Status AppendLine(const std::string& path, const std::string& line, Flush flush) {
    if (Status folder = MakeFolders(FolderOf(path)); !folder) return folder;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return Status::Error(Reason("cannot open", path));
    const bool ok = WriteAll(fd, line + "\n") && (flush == Flush::No || ::fsync(fd) == 0);
    const Status written = ok ? Status::Ok() : Status::Error(Reason("cannot write", path));
    ::close(fd);
    return written;
}

Result<std::string> MoveAside(const std::string& path) {
    const std::string base = path + ".corrupt-" + TimeStamp();
    std::string aside = base;
    // A second file moved within the same second gets "-2", the next "-3", so earlier ones are
    // kept.
    for (int n = 2; Exists(aside); ++n) aside = base + "-" + std::to_string(n);
    if (std::rename(path.c_str(), aside.c_str()) != 0) return Status::Error(Reason("cannot move", path));
    return aside;
}

}  // namespace engine::FileIo
