#include "engine/base/file_read.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

std::string Reason(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

// Closes the descriptor however the read ends.
struct FileDescriptor {
    int fd;
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

std::string DescribeByteCount(size_t bytes) {
    if (bytes >= (size_t{1} << 20) && bytes % (size_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

Result<FileText> ReadFileLimited(const std::string& path, size_t maxBytes) {
    // Non-blocking, so that opening a FIFO with no writer returns at once instead of waiting.
    const FileDescriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (file.fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return FileText{true, {}};
        return Status::Error(Reason("cannot open", path));
    }
    // Checked on the open descriptor, so the file cannot be swapped between the check and the read.
    struct stat st {};
    if (::fstat(file.fd, &st) != 0) return Status::Error(Reason("cannot examine", path));
    if (!S_ISREG(st.st_mode)) return Status::Error(path + " is not a regular file");
    const std::string tooLarge = path + " is larger than " + DescribeByteCount(maxBytes);
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > maxBytes) return Status::Error(tooLarge);
    FileText read;
    read.text.reserve(static_cast<size_t>(st.st_size));
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Status::Error(Reason("cannot read", path));
        if (n == 0) break;
        // A file that grows while it is read is held to the same cap.
        if (read.text.size() + static_cast<size_t>(n) > maxBytes) return Status::Error(tooLarge);
        read.text.append(buffer, static_cast<size_t>(n));
    }
    return read;
}

}  // namespace engine
