// The window as built from its form, its start-up state and the ways it closes.

#include "EditorFixture.h"
#include "OpenDialog.h"
#include "QtForm.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <optional>

namespace {

using TFormTest = TEditorTest;

const QString Gothic = QStringLiteral("ＭＳ ゴシック");
const QString PGothic = QStringLiteral("ＭＳ Ｐゴシック");

// The face the form names, or where it is missing the one that stands in for both Gothics.
QString FaceFor(const QString& named) {
    return QFontDatabase::hasFamily(named) ? named : QStringLiteral("IPAGothic");
}

struct TControl {
    const char* Name;
    const char* Class;
    QRect Geometry;
    const char* Text; // null: the control has none
    bool GothicFont;
};

const TControl Controls[] = {
    {"Label1", "TLabel", {16, 20, 24, 12}, "情報", true},
    {"Label2", "TLabel", {64, 20, 186, 12}, "---年--月--日：－－－－－－－－", true},
    {"Label3", "TLabel", {16, 68, 24, 12}, "資金", true},
    {"Label4", "TLabel", {16, 116, 24, 12}, "銘柄", true},
    {"Label5", "TLabel", {16, 148, 24, 12}, "株数", true},
    {"Label6", "TLabel", {16, 196, 24, 12}, "借金", true},
    {"Label7", "TLabel", {160, 68, 48, 12}, "× 10 円", true},
    {"Label8", "TLabel", {160, 148, 48, 12}, "× 10 株", true},
    {"Bevel1", "QFrame", {8, 48, 425, 2}, nullptr, false},
    {"Bevel2", "QFrame", {8, 96, 425, 2}, nullptr, false},
    {"Bevel3", "QFrame", {8, 176, 425, 2}, nullptr, false},
    {"Button1", "QPushButton", {272, 16, 73, 21}, "選択", true},
    {"Button2", "QPushButton", {352, 16, 73, 21}, "終了", true},
    {"Button3", "QPushButton", {272, 64, 73, 21}, "210億円", true},
    {"Button4", "QPushButton", {352, 64, 73, 21}, "資金調達", true},
    {"Button5", "QPushButton", {272, 112, 73, 21}, "99,990株", true},
    {"Button6", "QPushButton", {352, 112, 73, 21}, "株式購入", true},
    {"Button7", "QPushButton", {352, 192, 73, 21}, "借金免除", true},
    {"Button8", "QPushButton", {352, 256, 73, 21}, "元に戻す", true},
    {"CSpinEdit1", "TCSpinEdit", {64, 64, 89, 21}, "0", false},
    {"ComboBox1", "TComboBox", {64, 112, 89, 20}, "四菱商事", true},
    {"CSpinEdit2", "TCSpinEdit", {64, 144, 89, 21}, "0", false},
    {"ListView1", "TListView", {64, 192, 265, 85}, nullptr, true},
};

QString TextOf(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<QPushButton*>(widget))
        return button->text();
    if (auto* spin = qobject_cast<qt::TQtCSpinEdit*>(widget))
        return spin->Text();
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return combo->currentText();
    return {};
}

