// Any bytes as a Lutris game file and as Steam's libraryfolders.vdf, and any bytes as a path
// written into each file the ways their writers write it. The readers never crash or hang, and
// a written path comes back exactly as it went in.
//
// The first byte says how the rest is used: 0 as the whole file for both readers; 1 as a path
// in a double-quoted YAML scalar, 2 in a single-quoted one, both folded over lines the ways
// YAML allows; 3 as a library path in libraryfolders.vdf. The second byte of modes 1 to 3 picks
// where lines are folded.

#include "FuzzSupport.h"

#include "WineLauncherFiles.h"

#include <cstdint>
#include <cstdio>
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

std::string VdfQuoted(const std::string& path) {
    std::string out = "\"";
    for (const char c : path) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const int mode = data[0] % 4;
    if (mode == 0) {
        if (const std::optional<std::string> prefix = LutrisGamePrefix(rest)) {
            FUZZ_CHECK(!prefix->empty());
            FUZZ_CHECK(prefix->find('\0') == std::string::npos);
        }
        for (const std::string& path : SteamLibraryPaths(rest))
            FUZZ_CHECK(!path.empty());
        return 0;
    }

    const std::uint8_t folds = data[1];
    const std::string path = rest.substr(1);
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
