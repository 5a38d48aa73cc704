#include "Registry.h"

#include "Cp932.h"
#include "WinePaths.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TRegKey {
    QStringList Path; // case-folded parts below HKEY_LOCAL_MACHINE
    struct TValue {
        DWORD Type = REG_NONE;
        std::vector<BYTE> Data;
    };
    std::map<QString, TValue> Values; // by case-folded name
};

namespace {

TRegKey MachineRoot;

std::map<const TRegKey*, std::unique_ptr<TRegKey>>& OpenKeys() {
    static std::map<const TRegKey*, std::unique_ptr<TRegKey>> keys;
    return keys;
}

// A hive larger than this is not one Wine wrote; only its beginning is looked at.
constexpr qint64 MaxHiveBytes = 256 * 1024 * 1024;

// The hive is only read: KEY_SET_VALUE, KEY_CREATE_SUB_KEY, KEY_CREATE_LINK, DELETE, WRITE_DAC,
// WRITE_OWNER, GENERIC_ALL and GENERIC_WRITE are refused.
constexpr DWORD WriteRights =
    0x0002 | 0x0004 | 0x0020 | 0x00010000 | 0x00040000 | 0x00080000 | 0x10000000 | 0x40000000;

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return c - 'A' + 10;
}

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

void AppendUtf16(std::u16string& out, char32_t c) {
    if (c >= 0x10000) {
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
        out += static_cast<char16_t>(c);
    }
}

// One UTF-8 character at text[pos] (pos advanced past it); a malformed sequence gives U+FFFD and
// moves on by one byte.
char32_t DecodeUtf8(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80)
        return lead;
    std::size_t more = 0;
    if (lead >= 0xC2 && lead <= 0xDF)
        more = 1;
    else if (lead >= 0xE0 && lead <= 0xEF)
        more = 2;
    else if (lead >= 0xF0 && lead <= 0xF4)
        more = 3;
    else
        return 0xFFFD;
    constexpr char32_t Least[] = {0, 0x80, 0x800, 0x10000};
    char32_t c = lead & (0x3F >> more);
    if (text.size() - pos < more)
        return 0xFFFD;
    for (std::size_t i = 0; i < more; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80)
            return 0xFFFD;
        c = (c << 6) | (next & 0x3F);
    }
    if (c < Least[more] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0xFFFD;
    pos += more;
    return c;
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

QString Folded(const std::u16string& units) {
    return QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size())).toCaseFolded();
}

bool IsStringType(DWORD type) {
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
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
std::optional<TRegKey::TValue> ParseData(std::string_view line, std::size_t pos, TLines& lines) {
    TRegKey::TValue value;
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
void ParseValue(std::string_view line, TLines& lines, TRegKey& key) {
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
    std::optional<TRegKey::TValue> value = ParseData(line, pos, lines);
    if (value)
        key.Values[Folded(name)] = std::move(*value);
}

enum class TMatch { None, Below, Exact };

TMatch MatchSection(const std::u16string& name, const QStringList& wanted) {
    const QStringList parts = Folded(name).split(u'\\', Qt::SkipEmptyParts);
    if (parts.size() < wanted.size())
        return TMatch::None;
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        if (parts[i] != wanted[i])
            return TMatch::None;
    }
    return parts.size() == wanted.size() ? TMatch::Exact : TMatch::Below;
}

// A cheap look at a section line before it is decoded: true when its name surely lies outside
// `wanted`. Only plain ASCII parts between plain separators are compared; an escape, a byte beyond
// ASCII or an empty part leaves the decision to the full match. A real hive has many thousands of
// sections, and decoding every one of them was most of the editor's start-up.
bool SurelyOutside(std::string_view line, const QStringList& wanted) {
    std::size_t pos = 1; // past '['
    for (const QString& part : wanted) {
        std::size_t end = pos;
        while (end < line.size() && line[end] != '\\' && line[end] != ']') {
            if (static_cast<unsigned char>(line[end]) >= 0x80)
                return false;
            ++end;
        }
        if (end == pos || end >= line.size())
            return false;
        const bool separator = line[end] == '\\';
        if (separator && (end + 1 >= line.size() || line[end + 1] != '\\'))
            return false; // an escape inside the part
        const std::string_view raw = line.substr(pos, end - pos);
        const bool sameLetters =
            raw.size() == static_cast<std::size_t>(part.size()) &&
            std::equal(raw.begin(), raw.end(), part.begin(), [](char c, QChar w) {
                // ASCII folding only: the C library's would follow the user's locale (a Turkish
                // one keeps 'I' apart from 'i').
                const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
                return static_cast<char16_t>(static_cast<unsigned char>(lower)) == w.unicode();
            });
        if (!sameLetters)
            return true;
        if (!separator)
            return false; // the name ends here; the full match tells exact from below
        pos = end + 2;
    }
    return false;
}

// Fills `key` (its Path given) from the hive text. False when the hive has no such key; a key
// exists when it has a section of its own or one below it.
bool LoadKey(std::string_view hive, TRegKey& key) {
    TLines lines(hive);
    if (lines.Next() != "WINE REGISTRY Version 2")
        return false;

    bool found = key.Path.isEmpty();
    bool inKey = false;
    while (!lines.AtEnd()) {
        const std::string_view raw = lines.Next();
        std::size_t start = 0;
        SkipBlanks(raw, start);
        const std::string_view line = raw.substr(start);
        if (line.empty())
            continue;
        if (line[0] == '[') {
            inKey = false;
            if (SurelyOutside(line, key.Path))
                continue;
            std::size_t namePos = 1;
            const std::optional<std::u16string> name = ParseQuoted(line, namePos, ']');
            if (!name)
                continue;
            const TMatch match = MatchSection(*name, key.Path);
            found = found || match != TMatch::None;
            inKey = match == TMatch::Exact;
        } else if (inKey && (line[0] == '@' || line[0] == '"')) {
            ParseValue(line, lines, key);
        }
    }
    return found;
}

std::optional<QByteArray> ReadHive(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // read(n) reserves n bytes first, so ask for no more than the file holds.
    return file.read(std::min(file.size(), MaxHiveBytes));
}

// The folded parts of a CP932 key path.
QStringList KeyPath(const char* subKey) {
    if (subKey == nullptr)
        return {};
    return DecodeCp932(subKey, std::strlen(subKey)).toCaseFolded().split(u'\\', Qt::SkipEmptyParts);
}

TRegKey* LiveKey(HKEY key) {
    if (key == &MachineRoot)
        return &MachineRoot;
    const auto it = OpenKeys().find(key);
    return it == OpenKeys().end() ? nullptr : it->second.get();
}

} // namespace

