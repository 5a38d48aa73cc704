#pragma once
// A real TForm1 on the offscreen platform, with the message boxes and the open dialog scripted,
// a private Wine prefix and a folder for save files.

#include "BoxScript.h"
#include "CommandCases.h"
#include "QtForm.h"
#include "TestFiles.h"
#include "Unit1.h"

#include <gtest/gtest.h>
#include <memory>

using commands_test::ResetSaveState;

class TEditorTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds and shows the window, as the application does at start.
    void StartEditor();
    // Writes a save file into the temporary folder and returns its path.
    std::filesystem::path PutSave(const TBytes& bytes, const std::string& name = "AV1.DAT");
    // Chooses a file through the open dialog, as a click on "選択" does.
    void Choose(const std::filesystem::path& path);
    // The folder the open dialog starts in when 選択 is clicked (the click is then cancelled).
    QString DialogStartsIn();
    // Clicks a button of the window with the mouse.
    void Click(QWidget* button);
    void Click(const TButton* button);
    // Types into a numeric field and leaves it, as a player does.
    void TypeInto(QWidget* field, const QString& text);
    // Selects the loan row whose hidden slot caption is `slot`.
    void SelectLoanRow(int slot);
    // The captions of the loan list's rows, in order.
    std::vector<int> LoanRowSlots() const;

    std::vector<QString> BoxTexts() const;

    TTempDir Folder;
    TTempDir Prefix;
    std::unique_ptr<TBoxScript> Boxes;
    std::unique_ptr<TForm1> Window;
};
