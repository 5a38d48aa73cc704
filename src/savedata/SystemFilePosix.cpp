// The save's system calls on POSIX: open, pread, pwrite, fdatasync, close, and the writers' lock:
// an open-file-description lock (F_OFD_SETLK) on the whole file.

#include "SystemFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace savedata {

namespace {

bool IsUsableRegularFile(const struct stat& st, TAccess access) {
    return S_ISREG(st.st_mode) &&
           (access == TAccess::Read || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0);
}

TIoStatus StatusOf(int result) {
    if (result == 0)
        return TIoStatus::Done;
    return errno == EINTR ? TIoStatus::Interrupted : TIoStatus::Failed;
}

TIoResult ResultOf(ssize_t n) {
    if (n >= 0)
        return {TIoStatus::Done, static_cast<std::size_t>(n)};
    return {errno == EINTR ? TIoStatus::Interrupted : TIoStatus::Failed, 0};
}

TIoResult ReadAt(int fd, void* buffer, std::size_t size, std::int64_t offset) {
    return ResultOf(::pread(fd, buffer, size, static_cast<off_t>(offset)));
}

TIoResult WriteAt(int fd, const void* buffer, std::size_t size, std::int64_t offset) {
    return ResultOf(::pwrite(fd, buffer, size, static_cast<off_t>(offset)));
}

TIoStatus Flush(int fd) {
    return StatusOf(::fdatasync(fd));
}

TIoStatus Close(int fd) {
    return StatusOf(::close(fd));
}

// Owned by the open file description, not the process: two opens in one process exclude each
// other, and a lock is never lost because another descriptor on the file closes. Advisory: the
// reads and writes of a program that takes no lock go on as before.
int SetWholeFileLock(int fd, short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0; // to whatever end the file has
    return ::fcntl(fd, F_OFD_SETLK, &lock);
}

TLockStatus Lock(int fd) {
    if (SetWholeFileLock(fd, F_WRLCK) == 0)
        return TLockStatus::Locked;
    return errno == EAGAIN || errno == EACCES || errno == EINTR ? TLockStatus::Held
                                                                : TLockStatus::Failed;
}

TIoStatus Unlock(int fd) {
    return StatusOf(SetWholeFileLock(fd, F_UNLCK));
}

TFileIdentity IdentityOfStat(const struct stat& st) {
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

} // namespace

TFileCalls SystemFileCalls() {
    return TFileCalls{ReadAt, WriteAt, Flush, Close, Lock, Unlock};
}

std::optional<TFileIdentity> DescriptorIdentity(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return std::nullopt;
    return IdentityOfStat(st);
}

std::optional<TFileIdentity> NameIdentity(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return IdentityOfStat(st);
}

int OpenExistingDescriptor(const std::string& path, TAccess access) {
    // Looking first keeps us from opening a device or a FIFO at all; the check after the open
    // covers a path that was swapped in between.
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !IsUsableRegularFile(st, access))
        return -1;

    // O_NONBLOCK so that nothing swapped in can make the open wait.
    int fd = -1;
    do
        fd = ::open(path.c_str(), (access == TAccess::Read ? O_RDONLY : O_RDWR) | O_NOCTTY |
                                      O_NONBLOCK | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &st) != 0 || !IsUsableRegularFile(st, access)) {
        ::close(fd);
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

void PauseBriefly(std::chrono::milliseconds pause) {
    const auto ms = pause.count();
    timespec left{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

} // namespace savedata
