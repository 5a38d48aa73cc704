#pragma once
// The reader of Wine's registry files (system.reg and its kind), beneath the registry calls: one
// key of one hive file at a time, for whatever needs a key of a prefix's hive.

#include "Registry.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct THiveValue {
    DWORD Type = REG_NONE;
    std::vector<BYTE> Data; // strings as UTF-16LE with their zero, as Wine keeps them
};

// By case-folded name (wine::CaseFolded); the default value's name is empty.
using THiveValues = std::map<std::u16string, THiveValue>;

// A key's path below the hive's root: its parts, case-folded.
using THivePath = std::vector<std::u16string>;

// The parts of a key's name as Windows writes it, separated by '\\' (empty parts left out),
// case-folded.
THivePath FoldedKeyPath(std::u16string_view name);

// The values of the key `path` (its parts case-folded, below the hive's root) in the hive file
// `hiveFile` (file system bytes). Nothing when the file cannot be read, is no Wine hive (version
// 2), or has no such key; a key exists when it has a section of its own or one below it. Names are
// compared without regard to case. Only the key's first section is decoded, and the file is read no
// further than the end of that section: a hive is searched by its section lines alone. A hive
// larger than 256 MiB is not one Wine wrote; only its beginning is looked at. A malformed hive
// never crashes, it only lacks what cannot be read, and one that another program cuts short while
// it is read counts as unreadable. Call it from one thread at a time.
std::optional<THiveValues> ReadHiveKey(const std::string& hiveFile, const THivePath& path);

// A file mapped for reading, for a reader that goes through it once from the front. Pages it has
// passed can be given back, so that however large the file, little of it is held at any time.
// When another program cuts the file short while it is mapped (a hive is rewritten in place),
// the pages it no longer has read as zeros and Cut() tells so, where reading them would otherwise
// end the process with SIGBUS. One mapping at a time.
class THiveMapping {
public:
    // At most `limit` bytes from the start of the file; an unreadable file maps as empty.
    THiveMapping(const std::string& file, std::size_t limit);
    ~THiveMapping();
    THiveMapping(const THiveMapping&) = delete;
    THiveMapping& operator=(const THiveMapping&) = delete;

    std::string_view Text() const { return {Start, Size}; }
    bool Cut() const;
    // The bytes before `offset` are not looked at again.
    void Release(std::size_t offset);

private:
    const char* Start = nullptr;
    std::size_t Size = 0;
    std::size_t Length = 0; // of the mapping, in whole pages
    std::size_t Released = 0;
};
