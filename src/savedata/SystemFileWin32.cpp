// The save's system calls on Windows: _wsopen_s, then ReadFile / WriteFile at a position given in
// an OVERLAPPED on the descriptor's handle, FlushFileBuffers, _close, and the writers' lock:
// LockFileEx on one byte far past any save's end.

#include "SystemFile.h"

#include <algorithm>
#include <fcntl.h>
#include <io.h>
#include <limits>
#include <share.h>
#include <string>
#include <sys/stat.h>
#include <windows.h>

namespace savedata {

namespace {

HANDLE HandleOf(int fd) {
    return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
}

OVERLAPPED At(std::int64_t offset) {
    OVERLAPPED position{};
    const auto u = static_cast<std::uint64_t>(offset);
    position.Offset = static_cast<DWORD>(u);
    position.OffsetHigh = static_cast<DWORD>(u >> 32);
    return position;
}

// One call moves at most what a DWORD counts; Transfer goes on with the rest.
DWORD ChunkOf(std::size_t size) {
    return static_cast<DWORD>(std::min<std::size_t>(size, std::numeric_limits<DWORD>::max()));
}

TIoResult ReadAt(int fd, void* buffer, std::size_t size, std::int64_t offset) {
    if (offset < 0)
        return {TIoStatus::Failed, 0};
    OVERLAPPED position = At(offset);
    DWORD moved = 0;
    if (::ReadFile(HandleOf(fd), buffer, ChunkOf(size), &moved, &position))
        return {TIoStatus::Done, moved};
    // A positioned read that starts at or past the end says so with an error; pread gives 0.
    if (::GetLastError() == ERROR_HANDLE_EOF)
        return {TIoStatus::Done, 0};
    return {TIoStatus::Failed, 0};
}

TIoResult WriteAt(int fd, const void* buffer, std::size_t size, std::int64_t offset) {
    if (offset < 0)
        return {TIoStatus::Failed, 0};
    OVERLAPPED position = At(offset);
    DWORD moved = 0;
    if (::WriteFile(HandleOf(fd), buffer, ChunkOf(size), &moved, &position))
        return {TIoStatus::Done, moved};
    return {TIoStatus::Failed, 0};
}

TIoStatus Flush(int fd) {
    return ::FlushFileBuffers(HandleOf(fd)) ? TIoStatus::Done : TIoStatus::Failed;
}

TIoStatus Close(int fd) {
    return ::_close(fd) == 0 ? TIoStatus::Done : TIoStatus::Failed;
}

// A byte range lock on Windows is mandatory: while one handle holds a range, every other
// handle's reads and writes inside it fail. On the save's own bytes it would fail the game's
// save, and every load and show, for as long as a command runs. A byte no save reaches keeps
// only our writers out of each other, as the advisory lock does on POSIX. (Locking past the end
// is allowed and does not lengthen the file.)
constexpr std::uint64_t WritersLockOffset = std::uint64_t{1} << 62;

OVERLAPPED WritersLockRange() {
    return At(static_cast<std::int64_t>(WritersLockOffset));
}

TLockStatus Lock(int fd) {
    OVERLAPPED range = WritersLockRange();
    if (::LockFileEx(HandleOf(fd), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                     &range))
        return TLockStatus::Locked;
    return ::GetLastError() == ERROR_LOCK_VIOLATION ? TLockStatus::Held : TLockStatus::Failed;
}

TIoStatus Unlock(int fd) {
    OVERLAPPED range = WritersLockRange();
    return ::UnlockFileEx(HandleOf(fd), 0, 1, 0, &range) ? TIoStatus::Done : TIoStatus::Failed;
}

std::optional<TFileIdentity> IdentityOfHandle(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (handle == INVALID_HANDLE_VALUE || !::GetFileInformationByHandle(handle, &info))
        return std::nullopt;
    const std::uint64_t index = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    // An index of 0 names no file: a redirector that knows no file index gives it to all.
    if (index == 0)
        return std::nullopt;
    return TFileIdentity{info.dwVolumeSerialNumber, index};
}

std::wstring Wide(const std::string& utf8) {
    if (utf8.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return {};
    const int size = static_cast<int>(utf8.size());
    const int units =
        ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    if (units <= 0)
        return {};
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    if (::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(),
                              units) != units)
        return {};
    return wide;
}

bool IsSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

// \\.\… names devices and pipes, and so does \\?\… unless a drive or UNC path follows. Pipes are
// refused by name: any probe of one, even for its attributes, connects to its server.
bool IsDeviceNamespace(const std::wstring& path) {
    if (path.size() < 4 || !IsSeparator(path[0]) || !IsSeparator(path[1]) || !IsSeparator(path[3]))
        return false;
    if (path[2] == L'.')
        return true;
    if (path[2] != L'?')
        return false;
    const std::wstring rest = path.substr(4);
    const bool drive = rest.size() >= 3 && ((rest[0] | 0x20) >= L'a' && (rest[0] | 0x20) <= L'z') &&
                       rest[1] == L':' && IsSeparator(rest[2]);
    const bool unc = rest.size() >= 4 && (rest[0] | 0x20) == L'u' && (rest[1] | 0x20) == L'n' &&
                     (rest[2] | 0x20) == L'c' && IsSeparator(rest[3]);
    return !drive && !unc;
}

DWORD RefusedAttributes(TAccess access) {
    return FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE |
           (access == TAccess::Read ? 0 : FILE_ATTRIBUTE_READONLY);
}

// What the open handle really is: a file on a disk, not a folder, not marked read-only when it is
// to be written. NUL, CON, COM1 and their like pass the name check and show here as character
// devices.
bool IsUsableDiskFile(HANDLE handle, TAccess access) {
    if (handle == INVALID_HANDLE_VALUE || ::GetFileType(handle) != FILE_TYPE_DISK)
        return false;
    BY_HANDLE_FILE_INFORMATION info{};
    return ::GetFileInformationByHandle(handle, &info) &&
           (info.dwFileAttributes & RefusedAttributes(access)) == 0;
}

// A name the open rule would even look at: UTF-8, no zero, nothing in the device namespace.
std::wstring UsableName(const std::string& path) {
    const std::wstring wide = Wide(path);
    if (wide.empty() || wide.find(L'\0') != std::wstring::npos || IsDeviceNamespace(wide))
        return {};
    return wide;
}

} // namespace

TFileCalls SystemFileCalls() {
    return TFileCalls{ReadAt, WriteAt, Flush, Close, Lock, Unlock};
}

std::optional<TFileIdentity> DescriptorIdentity(int fd) {
    return IdentityOfHandle(HandleOf(fd));
}

std::optional<TFileIdentity> NameIdentity(const std::string& path) {
    const std::wstring wide = UsableName(path);
    if (wide.empty())
        return std::nullopt;
    // No access asked, every sharing allowed: looking disturbs no holder, whatever it shares.
    const HANDLE handle =
        ::CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    const std::optional<TFileIdentity> identity = IdentityOfHandle(handle);
    ::CloseHandle(handle);
    return identity;
}

int OpenExistingDescriptor(const std::string& path, TAccess access) {
    const std::wstring wide = UsableName(path);
    if (wide.empty())
        return -1;
    // Looking first keeps us from opening a folder or a read-only file at all; the check on the
    // handle after the open covers devices and a path that was swapped in between.
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & RefusedAttributes(access)) != 0)
        return -1;

    // Without _O_CREAT or _O_TRUNC the file is opened as it is, or not at all; _SH_DENYNO lets
    // the game and anyone else go on reading and writing it meanwhile.
    int fd = -1;
    if (::_wsopen_s(&fd, wide.c_str(),
                    (access == TAccess::Read ? _O_RDONLY : _O_RDWR) | _O_BINARY | _O_NOINHERIT,
                    _SH_DENYNO, _S_IREAD | _S_IWRITE) != 0 ||
        fd < 0)
        return -1;
    if (!IsUsableDiskFile(HandleOf(fd), access)) {
        ::_close(fd);
        return -1;
    }
    return fd;
}

void PauseBriefly(std::chrono::milliseconds pause) {
    ::Sleep(static_cast<DWORD>(pause.count()));
}

} // namespace savedata