const HKEY HKEY_LOCAL_MACHINE = &MachineRoot;

LONG RegOpenKeyExA(HKEY key, const char* subKey, DWORD /*options*/, DWORD samDesired,
                   HKEY* result) {
    if (result == nullptr)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    const TRegKey* parent = LiveKey(key);
    if (parent == nullptr)
        return ERROR_INVALID_HANDLE;

    auto opened = std::make_unique<TRegKey>();
    opened->Path = parent->Path + KeyPath(subKey);
    const std::optional<QByteArray> hive = ReadHive(WinePrefix() + QStringLiteral("/system.reg"));
    if (!hive ||
        !LoadKey(std::string_view(hive->constData(), static_cast<std::size_t>(hive->size())),
                 *opened))
        return ERROR_FILE_NOT_FOUND;
    if ((samDesired & WriteRights) != 0)
        return ERROR_ACCESS_DENIED;

    TRegKey* handle = opened.get();
    OpenKeys().emplace(handle, std::move(opened));
    *result = handle;
    return ERROR_SUCCESS;
}

LONG RegQueryValueExA(HKEY key, const char* valueName, DWORD* reserved, DWORD* type, BYTE* data,
                      DWORD* dataSize) {
    const TRegKey* live = LiveKey(key);
    if (live == nullptr)
        return ERROR_INVALID_HANDLE;
    if (reserved != nullptr || (data != nullptr && dataSize == nullptr))
        return ERROR_INVALID_PARAMETER;

    QString name;
    if (valueName != nullptr)
        name = DecodeCp932(valueName, std::strlen(valueName)).toCaseFolded();
    const auto it = live->Values.find(name);
    if (it == live->Values.end())
        return ERROR_FILE_NOT_FOUND;
    const TRegKey::TValue& value = it->second;

    std::string converted;
    const BYTE* bytes = value.Data.data();
    std::size_t size = value.Data.size();
    if (IsStringType(value.Type)) {
        std::u16string units(size / 2, u'\0');
        for (std::size_t i = 0; i < units.size(); ++i)
            units[i] = static_cast<char16_t>(value.Data[2 * i] | (value.Data[2 * i + 1] << 8));
        converted = EncodeCp932(QStringView(units.data(), static_cast<qsizetype>(units.size())));
        if (units.empty() || units.back() != u'\0')
            converted += '\0';
        bytes = reinterpret_cast<const BYTE*>(converted.data());
        size = converted.size();
    }
    const auto needed = static_cast<DWORD>(size);

    if (type != nullptr)
        *type = value.Type;
    if (data == nullptr) {
        if (dataSize != nullptr)
            *dataSize = needed;
        return ERROR_SUCCESS;
    }
    if (needed > *dataSize) {
        *dataSize = needed;
        return ERROR_MORE_DATA;
    }
    if (size != 0)
        std::memcpy(data, bytes, size);
    *dataSize = needed;
    return ERROR_SUCCESS;
}

bool HiveHoldsKey(const char* hivePath, const char* subKey) {
    TRegKey key;
    key.Path = KeyPath(subKey);
    const std::optional<QByteArray> hive = ReadHive(QFile::decodeName(hivePath));
    return hive &&
           LoadKey(std::string_view(hive->constData(), static_cast<std::size_t>(hive->size())),
                   key);
}

LONG RegCloseKey(HKEY key) {
    if (key == &MachineRoot)
        return ERROR_SUCCESS;
    return OpenKeys().erase(key) == 1 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}