TEST_F(TFormTest, EveryControlStandsAsTheFormDescribesIt) {
    StartEditor();
    for (const TControl& c : Controls) {
        SCOPED_TRACE(c.Name);
        auto* widget = qt::Widget(*Window)->findChild<QWidget*>(QString::fromLatin1(c.Name));
        ASSERT_NE(widget, nullptr);
        // The Qt widget behind a form's class TName is qt::TQtName.
        EXPECT_EQ(QString::fromLatin1(widget->metaObject()->className())
                      .replace(QStringLiteral("qt::TQt"), QStringLiteral("T")),
                  QString::fromLatin1(c.Class));
        EXPECT_EQ(widget->parentWidget(), qt::Widget(*Window));
        EXPECT_TRUE(widget->isVisible());
        if (c.Class == std::string("TLabel")) {
            // Labels size themselves to their text: the place is fixed, the size is the text's.
            EXPECT_EQ(widget->pos(), c.Geometry.topLeft());
            EXPECT_EQ(widget->size(), widget->sizeHint());
        } else {
            EXPECT_EQ(widget->geometry(), c.Geometry);
        }
        if (c.Text != nullptr) {
            EXPECT_EQ(TextOf(widget), QString::fromUtf8(c.Text));
        }
        // The face is named as it is drawn, so Qt has no fallback to look for.
        EXPECT_EQ(widget->font().family(), FaceFor(c.GothicFont ? Gothic : PGothic));
        EXPECT_EQ(QFontInfo(widget->font()).family(), widget->font().family());
        EXPECT_EQ(QFontInfo(widget->font()).pixelSize(), 12);
    }
    EXPECT_EQ(qt::Widget(*Window)->font().family(), FaceFor(PGothic));
    EXPECT_EQ(qt::Widget(*Window->Label1)->palette().color(QPalette::WindowText),
              QColor(Qt::black));
    EXPECT_EQ(qt::Widget(*Window->Label2)->palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_FALSE(
        qt::Widget(*Window)->findChild<QWidget*>(QStringLiteral("OpenDialog1"))->isVisible());
}

TEST_F(TFormTest, TheWindowIsFixedCentredAndTitled) {
    StartEditor();
    EXPECT_EQ(qt::Widget(*Window)->windowTitle(), QStringLiteral("カザミドリ３ Editor"));
    EXPECT_EQ(qt::Widget(*Window)->size(), QSize(441, 297));
    EXPECT_EQ(qt::Widget(*Window)->minimumSize(), QSize(441, 297));
    EXPECT_EQ(qt::Widget(*Window)->maximumSize(), QSize(441, 297));
    const Qt::WindowFlags flags = qt::Widget(*Window)->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    const QRect screen = qt::Widget(*Window)->screen()->availableGeometry();
    EXPECT_LE((qt::Widget(*Window)->frameGeometry().center() - screen.center()).manhattanLength(),
              2);
    EXPECT_FALSE(qt::Widget(*Window)->windowIcon().pixmap(32, 32).isNull());
}

TEST_F(TFormTest, TheLargestCashAmountFitsItsField) {
    StartEditor();
    qt::Widget(*Window->CSpinEdit1)->SetValue(2147483647);
    auto* edit = qt::Widget(*Window->CSpinEdit1)->findChild<QLineEdit*>();
    // QLineEdit keeps two pixels free on each side of its text.
    EXPECT_LE(edit->fontMetrics().horizontalAdvance(edit->text()),
              edit->contentsRect().width() - 4);
}

TEST_F(TFormTest, TabVisitsTheControlsInTheFormsOrder) {
    StartEditor();
    const QStringList order{"Button1",   "Button2",    "Button3",   "Button4",
                            "Button5",   "Button6",    "Button7",   "CSpinEdit1",
                            "ComboBox1", "CSpinEdit2", "ListView1", "Button1"};
    EXPECT_EQ(QApplication::focusWidget(), qt::Widget(*Window->Button1))
        << "the window opens on the first";
    QStringList seen;
    for (int i = 0; i < order.size(); ++i) {
        // A spin edit and an editable combo box hand their focus to their inner line edit.
        QWidget* focus = QApplication::focusWidget();
        while (focus != nullptr && focus->parentWidget() != qt::Widget(*Window))
            focus = focus->parentWidget();
        seen << (focus != nullptr ? focus->objectName() : QString());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(seen, order);
}

TEST_F(TFormTest, TheUndoButtonWaitsDisabledLastInTheTabOrderWithCtrlZ) {
    StartEditor();
    EXPECT_FALSE(qt::Widget(*Window->Button8)->isEnabled()) << "nothing to take back yet";
    EXPECT_EQ(qt::Widget(*Window->Button8)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    // Beside the loan list, under 借金免除, ending where the list ends.
    EXPECT_EQ(qt::Widget(*Window->Button8)->geometry().bottom(),
              qt::Widget(*Window->ListView1)->geometry().bottom());
    EXPECT_GT(qt::Widget(*Window->Button8)->y(), qt::Widget(*Window->Button7)->geometry().bottom());

    qt::Widget(*Window->Button8)->setEnabled(true);
    qt::Widget(*Window->ListView1)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), qt::Widget(*Window->Button8));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), qt::Widget(*Window->Button1));
}

TEST_F(TFormTest, TheStockSelectorListsTheThirtySevenEntries) {
    StartEditor();
    const QStringList entries =
        QString::fromUtf8(
            "四菱商事 住玉金属 小林組 赤紅 阪神製鉄 嘉島建設 日商岩山 山鉄 林ビル 加藤忠 神部製鉄 "
            "大勢建設 宇田興産 松上電気 藤不動産 古川電気 東柴 呉田化学 ＡＤＫ トヨ自工 関東ガス "
            "ＮＴＤ "
            "京ネラ 大阪電力 弁天堂 伝通 日本電機 ＥＳＫ 不二通 サニー 左川急便 全日航 森長製菓 "
            "味の末 "
            "蛇の口 日木石油 [全銘柄]")
            .split(u' ');
    QStringList items;
    for (int i = 0; i < qt::Widget(*Window->ComboBox1)->count(); ++i)
        items << qt::Widget(*Window->ComboBox1)->itemText(i);
    EXPECT_EQ(items, entries);
    EXPECT_EQ(qt::Widget(*Window->ComboBox1)->currentIndex(), 0);
    EXPECT_TRUE(qt::Widget(*Window->ComboBox1)->isEditable());
    EXPECT_EQ(qt::Widget(*Window->ComboBox1)->maxVisibleItems(), 12);
}

