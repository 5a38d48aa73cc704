#include "EditorFixture.h"

#include "OpenDialog.h"
#include "QtForm.h"
#include "QtWindowDriver.h"

void TEditorTest::SetUp() {
    driver::UseScratchRegistry(Prefix.Path());
    ResetSaveState();
    TOpenDialog::ClearScript();
    Boxes = std::make_unique<TBoxScript>();
}

void TEditorTest::TearDown() {
    if (Window)
        qt::Widget(*Window)->close();
    Window.reset();
    Form1 = nullptr;
    Boxes.reset();
    TOpenDialog::ClearScript();
    ResetSaveState();
}

void TEditorTest::StartEditor() {
    Window = std::make_unique<TForm1>();
    Form1 = Window.get();
    ASSERT_TRUE(driver::Show(*Window));
}

std::filesystem::path TEditorTest::PutSave(const TBytes& bytes, const std::string& name) {
    const auto path = Folder / name;
    WriteFile(path, bytes);
    return path;
}

void TEditorTest::Choose(const std::filesystem::path& path) {
    TOpenDialog::SetNextFileName(path.string());
    Click(qt::Widget(*Window->Button1));
}

QString TEditorTest::DialogStartsIn() {
    TOpenDialog::SetNextCancel();
    Click(qt::Widget(*Window->Button1));
    return QString::fromStdString(Window->OpenDialog1->InitialDir);
}

void TEditorTest::Click(QWidget* button) {
    driver::Click(button);
}

void TEditorTest::Click(const TButton* button) {
    driver::Click(*button);
}

void TEditorTest::TypeInto(QWidget* field, const QString& text) {
    driver::TypeInto(field, text);
}

void TEditorTest::SelectLoanRow(int slot) {
    EXPECT_TRUE(driver::SelectRow(qt::Widget(*Window->ListView1), QString::number(slot)))
        << "no row for slot " << slot;
}

std::vector<int> TEditorTest::LoanRowSlots() const {
    std::vector<int> captions;
    for (int row = 0; row < qt::Widget(*Window->ListView1)->topLevelItemCount(); ++row)
        captions.push_back(qt::Widget(*Window->ListView1)->topLevelItem(row)->text(0).toInt());
    return captions;
}

std::vector<QString> TEditorTest::BoxTexts() const {
    std::vector<QString> texts;
    for (const auto& call : Boxes->Calls)
        texts.push_back(QString::fromStdString(call.Text));
    return texts;
}
