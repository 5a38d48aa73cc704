// The window on a Linux desktop: a save dropped on it or named on the command line, what a
// screen reader is told, the desktop's palette, and the mouse wheel.

#include "EditorFixture.h"
#include "OpenDialog.h"
#include "QtForm.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QTest>
#include <QUrl>
#include <QWindow>
#include <cmath>

namespace {

using TDesktopTest = TEditorTest;

const QString NoHeader = QStringLiteral("---年--月--日：－－－－－－－－");

// Dropping

// Drags `data` into the window to `where` (window coordinates) and lets go, as a file manager's
// drag does: the window decides which of its widgets takes it. True when the drag was taken.
bool Drop(QWidget* window, const QMimeData& data, QPoint where) {
    QWindow* handle = window->windowHandle();
    QDragEnterEvent enter(where, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data,
                          Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &enter);
    if (!enter.isAccepted()) {
        QDragLeaveEvent leave;
        QApplication::sendEvent(handle, &leave);
        return false;
    }
    QDropEvent drop(QPointF(where), enter.dropAction(), &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &drop);
    return drop.isAccepted();
}

QPoint CentreOf(QWidget* widget) {
    return widget->mapTo(widget->window(), widget->rect().center());
}

TEST_F(TDesktopTest, ASaveDroppedAnywhereOnTheWindowOpensAsIfChosen) {
    StartEditor();
    const auto first = PutSave(TSaveBuilder().Date(1996, 2, 3).Name("ONE").Funds(77).Bytes);
    const auto second = PutSave(TSaveBuilder().Funds(88).Loan(2, 5, 1, 1, 1).Bytes, "av2.dat");
    // Over the window itself, and over a numeric field whose edit would take text.
    const std::vector<std::pair<std::filesystem::path, QPoint>> drops{
        {first, QPoint(300, 160)},
        {second, CentreOf(qt::Widget(*Window->CSpinEdit1))},
    };
    for (const auto& [path, where] : drops) {
        SCOPED_TRACE(path.string());
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path.string()))});
        data.setText(QString::fromStdString(path.string()));
        EXPECT_TRUE(Drop(qt::Widget(*Window), data, where));
        EXPECT_EQ(SavePath, path.string());
        EXPECT_TRUE(SaveSelected());
        EXPECT_EQ(qt::Widget(*Window)->windowTitle(),
                  QStringLiteral("カザミドリ３ Editor - ") +
                      QString::fromStdString(path.filename().string()));
        EXPECT_EQ(Window->OpenDialog1->FileName, path.string())
            << "the dialog goes on from the dropped file's folder";
    }
    EXPECT_EQ(qt::Widget(*Window->CSpinEdit1)->Text(), QStringLiteral("88"));
    EXPECT_EQ(LoanRowSlots(), std::vector<int>{2});
    EXPECT_TRUE(Boxes->Calls.empty());
}

TEST_F(TDesktopTest, ADroppedFileThatCannotBeLoadedIsRefusedAsTheDialogsChoiceIs) {
    StartEditor();
    const auto path = PutSave(RandomBytes(100, 5), "AV1.DAT");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path.string()))});
    EXPECT_TRUE(Drop(qt::Widget(*Window), data, QPoint(300, 160)));
    EXPECT_EQ(BoxTexts(),
              std::vector<QString>{QStringLiteral("セーブデータの読み込みに失敗しました。")});
    EXPECT_EQ(Boxes->Calls[0].Style, 16u);
    EXPECT_EQ(qt::Widget(*Window)->windowTitle(), QStringLiteral("カザミドリ３ Editor - AV1.DAT"));
    EXPECT_FALSE(SaveSelected());
}

