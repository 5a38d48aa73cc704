#include "WineLauncherFiles.h"

#include "WineText.h"

#include <cstdint>
#include <nlohmann/json.hpp>

namespace {

using wine::AppendUtf8;
using wine::DecodeUtf8;
using wine::HexValue;

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

bool IsBreak(char c) {
    return c == '\n' || c == '\r';
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    }
    return true;
}

// The end of the line that holds text[pos]: the position of its '\n', or the text's end.
std::size_t LineEnd(std::string_view text, std::size_t pos) {
    const std::size_t end = text.find('\n', pos);
    return end == std::string_view::npos ? text.size() : end;
}

std::string_view TrimRight(std::string_view text) {
    while (!text.empty() && (IsSpace(text.back()) || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// Lutris game files

// A scalar read from the text, and where reading goes on: the start of the line after it.
struct TScalar {
    std::optional<std::string> Value;
    std::size_t Next;
};

// At text[pos], the first of one or more line breaks with only blanks between them: skips them
// and the next line's leading blanks, and gives the folded text (one break is a space, each
// further one a line feed).
std::string Fold(std::string_view text, std::size_t& pos) {
    std::size_t breaks = 0;
    while (pos < text.size() && (IsBreak(text[pos]) || IsSpace(text[pos]))) {
        if (text[pos] == '\n')
            ++breaks;
        ++pos;
    }
    return breaks <= 1 ? std::string(" ") : std::string(breaks - 1, '\n');
}

// A quoted scalar from text[pos] (its opening quote) on, over as many lines as it takes.
TScalar QuotedScalar(std::string_view text, std::size_t pos, char quote) {
    std::string out;
    // Blanks that stood in the text just before a line break are not part of the value; those
    // an escape made are.
    std::size_t literalBlanks = 0;
    ++pos;
    while (pos < text.size()) {
        const char c = text[pos];
        if (c == quote) {
            if (quote == '\'' && pos + 1 < text.size() && text[pos + 1] == '\'') {
                out += '\'';
                pos += 2;
                literalBlanks = 0;
                continue;
            }
            if (out.empty())
                return {std::nullopt, LineEnd(text, pos) + 1};
            return {std::move(out), LineEnd(text, pos) + 1};
        }
        if (IsBreak(c)) {
            out.resize(out.size() - literalBlanks);
            literalBlanks = 0;
            out += Fold(text, pos);
            continue;
        }
        if (c != '\\' || quote == '\'') {
            out += c;
            literalBlanks = IsSpace(c) ? literalBlanks + 1 : 0;
            ++pos;
            continue;
        }
        literalBlanks = 0;
        if (++pos >= text.size())
            break;
        const char e = text[pos++];
        std::size_t digits = 0;
        switch (e) {
        case '\r':
        case '\n':
            // An escaped line break joins the lines without a space.
            --pos;
            while (pos < text.size() && (IsBreak(text[pos]) || IsSpace(text[pos])))
                ++pos;
            continue;
        case '0':
            out += '\0';
            continue;
        case 'a':
            out += '\a';
            continue;
        case 'b':
            out += '\b';
            continue;
        case 't':
        case '\t':
            out += '\t';
            continue;
        case 'n':
            out += '\n';
            continue;
        case 'v':
            out += '\v';
            continue;
        case 'f':
            out += '\f';
            continue;
        case 'r':
            out += '\r';
            continue;
        case 'e':
            out += '\x1B';
            continue;
        case ' ':
        case '"':
        case '/':
        case '\\':
            out += e;
            continue;
        case 'N':
            AppendUtf8(out, 0x85);
            continue;
        case '_':
            AppendUtf8(out, 0xA0);
            continue;
        case 'L':
            AppendUtf8(out, 0x2028);
            continue;
        case 'P':
            AppendUtf8(out, 0x2029);
            continue;
        case 'x':
            digits = 2;
            break;
        case 'u':
            digits = 4;
            break;
        case 'U':
            digits = 8;
            break;
        default:
            return {std::nullopt, LineEnd(text, pos) + 1};
        }
        std::uint32_t code = 0;
        for (std::size_t i = 0; i < digits; ++i) {
            const int digit = pos < text.size() ? HexValue(text[pos]) : -1;
            if (digit < 0 || code > 0x10FFFF)
                return {std::nullopt, LineEnd(text, pos) + 1};
            code = code * 16 + static_cast<std::uint32_t>(digit);
            ++pos;
        }
        if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return {std::nullopt, LineEnd(text, pos) + 1};
        AppendUtf8(out, code);
    }
    // The quote never closes: the rest of the file was swallowed by it.
    return {std::nullopt, text.size()};
}

// The plain scalar's text on one line from `pos`, up to a comment.
std::string_view PlainPart(std::string_view text, std::size_t pos, std::size_t end) {
    std::string_view part = text.substr(pos, end - pos);
    for (std::size_t i = 1; i < part.size(); ++i) {
        if (part[i] == '#' && IsSpace(part[i - 1])) {
            part = part.substr(0, i);
            break;
        }
    }
    return TrimRight(part);
}

std::size_t Indent(std::string_view text, std::size_t lineStart, std::size_t lineEnd) {
    std::size_t pos = lineStart;
    while (pos < lineEnd && text[pos] == ' ')
        ++pos;
    return pos - lineStart;
}

bool IsBlankOrComment(std::string_view line) {
    std::size_t pos = 0;
    while (pos < line.size() && IsSpace(line[pos]))
        ++pos;
    return pos == line.size() || line[pos] == '#' || line[pos] == '\r';
}

// A plain scalar from text[pos] on; lines indented deeper than its key go on with it.
TScalar PlainScalar(std::string_view text, std::size_t pos, std::size_t keyIndent) {
    std::size_t end = LineEnd(text, pos);
    std::string out(PlainPart(text, pos, end));
    std::size_t next = end + 1;
    while (next < text.size()) {
        end = LineEnd(text, next);
        const std::string_view line = text.substr(next, end - next);
        const std::size_t indent = Indent(text, next, end);
        if (IsBlankOrComment(line) || indent <= keyIndent)
            break;
        std::size_t start = next + indent;
        while (start < end && IsSpace(text[start]))
            ++start;
        out += ' ';
        out += PlainPart(text, start, end);
        next = end + 1;
    }
    if (out.empty() || out == "~" || out == "null" || out == "Null" || out == "NULL")
        return {std::nullopt, next};
    return {std::move(out), next};
}

// The value of a key from text[pos] (just past the ':') on.
TScalar ValueAt(std::string_view text, std::size_t pos, std::size_t keyIndent) {
    const std::size_t end = LineEnd(text, pos);
    while (pos < end && IsSpace(text[pos]))
        ++pos;
    if (pos >= end || text[pos] == '\r' || text[pos] == '#')
        return {std::nullopt, end + 1};
    switch (text[pos]) {
    case '"':
    case '\'':
        return QuotedScalar(text, pos, text[pos]);
    // Block scalars, anchors, aliases, tags, flow collections and reserved indicators: none of
    // them is how a path is written.
    case '|':
    case '>':
    case '&':
    case '*':
    case '!':
    case '{':
    case '[':
    case ']':
    case '}':
    case ',':
    case '%':
    case '@':
    case '`':
        return {std::nullopt, end + 1};
    default:
        return PlainScalar(text, pos, keyIndent);
    }
}

// The position just past "name:" when the line's content from `pos` is that key, else npos.
std::size_t KeyValueStart(std::string_view text, std::size_t pos, std::size_t end,
                          std::string_view name) {
    if (text.substr(pos, name.size()) != name)
        return std::string_view::npos;
    pos += name.size();
    while (pos < end && IsSpace(text[pos]))
        ++pos;
    if (pos >= end || text[pos] != ':')
        return std::string_view::npos;
    ++pos;
    if (pos < end && !IsSpace(text[pos]) && text[pos] != '\r')
        return std::string_view::npos;
    return pos;
}

// Valve's KeyValues text

enum class TToken { End, Open, Close, Text };

class TVdfTokens {
public:
    explicit TVdfTokens(std::string_view text) : Text(text) {}

    // The next token; a quoted text that does not close ends the tokens.
    TToken Next(std::string& value) {
        for (;;) {
            while (Pos < Text.size() && (IsSpace(Text[Pos]) || IsBreak(Text[Pos])))
                ++Pos;
            if (Pos >= Text.size())
                return TToken::End;
            if (Text.substr(Pos, 2) == "//") {
                Pos = LineEnd(Text, Pos);
                continue;
            }
            if (Text[Pos] == '[') {
                // A condition such as [$LINUX] after a value: it chooses nothing here.
                const std::size_t close = Text.find(']', Pos);
                Pos = close == std::string_view::npos ? Text.size() : close + 1;
                continue;
            }
            break;
        }
        const char c = Text[Pos];
        if (c == '{' || c == '}') {
            ++Pos;
            return c == '{' ? TToken::Open : TToken::Close;
        }
        value.clear();
        if (c != '"') {
            while (Pos < Text.size() && !IsSpace(Text[Pos]) && !IsBreak(Text[Pos]) &&
                   Text[Pos] != '"' && Text[Pos] != '{' && Text[Pos] != '}')
                value += Text[Pos++];
            return TToken::Text;
        }
        for (++Pos; Pos < Text.size(); ++Pos) {
            const char d = Text[Pos];
            if (d == '"') {
                ++Pos;
                return TToken::Text;
            }
            if (d == '\\' && Pos + 1 < Text.size()) {
                const char e = Text[++Pos];
                if (e == 'n')
                    value += '\n';
                else if (e == 't')
                    value += '\t';
                else if (e == '\\' || e == '"')
                    value += e;
                else
                    value.append({'\\', e});
                continue;
            }
            value += d;
        }
        Pos = Text.size();
        return TToken::End;
    }

private:
    std::string_view Text;
    std::size_t Pos = 0;
};

bool IsNumber(std::string_view text) {
    if (text.empty())
        return false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// Walks KeyValues text keeping only the depth and whether the outer block is named `outer` (in
// any ASCII case), so nesting costs no memory. `take(key, value, depth)` sees each key with a
// text inside that block, depth 1 for its own members; it gives false to end the walk.
template <class TTake> void WalkVdfBlock(std::string_view vdf, std::string_view outer, TTake take) {
    TVdfTokens tokens(vdf);
    std::size_t depth = 0;
    bool inside = false;
    std::string key, value;
    for (;;) {
        TToken token = tokens.Next(key);
        if (token == TToken::End)
            return;
        if (token == TToken::Close) {
            // A stray '}' at the top is passed over.
            if (depth > 0 && --depth == 0)
                inside = false;
            continue;
        }
        if (token == TToken::Open) {
            ++depth; // a block without a name
            continue;
        }
        token = tokens.Next(value);
        if (token == TToken::End)
            return;
        if (token == TToken::Open) {
            if (depth++ == 0)
                inside = SameAsciiCase(key, outer);
            continue;
        }
        if (token == TToken::Close) {
            if (depth > 0 && --depth == 0)
                inside = false;
            continue;
        }
        if (inside && !take(key, value, depth))
            return;
    }
}

} // namespace

std::optional<std::string> LutrisGamePrefix(std::string_view yaml) {
    if (yaml.substr(0, 3) == "\xEF\xBB\xBF")
        yaml.remove_prefix(3);
    std::optional<std::string> prefix;
    bool inGame = false;
    std::size_t childIndent = std::string_view::npos;
    std::size_t pos = 0;
    while (pos < yaml.size()) {
        const std::size_t end = LineEnd(yaml, pos);
        const std::string_view line = yaml.substr(pos, end - pos);
        const std::size_t indent = Indent(yaml, pos, end);
        if (IsBlankOrComment(line)) {
            pos = end + 1;
            continue;
        }
        if (indent == 0) {
            const std::size_t rest = KeyValueStart(yaml, pos, end, "game");
            inGame =
                rest != std::string_view::npos && IsBlankOrComment(yaml.substr(rest, end - rest));
            // A later game section replaces an earlier one, as in YAML loaders.
            if (inGame)
                prefix.reset();
            childIndent = std::string_view::npos;
            pos = end + 1;
            continue;
        }
        if (inGame && childIndent == std::string_view::npos)
            childIndent = indent;
        if (inGame && indent == childIndent) {
            const std::size_t value = KeyValueStart(yaml, pos + indent, end, "prefix");
            if (value != std::string_view::npos) {
                TScalar scalar = ValueAt(yaml, value, indent);
                prefix = std::move(scalar.Value);
                // No path holds a zero; the system would see only the part before it.
                if (prefix && prefix->find('\0') != std::string::npos)
                    prefix.reset();
                pos = scalar.Next;
                continue;
            }
        }
        pos = end + 1;
    }
    return prefix;
}

std::vector<std::string> SteamLibraryPaths(std::string_view vdf) {
    std::vector<std::string> paths;
    WalkVdfBlock(vdf, "libraryfolders",
                 [&](const std::string& key, std::string& value, std::size_t depth) {
                     const bool isPath = (depth == 1 && IsNumber(key)) ||
                                         (depth == 2 && SameAsciiCase(key, "path"));
                     if (isPath && !value.empty())
                         paths.push_back(std::move(value));
                     return true;
                 });
    return paths;
}

std::optional<std::string> SteamAppName(std::string_view acf) {
    std::optional<std::string> raw;
    WalkVdfBlock(acf, "AppState",
                 [&](const std::string& key, std::string& value, std::size_t depth) {
                     if (depth != 1 || !SameAsciiCase(key, "name"))
                         return true;
                     raw = std::move(value);
                     return false;
                 });
    if (!raw)
        return std::nullopt;

    std::string name;
    for (std::size_t pos = 0; pos < raw->size();) {
        const std::size_t at = pos;
        const char32_t c = DecodeUtf8(*raw, pos);
        // A malformed sequence decodes as U+FFFD one byte long; the character itself is three.
        if (c == 0xFFFD && pos - at == 1)
            return std::nullopt;
        if (c < 0x20 || (c >= 0x7F && c < 0xA0))
            name += ' ';
        else
            name.append(*raw, at, pos - at);
    }
    const std::size_t first = name.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::nullopt;
    return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

std::optional<std::string> HeroicGamePrefix(std::string_view json, std::string_view appName) {
    // Without exceptions: text that is no JSON (or no UTF-8) comes back as a discarded value.
    // Only the outer object, the games' objects and their members are kept: what lies deeper is
    // checked and dropped, so a hostile file of nested arrays builds no tree of a million levels.
    const auto outerLevels = [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        return depth <= 2;
    };
    const nlohmann::json config = nlohmann::json::parse(json, outerLevels, false);
    if (!config.is_object())
        return std::nullopt;
    const auto game = config.find(appName);
    if (game == config.end() || !game->is_object())
        return std::nullopt;
    const auto prefix = game->find("winePrefix");
    if (prefix == game->end() || !prefix->is_string())
        return std::nullopt;
    const std::string& path = prefix->get_ref<const std::string&>();
    if (path.empty() || path.find('\0') != std::string::npos)
        return std::nullopt;
    return path;
}
