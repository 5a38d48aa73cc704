#pragma once
// The console side of kz3save, one file per system: its arguments as the file calls take names,
// and its two output streams, which take UTF-8.

#include "Kz3Save.h"

#include <optional>
#include <string>
#include <vector>

// The arguments after the program's name: on Linux the bytes as given, on Windows read from the
// wide command line as UTF-8 (the ANSI one loses what the system's code page cannot hold).
// `argv` may be the end of the program's own, after what a test variant took for itself. A word
// UTF-8 cannot spell (on Windows, a lone surrogate) is empty-handed: read lossily it would name
// another file.
std::vector<std::optional<std::string>> ConsoleArguments(int argc, char** argv);

// Whether the system gives up on `name` because its links go round (ELOOP; on Windows
// ERROR_CANT_RESOLVE_FILENAME, which std::filesystem reports as a missing file under Wine).
bool NamesALinkLoop(const std::string& name);

// Standard output and standard error: UTF-8 bytes to a file or a pipe; to a Windows console,
// its UTF-16, so that Japanese shows right whatever its code page. Nothing is buffered: each
// text is written whole before the call returns, or the stream is marked as failed.
class TConsoleStreams : public TStreams {
public:
    void Out(std::string_view text) override;
    void Err(std::string_view text) override;
    TStreamState OutState() const override { return OutWrites; }
    TStreamState ErrState() const override { return ErrWrites; }

private:
    TStreamState OutWrites = TStreamState::Fine;
    TStreamState ErrWrites = TStreamState::Fine;
};