TEST_F(TDesktopTest, AnythingButOneFileIsNotTaken) {
    StartEditor();
    const QString save = QString::fromStdString(PutSave(TSaveBuilder().Bytes).string());
    const QString other = QString::fromStdString(PutSave(TSaveBuilder().Bytes, "AV2.DAT").string());
    std::filesystem::create_directory(Folder / "USR");
    struct TCase {
        const char* Name;
        QList<QUrl> Urls;
        QString Text;
    };
    const std::vector<TCase> cases{
        {"two saves", {QUrl::fromLocalFile(save), QUrl::fromLocalFile(other)}, {}},
        {"a folder", {QUrl::fromLocalFile(QString::fromStdString((Folder / "USR").string()))}, {}},
        {"a web address", {QUrl(QStringLiteral("https://example.invalid/AV1.DAT"))}, {}},
        {"text only", {}, save},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        QMimeData data;
        if (!c.Urls.isEmpty())
            data.setUrls(c.Urls);
        if (!c.Text.isEmpty())
            data.setText(c.Text);
        EXPECT_FALSE(Drop(qt::Widget(*Window), data, QPoint(300, 160)));
        EXPECT_FALSE(Drop(qt::Widget(*Window), data, CentreOf(qt::Widget(*Window->CSpinEdit1))));
        EXPECT_TRUE(SavePath.empty());
        EXPECT_EQ(qt::Widget(*Window)->windowTitle(), QStringLiteral("カザミドリ３ Editor"));
        EXPECT_EQ(qt::Widget(*Window->Label2)->text(), NoHeader);
        EXPECT_EQ(qt::Widget(*Window->CSpinEdit1)->Text(), QStringLiteral("0"));
    }
    EXPECT_TRUE(Boxes->Calls.empty());
}

// A save named on the command line, in a whole run of the editor

struct TRun {
    int ExitCode;
    QString Output;
};

TRun RunEditorProcess(const QStringList& arguments, const std::filesystem::path& prefix,
                      const std::filesystem::path& folder) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("WINEPREFIX", QString::fromStdString(prefix.string()));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(QString::fromStdString(folder.string()));
    process.start(QStringLiteral(KZ3_EDITOR_DRIVER), arguments);
    EXPECT_TRUE(process.waitForFinished(30000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput())};
}

// Names that are not UTF-8

// Two saves whose names read the same once decoded: "AV\xff.DAT" (not UTF-8) and
// "AV\xef\xbf\xbd.DAT" (U+FFFD itself). Whatever names the first reaches the first only.
TEST_F(TDesktopTest, ASaveWhoseNameIsNotUtf8IsTheOneReadAndWritten) {
    StartEditor();
    const TBytes latinSave = TSaveBuilder().Funds(11).Name("LATIN").Bytes;
    const auto latin = PutSave(latinSave, "AV\xff.DAT");
    const TBytes replacementSave = TSaveBuilder().Funds(22).Name("REPL").Bytes;
    const auto replacement = PutSave(replacementSave, "AV\xef\xbf\xbd.DAT");
    const std::vector<std::pair<const char*, std::function<void()>>> ways{
        {"named", [&] { Window->ChooseSave(latin.native()); }},
        {"dropped",
         [&] {
             QMimeData data;
             // A file manager writes the name's bytes percent-encoded.
             data.setUrls({QUrl::fromEncoded(
                 QByteArray::fromStdString("file://" + Folder.Path().native() + "/AV%FF.DAT"))});
             EXPECT_TRUE(Drop(qt::Widget(*Window), data, QPoint(300, 160)));
         }},
    };
    for (const auto& [name, choose] : ways) {
        SCOPED_TRACE(name);
        WriteFile(latin, latinSave);
        Window->ChooseSave(replacement.native());
        choose();
        EXPECT_EQ(SavePath, latin.native());
        EXPECT_TRUE(SaveSelected());
        EXPECT_EQ(qt::Widget(*Window->CSpinEdit1)->Text(), QStringLiteral("11"));
        EXPECT_EQ(qt::Widget(*Window)->windowTitle(),
                  QStringLiteral("カザミドリ３ Editor - AV\uFFFD.DAT"));
        EXPECT_TRUE(Boxes->Calls.empty());

        driver::TypeInto(*Window->CSpinEdit1, "333");
        Click(qt::Widget(*Window->Button4));
        EXPECT_EQ(GetI32(ReadFile(latin), 5044), 333);
        EXPECT_EQ(ReadFile(replacement), replacementSave);
        Boxes->Calls.clear();
    }
}

// A name the dialog could only spell as another file's is refused; the save chosen before stays.
TEST_F(TDesktopTest, ANameThatCannotBeSpeltExactlyIsRefusedWithABox) {
    StartEditor();
    const auto path = PutSave(TSaveBuilder().Funds(44).Bytes);
    Choose(path);
    Choose("");
    ASSERT_EQ(Boxes->Calls.size(), 1u);
    EXPECT_EQ(Boxes->Calls[0].Text, "ファイル名を正しく扱えないため、このファイルは開けません。");
    EXPECT_EQ(Boxes->Calls[0].Style, 16u);
    EXPECT_EQ(SavePath, path.native());
    EXPECT_TRUE(SaveSelected());
    EXPECT_EQ(Window->OpenDialog1->FileName, path.native());
}