TEST_F(TFormTest, TheLoanListHasItsFourColumns) {
    StartEditor();
    QTreeWidgetItem* heading = qt::Widget(*Window->ListView1)->headerItem();
    ASSERT_EQ(qt::Widget(*Window->ListView1)->columnCount(), 4);
    const char* texts[] = {"番号", "返済日", "利率", "返済額"};
    const int widths[] = {0, 97, 53, 111};
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(heading->text(c), QString::fromUtf8(texts[c]));
        EXPECT_EQ(qt::Widget(*Window->ListView1)->columnWidth(c), widths[c]);
        if (c > 0) {
            EXPECT_EQ(heading->textAlignment(c) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        }
    }
    EXPECT_EQ(qt::Widget(*Window->ListView1)->topLevelItemCount(), 0);
    EXPECT_EQ(qt::Widget(*Window->ListView1)->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(qt::Widget(*Window->ListView1)->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(qt::Widget(*Window->ListView1)->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(qt::Widget(*Window->ListView1)->isSortingEnabled());
}

TEST_F(TFormTest, TheStartingFolderComesFromTheGamesRegisteredCommand) {
    std::filesystem::create_directories(Prefix / "drive_c/KZ3/USR");
    std::filesystem::create_directories(Prefix / "dosdevices");
    std::filesystem::create_directory_symlink("../drive_c", Prefix / "dosdevices/c:");
    WriteFile(Prefix / "system.reg", [] {
        const std::string text =
            "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n"
            "[Software\\\\Classes\\\\kazamidori\\\\shell\\\\open\\\\command] 1700000000\n"
            "@=\"C:\\\\KZ3\\\\KZ3.EXE\"\n";
        return TBytes(text.begin(), text.end());
    }());
    StartEditor();
    // Read when first needed, not on the way to the window's first paint.
    EXPECT_TRUE(Window->OpenDialog1->InitialDir.empty());
    EXPECT_EQ(std::filesystem::path(DialogStartsIn().toStdString()), Prefix / "drive_c/KZ3/USR");
}

TEST_F(TFormTest, TheStartingFolderCutsSevenBytesOffTheRegisteredCommand) {
    const std::string a259(259, 'a');
    const std::string section =
        "[Software\\\\Classes\\\\KAZAMIDORI\\\\shell\\\\open\\\\command] 1700000000\n";
    struct TCase {
        const char* Name;
        std::optional<std::string> Value; // the default value's text; nothing: the key has none
        std::string InitialDir;
    };
    const std::vector<TCase> cases{
        {"no value at all", std::nullopt, "USR"},
        {"6 bytes", "KZ.EXE", "KZ.EXEUSR"},
        {"7 bytes", "KZ3.EXE", "USR"},
        {"8 bytes", "AKZ3.EXE", "AUSR"},
        {"259 bytes, the most the 260-byte buffer holds", a259, std::string(252, 'a') + "USR"},
        {"260 bytes, one too many", a259 + "a", "USR"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string hive =
            "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n" + section +
            (c.Value ? "@=\"" + *c.Value + "\"\n" : "\"Other\"=\"x\"\n");
        WriteFile(Prefix / "system.reg", TBytes(hive.begin(), hive.end()));
        StartEditor();
        EXPECT_EQ(DialogStartsIn().toStdString(), c.InitialDir);
        qt::Widget(*Window)->close();
        Window.reset();
        ResetSaveState();
    }
    EXPECT_TRUE(Boxes->Calls.empty());
}

// Whole runs in a child process: exit codes and the allocation failure

struct TRun {
    int ExitCode;
    QString Output;
};

TRun RunEditorProcess(const QStringList& arguments, const std::filesystem::path& prefix,
                      const std::filesystem::path& home = {}) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("WINEPREFIX", QString::fromStdString(prefix.string()));
    if (!home.empty()) {
        environment.insert("HOME", QString::fromStdString(home.string()));
        environment.remove("XDG_CONFIG_HOME");
        environment.remove("XDG_CACHE_HOME");
        environment.remove("XDG_DATA_HOME");
    }
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(KZ3_EDITOR_DRIVER), arguments);
    EXPECT_TRUE(process.waitForFinished(30000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput())};
}

TEST_F(TFormTest, EveryWayOfClosingReleasesTheAreasOnceAndEndsWithZero) {
    for (const char* how : {"button", "window", "altf4"}) {
        SCOPED_TRACE(how);
        const TRun run = RunEditorProcess({"--close", how}, Prefix.Path());
        EXPECT_EQ(run.ExitCode, 0);
        EXPECT_TRUE(run.Output.contains("shown 1")) << run.Output.toStdString();
        EXPECT_TRUE(run.Output.contains("released 5\n")) << run.Output.toStdString();
        EXPECT_FALSE(run.Output.contains("box ")) << run.Output.toStdString();
    }
}

TEST_F(TFormTest, AFailedAllocationEndsWithOneBeforeAnyWindowShows) {
    const TRun run = RunEditorProcess({"--fail-alloc", "3"}, Prefix.Path());
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Output,
              QStringLiteral("box 16 カザミドリ３ Editor|作業領域の確保に失敗しました。\n"
                             "released 2\n"));
}

// The editor writes no file but the save: not even the open dialog's history.
TEST_F(TFormTest, UsingTheOpenDialogWritesNoFile) {
    const TTempDir home;
    const TRun run =
        RunEditorProcess({"--dialog", "--close", "button"}, Prefix.Path(), home.Path());
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_TRUE(run.Output.contains("dialog データ選択")) << run.Output.toStdString();
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home.Path()))
        if (!entry.is_directory())
            written.push_back(entry.path().string());
    EXPECT_TRUE(written.empty()) << written.front();
}

} // namespace
