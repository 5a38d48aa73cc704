// Any bytes as a Lutris game file, as Steam's libraryfolders.vdf and app manifest and as Heroic's
// configuration of a game, and any bytes as a path or a name written into each file the ways
// their writers write it. The readers never crash or hang, and a written path comes back exactly
// as it went in; a written name as it is to be shown.
//
// The first byte says how the rest is used: 0 as the whole file for every reader; 1 as a path
// in a double-quoted YAML scalar, 2 in a single-quoted one, both folded over lines the ways
// YAML allows; 3 as a library path in libraryfolders.vdf; 4 as the winePrefix in Heroic's JSON;
// 5 as the game's name in an app manifest. The second byte of modes 1 to 3 picks where lines are
// folded; of mode 4, whether characters beyond ASCII are escaped, and whether the game's
// settings come before or after another's; of mode 5, whether tabs and line breaks are escaped,
// and whether a depot's block with a name of its own comes first.

#include "FuzzSupport.h"

#include "WineLauncherFiles.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string Yaml(const std::string& scalar) {
    return "game:\n  exe: /g/drive_c/KZ3/KZ3.EXE\n  prefix: " + scalar +
           "\n  working_dir: /g\nsystem: {}\nwine:\n  version: lutris-7.2\n";
}

// A single space between two characters that are not blanks may become a line break: YAML
// folds it back into one space. `folds` says, bit by bit, which of them do.
bool FoldsHere(const std::string& path, std::size_t i, std::uint8_t& folds) {
    if (path[i] != ' ' || i == 0 || i + 1 >= path.size() || IsBlank(path[i - 1]) ||
        IsBlank(path[i + 1]))
        return false;
    const bool fold = (folds & 1) != 0;
    folds = static_cast<std::uint8_t>((folds >> 1) | (folds << 7));
    return fold;
}

// As PyYAML writes a double-quoted scalar: escapes for the quote, the backslash and control
// characters; a long line broken by an escaped line break, after which a blank is escaped.
std::string DoubleQuoted(const std::string& path, std::uint8_t folds) {
    std::string out = "\"";
    bool lineStart = false;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const char c = path[i];
        if (FoldsHere(path, i, folds)) {
            out += "\n    ";
            continue;
        }
        if ((folds & 0x80) != 0 && i % 7 == 3) {
            out += "\\\n    ";
            lineStart = true;
        }
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u == 0x7F || (lineStart && c == ' ')) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", u);
            out += escape;
        } else {
            out += c;
        }
        lineStart = false;
    }
    return out + '"';
}

std::string SingleQuoted(const std::string& path, std::uint8_t folds) {
    std::string out = "'";
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (FoldsHere(path, i, folds))
            out += "\n    ";
        else if (path[i] == '\'')
            out += "''";
        else
            out += path[i];
    }
    return out + '\'';
}

std::string VdfQuoted(const std::string& path, bool escapeBreaks = false) {
    std::string out = "\"";
    for (const char c : path) {
        if (escapeBreaks && (c == '\n' || c == '\t')) {
            out += c == '\n' ? "\\n" : "\\t";
            continue;
        }
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}

// The length of the UTF-8 sequence at text[i], or 0 when none starts there (a stray, overlong
// or surrogate sequence, or one beyond U+10FFFF): JSON text is UTF-8.
std::size_t Utf8Length(const std::string& text, std::size_t i, std::uint32_t& code) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    if (i + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(k) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(k) & 0x3Fu);
    }
    const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

void AppendU(std::string& out, std::uint32_t unit) {
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(unit));
    out += escape;
}

// As JSON.stringify writes a string (Heroic is written in JavaScript): the quote and the
// backslash escaped, the control characters with their short escapes or \u00XX; with
// `asciiOnly`, as other writers do, everything beyond ASCII as \uXXXX, in surrogate pairs above
// U+FFFF. Nothing when `path` is no UTF-8, which no JSON can hold.
std::optional<std::string> JsonQuoted(const std::string& path, bool asciiOnly) {
    std::string out = "\"";
    for (std::size_t i = 0; i < path.size();) {
        std::uint32_t code = 0;
        const std::size_t length = Utf8Length(path, i, code);
        if (length == 0)
            return std::nullopt;
        const char c = path[i];
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\b' || c == '\f' || c == '\n' || c == '\r' || c == '\t') {
            out += '\\';
            out += c == '\b' ? 'b' : c == '\f' ? 'f' : c == '\n' ? 'n' : c == '\r' ? 'r' : 't';
        } else if (code < 0x20) {
            AppendU(out, code);
        } else if (asciiOnly && code >= 0x80) {
            if (code >= 0x10000) {
                AppendU(out, 0xD800 + ((code - 0x10000) >> 10));
                AppendU(out, 0xDC00 + ((code - 0x10000) & 0x3FF));
            } else {
                AppendU(out, code);
            }
        } else {
            out.append(path, i, length);
        }
        i += length;
    }
    return out + '"';
}

