// kz3save's console on POSIX: bytes in, bytes out, straight to the descriptors with write(2), so
// that a failure is seen at the text that met it rather than at a buffer's flush at exit.

#include "Console.h"

#include <cerrno>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TStreamState WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written > 0) {
            text.remove_prefix(static_cast<std::size_t>(written));
            continue;
        }
        if (written < 0 && errno == EINTR)
            continue;
        // A descriptor a parent left non-blocking: wait as a blocking one would.
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd ready{fd, POLLOUT, 0};
            if (::poll(&ready, 1, -1) >= 0 || errno == EINTR)
                continue;
        }
        // EPIPE only where SIGPIPE is ignored; by default the signal has ended the process.
        return written < 0 && errno == EPIPE ? TStreamState::ReaderGone : TStreamState::Failed;
    }
    return TStreamState::Fine;
}

} // namespace

std::vector<std::optional<std::string>> ConsoleArguments(int argc, char** argv) {
    std::vector<std::optional<std::string>> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    return arguments;
}

bool NamesALinkLoop(const std::string& name) {
    struct stat st {};
    return ::stat(name.c_str(), &st) != 0 && errno == ELOOP;
}

void TConsoleStreams::Out(std::string_view text) {
    if (OutWrites == TStreamState::Fine)
        OutWrites = WriteAll(STDOUT_FILENO, text);
}

void TConsoleStreams::Err(std::string_view text) {
    if (ErrWrites == TStreamState::Fine)
        ErrWrites = WriteAll(STDERR_FILENO, text);
}
