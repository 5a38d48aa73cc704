#pragma once
// The application object: the title, the main form and the message loop. An exception that leaves
// an event handler is shown to the user and the loop goes on.

#include "Form.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The back end's own application, opaque here.
class TNativeApplication;

class TApplication {
public:
    // One per process; `argc` and `argv` are the program's, of which only the name is passed on
    // to the toolkit.
    TApplication(int& argc, char** argv);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    void Initialize();
    std::string Title() const { return TitleText; }
    void SetTitle(std::string_view title);

    // Builds the main form, the one whose close ends the application.
    template <class T> void CreateForm(T*& reference) {
        auto form = std::make_unique<T>();
        reference = form.get();
        AdoptMainForm(std::move(form));
    }
    TForm* MainForm() const { return Main.get(); }

    // Runs `call` once the message loop has started (or, inside it, once what waits is handled).
    void Queue(std::function<void()> call);
    // Shows the main form and dispatches events until it has closed.
    void Run();
    // A box with the exception's text under the application's title.
    void ShowException(const std::exception& error);
    // Ends the message loop, also from inside a nested one.
    void Terminate();

private:
    void AdoptMainForm(std::unique_ptr<TForm> form);

    std::string TitleText;
    std::unique_ptr<TForm> Main;
    struct TNativeApplicationDeleter {
        void operator()(TNativeApplication* application) const;
    };
    std::unique_ptr<TNativeApplication, TNativeApplicationDeleter> Native;
};

extern TApplication* Application;

// The program's arguments after its name, as UTF-8: on Linux decoded from the file system's
// encoding, on Windows read from the wide command line (the ANSI one loses what the system's code
// page cannot hold). `argv` is the program's own or, for a driver, the end of it after its name.
std::vector<std::string> ProgramArguments(int argc, char** argv);
// The same, with nothing in place of a word that cannot be spelt in UTF-8 (a lone surrogate in a
// Windows command line): such a word names no file, and must not be read as another name.
std::vector<std::optional<std::string>> ProgramWords(int argc, char** argv);

// The system's own word for --help besides it ("/?" on Windows), or nullptr where it has none.
const char* SystemHelpWord();
// What --help says where the back end has its own words for it (the Windows build: its language
// rule and no toolkit options), in the program's language; nullptr where the editor's usage
// (UsageText) says it.
const char* SystemUsageText();

// What the command line answers without a window (--help, --version, a refusal), shown where the
// user sees it: on Linux on standard output, or standard error for an error. A window program on
// Windows has neither of its own: there the handle it was given (a file or a pipe gets UTF-8, a
// console its UTF-16), else the console it was started from, else a box under `title`, with the
// icon of information or of an error.
void AnswerCommandLine(const std::string& text, const std::string& title, bool error);