TEST_F(TDesktopTest, ASaveNamedOnTheCommandLineOpensOnceTheWindowIsShown) {
    const auto good = PutSave(TSaveBuilder().Date(1997, 5, 6).Name("CLI").Bytes);
    const auto dashed = PutSave(TSaveBuilder().Date(1998, 1, 1).Name("DASH").Bytes, "-AV1.DAT");
    const auto shortSave = PutSave(RandomBytes(1000, 2), "AV3.DAT");
    std::filesystem::create_directory(Folder / "AV4.DAT");
    const std::string open = "box 16 カザミドリ３ Editor|ファイルのオープンに失敗しました。\n";
    const std::string read = "box 16 カザミドリ３ Editor|セーブデータの読み込みに失敗しました。\n";
    struct TCase {
        QStringList Arguments;
        std::filesystem::path SavePath;
        std::string Header; // empty: the form's text stays
        std::string Box;    // empty: none
    };
    const std::vector<TCase> cases{
        {{QString::fromStdString(good.string())}, good, "1997年05月06日：CLI", ""},
        {{"AV1.DAT"}, good, "1997年05月06日：CLI", ""}, // relative to where it was started
        {{"--", "-AV1.DAT"}, dashed, "1998年01月01日：DASH", ""},
        {{"AV9.DAT"}, Folder / "AV9.DAT", "", open},
        {{"AV4.DAT"}, Folder / "AV4.DAT", "", open},
        {{"AV3.DAT"}, shortSave, "", read},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Arguments.join(' ').toStdString());
        QStringList arguments{"--close", "button", "--"};
        arguments << c.Arguments;
        const TRun run = RunEditorProcess(arguments, Prefix.Path(), Folder.Path());
        const std::string out = run.Output.toStdString();
        EXPECT_EQ(run.ExitCode, 0);
        EXPECT_NE(out.find("title カザミドリ３ Editor - " + c.SavePath.filename().string() + "\n"),
                  std::string::npos)
            << out;
        EXPECT_NE(out.find("savepath " + c.SavePath.string() + "\n"), std::string::npos) << out;
        EXPECT_NE(out.find("header " + (c.Header.empty() ? NoHeader.toStdString() : c.Header)),
                  std::string::npos)
            << out;
        EXPECT_NE(out.find(c.Box.empty() ? "selected 1\n" : "selected 0\n"), std::string::npos);
        if (c.Box.empty()) {
            EXPECT_EQ(out.find("box "), std::string::npos) << out;
        } else {
            EXPECT_NE(out.find("visible 1\n" + c.Box), std::string::npos) << out;
            EXPECT_EQ(out.find("visible 0"), std::string::npos) << out;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(Folder / "AV9.DAT"));
}

// What a screen reader is told

