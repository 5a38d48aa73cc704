#include "QtApplication.h"

#include "MessageBox.h"
#include "QtFonts.h"
#include "QtForm.h"
#include "QtLanguage.h"

#include <QEvent>
#include <QFile>
#include <QTimer>

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Whether Qt is to start on X11: as told, else unless the session is Wayland's (on GNOME, Qt 6.4
// still takes X11 there).
bool StartsOnX11() {
    if (const char* platform = std::getenv("QT_QPA_PLATFORM"); platform != nullptr && *platform)
        return std::string_view(platform) == "xcb" ||
               std::string_view(platform).starts_with("xcb:");
    const char* session = std::getenv("XDG_SESSION_TYPE");
    if (session == nullptr || std::string_view(session) != "wayland")
        return true;
    for (const char* name : {"XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP"}) {
        std::string desktop = std::getenv(name) != nullptr ? std::getenv(name) : "";
        for (char& c : desktop)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (desktop.find("gnome") != std::string::npos)
            return true;
    }
    return false;
}

// The X11 libraries of Qt's X11 plug-in, by the packages that hold them on Debian and Ubuntu,
// Fedora and Arch. The Linux archive bundles all but libX11 and libxcb.
struct TX11Library {
    const char* Name; // the file name up to ".so"
    const char* Apt;
    const char* Dnf;
    const char* Pacman;
};
constexpr TX11Library X11Libraries[] = {
    {"libX11", "libx11-6", "libX11", "libx11"},
    {"libX11-xcb", "libx11-xcb1", "libX11-xcb", "libx11"},
    {"libxcb-icccm", "libxcb-icccm4", "xcb-util-wm", "xcb-util-wm"},
    {"libxcb-image", "libxcb-image0", "xcb-util-image", "xcb-util-image"},
    {"libxcb-keysyms", "libxcb-keysyms1", "xcb-util-keysyms", "xcb-util-keysyms"},
    {"libxcb-render-util", "libxcb-render-util0", "xcb-util-renderutil", "xcb-util-renderutil"},
    {"libxcb-util", "libxcb-util1", "xcb-util", "xcb-util"},
    {"libxcb-cursor", "libxcb-cursor0", "xcb-util-cursor", "xcb-util-cursor"},
    {"libxkbcommon", "libxkbcommon0", "libxkbcommon", "libxkbcommon"},
    {"libxkbcommon-x11", "libxkbcommon-x11-0", "libxkbcommon-x11", "libxkbcommon-x11"},
};

// Qt's own message for an X11 plug-in that cannot be loaded names no library, and it aborts. Where
// the program has its plug-ins beside it (the Linux archive), the plug-in is loaded here first, and
// a failure names the library and the packages that hold it. The plug-in stays loaded, and Qt
// then finds it so.
void CheckX11Libraries() {
    if (!StartsOnX11())
        return;
    char program[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", program, sizeof program - 1);
    if (length <= 0)
        return;
    std::string plugin(program, static_cast<std::size_t>(length));
    plugin.erase(plugin.rfind('/') + 1);
    plugin += "plugins/platforms/libqxcb.so";
    // Installed from the package, whose dependencies see to the libraries.
    if (::access(plugin.c_str(), F_OK) != 0 || ::dlopen(plugin.c_str(), RTLD_LAZY) != nullptr)
        return;
    const char* error = ::dlerror();
    const std::string why = error != nullptr ? error : "the X11 plug-in cannot be loaded";
    // "libxcb-shape.so.0: cannot open shared object file: …"
    const std::string file = why.substr(0, why.find(':'));
    const std::string name = file.substr(0, file.find(".so"));
    std::string apt = "libx11-6 libxcb1", dnf = "libX11 libxcb", pacman = "libx11 libxcb";
    if (name.starts_with("libxcb-")) {
        // The protocol libraries: libxcb-shape.so.0 in libxcb-shape0, in libxcb elsewhere.
        const std::size_t version = file.find(".so.");
        apt = name + (version != std::string::npos ? file.substr(version + 4) : std::string());
        dnf = pacman = "libxcb";
    }
    for (const TX11Library& library : X11Libraries) {
        if (name == library.Name) {
            apt = library.Apt;
            dnf = library.Dnf;
            pacman = library.Pacman;
        }
    }
    std::fprintf(stderr,
                 "kz3editor: cannot start on X11: %s\n"
                 "Install the missing library, then start the editor again:\n"
                 "  sudo apt install %s    (Debian, Ubuntu)\n"
                 "  sudo dnf install %s    (Fedora)\n"
                 "  sudo pacman -S --needed %s    (Arch)\n"
                 "On Wayland, QT_QPA_PLATFORM=wayland starts the editor without it.\n",
                 why.c_str(), apt.c_str(), dnf.c_str(), pacman.c_str());
    std::exit(1);
}

} // namespace

TNativeApplication::TNativeApplication(int& argc, char** argv, TApplication& owner)
    : QApplication(argc, argv), Owner(owner) {
    // Closing the main form ends the run; the boxes it may leave waiting are not windows that keep
    // the application alive.
    setQuitOnLastWindowClosed(false);
    // Lets desktops match the window to the installed entry and its icon.
    setDesktopFileName(QStringLiteral("kz3editor"));
    qt::InstallTranslators(*this);
}

bool TNativeApplication::notify(QObject* receiver, QEvent* event) {
    try {
        const bool handled = QApplication::notify(receiver, event);
        // The main form has closed for good: the application ends with it.
        if (event->type() == QEvent::Close && event->isAccepted() && Owner.MainForm() != nullptr &&
            receiver == NativeWindow(*Owner.MainForm()))
            Owner.Terminate();
        return handled;
    } catch (const std::exception& error) {
        Owner.ShowException(error);
        return false;
    }
}

void TApplication::TNativeApplicationDeleter::operator()(TNativeApplication* application) const {
    delete application;
}

TApplication::TApplication(int& argc, char** argv)
    : Native((CheckX11Libraries(), new TNativeApplication(argc, argv, *this))) {
    Application = this;
}

TApplication::~TApplication() {
    Main.reset();
    if (Application == this)
        Application = nullptr;
}

void TApplication::Initialize() {}

void TApplication::Queue(std::function<void()> call) {
    QTimer::singleShot(0, Native.get(), std::move(call));
}

void TApplication::Run() {
    if (!Main)
        return;
    Main->Show();
    // The Linux archive's check reads what the window shows, and ends the run (packaging.md).
    if (const char* report = std::getenv("KZ3_REPORT_TEXTS"); report != nullptr && *report)
        QTimer::singleShot(0, Native.get(), [this] {
            ReportDrawnTexts();
            Terminate();
        });
    Native->exec();
}

void TApplication::Terminate() {
    CloseAllMessageBoxes();
    Native->quit();
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    std::vector<std::string> arguments;
    // The bytes as given: a name that is not UTF-8 still names its own file.
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    return arguments;
}

std::vector<std::optional<std::string>> ProgramWords(int argc, char** argv) {
    const std::vector<std::string> arguments = ProgramArguments(argc, argv);
    return {arguments.begin(), arguments.end()};
}

const char* SystemHelpWord() {
    // "/?" is a file name here.
    return nullptr;
}

const char* SystemUsageText() {
    return nullptr;
}

void AnswerCommandLine(const std::string& text, const std::string& /*title*/, bool error) {
    std::fputs(text.c_str(), error ? stderr : stdout);
}
