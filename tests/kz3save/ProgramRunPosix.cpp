#include "ProgramRun.h"

#include "TestFiles.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

TProgramRun RunProgram(const std::filesystem::path& program,
                       const std::vector<std::string>& arguments,
                       const std::vector<std::pair<std::string, std::string>>& environment,
                       TOutput output) {
    // Files rather than pipes: nothing can fill up and stall the child.
    const TTempDir folder;
    const std::string out = (folder / "out").string(), err = (folder / "err").string();
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    TProgramRun run;
    const bool piped = output == TOutput::ClosedPipe || output == TOutput::ClosedPipeSigpipeIgnored;
    // The reading end is closed before the child exists, so no one ever reads.
    int pipeEnds[2] = {-1, -1};
    if (piped && ::pipe(pipeEnds) != 0)
        return run;
    if (piped)
        ::close(pipeEnds[0]);
    const pid_t child = ::fork();
    if (child == 0) {
        for (const auto& [name, value] : environment)
            ::setenv(name.c_str(), value.c_str(), 1);
        ::signal(SIGPIPE, output == TOutput::ClosedPipeSigpipeIgnored ? SIG_IGN : SIG_DFL);
        const int in = ::open("/dev/null", O_RDONLY);
        const int o = piped ? pipeEnds[1]
                      : output == TOutput::Full
                          ? ::open("/dev/full", O_WRONLY)
                          : ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || o < 0 || e < 0 || ::dup2(in, 0) < 0 || ::dup2(o, 1) < 0 || ::dup2(e, 2) < 0)
            ::_exit(126);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    if (piped)
        ::close(pipeEnds[1]);
    if (child < 0)
        return run;
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
    }
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    const TBytes o = output == TOutput::File ? ReadFile(out) : TBytes{}, e = ReadFile(err);
    run.Out.assign(o.begin(), o.end());
    run.Err.assign(e.begin(), e.end());
    return run;
}
