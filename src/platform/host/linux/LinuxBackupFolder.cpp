// The copies' calls on Linux: the XDG data folder, and POSIX calls that put a copy on the disk
// whole before its name appears (write, fsync, rename without replacing, fsync of the folder).

#include "Backups.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace backups {

namespace {

namespace fs = std::filesystem;

// Empty when neither variable holds an absolute path. With HOME=/home/u alone the result is
// /home/u/.local/share/kz3editor/backups.
std::string Root() {
    // The XDG rule: a relative $XDG_DATA_HOME is ignored.
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data != nullptr && data[0] == '/')
        return std::string(data) + "/kz3editor/backups";
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/')
        return {};
    return std::string(home) + "/.local/share/kz3editor/backups";
}

// Links and ".." are resolved as far as the path exists, so two spellings of one file give one
// string; the part that does not exist yet is kept. On an error the less resolved form is
// returned.
std::string FullPath(const std::string& path) {
    std::error_code error;
    const fs::path absolute = fs::absolute(fs::path(path), error);
    if (error)
        return path;
    const fs::path canonical = fs::weakly_canonical(absolute, error);
    return (error ? absolute : canonical).native();
}

bool MakeFolders(const std::string& folder) {
    std::error_code error;
    if (fs::is_directory(fs::path(folder), error))
        return true;
    // The error and result of this call are passed over: what counts is whether the folder is
    // there afterwards, even if another process made it.
    fs::create_directories(fs::path(folder), error);
    return fs::is_directory(fs::path(folder), error);
}

bool Retried(int result) {
    return result < 0 && errno == EINTR;
}

// Empties a file already at `path`, but fails if the last part of the path is a link. After false,
// a partly written file may remain there.
bool WriteFlushed(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    int fd;
    do
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    while (Retried(fd));
    if (fd < 0)
        return false;
    std::size_t written = 0;
    while (written < bytes.size()) {
        // One write may take fewer bytes than asked, so the next one starts at `written`.
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    int flushed;
    do
        flushed = ::fsync(fd);
    while (Retried(flushed));
    // close stands first so that the descriptor is released even when the flush failed.
    return ::close(fd) == 0 && flushed == 0;
}

// A file's own fsync does not cover its name, which is an entry of the folder.
bool FlushFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flushed;
    do
        flushed = ::fsync(fd);
    while (Retried(flushed));
    ::close(fd);
    return flushed == 0;
}

bool RenameNew(const std::string& from, const std::string& to) {
    // A hard link cannot replace what is there; the temporary name then goes. A file system
    // without links gets a rename, once nothing has the name (the save's lock keeps other
    // writers of its copies out).
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
    } else {
        struct stat st {};
        // The order matters: errno is still link's in the first test, so a taken name (EEXIST)
        // ends here, and lstat then sets it anew. lstat also finds a link that points nowhere,
        // which counts as taken.
        if ((errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) ||
            ::lstat(to.c_str(), &st) == 0 || errno != ENOENT ||
            ::rename(from.c_str(), to.c_str()) != 0)
            return false;
    }
    // When this fails, the file already has its new name.
    return FlushFolder(fs::path(to).parent_path().native());
}

std::vector<std::string> FileNames(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // A folder that cannot be opened gives an empty list.
    for (fs::directory_iterator it(fs::path(folder), error), end; !error && it != end;
         it.increment(error))
        if (it->is_regular_file(error))
            names.push_back(it->path().filename().native());
    return names;
}

bool ReadAll(const std::string& path, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    // O_NONBLOCK keeps the open from waiting on a pipe without a writer; the S_ISREG test below
    // then refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st {};
    // At most 16 MiB (1 << 24 is 16777216 bytes), judged by the size before reading.
    bool read = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= (1 << 24);
    std::uint8_t chunk[1 << 16];
    while (read) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // Zero is the end of the file, a negative count a failure; `bytes` then keeps what was
            // read so far.
            read = n == 0;
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    ::close(fd);
    return read;
}

bool Remove(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

std::string Join(const std::string& folder, const std::string& name) {
    return folder + "/" + name;
}

} // namespace

TBackupCalls SystemBackupCalls() {
    // Matched by position: MakeFolders and Remove have the same signature, so swapping them would
    // still compile.
    return {Root, FullPath, MakeFolders, WriteFlushed, RenameNew, FileNames, ReadAll, Remove, Join};
}

} // namespace backups
