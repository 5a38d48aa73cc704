#include "WineRegistryHive.h"

#include "WineText.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A hive larger than this is not one Wine wrote; only its beginning is looked at.
constexpr std::size_t MaxHiveBytes = 256 * 1024 * 1024;

// How much of a hive that has been passed is held before it is given back.
constexpr std::size_t ReleaseStep = 256 * 1024;

using wine::AppendUtf16;
using wine::DecodeUtf8;
using wine::HexValue;
using wine::IsHexDigit;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

void SkipBlanks(std::string_view text, std::size_t& pos) {
    while (pos < text.size() && IsBlank(text[pos]))
        ++pos;
}

std::string_view TrimRight(std::string_view text) {
    while (!text.empty() && (IsBlank(text.back()) || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

bool Consume(std::string_view text, std::size_t& pos, std::string_view word) {
    if (text.substr(pos, word.size()) != word)
        return false;
    pos += word.size();
    return true;
}

// 1 to 8 hex digits, as the type numbers and dwords are written.
std::optional<DWORD> ParseHexNumber(std::string_view text, std::size_t& pos) {
    DWORD value = 0;
    std::size_t digits = 0;
    while (pos < text.size() && IsHexDigit(text[pos])) {
        if (++digits > 8)
            return std::nullopt;
        value = value * 16 + static_cast<DWORD>(HexValue(text[pos++]));
    }
    if (digits == 0)
        return std::nullopt;
    return value;
}

// Escaped text from text[pos] up to the unescaped `end`, pos then just past `end`. Nothing when
// the line ends first.
std::optional<std::u16string> ParseQuoted(std::string_view text, std::size_t& pos, char end) {
    std::u16string out;
    while (pos < text.size()) {
        const char c = text[pos];
        if (c == end) {
            ++pos;
            return out;
        }
        if (c != '\\') {
            AppendUtf16(out, DecodeUtf8(text, pos));
            continue;
        }
        if (++pos >= text.size())
            return std::nullopt;
        const char e = text[pos++];
        switch (e) {
        case 'a':
            out += u'\a';
            break;
        case 'b':
            out += u'\b';
            break;
        case 'e':
            out += char16_t{0x1B};
            break;
        case 'f':
            out += u'\f';
            break;
        case 'n':
            out += u'\n';
            break;
        case 'r':
            out += u'\r';
            break;
        case 't':
            out += u'\t';
            break;
        case 'v':
            out += u'\v';
            break;
        case 'x': {
            if (pos >= text.size() || !IsHexDigit(text[pos])) {
                out += u'x';
                break;
            }
            char16_t unit = 0;
            for (int i = 0; i < 4 && pos < text.size() && IsHexDigit(text[pos]); ++i)
                unit = static_cast<char16_t>(unit * 16 + HexValue(text[pos++]));
            out += unit;
            break;
        }
        default:
            if (e >= '0' && e <= '7') {
                char16_t unit = static_cast<char16_t>(e - '0');
                for (int i = 0; i < 2 && pos < text.size() && text[pos] >= '0' && text[pos] <= '7';
                     ++i)
                    unit = static_cast<char16_t>(unit * 8 + (text[pos++] - '0'));
                out += unit;
            } else {
                // "\\", "\"", "\]" and any other escaped character stand for themselves.
                --pos;
                AppendUtf16(out, DecodeUtf8(text, pos));
            }
            break;
        }
    }
    return std::nullopt;
}

std::vector<BYTE> Utf16Bytes(const std::u16string& units) {
    std::vector<BYTE> bytes;
    bytes.reserve(units.size() * 2);
    for (const char16_t unit : units) {
        bytes.push_back(static_cast<BYTE>(unit & 0xFF));
        bytes.push_back(static_cast<BYTE>(unit >> 8));
    }
    return bytes;
}

// The lines of the hive, with their line ends taken off.
class TLines {
public:
    explicit TLines(std::string_view text) : Text(text) {}

    bool AtEnd() const { return Pos >= Text.size(); }

    std::string_view Peek() const {
        const std::size_t end = Text.find('\n', Pos);
        return TrimRight(Text.substr(Pos, end == std::string_view::npos ? end : end - Pos));
    }

    std::string_view Next() {
        const std::size_t end = Text.find('\n', Pos);
        const std::string_view line =
            TrimRight(Text.substr(Pos, end == std::string_view::npos ? end : end - Pos));
        Pos = end == std::string_view::npos ? Text.size() : end + 1;
        return line;
    }

private:
    std::string_view Text;
    std::size_t Pos = 0;
};

// Comma-separated bytes, one or two hex digits each. A line ending in '\' goes on in the next
// line; a next line that does not start with a hex digit is not a continuation, and the value is
// then left out rather than eat a key that follows.
std::optional<std::vector<BYTE>> ParseHexList(std::string_view rest, TLines& lines) {
    std::vector<BYTE> bytes;
    std::string_view text = TrimRight(rest);
    for (;;) {
        const bool continued = !text.empty() && text.back() == '\\';
        if (continued)
            text.remove_suffix(1);
        std::size_t pos = 0;
        for (;;) {
            SkipBlanks(text, pos);
            if (pos >= text.size())
                break;
            if (!IsHexDigit(text[pos]))
                return std::nullopt;
            int value = HexValue(text[pos++]);
            if (pos < text.size() && IsHexDigit(text[pos]))
                value = value * 16 + HexValue(text[pos++]);
            bytes.push_back(static_cast<BYTE>(value));
            SkipBlanks(text, pos);
            if (pos < text.size() && text[pos] == ',')
                ++pos;
            else if (pos < text.size())
                return std::nullopt;
        }
        if (!continued)
            return bytes;
        if (lines.AtEnd())
            return std::nullopt;
        const std::string_view next = lines.Peek();
        std::size_t first = 0;
        SkipBlanks(next, first);
        if (first >= next.size() || !IsHexDigit(next[first]))
            return std::nullopt;
        text = lines.Next();
    }
}

// The value in `line` after its name and '='; nothing when it cannot be read.
std::optional<THiveValue> ParseData(std::string_view line, std::size_t pos, TLines& lines) {
    THiveValue value;
    std::optional<DWORD> type;
    if (pos < line.size() && line[pos] == '"') {
        type = REG_SZ;
    } else if (Consume(line, pos, "str:")) {
        type = REG_SZ;
    } else if (Consume(line, pos, "str(")) {
        type = ParseHexNumber(line, pos);
        if (!type || !Consume(line, pos, "):"))
            return std::nullopt;
    } else if (Consume(line, pos, "dword:")) {
        const std::optional<DWORD> number = ParseHexNumber(line, pos);
        SkipBlanks(line, pos);
        if (!number || pos != line.size())
            return std::nullopt;
        value.Type = REG_DWORD;
        for (int shift = 0; shift < 32; shift += 8)
            value.Data.push_back(static_cast<BYTE>(*number >> shift));
        return value;
    } else {
        DWORD hexType = REG_BINARY;
        if (Consume(line, pos, "hex(")) {
            const std::optional<DWORD> number = ParseHexNumber(line, pos);
            if (!number || !Consume(line, pos, ")"))
                return std::nullopt;
            hexType = *number;
        } else if (!Consume(line, pos, "hex")) {
            return std::nullopt;
        }
        if (!Consume(line, pos, ":"))
            return std::nullopt;
        std::optional<std::vector<BYTE>> bytes = ParseHexList(line.substr(pos), lines);
        if (!bytes)
            return std::nullopt;
        value.Type = hexType;
        value.Data = std::move(*bytes);
        return value;
    }
    if (!Consume(line, pos, "\""))
        return std::nullopt;
    std::optional<std::u16string> text = ParseQuoted(line, pos, '"');
    if (!text)
        return std::nullopt;
    // Wine keeps the terminating zero as part of a string's data.
    *text += u'\0';
    value.Type = *type;
    value.Data = Utf16Bytes(*text);
    return value;
}

// A value line: @=… or "Name"=…
void ParseValue(std::string_view line, TLines& lines, THiveValues& values) {
    std::size_t pos = 1;
    std::u16string name;
    if (line[0] == '"') {
        std::optional<std::u16string> quoted = ParseQuoted(line, pos, '"');
        if (!quoted)
            return;
        name = std::move(*quoted);
    }
    SkipBlanks(line, pos);
    if (!Consume(line, pos, "="))
        return;
    SkipBlanks(line, pos);
    std::optional<THiveValue> value = ParseData(line, pos, lines);
    if (value)
        values[wine::CaseFolded(name)] = std::move(*value);
}

enum class TMatch { None, Below, Exact };

TMatch MatchSection(const std::u16string& name, const THivePath& wanted) {
    const THivePath parts = FoldedKeyPath(name);
    if (parts.size() < wanted.size())
        return TMatch::None;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        if (parts[i] != wanted[i])
            return TMatch::None;
    }
    return parts.size() == wanted.size() ? TMatch::Exact : TMatch::Below;
}

// A cheap look at each section line before it is decoded. A real hive has many thousands of
// sections, and Wine writes a key's name plainly: ASCII, its parts joined by a doubled backslash
// (an escaped one). The wanted path written that way is compared with the line, eight bytes at a
// time, folding ASCII letters only (the C library's folding would follow the user's locale: a
// Turkish one keeps 'I' apart from 'i'). A line that differs from it in a plain byte names
// another key for sure; one that differs in a backslash (an escape, an empty part) or in a byte
// beyond ASCII is decoded.
class TSectionFilter {
public:
    explicit TSectionFilter(const THivePath& wanted) {
        for (const std::u16string& part : wanted) {
            for (const char16_t c : part) {
                // Wine escapes '[' and ']' in names; a path with them is always decoded.
                if (c < 0x20 || c > 0x7E || c == u'[' || c == u']') {
                    Plain.reset();
                    return;
                }
            }
            if (!Plain->empty())
                *Plain += "\\\\";
            *Plain += std::string(part.begin(), part.end());
        }
    }

    // `name` is the line from just after its '[' to the end of the hive.
    bool SurelyOutside(std::string_view name) const {
        if (!Plain)
            return false;
        const std::size_t size = std::min(Plain->size(), name.size());
        std::size_t at = 0;
        for (; at + 8 <= size; at += 8) {
            const std::uint64_t differ =
                LowerAscii(Load(name.data() + at)) ^ Load(Plain->data() + at);
            if (differ != 0)
                return DiffersPlainly(name, at + FirstByte(differ));
        }
        for (; at < size; ++at) {
            if (LowerAscii(name[at]) != (*Plain)[at])
                return DiffersPlainly(name, at);
        }
        // The whole path is there, or the hive ends inside it: the full match decides.
        return false;
    }

private:
    // The line's bytes before `at` are the plain path's. The line then differs plainly unless
    // its byte there is a backslash or beyond ASCII, or the backslash before it opens an escape
    // (it would be the first of a separator's two).
    bool DiffersPlainly(std::string_view name, std::size_t at) const {
        const auto c = static_cast<unsigned char>(name[at]);
        const bool inSeparator =
            at > 0 && (*Plain)[at - 1] == '\\' && (at == 1 || (*Plain)[at - 2] != '\\');
        return c != '\\' && c < 0x80 && !inSeparator;
    }

    static std::uint64_t Load(const char* bytes) {
        std::uint64_t word;
        std::memcpy(&word, bytes, sizeof word);
        return word;
    }

    static std::size_t FirstByte(std::uint64_t differ) {
        if constexpr (std::endian::native == std::endian::little)
            return static_cast<std::size_t>(std::countr_zero(differ)) / 8;
        else
            return static_cast<std::size_t>(std::countl_zero(differ)) / 8;
    }

    static char LowerAscii(char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }

    // 'A' to 'Z' in each byte of `word` made lower case; every other byte as it is.
    static std::uint64_t LowerAscii(std::uint64_t word) {
        constexpr std::uint64_t Ones = 0x0101010101010101;
        const std::uint64_t low = word & (0x7F * Ones);
        const std::uint64_t fromA = low + (0x80 - 'A') * Ones;
        const std::uint64_t pastZ = low + (0x80 - 'Z' - 1) * Ones;
        const std::uint64_t upper = fromA & ~pastZ & ~word & (0x80 * Ones);
        return word | (upper >> 2);
    }

    std::optional<std::string> Plain = std::string();
};

// The mapping's guard against SIGBUS: what is mapped, and what was there before the guard.
std::atomic<const char*> GuardedStart{nullptr};
std::atomic<std::size_t> GuardedLength{0};
std::atomic<bool> GuardedCut{false};
std::size_t GuardedPageSize = 4096;
struct sigaction BusActionBefore {};

void OnBusError(int signal, siginfo_t* info, void* context) {
    const char* start = GuardedStart.load();
    const auto* at = static_cast<const char*>(info->si_addr);
    // Only a fault of this process's own access (si_code > 0) names an address; a signal sent
    // from outside does not, and goes on as it would have.
    if (info->si_code > 0 && start != nullptr && at >= start && at < start + GuardedLength.load()) {
        const auto page = reinterpret_cast<std::uintptr_t>(at) & ~(GuardedPageSize - 1);
        // Zeros in place of the page the file no longer has; the read is then made again.
        if (::mmap(reinterpret_cast<void*>(page), GuardedPageSize, PROT_READ,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED) {
            GuardedCut.store(true);
            return;
        }
    }
    // Not a page of the hive: whatever would have happened without the guard.
    if ((BusActionBefore.sa_flags & SA_SIGINFO) != 0 && BusActionBefore.sa_sigaction != nullptr) {
        BusActionBefore.sa_sigaction(signal, info, context);
    } else if (BusActionBefore.sa_handler == SIG_IGN) {
        return;
    } else if (BusActionBefore.sa_handler != SIG_DFL && BusActionBefore.sa_handler != nullptr) {
        BusActionBefore.sa_handler(signal);
    } else {
        ::signal(SIGBUS, SIG_DFL);
        ::raise(SIGBUS);
    }
}

// Where the line holding `pos` ends: at its '\n', or at the end of the text.
std::size_t LineEnd(std::string_view text, std::size_t pos) {
    const void* end = std::memchr(text.data() + pos, '\n', text.size() - pos);
    return end == nullptr ? text.size() : static_cast<const char*>(end) - text.data();
}

// The '[' of the next section line from `pos` on (a line whose first byte after its blanks is
// '['), or npos. Only '[' is looked for: the lines in between are not split up at all.
std::size_t NextSectionLine(std::string_view text, std::size_t pos) {
    while (pos < text.size()) {
        const void* hit = std::memchr(text.data() + pos, '[', text.size() - pos);
        if (hit == nullptr)
            return std::string_view::npos;
        const auto at = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
        std::size_t lineStart = at;
        while (lineStart > 0 && IsBlank(text[lineStart - 1]))
            --lineStart;
        if (lineStart == 0 || text[lineStart - 1] == '\n')
            return at;
        // Inside a value: no other '[' of this line starts a section either.
        pos = LineEnd(text, at) + 1;
    }
    return std::string_view::npos;
}

// The value lines of a section, from the line after its name to the next section line.
void ReadSection(std::string_view rest, THiveValues& values) {
    TLines lines(rest);
    while (!lines.AtEnd()) {
        const std::string_view raw = lines.Next();
        std::size_t start = 0;
        SkipBlanks(raw, start);
        const std::string_view line = raw.substr(start);
        if (line.empty())
            continue;
        if (line[0] == '[')
            return;
        if (line[0] == '@' || line[0] == '"')
            ParseValue(line, lines, values);
    }
}

} // namespace

THivePath FoldedKeyPath(std::u16string_view name) {
    const std::u16string folded = wine::CaseFolded(name);
    THivePath parts;
    std::size_t start = 0;
    while (start <= folded.size()) {
        std::size_t end = folded.find(u'\\', start);
        if (end == std::u16string::npos)
            end = folded.size();
        if (end > start)
            parts.push_back(folded.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

THiveMapping::THiveMapping(const std::string& file, std::size_t limit) {
    // Without waiting: a FIFO or device in the hive's place would hold the window for ever.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
        const auto pageSize = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        const std::size_t size = std::min(static_cast<std::size_t>(status.st_size), limit);
        const std::size_t length = (size + pageSize - 1) / pageSize * pageSize;
        void* mapped = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapped != MAP_FAILED) {
            Start = static_cast<const char*>(mapped);
            Size = size;
            Length = length;
            ::madvise(mapped, length, MADV_SEQUENTIAL);
            GuardedPageSize = pageSize;
            GuardedCut.store(false);
            GuardedLength.store(length);
            GuardedStart.store(Start);
            struct sigaction action {};
            action.sa_sigaction = OnBusError;
            action.sa_flags = SA_SIGINFO;
            sigemptyset(&action.sa_mask);
            ::sigaction(SIGBUS, &action, &BusActionBefore);
        }
    }
    ::close(fd);
}

THiveMapping::~THiveMapping() {
    if (Start == nullptr)
        return;
    GuardedStart.store(nullptr);
    ::sigaction(SIGBUS, &BusActionBefore, nullptr);
    ::munmap(const_cast<char*>(Start), Length);
}

bool THiveMapping::Cut() const {
    return Start != nullptr && GuardedCut.load();
}

void THiveMapping::Release(std::size_t offset) {
    if (offset < Released + ReleaseStep || Start == nullptr)
        return;
    const std::size_t upTo = offset / GuardedPageSize * GuardedPageSize;
    ::madvise(const_cast<char*>(Start) + Released, upTo - Released, MADV_DONTNEED);
    Released = upTo;
}

std::optional<THiveValues> ReadHiveKey(const std::string& hiveFile, const THivePath& path) {
    THiveMapping hive(hiveFile, MaxHiveBytes);
    const std::string_view text = hive.Text();
    if (text.empty())
        return std::nullopt;
    const std::size_t firstEnd = LineEnd(text, 0);
    if (TrimRight(text.substr(0, firstEnd)) != "WINE REGISTRY Version 2")
        return std::nullopt;

    const TSectionFilter filter(path);
    bool found = path.empty();
    std::optional<THiveValues> values;
    for (std::size_t pos = firstEnd + 1; !values;) {
        const std::size_t at = NextSectionLine(text, std::min(pos, text.size()));
        if (at == std::string_view::npos)
            break;
        hive.Release(at);
        pos = at + 1;
        if (filter.SurelyOutside(text.substr(at + 1)))
            continue;
        const std::size_t end = LineEnd(text, at);
        const std::string_view line = TrimRight(text.substr(at, end - at));
        pos = end + 1;
        std::size_t namePos = 1;
        const std::optional<std::u16string> name = ParseQuoted(line, namePos, ']');
        if (!name)
            continue;
        const TMatch match = MatchSection(*name, path);
        found = found || match != TMatch::None;
        if (match == TMatch::Exact) {
            values.emplace();
            ReadSection(text.substr(std::min(pos, text.size())), *values);
        }
    }
    // Cut short by another program while it was read: what was read may be half of each.
    if (hive.Cut() || !found)
        return std::nullopt;
    if (!values)
        values.emplace();
    return values;
}
