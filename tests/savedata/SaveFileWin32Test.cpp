// The save file on Windows only.

#include "SaveFile.h"
#include "SystemFileTest.h"
#include "TestFiles.h"

#include <fcntl.h>
#include <filesystem>
#include <io.h>
#include <string>
#include <windows.h>

using namespace savedata;
namespace fs = std::filesystem;

namespace {

std::wstring Wide(const std::string& utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end())).wstring();
}

} // namespace

// Opens on Windows never wait for another program; nothing to release.
int ReleaseWaitingOpen(const std::string&) {
    return -1;
}

std::int64_t PositionOf(int fd) {
    return ::_lseeki64(fd, 0, SEEK_CUR);
}

std::int64_t ReadHere(int fd, void* buffer, std::size_t size) {
    return ::_read(fd, buffer, static_cast<unsigned>(size));
}

int OpenForReading(const std::string& path) {
    return ::_wopen(Wide(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

void CloseDescriptor(int fd) {
    ::_close(fd);
}

bool IsOpenDescriptor(int fd) {
    return ::_get_osfhandle(fd) != -1;
}
