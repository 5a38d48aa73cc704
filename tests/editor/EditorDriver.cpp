// Runs the editor as main() does, with seams set from the command line, so tests can watch a
// whole run from outside: its boxes, its releases and its exit code.
//   --fail-alloc N   the N-th heap request fails
//   --close HOW      once shown, close the window: button, window (as the title bar does), altf4
//   --palette dark   start on a dark Fusion palette, as a dark desktop theme gives it
//   --stay           leave the window open (to look at it)
//   --dialog         once shown, click 選択 and cancel the real open dialog, then close
//   -- ARG…          the editor's own command line
// Once the loop runs it prints what the window shows; before each box, whether the window is
// on screen.

#include "EditorMain.h"
#include "Heap.h"
#include "MessageBox.h"
#include "QtApplication.h"
#include "QtForm.h"
#include "Unit1.h"

#include <QPalette>
#include <QStyleFactory>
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

// The palette a dark desktop theme hands to Qt's Fusion style.
QPalette DarkPalette() {
    QPalette dark;
    const QColor window(0x35, 0x35, 0x35);
    const QColor base(0x2a, 0x2a, 0x2a);
    dark.setColor(QPalette::Window, window);
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, base);
    dark.setColor(QPalette::AlternateBase, window);
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, window);
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    dark.setColor(QPalette::HighlightedText, Qt::black);
    dark.setColor(QPalette::Disabled, QPalette::Text, Qt::darkGray);
    dark.setColor(QPalette::Disabled, QPalette::ButtonText, Qt::darkGray);
    return dark;
}

void PrintWindow() {
    std::printf("shown %d\n", qt::Widget(*Form1)->isVisible() ? 1 : 0);
    std::printf("title %s\n", qt::Widget(*Form1)->windowTitle().toUtf8().constData());
    std::printf("header %s\n", qt::Widget(*Form1->Label2)->text().toUtf8().constData());
    std::printf("savepath %s\n", SavePath.c_str());
    std::printf("selected %d\n", SaveSelected() ? 1 : 0);
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv) {
    std::string close;
    std::string palette;
    bool stay = false;
    bool dialog = false;
    std::vector<char*> editorArguments{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            editorArguments.insert(editorArguments.end(), argv + i + 1, argv + argc);
            break;
        }
        if (std::strcmp(argv[i], "--stay") == 0)
            stay = true;
        else if (std::strcmp(argv[i], "--dialog") == 0)
            dialog = true;
        else if (i + 1 >= argc)
            break;
        else if (std::strcmp(argv[i], "--fail-alloc") == 0)
            FailAt = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--close") == 0)
            close = argv[++i];
        else if (std::strcmp(argv[i], "--palette") == 0)
            palette = argv[++i];
    }
    SetHeapFunctions(Alloc, Free);
    SetMessageBoxHook([](const TMessageBoxCall& call) {
        if (Form1 != nullptr)
            std::printf("visible %d\n", qt::Widget(*Form1)->isVisible() ? 1 : 0);
        std::printf("box %u %s|%s\n", call.Style, call.Title.c_str(), call.Text.c_str());
        return IDOK;
    });
    std::atexit([] {
        std::printf("released %d\n", Releases);
        std::fflush(stdout);
    });
    int argCount = static_cast<int>(editorArguments.size());
    editorArguments.push_back(nullptr);
    return RunEditor(
        argCount, editorArguments.data(), [close, palette, stay, dialog](TApplication&) {
            if (palette == "dark") {
                QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
                QApplication::setPalette(DarkPalette());
            }
            QTimer::singleShot(0, [close, stay, dialog] {
                PrintWindow();
                if (stay)
                    return;
                if (dialog) {
                    // The dialog runs its own loop: it is cancelled from there once it is up.
                    QTimer::singleShot(100, [] {
                        if (QWidget* open = QApplication::activeModalWidget()) {
                            std::printf("dialog %s\n", open->windowTitle().toUtf8().constData());
                            QTest::keyClick(open, Qt::Key_Escape);
                        }
                    });
                    QTest::mouseClick(qt::Widget(*Form1->Button1), Qt::LeftButton);
                }
                if (close == "button")
                    QTest::mouseClick(qt::Widget(*Form1->Button2), Qt::LeftButton);
                else if (close == "window")
                    qt::Widget(*Form1)->windowHandle()->close();
                else if (close == "altf4")
                    QTest::keyClick(qt::Widget(*Form1), Qt::Key_F4, Qt::AltModifier);
                // A second request must not release anything again.
                QTimer::singleShot(0, [] { qt::Widget(*Form1)->close(); });
            });
        });
}
