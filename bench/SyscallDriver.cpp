// Performs one operation of the editor through its window, so that bench/count-syscalls can count
// the operation's system calls with strace.
//   kz3_syscall_driver make FOLDER        writes FOLDER/AV1.DAT, a save with five loans
//   kz3_syscall_driver OPERATION FILE     starts the editor, shows the window and then does, on
//   FILE:
//     start    nothing: the baseline
//     load     chooses FILE through the open dialog, which loads and shows it
//     funds    the load, then 資金調達
//     shares   the load, then 株式購入 for the stock shown
//     loan     the load, then 借金免除 on the first row of the loan list
//     undo-funds, undo-shares, undo-loan   the command, then 元に戻す
// The funds and the share command take their presets first (210億円, 99,990株), so that each
// changes the save whatever it held.
// Boxes are answered OK. One line goes to stderr at the end, in every mode alike; the exit code is
// 0 only when the operation got as far as its own success message.

#include "EditorMain.h"
#include "MessageBox.h"
#include "OpenDialog.h"
#include "QtApplication.h"
#include "QtForm.h"
#include "TestFiles.h"
#include "Texts.h"
#include "Unit1.h"

#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<QString> Boxes;

int MakeSave(const std::filesystem::path& folder) {
    TSaveBuilder save;
    const std::int32_t amounts[savedata::LoanCount] = {50, 12345, 2500000, 99999999, 2000000000};
    for (int slot = 0; slot < savedata::LoanCount; ++slot)
        save.Loan(slot, amounts[slot], 1996 + slot, 1 + slot, 10 + slot).Rate(slot, 3 + slot);
    WriteFile(folder / "AV1.DAT", save.Bytes);
    return 0;
}

bool LastBoxSays(const char* text) {
    return !Boxes.empty() && Boxes.back() == QString::fromUtf8(text);
}

// True when the command reached its success message.
bool Command(const std::string& command) {
    if (command == "funds") {
        qt::Widget(*Form1->Button3)->click();
        qt::Widget(*Form1->Button4)->click();
        return LastBoxSays(Texts::FundsDone);
    }
    if (command == "shares") {
        qt::Widget(*Form1->Button5)->click();
        qt::Widget(*Form1->Button6)->click();
        return LastBoxSays(Texts::SharesDone);
    }
    QTreeWidgetItem* first = qt::Widget(*Form1->ListView1)->topLevelItem(0);
    if (first == nullptr)
        return false;
    qt::Widget(*Form1->ListView1)->setCurrentItem(first);
    qt::Widget(*Form1->Button7)->click();
    return LastBoxSays(Texts::LoanDone);
}

// True when the operation reached its end. `file` is the system's own bytes, as given.
bool Perform(const std::string& operation, const std::string& file) {
    if (operation == "start")
        return true;
    TOpenDialog::SetNextFileName(file);
    qt::Widget(*Form1->Button1)->click();
    if (!SaveSelected() || !Boxes.empty())
        return false;
    if (operation == "load")
        return true;
    if (!operation.starts_with("undo-"))
        return Command(operation);
    if (!Command(operation.substr(5)))
        return false;
    qt::Widget(*Form1->Button8)->click();
    return LastBoxSays(Texts::UndoDone);
}

} // namespace

int main(int argc, char** argv) {
    const std::string operation = argc == 3 ? argv[1] : "";
    if (operation == "make")
        return MakeSave(argv[2]);
    const std::string command = operation.starts_with("undo-") ? operation.substr(5) : operation;
    if (operation != "start" && operation != "load" && command != "funds" && command != "shares" &&
        command != "loan") {
        std::fprintf(stderr,
                     "usage: %s make FOLDER | start|load|[undo-]funds|[undo-]shares|[undo-]loan "
                     "FILE\n",
                     argv[0]);
        return 2;
    }
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);

    const std::string file = argv[2];
    SetMessageBoxHook([](const TMessageBoxCall& call) {
        Boxes.push_back(QString::fromStdString(call.Text));
        return IDOK;
    });
    bool done = false;
    int argCount = 1;
    RunEditor(argCount, argv, [&](TApplication&) {
        QTimer::singleShot(0, [&] {
            done = Perform(operation, file);
            qt::Widget(*Form1)->close();
        });
    });
    std::string line = operation + (done ? " done" : " FAILED");
    for (const QString& box : Boxes)
        line += " | " + box.toStdString();
    line += '\n';
    std::fputs(line.c_str(), stderr);
    return done ? 0 : 1;
}
