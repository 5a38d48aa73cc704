// kz3save with a file call that fails, for the tests only: `kz3save_faults FAULT ARGUMENTS…`
// runs kz3save on ARGUMENTS with FAULT in place. The shipped program has no such door.
//   write       the first write fails; the ones after it work (the old bytes go back)
//   writes      every write fails, the one putting the old bytes back too
//   half        the first write gets half its bytes to the file, then every write fails
//   flush       the first flush fails
//   close       the close fails after the change is on the disk
//   read        every read fails
//   changed     the second read (the write's own) finds a byte changed, as if the game had
//               saved between the load and the write
//   checkread   the second read (the write's own) fails
//   renamed     just before the second read, the last argument FILE is renamed to FILE.old and
//               FILE.new renamed over it, as the game saves; where the system refuses the
//               renames (Windows, while the file is open) the run goes on without them
//   renamedflush the same renames at the first flush, after the change went in
//   wait=MS     no fault: a writer waits MS milliseconds for another writer's lock
//   readN       the N-th read fails (1 to 9): read3 is a command's copy of the whole file
//               before its write (after the load's read and the check's), read5 a restore's
//   nolock      the system gives no writers' lock (ENOLCK, as on NFS without its lock service)

#include "Console.h"
#include "Kz3Save.h"
#include "SaveFile.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

using namespace savedata;

namespace {

std::string Fault;
std::filesystem::path Named;
int Reads = 0, Writes = 0, Flushes = 0;

void RenameOver() {
    std::error_code error;
    std::filesystem::rename(Named, std::filesystem::path(Named) += ".old", error);
    if (!error)
        std::filesystem::rename(std::filesystem::path(Named) += ".new", Named, error);
}

TFileCalls FaultyCalls() {
    TFileCalls calls = SystemFileCalls();
    calls.ReadAt = [](int fd, void* b, std::size_t n, std::int64_t o) {
        const int read = ++Reads;
        if (Fault == "read" || Fault == "read" + std::to_string(read) ||
            (Fault == "checkread" && read == 2))
            return TIoResult{TIoStatus::Failed, 0};
        if (Fault == "renamed" && read == 2)
            RenameOver();
        const TIoResult result = SystemFileCalls().ReadAt(fd, b, n, o);
        if (Fault == "changed" && read == 2 && result.Count > 0)
            static_cast<unsigned char*>(b)[0] ^= 1;
        return result;
    };
    calls.WriteAt = [](int fd, const void* b, std::size_t n, std::int64_t o) {
        ++Writes;
        if (Fault == "half" && Writes == 1)
            return SystemFileCalls().WriteAt(fd, b, n / 2, o);
        if (Fault == "writes" || Fault == "half" || (Fault == "write" && Writes == 1))
            return TIoResult{TIoStatus::Failed, 0};
        return SystemFileCalls().WriteAt(fd, b, n, o);
    };
    calls.Flush = [](int fd) {
        ++Flushes;
        if (Fault == "renamedflush" && Flushes == 1)
            RenameOver();
        return Fault == "flush" && Flushes == 1 ? TIoStatus::Failed : SystemFileCalls().Flush(fd);
    };
    calls.Close = [](int fd) {
        const TIoStatus status = SystemFileCalls().Close(fd);
        return Fault == "close" ? TIoStatus::Failed : status;
    };
    calls.Lock = [](int fd) {
        return Fault == "nolock" ? TLockStatus::Failed : SystemFileCalls().Lock(fd);
    };
    return calls;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return 125;
    Fault = argv[1];
    Named = std::filesystem::u8path(argv[argc - 1]);
    if (Fault.rfind("wait=", 0) == 0)
        LockWait().Deadline = std::chrono::milliseconds(std::stoi(Fault.substr(5)));
    FileCalls() = FaultyCalls();
    TConsoleStreams streams;
    // The game is taken as not running: these runs are about the file calls.
    return RunKz3Save(ConsoleArguments(argc - 1, argv + 1), streams, [] { return false; });
}
