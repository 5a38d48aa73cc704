// TWritersLockHolder on each system: the lock the editor and kz3save take, taken by the test.

#include "TestFiles.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
constexpr DWORD LockedByteHigh = 0x40000000; // the byte at 2^62

OVERLAPPED LockedByte() {
    OVERLAPPED at{};
    at.OffsetHigh = LockedByteHigh;
    return at;
}
#else
int SetLock(int fd, short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &lock);
}
#endif

} // namespace

TWritersLockHolder::TWritersLockHolder(const std::filesystem::path& path) {
#ifdef _WIN32
    const HANDLE handle = ::CreateFileW(path.wstring().c_str(), GENERIC_READ | GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return;
    Handle = reinterpret_cast<std::intptr_t>(handle);
    OVERLAPPED at = LockedByte();
    Holding = ::LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                           &at) != 0;
#else
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return;
    Handle = fd;
    Holding = SetLock(fd, F_WRLCK) == 0;
#endif
}

TWritersLockHolder::~TWritersLockHolder() {
    Release();
}

void TWritersLockHolder::Release() {
    if (Handle == -1)
        return;
#ifdef _WIN32
    const HANDLE handle = reinterpret_cast<HANDLE>(Handle);
    if (Holding) {
        OVERLAPPED at = LockedByte();
        ::UnlockFileEx(handle, 0, 1, 0, &at);
    }
    ::CloseHandle(handle);
#else
    ::close(static_cast<int>(Handle));
#endif
    Handle = -1;
    Holding = false;
}
