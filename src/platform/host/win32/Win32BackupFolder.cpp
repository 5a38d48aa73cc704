// The copies' calls on Windows: %LOCALAPPDATA%, and the wide calls that put a copy on the disk
// whole before its name appears (WriteFile, FlushFileBuffers, MoveFileExW without replacing and
// written through).

#include "Backups.h"
#include "Win32Text.h"

#include <cstdlib>
#include <filesystem>
#include <windows.h>

namespace backups {

namespace {

namespace fs = std::filesystem;

std::string Root() {
    const wchar_t* local = ::_wgetenv(L"LOCALAPPDATA");
    if (local == nullptr || local[0] == L'\0')
        return {};
    const std::string folder = win32::NarrowExact(local);
    // An empty folder stays empty; with the suffix added it would name a folder at the root of the
    // current drive.
    return folder.empty() ? folder : folder + "\\kz3editor\\backups";
}

// Makes the path absolute by its text alone, without resolving links. Whatever fails, the path
// comes back as given.
std::string FullPath(const std::string& path) {
    const std::wstring wide = win32::Widen(path);
    const DWORD size = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return path;
    std::wstring full(size, L'\0');
    const DWORD length = ::GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
    // The first call counts the closing zero, the second does not: "C:\a" gives 5, then 4. A
    // length not below `size` means the buffer was too small, as when the current folder changed
    // between the calls.
    if (length == 0 || length >= size)
        return path;
    full.resize(length);
    const std::string narrow = win32::NarrowExact(full);
    return narrow.empty() ? path : narrow;
}

bool MakeFolders(const std::string& folder) {
    std::error_code error;
    const fs::path path(win32::Widen(folder));
    // Success is judged by the folder being there afterwards, not by this call's result.
    fs::create_directories(path, error);
    return fs::is_directory(path, error);
}

bool WriteFlushed(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // Share mode 0 keeps others from opening the file until it is closed; CREATE_ALWAYS empties
    // one already there.
    const HANDLE file = ::CreateFileW(win32::Widen(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    std::size_t written = 0;
    bool fine = true;
    while (fine && written < bytes.size()) {
        DWORD n = 0;
        // Blocks of at most 1 MiB, so the size always fits a DWORD: 2.5 MiB take three calls if
        // each writes all it is given.
        const DWORD want =
            static_cast<DWORD>(std::min<std::size_t>(bytes.size() - written, 1 << 20));
        // A call that writes nothing counts as failed, else the loop might never end.
        fine = ::WriteFile(file, bytes.data() + written, want, &n, nullptr) && n > 0;
        written += n;
    }
    fine = fine && ::FlushFileBuffers(file);
    // CloseHandle stands first so that the handle is closed even after a failed write.
    return ::CloseHandle(file) && fine;
}

bool RenameNew(const std::string& from, const std::string& to) {
    // Without MOVEFILE_COPY_ALLOWED a move to another volume fails instead of becoming a copy.
    return ::MoveFileExW(win32::Widen(from).c_str(), win32::Widen(to).c_str(),
                         MOVEFILE_WRITE_THROUGH) != 0;
}

std::vector<std::string> FileNames(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    const HANDLE find = ::FindFirstFileW(win32::Widen(folder + "\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    // Names that have no exact UTF-8 form are left out, since the narrow name could not lead back
    // to the file.
    do
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            if (std::string name = win32::NarrowExact(found.cFileName); !name.empty())
                names.push_back(std::move(name));
    while (::FindNextFileW(find, &found));
    ::FindClose(find);
    return names;
}

bool ReadAll(const std::string& path, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    // Sharing everything lets others write, rename or delete the file while it is read here.
    const HANDLE file = ::CreateFileW(win32::Widen(path).c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size{};
    // Only a disk file of at most 16 MiB is read, not a pipe or a device.
    bool fine = ::GetFileType(file) == FILE_TYPE_DISK && ::GetFileSizeEx(file, &size) &&
                size.QuadPart <= (1 << 24);
    std::uint8_t chunk[1 << 16];
    while (fine) {
        DWORD n = 0;
        fine = ::ReadFile(file, chunk, sizeof chunk, &n, nullptr);
        // Success with zero bytes is the end of the file, and `fine` stays true.
        if (!fine || n == 0)
            break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    ::CloseHandle(file);
    return fine;
}

bool Remove(const std::string& path) {
    return ::DeleteFileW(win32::Widen(path).c_str()) != 0;
}

std::string Join(const std::string& folder, const std::string& name) {
    return folder + "\\" + name;
}

} // namespace

TBackupCalls SystemBackupCalls() {
    // Matched by position: MakeFolders and Remove share a signature, so a swap would compile.
    return {Root, FullPath, MakeFolders, WriteFlushed, RenameNew, FileNames, ReadAll, Remove, Join};
}

} // namespace backups