QString AccessibleName(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

// The labels a screen reader finds for a control through its "labelled by" relation.
QStringList LabelsOf(QWidget* widget) {
    QStringList labels;
    for (const auto& [label, relation] :
         QAccessible::queryAccessibleInterface(widget)->relations(QAccessible::Label))
        labels << label->text(QAccessible::Name);
    return labels;
}

TEST_F(TDesktopTest, FieldsSelectorAndLoanListAreNamedAfterTheirLabels) {
    StartEditor();
    EXPECT_EQ(AccessibleName(qt::Widget(*Window->CSpinEdit1)), QStringLiteral("資金"));
    EXPECT_EQ(AccessibleName(qt::Widget(*Window->CSpinEdit2)), QStringLiteral("株数"));
    EXPECT_EQ(AccessibleName(qt::Widget(*Window->ListView1)), QStringLiteral("借金"));
    EXPECT_EQ(LabelsOf(qt::Widget(*Window->CSpinEdit1)), QStringList{QStringLiteral("資金")});
    EXPECT_EQ(LabelsOf(qt::Widget(*Window->CSpinEdit2)), QStringList{QStringLiteral("株数")});
    // On Linux Qt names a combo box by its text and leaves its label to this relation.
    EXPECT_EQ(LabelsOf(qt::Widget(*Window->ComboBox1)), QStringList{QStringLiteral("銘柄")});
    EXPECT_EQ(qt::Widget(*Window->ComboBox1)->accessibleName(), QStringLiteral("銘柄"));
    // The value is read as what the field shows.
    Choose(PutSave(TSaveBuilder().Funds(123456).Bytes));
    QAccessibleInterface* cash =
        QAccessible::queryAccessibleInterface(qt::Widget(*Window->CSpinEdit1));
    EXPECT_EQ(cash->text(QAccessible::Value), QStringLiteral("123456"));
    ASSERT_NE(cash->valueInterface(), nullptr);
    EXPECT_EQ(cash->valueInterface()->currentValue().toInt(), 123456);
}

TEST_F(TDesktopTest, LoanRowsReadAsTheirColumns) {
    StartEditor();
    Choose(PutSave(
        TSaveBuilder().Loan(1, 5000, 1996, 3, 31).Rate(1, 7).Loan(3, 12, 1997, 1, 2).Bytes));
    // The list lays its rows out when events run, as it does before anyone can ask for them.
    QApplication::processEvents();
    QAccessibleTableInterface* table =
        QAccessible::queryAccessibleInterface(qt::Widget(*Window->ListView1))->tableInterface();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rowCount(), 2);
    ASSERT_EQ(table->columnCount(), 4);
    const char* headings[] = {"番号", "返済日", "利率", "返済額"};
    const std::vector<std::vector<const char*>> rows{
        {"1", "1996年03月31日", "  7", "         50,000"},
        {"3", "1997年01月02日", "  0", "            120"},
    };
    // The headings as a screen reader asks for them over AT-SPI. (A cell's own list of header
    // cells is left alone: Qt 6.4 makes new ones on each call that nobody frees.)
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(table->columnDescription(c), QString::fromUtf8(headings[c])) << c;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c) {
            SCOPED_TRACE(testing::Message() << "row " << r << " column " << c);
            QAccessibleInterface* cell = table->cellAt(r, c);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->text(QAccessible::Name), QString::fromUtf8(rows[r][c]));
            EXPECT_EQ(cell->tableCellInterface()->rowIndex(), r);
            EXPECT_EQ(cell->tableCellInterface()->columnIndex(), c);
        }
}

// The desktop's palette

// Puts the application's palette back when it goes.
class TPaletteGuard {
public:
    TPaletteGuard() : Saved(QApplication::palette()) {}
    ~TPaletteGuard() { QApplication::setPalette(Saved); }
    TPaletteGuard(const TPaletteGuard&) = delete;
    TPaletteGuard& operator=(const TPaletteGuard&) = delete;

private:
    QPalette Saved;
};

QPalette DarkPalette() {
    QPalette dark(QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
    dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    dark.setColor(QPalette::HighlightedText, Qt::black);
    // As many themes do: a selection dims when its window loses the focus.
    dark.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0x55, 0x55, 0x55));
    return dark;
}

// The relative luminance and contrast ratio of WCAG 2.
double Luminance(const QColor& colour) {
    const auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}
