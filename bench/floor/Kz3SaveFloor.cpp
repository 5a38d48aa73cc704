// The least a program can do for kz3save's commands: the same system calls on the save (open,
// one pread of the span, for a write one pwrite and one fdatasync, close) and one line out, in
// C++ linked as the system links it. Written apart from the editor and linking none of its code,
// so that kz3save's own cost shows against it (bench/kz3save-against-floor).
//
// Usage: kz3save_floor show FILE… | show-json FILE… | set-cash VALUE FILE

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

constexpr long SpanStart = 6;
constexpr long SpanEnd = 6272;
constexpr long CashAt = 5044;

std::int32_t Le32(const unsigned char* p) {
    return static_cast<std::int32_t>(p[0] | p[1] << 8 | p[2] << 16 |
                                     static_cast<std::uint32_t>(p[3]) << 24);
}

bool ReadSpan(int fd, unsigned char* span) {
    return ::pread(fd, span, SpanEnd - SpanStart, SpanStart) == SpanEnd - SpanStart;
}

int Show(int argc, char** argv, bool json) {
    std::string out;
    for (int i = 2; i < argc; ++i) {
        const int fd = ::open(argv[i], O_RDWR | O_CLOEXEC);
        unsigned char span[SpanEnd - SpanStart];
        if (fd < 0 || !ReadSpan(fd, span))
            return 1;
        ::close(fd);
        const std::string cash = std::to_string(Le32(span + CashAt - SpanStart));
        out += json ? "{\"file\":\"" + std::string(argv[i]) + "\",\"cash\":" + cash + "}\n"
                    : std::string(argv[i]) + " " + cash + "\n";
    }
    return std::fwrite(out.data(), 1, out.size(), stdout) == out.size() && std::fflush(stdout) == 0
               ? 0
               : 1;
}

int SetCash(const char* value, const char* file) {
    const int fd = ::open(file, O_RDWR | O_CLOEXEC);
    unsigned char span[SpanEnd - SpanStart];
    if (fd < 0 || !ReadSpan(fd, span))
        return 1;
    const auto cash = static_cast<std::uint32_t>(std::stol(value));
    const unsigned char bytes[4] = {
        static_cast<unsigned char>(cash), static_cast<unsigned char>(cash >> 8),
        static_cast<unsigned char>(cash >> 16), static_cast<unsigned char>(cash >> 24)};
    if (::pwrite(fd, bytes, 4, CashAt) != 4 || ::fdatasync(fd) != 0 || ::close(fd) != 0)
        return 1;
    std::printf("%s: %d -> %s\n", file, Le32(span + CashAt - SpanStart), value);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "show") == 0)
        return Show(argc, argv, false);
    if (argc >= 3 && std::strcmp(argv[1], "show-json") == 0)
        return Show(argc, argv, true);
    if (argc == 4 && std::strcmp(argv[1], "set-cash") == 0)
        return SetCash(argv[2], argv[3]);
    std::fputs("usage: kz3save_floor show FILE… | show-json FILE… | set-cash VALUE FILE\n", stderr);
    return 2;
}
