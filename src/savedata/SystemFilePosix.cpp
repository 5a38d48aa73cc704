// The save's system calls on POSIX: open, pread, pwrite, fdatasync, close.

#include "SystemFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace savedata {

namespace {

bool IsWritableRegularFile(const struct stat& st) {
    return S_ISREG(st.st_mode) && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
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

} // namespace

TFileCalls SystemFileCalls() {
    return TFileCalls{ReadAt, WriteAt, Flush, Close};
}

int OpenExistingDescriptor(const std::string& path) {
    // Looking first keeps us from opening a device or a FIFO at all; the check after the open
    // covers a path that was swapped in between.
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !IsWritableRegularFile(st))
        return -1;

    // O_NONBLOCK so that nothing swapped in can make the open wait.
    int fd = -1;
    do
        fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &st) != 0 || !IsWritableRegularFile(st)) {
        ::close(fd);
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

} // namespace savedata
