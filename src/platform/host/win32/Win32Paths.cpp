#include "Paths.h"

#include "Win32Text.h"

#include <windows.h>

std::string ExtractFileName(std::string_view path) {
    // Both slashes separate folders on Windows, and a drive's colon ends the drive ("C:AV1.DAT").
    // npos + 1 is 0: a name without a folder is all name.
    return std::string(path.substr(path.find_last_of("\\/:") + 1));
}

std::string AbsolutePath(std::string_view path) {
    const auto separator = [&path](std::size_t i) {
        return i < path.size() && (path[i] == '\\' || path[i] == '/');
    };
    const bool drive = path.size() >= 2 && path[1] == ':' &&
                       ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    // "C:\…" and "\\server\…" are absolute; "C:name" and "\name" are relative to the current
    // folder of a drive, and GetFullPathNameW resolves them as Windows does.
    if ((drive && separator(2)) || (separator(0) && separator(1)))
        return std::string(path);
    const std::wstring wide = win32::Widen(path);
    const DWORD size = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return std::string(path);
    std::wstring full(size, L'\0');
    const DWORD length = ::GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size)
        return std::string(path);
    full.resize(length);
    std::string exact = win32::NarrowExact(full);
    return exact.empty() ? std::string(path) : exact;
}

std::string DisplayPath(std::string_view path) {
    // UTF-8 already; the save file's calls widen it themselves.
    return std::string(path);
}

std::filesystem::path FileSystemPath(const std::string& path) {
    return std::filesystem::path(win32::Widen(path));
}
