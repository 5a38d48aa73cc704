/*
 * Gives the fuzz targets temporary folders, a Qt application that needs no display, whole-file
 * writes and one way to fail. Folders go into a single list that an exit handler walks to delete
 * them. A failed system call checked here ends in FuzzFailure, so callers get no error to handle.
 */
#include "FuzzSupport.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace {

// The first call builds the vector, and MakeScratchFolder makes that call before std::atexit. Exit
// work runs in reverse order, so the handler still finds the vector alive.
std::vector<std::string>& ScratchFolders() {
    static std::vector<std::string> folders;
    return folders;
}

} // namespace

std::string MakeScratchFolder(const char* name) {
    std::string pattern = (std::filesystem::temp_directory_path() / name).string() + ".XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        FuzzFailure(__FILE__, __LINE__, "mkdtemp");
    // A run that ends by its time limit exits normally; one that crashed leaves its folders for
    // a look at what it wrote.
    if (ScratchFolders().empty())
        std::atexit([] {
            for (const std::string& folder : ScratchFolders()) {
                std::error_code ignored;
                std::filesystem::remove_all(folder, ignored);
            }
        });
    ScratchFolders().push_back(pattern);
    return pattern;
}

void StartOffscreenApplication() {
    static QApplication* application = nullptr;
    if (application != nullptr)
        return;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (std::getenv("XDG_RUNTIME_DIR") == nullptr) {
        static const std::string runtime = MakeScratchFolder("kz3fuzz-runtime");
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    // QApplication keeps references to both for its whole life.
    static int argc = 1;
    static char name[] = "kz3fuzz";
    static char* argv[] = {name, nullptr};
    // The environment must be set before this, because the constructor picks the platform.
    application = new QApplication(argc, argv);
}

void WriteWholeFile(const std::string& path, const void* data, std::size_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        FuzzFailure(__FILE__, __LINE__, "open for writing");
    const auto* bytes = static_cast<const char*>(data);
    std::size_t done = 0;
    // write may take fewer bytes than asked, so the rest is sent from where it stopped.
    while (done < size) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n <= 0)
            FuzzFailure(__FILE__, __LINE__, "write");
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0)
        FuzzFailure(__FILE__, __LINE__, "close");
}

void FuzzFailure(const char* file, int line, const char* what) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
    std::fflush(stderr);
    // abort skips the atexit handlers, which is what leaves the scratch folders in place.
    std::abort();
}
