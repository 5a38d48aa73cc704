#pragma once
// What the Linux window tests of the commands share: the cases of every system (CommandCases.h)
// over the Qt fixture.

#include "CommandCases.h"
#include "EditorFixture.h"
#include "QtForm.h"
#include "QtWindowDriver.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace commands_test {

inline const QString AllStocksText = QString::fromUtf8(AllStocks);

inline int CloseCount = 0;

class TCommandsTest : public TEditorTest {
protected:
    // A fresh window with `bytes` chosen as the save, and no box recorded yet.
    std::filesystem::path Open(const TBytes& bytes, const std::string& name = "AV1.DAT") {
        Restart();
        const auto path = PutSave(bytes, name);
        Choose(path);
        EXPECT_TRUE(SaveSelected());
        Boxes->Calls.clear();
        return path;
    }

    void Restart() {
        if (Window)
            qt::Widget(*Window)->close();
        Window.reset();
        Form1 = nullptr;
        ResetSaveState();
        StartEditor();
    }

    TBoxes Shown() const { return ShownIn(Boxes->Calls); }

    // Moves through the stock selector with the arrow keys, as a player does.
    void PickStock(int index) { ASSERT_TRUE(driver::Pick(qt::Widget(*Window->ComboBox1), index)); }

    void TypeStock(const QString& text) { driver::TypeInto(qt::Widget(*Window->ComboBox1), text); }

    std::vector<TCommand> Commands() { return CommandsOf(Window); }
};

} // namespace commands_test
