#include "EditorFixture.h"

#include "OpenDialog.h"
#include "QtForm.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

void ResetSaveState() {
    FreeWorkAreas();
    SavePath.clear();
    Totals = savedata::TTotals{};
}

void TEditorTest::SetUp() {
    qputenv("WINEPREFIX", QByteArray::fromStdString(Prefix.Path().string()));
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
    qt::Widget(*Window)->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(qt::Widget(*Window)));
    QApplication::setActiveWindow(qt::Widget(*Window));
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
    QTest::mouseClick(button, Qt::LeftButton);
}

void TEditorTest::TypeInto(QWidget* field, const QString& text) {
    field->setFocus(Qt::MouseFocusReason);
    auto* edit = field->findChild<QLineEdit*>();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    if (!text.isEmpty())
        QTest::keyClicks(edit, text);
    qt::Widget(*Window->Button1)->setFocus(Qt::TabFocusReason);
}

void TEditorTest::SelectLoanRow(int slot) {
    auto* list = qt::Widget(*Window->ListView1);
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = list->topLevelItem(row);
        if (item->text(0) == QString::number(slot)) {
            const QRect where = list->visualItemRect(item);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, where.center());
            return;
        }
    }
    ADD_FAILURE() << "no row for slot " << slot;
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
