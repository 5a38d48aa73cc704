// The save's system calls in the web page, over the bytes the page staged (SystemFileWeb.h). The
// page reads the save afresh before each command and writes its one span afterwards; a flush is
// the page's, at the close of its writable stream.

#include "SystemFileWeb.h"
#include "SystemFile.h"

#include <algorithm>
#include <cstring>

namespace savedata {

namespace web {

TStagedFile& Staged() {
    static TStagedFile file;
    return file;
}

} // namespace web

namespace {

// The one descriptor there is: the staged file.
constexpr int StagedFd = 3;

TIoResult ReadAt(int fd, void* buffer, std::size_t size, std::int64_t offset) {
    const web::TStagedFile& file = web::Staged();
    if (fd != StagedFd || !file.Present || offset < 0)
        return {TIoStatus::Failed, 0};
    const auto at = static_cast<std::size_t>(offset);
    if (at >= file.Bytes.size())
        return {TIoStatus::Done, 0};
    const std::size_t count = std::min(size, file.Bytes.size() - at);
    std::memcpy(buffer, file.Bytes.data() + at, count);
    return {TIoStatus::Done, count};
}

TIoResult WriteAt(int fd, const void* buffer, std::size_t size, std::int64_t offset) {
    web::TStagedFile& file = web::Staged();
    // The page's stream could lengthen the file; the save is never lengthened, so neither is this.
    if (fd != StagedFd || !file.Present || offset < 0 ||
        static_cast<std::size_t>(offset) > file.Bytes.size() ||
        size > file.Bytes.size() - static_cast<std::size_t>(offset))
        return {TIoStatus::Failed, 0};
    std::memcpy(file.Bytes.data() + offset, buffer, size);
    file.Writes.push_back({offset, size});
    return {TIoStatus::Done, size};
}

TIoStatus Flush(int fd) {
    return fd == StagedFd ? TIoStatus::Done : TIoStatus::Failed;
}

TIoStatus Close(int fd) {
    return fd == StagedFd ? TIoStatus::Done : TIoStatus::Failed;
}

// A page has no lock on a file to take: the page itself is the staged bytes' only writer, and
// what another program did to the file meanwhile shows in the check of the bytes read afresh.
TLockStatus Lock(int fd) {
    return fd == StagedFd ? TLockStatus::Locked : TLockStatus::Failed;
}

TIoStatus Unlock(int fd) {
    return fd == StagedFd ? TIoStatus::Done : TIoStatus::Failed;
}

} // namespace

TFileCalls SystemFileCalls() {
    return TFileCalls{ReadAt, WriteAt, Flush, Close, Lock, Unlock};
}

int OpenExistingDescriptor(const std::string& path, TAccess /*access*/) {
    // The page names the save it staged; there is no other file to open.
    return !path.empty() && web::Staged().Present ? StagedFd : -1;
}

// The page's file handle tells no identity: there is nothing to compare.
std::optional<TFileIdentity> DescriptorIdentity(int /*fd*/) {
    return std::nullopt;
}

std::optional<TFileIdentity> NameIdentity(const std::string& /*path*/) {
    return std::nullopt;
}

// Never asked: the page's lock is always had.
void PauseBriefly(std::chrono::milliseconds /*pause*/) {}

} // namespace savedata
