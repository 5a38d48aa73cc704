#include "Paths.h"

#include <filesystem>

std::string ExtractFileName(std::string_view path) {
    // npos + 1 is 0: a name without a folder is all name.
    return std::string(path.substr(path.rfind('/') + 1));
}

std::string AbsolutePath(std::string_view path) {
    if (path.empty() || path.front() == '/')
        return std::string(path);
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    if (error)
        return std::string(path);
    // Bytes joined as bytes, nothing decoded, and no ".." taken away: through a link it need not
    // name the folder it seems to.
    return (folder / std::filesystem::path(std::string(path))).native();
}

std::filesystem::path FileSystemPath(const std::string& path) {
    return std::filesystem::path(path);
}
