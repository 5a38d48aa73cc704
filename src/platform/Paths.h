#pragma once
// Paths as the editor uses and shows them. A path is in the system's own form, end to end: on
// Linux the bytes of the file system's names, whatever they are; on Windows UTF-8 of the UTF-16
// names. Only its display is decoded. The host implements them on both systems, but for the
// display on Linux, which Qt decodes in the window (window/qt/QtPaths.cpp).

#include <filesystem>
#include <string>
#include <string_view>

// The name after the last separator of this system's paths (all of `path` if there is none).
std::string ExtractFileName(std::string_view path);

// `path` made absolute against the folder the program was started in; an absolute path is given
// back as it is.
std::string AbsolutePath(std::string_view path);

// A path as a person reads it (UTF-8): on Linux, bytes that are not UTF-8 show as replacement
// characters. Never used to name a file.
std::string DisplayPath(std::string_view path);

// `path` as std::filesystem names the same file: the bytes on Linux, the UTF-16 of the UTF-8 on
// Windows.
std::filesystem::path FileSystemPath(const std::string& path);