// What the side bar is to show for a name Steam wrote: each control character (C0, DEL, C1) a
// space, no blanks at the ends; nothing when no character is left, or when it is no UTF-8.
std::optional<std::string> ShownName(const std::string& name) {
    std::string shown;
    for (std::size_t i = 0; i < name.size();) {
        std::uint32_t code = 0;
        const std::size_t length = Utf8Length(name, i, code);
        if (length == 0)
            return std::nullopt;
        const bool control = code < 0x20 || (code >= 0x7F && code < 0xA0);
        shown += control ? std::string(" ") : name.substr(i, length);
        i += length;
    }
    while (!shown.empty() && shown.front() == ' ')
        shown.erase(0, 1);
    while (!shown.empty() && shown.back() == ' ')
        shown.pop_back();
    if (shown.empty())
        return std::nullopt;
    return shown;
}

// A name as the side bar may show one: UTF-8, no control character, no blank at either end.
bool IsShowable(const std::string& name) {
    return !name.empty() && name.front() != ' ' && name.back() != ' ' && ShownName(name) == name;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const int mode = data[0] % 6;
    if (mode == 0) {
        if (const std::optional<std::string> prefix = LutrisGamePrefix(rest)) {
            FUZZ_CHECK(!prefix->empty());
            FUZZ_CHECK(prefix->find('\0') == std::string::npos);
        }
        for (const std::string& path : SteamLibraryPaths(rest))
            FUZZ_CHECK(!path.empty());
        if (const std::optional<std::string> name = SteamAppName(rest))
            FUZZ_CHECK(IsShowable(*name));
        if (const std::optional<std::string> prefix = HeroicGamePrefix(rest, "Kz3")) {
            FUZZ_CHECK(!prefix->empty());
            FUZZ_CHECK(prefix->find('\0') == std::string::npos);
        }
        return 0;
    }

    const std::uint8_t folds = data[1];
    const std::string path = rest.substr(1);
    if (mode == 5) {
        // As Steam writes a manifest; the depot's and the user's blocks hold names that are not
        // the game's.
        const std::string depot =
            "\t\"InstalledDepots\"\n\t{\n\t\t\"7\"\n\t\t{\n"
            "\t\t\t\"name\"\t\t\"Depot\"\n\t\t\t\"size\"\t\t\"1\"\n\t\t}\n\t}\n";
        const std::string acf =
            "\"AppState\"\n{\n\t\"appid\"\t\t\"7\"\n" + ((folds & 2) != 0 ? depot : std::string()) +
            "\t\"name\"\t\t" + VdfQuoted(path, (folds & 1) != 0) + "\n\t\"StateFlags\"\t\t\"4\"\n" +
            depot + "\t\"UserConfig\"\n\t{\n\t\t\"name\"\t\t\"User\"\n\t}\n}\n";
        FUZZ_CHECK(SteamAppName(acf) == ShownName(path));
        return 0;
    }
    if (mode == 4) {
        const std::optional<std::string> quoted = JsonQuoted(path, (folds & 1) != 0);
        if (!quoted)
            return 0;
        const std::string game =
            "\"Kz3\": {\n    \"autoInstallDxvk\": true,\n    \"winePrefix\": " + *quoted +
            ",\n    \"wineCrossoverBottle\": \"Heroic\"\n  }";
        // Another game's settings beside it, with a prefix of their own, must not be taken.
        const std::string other = "\"Kz\": {\n    \"winePrefix\": \"/other\"\n  }";
        const std::string json =
            "{\n  " + ((folds & 2) != 0 ? other + ",\n  " + game : game + ",\n  " + other) +
            ",\n  \"version\": \"v0\",\n  \"explicit\": true\n}";
        const std::optional<std::string> prefix = HeroicGamePrefix(json, "Kz3");
        if (!path.empty() && path.find('\0') == std::string::npos) {
            FUZZ_CHECK(prefix.has_value());
            FUZZ_CHECK(*prefix == path);
        } else {
            FUZZ_CHECK(!prefix.has_value());
        }
        return 0;
    }
    if (mode == 3) {
        const std::string current = "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t" +
                                    VdfQuoted(path) +
                                    "\n\t\t\"apps\"\n\t\t{\n\t\t\t\"7\"\t\t\"1\"\n\t\t}\n\t}\n}\n";
        const std::string older =
            "\"LibraryFolders\"\n{\n\t\"ContentStatsID\"\t\t\"-1\"\n\t\"1\"\t\t" + VdfQuoted(path) +
            "\n}\n";
        const std::vector<std::string> expected =
            path.empty() ? std::vector<std::string>{} : std::vector<std::string>{path};
        FUZZ_CHECK(SteamLibraryPaths(current) == expected);
        FUZZ_CHECK(SteamLibraryPaths(older) == expected);
        return 0;
    }

    // A zero character or an empty path is no prefix; a line break cannot stand in single
    // quotes, where it would fold.
    const bool usable = !path.empty() && path.find('\0') == std::string::npos;
    if (mode == 2 && (path.find('\n') != std::string::npos || path.find('\r') != std::string::npos))
        return 0;
    const std::string yaml =
        Yaml(mode == 1 ? DoubleQuoted(path, folds) : SingleQuoted(path, folds));
    const std::optional<std::string> prefix = LutrisGamePrefix(yaml);
    if (usable) {
        FUZZ_CHECK(prefix.has_value());
        FUZZ_CHECK(*prefix == path);
    } else {
        FUZZ_CHECK(!prefix.has_value());
    }
    return 0;
}
