#pragma once
// The whole of kz3save but its entry point: what main() runs, and what the fuzz target runs in
// its own process.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What became of a stream's writes. A reader that went away (a closed pipe) is told apart from a
// write that failed, so that `kz3save show … | head -1` ends without a message, as other tools do.
enum class TStreamState { Fine, ReaderGone, Failed };

// Where the program's output goes: data to the one, messages to the other, UTF-8.
class TStreams {
public:
    virtual ~TStreams() = default;
    virtual void Out(std::string_view text) = 0;
    virtual void Err(std::string_view text) = 0;
    // Fine while every write so far reached the stream whole; once not, later ones are dropped.
    virtual TStreamState OutState() const { return TStreamState::Fine; }
    virtual TStreamState ErrState() const { return TStreamState::Fine; }
};

// `arguments` after the program's name, in the system's own encoding of file names. `gameRuns`
// is asked at most once, and only before a command that would write. Gives the exit status:
// 0 every file done, 1 a file refused or a write failed, 2 a mistake in the command line. Once
// either stream fails no further file is read or written, and the status is at least 1.
int RunKz3Save(const std::vector<std::string>& arguments, TStreams& streams,
               const std::function<bool()>& gameRuns);

// The same from the console's words, where one UTF-8 cannot spell (nullopt) is a mistake in the
// command line: refused before anything is read.
int RunKz3Save(const std::vector<std::optional<std::string>>& words, TStreams& streams,
               const std::function<bool()>& gameRuns);

// The check a real run makes: the game's registration on this machine, and its processes.
bool GameRunsOnThisMachine();