double Contrast(const QColor& a, const QColor& b) {
    const double x = Luminance(a);
    const double y = Luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

QColor TextOf(QWidget* widget) {
    return widget->palette().color(QPalette::Active, QPalette::WindowText);
}

void ExpectReadableBlue(QWidget* window, QWidget* label) {
    const QColor blue = TextOf(label);
    const QColor behind = window->palette().color(QPalette::Window);
    EXPECT_GE(Contrast(blue, behind), 4.5) << blue.name().toStdString();
    EXPECT_GT(blue.blue(), blue.red() + 40) << blue.name().toStdString();
    EXPECT_GT(blue.blue(), blue.green() + 40) << blue.name().toStdString();
    EXPECT_EQ(label->palette().color(QPalette::Inactive, QPalette::WindowText), blue);
}

TEST_F(TDesktopTest, OnALightPaletteTheFormsColoursStandAsDrawn) {
    TPaletteGuard guard;
    QPalette light(QColor(0xef, 0xef, 0xef));
    light.setColor(QPalette::WindowText, QColor(0x20, 0x20, 0x30));
    QApplication::setPalette(light);
    StartEditor();
    EXPECT_EQ(TextOf(qt::Widget(*Window->Label1)), QColor(0x20, 0x20, 0x30))
        << "black is the palette's text";
    EXPECT_EQ(TextOf(qt::Widget(*Window->Label3)), QColor(0x20, 0x20, 0x30));
    EXPECT_EQ(TextOf(qt::Widget(*Window->Label2)), QColor(0, 0, 255));
}

TEST_F(TDesktopTest, OnADarkPaletteNoTextVanishes) {
    TPaletteGuard guard;
    QApplication::setPalette(DarkPalette());
    StartEditor();
    EXPECT_EQ(TextOf(qt::Widget(*Window->Label1)), QColor(0xee, 0xee, 0xee));
    ExpectReadableBlue(qt::Widget(*Window), qt::Widget(*Window->Label2));
    EXPECT_EQ(
        qt::Widget(*Window->ListView1)->palette().color(QPalette::Inactive, QPalette::Highlight),
        QColor(0x2a, 0x82, 0xda));
}

TEST_F(TDesktopTest, TheColoursFollowWhenTheDesktopChangesItsPalette) {
    TPaletteGuard guard;
    StartEditor();
    // Qt hands a new palette on to the widgets through the event loop.
    QApplication::setPalette(DarkPalette());
    QApplication::processEvents();
    EXPECT_EQ(TextOf(qt::Widget(*Window->Label1)), QColor(0xee, 0xee, 0xee));
    ExpectReadableBlue(qt::Widget(*Window), qt::Widget(*Window->Label2));
    const QPalette list = qt::Widget(*Window->ListView1)->palette();
    EXPECT_EQ(list.color(QPalette::Inactive, QPalette::Highlight), QColor(0x2a, 0x82, 0xda))
        << "the chosen loan stays marked in the new palette's colour";

    QApplication::setPalette(QPalette(QColor(0xef, 0xef, 0xef)));
    QApplication::processEvents();
    EXPECT_EQ(TextOf(qt::Widget(*Window->Label2)), QColor(0, 0, 255));
    EXPECT_EQ(TextOf(qt::Widget(*Window->Label1)),
              QApplication::palette().color(QPalette::WindowText));
    EXPECT_NE(TextOf(qt::Widget(*Window->Label1)), QColor(0xee, 0xee, 0xee));
}

// The mouse wheel

// Turns the wheel over `control`, a notch up (+1) or down (-1). The pointer is over the control's
// own edit, which has no use for the wheel; Qt hands it on to the control, where this one goes.
void Wheel(QWidget* control, int notch) {
    const QPointF where(control->rect().center());
    QWheelEvent wheel(where, control->mapToGlobal(where), QPoint(), QPoint(0, 120 * notch),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(control, &wheel);
}

TEST_F(TDesktopTest, TheWheelChangesAFieldOnlyWhileItHasTheFocus) {
    StartEditor();
    Choose(PutSave(TSaveBuilder().Funds(500).Holding(0, 40).Holding(1, 41).Bytes));
    qt::Widget(*Window->Button1)->setFocus(Qt::TabFocusReason);
    Wheel(qt::Widget(*Window->CSpinEdit1), 1);
    Wheel(qt::Widget(*Window->CSpinEdit2), 1);
    Wheel(qt::Widget(*Window->ComboBox1), -1);
    EXPECT_EQ(qt::Widget(*Window->CSpinEdit1)->Text(), QStringLiteral("500"));
    EXPECT_EQ(qt::Widget(*Window->CSpinEdit2)->Text(), QStringLiteral("40"));
    EXPECT_EQ(qt::Widget(*Window->ComboBox1)->currentIndex(), 0);

    qt::Widget(*Window->CSpinEdit1)->setFocus(Qt::MouseFocusReason);
    Wheel(qt::Widget(*Window->CSpinEdit1), 1);
    EXPECT_EQ(qt::Widget(*Window->CSpinEdit1)->Text(), QStringLiteral("501"));
    Wheel(qt::Widget(*Window->CSpinEdit2), 1);
    EXPECT_EQ(qt::Widget(*Window->CSpinEdit2)->Text(), QStringLiteral("40"))
        << "the focus is on the cash";

    // A stock picked with the wheel is a pick: the field shows that stock's count.
    qt::Widget(*Window->ComboBox1)->setFocus(Qt::MouseFocusReason);
    Wheel(qt::Widget(*Window->ComboBox1), -1);
    EXPECT_EQ(qt::Widget(*Window->ComboBox1)->currentIndex(), 1);
    EXPECT_EQ(qt::Widget(*Window->CSpinEdit2)->Text(), QStringLiteral("41"));
    EXPECT_TRUE(Boxes->Calls.empty());
}

} // namespace
