// Runs the editor as main() does, with seams set from the command line, so tests can watch a
// whole run from outside: its boxes, its releases and its exit code.
//   --fail-alloc N   the N-th heap request fails
//   --close HOW      once shown, close the window: button, window (as the title bar does), altf4
//   -- ARG…          the editor's own command line
// Once the loop runs it prints what the window shows; before each box, whether the window is
// on screen.

#include "Application.h"
#include "EditorMain.h"
#include "Heap.h"
#include "MessageBox.h"
#include "Unit1.h"

#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
int FailAt = 0;
int Requests = 0;
int Releases = 0;

void* Alloc(std::size_t size) {
    return ++Requests == FailAt ? nullptr : std::malloc(size);
}
void Free(void* block) {
    ++Releases;
    std::free(block);
}

void PrintWindow() {
    std::printf("shown %d\n", Form1->isVisible() ? 1 : 0);
    std::printf("title %s\n", Form1->windowTitle().toUtf8().constData());
    std::printf("header %s\n", Form1->Label2->text().toUtf8().constData());
    std::printf("savepath %s\n", SavePath.c_str());
    std::printf("selected %d\n", SaveSelected() ? 1 : 0);
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv) {
    std::string close;
    std::vector<char*> editorArguments{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            editorArguments.insert(editorArguments.end(), argv + i + 1, argv + argc);
            break;
        }
        if (i + 1 >= argc)
            break;
        else if (std::strcmp(argv[i], "--fail-alloc") == 0)
            FailAt = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--close") == 0)
            close = argv[++i];
    }
    SetHeapFunctions(Alloc, Free);
    SetMessageBoxHook([](const TMessageBoxCall& call) {
        if (Form1 != nullptr)
            std::printf("visible %d\n", Form1->isVisible() ? 1 : 0);
        std::printf("box %u %s|%s\n", call.Style, call.Title.toUtf8().constData(),
                    call.Text.toUtf8().constData());
        return IDOK;
    });
    std::atexit([] {
        std::printf("released %d\n", Releases);
        std::fflush(stdout);
    });
    int argCount = static_cast<int>(editorArguments.size());
    editorArguments.push_back(nullptr);
    return RunEditor(argCount, editorArguments.data(), [close](TApplication&) {
        QTimer::singleShot(0, [close] {
            PrintWindow();
            if (close == "button")
                QTest::mouseClick(Form1->Button2, Qt::LeftButton);
            else if (close == "window")
                Form1->windowHandle()->close();
            else if (close == "altf4")
                QTest::keyClick(Form1, Qt::Key_F4, Qt::AltModifier);
            // A second request must not release anything again.
            QTimer::singleShot(0, [] { Form1->close(); });
        });
    });
}
