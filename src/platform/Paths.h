#pragma once
// Paths as the editor shows and uses them.

#include <string>
#include <string_view>

// The name after the last separator of this system's paths (all of `path` if there is none).
std::string ExtractFileName(std::string_view path);

// `path` (UTF-8) made absolute against the folder the program was started in; an absolute path
// is given back as it is.
std::string AbsolutePath(std::string_view path);

// A path (UTF-8) as the save file calls take it: the file system's own bytes on Linux, UTF-8 on
// Windows (converted to UTF-16 there).
std::string FileSystemPath(std::string_view path);
