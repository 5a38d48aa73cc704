// The program in its language: run under a Japanese, the C and an English locale (CTest gives
// KZ3_TEST_LANGUAGE, ja or en, for what the environment must choose). The Japanese texts are the
// window's as it was designed, byte for byte; the English are the catalogue's.

#include "Language.h"
#include "EditorFixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

bool English() {
    const char* expected = std::getenv("KZ3_TEST_LANGUAGE");
    return expected != nullptr && std::string(expected) == "en";
}

// The text in the language the run expects.
struct TBoth {
    const char* Japanese;
    const char* English;
    std::string Expected() const { return ::English() ? English : Japanese; }
};

TEST(Language, TheLocaleChoosesAsGettextReadsIt) {
    using enum TLanguage;
    struct TCase {
        const char* Language;
        const char* LcAll;
        const char* LcMessages;
        const char* Lang;
        TLanguage Chosen;
    };
    const TCase cases[] = {
        {nullptr, nullptr, nullptr, nullptr, Japanese},
        {"", "", "", "", Japanese},
        {nullptr, "C", nullptr, "en_US.UTF-8", Japanese},
        {nullptr, "C.UTF-8", nullptr, nullptr, Japanese},
        {nullptr, nullptr, nullptr, "POSIX", Japanese},
        {"en_US:ja", "C.UTF-8", nullptr, nullptr, Japanese}, // LANGUAGE means nothing under C
        {nullptr, nullptr, nullptr, "ja_JP.UTF-8", Japanese},
        {nullptr, nullptr, nullptr, "ja", Japanese},
        {nullptr, nullptr, nullptr, "en_US.UTF-8", English},
        {nullptr, nullptr, nullptr, "de_DE.UTF-8", English},
        {nullptr, "ja_JP.UTF-8", "en_GB.UTF-8", "en_US.UTF-8", Japanese},
        {nullptr, nullptr, "ja_JP.UTF-8", "en_US.UTF-8", Japanese},
        {nullptr, "", "en_GB.UTF-8", "ja_JP.UTF-8", English},
        {"ja:en", nullptr, nullptr, "en_US.UTF-8", Japanese},
        {"en_GB:ja", nullptr, nullptr, "ja_JP.UTF-8", English},
        {"", nullptr, nullptr, "en_US.UTF-8", English},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(LanguageOfLocale(c.Language, c.LcAll, c.LcMessages, c.Lang), c.Chosen)
            << (c.Language ? c.Language : "-") << " " << (c.LcAll ? c.LcAll : "-") << " "
            << (c.LcMessages ? c.LcMessages : "-") << " " << (c.Lang ? c.Lang : "-");
    EXPECT_EQ(LanguageNamed("ja"), Japanese);
    EXPECT_EQ(LanguageNamed("EN"), English);
    EXPECT_EQ(LanguageNamed("english"), std::nullopt);
    EXPECT_EQ(LanguageNamed(""), std::nullopt);
}

TEST(Language, TheEnvironmentChoosesTheExpectedLanguage) {
    EXPECT_EQ(CurrentLanguage(), English() ? TLanguage::English : TLanguage::Japanese);
}

class TLanguageTest : public TEditorTest {};

TEST_F(TLanguageTest, EveryTextOfTheWindowIsInTheLanguage) {
    StartEditor();
    EXPECT_EQ(Window->Caption(), (TBoth{"カザミドリ３ Editor", "Kazamidori 3 Editor"}.Expected()));
    const std::pair<const TLabel*, TBoth> labels[] = {
        {Window->Label1, {"情報", "Info"}},
        {Window->Label2, {"---年--月--日：－－－－－－－－", "----------: --------"}},
        {Window->Label3, {"資金", "Cash"}},
        {Window->Label4, {"銘柄", "Stock"}},
        {Window->Label5, {"株数", "Shares"}},
        {Window->Label6, {"借金", "Loans"}},
        {Window->Label7, {"× 10 円", "× 10 yen"}},
        {Window->Label8, {"× 10 株", "× 10 shares"}},
    };
    for (const auto& [label, text] : labels)
        EXPECT_EQ(label->Caption(), text.Expected());
    const std::pair<const TButton*, TBoth> buttons[] = {
        {Window->Button1, {"選択", "Open"}},
        {Window->Button2, {"終了", "Quit"}},
        {Window->Button3, {"210億円", "21bn yen"}},
        {Window->Button4, {"資金調達", "Set cash"}},
        {Window->Button5, {"99,990株", "99,990 sh"}},
        {Window->Button6, {"株式購入", "Set shares"}},
        {Window->Button7, {"借金免除", "Clear loan"}},
        {Window->Button8, {"元に戻す", "Undo"}},
    };
    for (const auto& [button, text] : buttons)
        EXPECT_EQ(button->Caption(), text.Expected());
    EXPECT_EQ(qt::Widget(*Window->Button8)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    QTreeWidgetItem* heading = qt::Widget(*Window->ListView1)->headerItem();
    const TBoth columns[] = {
        {"番号", "No."}, {"返済日", "Due"}, {"利率", "Rate"}, {"返済額", "Amount"}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(heading->text(i).toStdString(), columns[i].Expected());
    EXPECT_EQ(Window->OpenDialog1->Title, (TBoth{"データ選択", "Choose a save"}.Expected()));
    EXPECT_EQ(Window->OpenDialog1->Filter,
              (TBoth{"カザミドリ３　セーブデータ|AV?.DAT|すべてのファイル (*.*)|*.*",
                     "Kazamidori 3 saves|AV?.DAT|All files (*.*)|*.*"}
                   .Expected()));
    // The game's own names are the same in both.
    EXPECT_EQ(Window->ComboBox1->Item(2), "小林組");
    EXPECT_EQ(Window->ComboBox1->Item(36), "[全銘柄]");
}

TEST_F(TLanguageTest, TheSaveTheBoxesAndTheirTitleAreInTheLanguage) {
    StartEditor();
    Click(Window->Button4); // no save yet
    Choose(PutSave(
        TSaveBuilder().Date(1995, 4, 1).Name("\x95\x97\x8c\xa9").Loan(0, 500, 1996, 4, 1).Bytes));
    EXPECT_EQ(Window->Caption(),
              (TBoth{"カザミドリ３ Editor - AV1.DAT", "Kazamidori 3 Editor - AV1.DAT"}.Expected()));
    EXPECT_EQ(Window->Label2->Caption(),
              (TBoth{"1995年04月01日：風見", "1995-04-01: 風見"}.Expected()));
    QTreeWidget* list = qt::Widget(*Window->ListView1);
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(1).toStdString(),
              (TBoth{"1996年04月01日", "1996-04-01"}.Expected()));
    Boxes->Ok().Ok();
    Click(Window->Button4);
    const TBoth texts[] = {
        {"セーブデータが選択されていません。", "No save data is chosen."},
        {"資金調達を実行します。", "The cash will be set."},
        {"資金調達を実行しました。", "The cash has been set."},
    };
    ASSERT_EQ(Boxes->Calls.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Boxes->Calls[i].Text, texts[i].Expected());
        EXPECT_EQ(Boxes->Calls[i].Title,
                  (TBoth{"カザミドリ３ Editor", "Kazamidori 3 Editor"}.Expected()));
    }
}

// The window keeps its size and layout in both languages: every caption, at the font its control
// has once the form has settled, fits its control. A label sizes itself to its text, so its room
// runs to the next control on its right; a button's text leaves its frame room; a column's
// heading fits the column.
TEST_F(TLanguageTest, EveryCaptionFitsItsControl) {
    StartEditor();
    QWidget* form = qt::Widget(*Window);
    EXPECT_EQ(form->size(), QSize(441, 297));
    const auto others = form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QLabel* label : form->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        const QRect at = label->geometry();
        int room = form->width() - at.x();
        for (QWidget* other : others)
            if (other != label && other->isVisible() && other->x() > at.x() &&
                other->y() < at.bottom() && other->geometry().bottom() > at.y())
                room = std::min(room, other->x() - at.x());
        const int width = QFontMetrics(label->font()).horizontalAdvance(label->text());
        EXPECT_LE(width, room) << label->objectName().toStdString() << " "
                               << label->text().toStdString();
        EXPECT_GE(label->width(), width) << label->objectName().toStdString();
    }
    for (QPushButton* button : form->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
        const int width = QFontMetrics(button->font()).horizontalAdvance(button->text());
        // Two pixels of frame and two of space on each side.
        EXPECT_LE(width + 8, button->width())
            << button->objectName().toStdString() << " " << button->text().toStdString();
    }
    QTreeWidget* list = qt::Widget(*Window->ListView1);
    for (int i = 1; i < list->columnCount(); ++i) {
        const QString heading = list->headerItem()->text(i);
        EXPECT_LE(QFontMetrics(list->header()->font()).horizontalAdvance(heading) + 4,
                  list->columnWidth(i))
            << heading.toStdString();
    }
}

// Qt's own texts come from the system's catalogue (qt6-translations-l10n, which the tests have).
TEST(QtTexts, TheBoxesButtonsAreInTheLanguage) {
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Ok)->text().remove(u'&').toStdString(), "OK");
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text().remove(u'&').toStdString(),
              (TBoth{"キャンセル", "Cancel"}.Expected()));
}

// The open dialog of 選択, the real QFileDialog: what it adds to Qt's dialog (the game's folder
// in the side bar, the hidden folders' check box) is in the language, and so are Qt's own texts.
TEST_F(TLanguageTest, TheOpenDialogsOwnTextsAreInTheLanguage) {
    StartEditor();
    const std::filesystem::path usr = Folder / "KZ3" / "USR";
    std::filesystem::create_directories(usr / "SUB");
    Window->OpenDialog1->InitialDir = usr.string();
    const auto look = [](QFileDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle().toStdString(),
                  (TBoth{"データ選択", "Choose a save"}.Expected()));
        auto* check = dialog->findChild<QCheckBox*>(QStringLiteral("showHiddenCheck"));
        ASSERT_NE(check, nullptr);
        EXPECT_EQ(check->text().toStdString(),
                  (TBoth{"隠しフォルダを表示(&H)", "Show &hidden folders"}.Expected()));
        auto* sidebar = dialog->findChild<QAbstractItemView*>(QStringLiteral("sidebar"));
        ASSERT_NE(sidebar, nullptr);
        QStringList places;
        for (int row = 0; row < sidebar->model()->rowCount(); ++row)
            places << sidebar->model()->index(row, 0).data(Qt::AccessibleTextRole).toString();
        EXPECT_TRUE(places.contains(
            QString::fromStdString(TBoth{"カザミドリ３ USR", "Kazamidori 3 USR"}.Expected())))
            << places.join(QLatin1String(", ")).toStdString();
        // Qt's own, from Qt's catalogue: the buttons, and the type of a folder in the list.
        auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(tree, nullptr);
        QString type;
        (void)QTest::qWaitFor(
            [&] {
                const QModelIndex root = tree->rootIndex();
                for (int row = 0; row < tree->model()->rowCount(root); ++row)
                    if (tree->model()->index(row, 0, root).data().toString() == "SUB")
                        type = tree->model()->index(row, 2, root).data().toString();
                return !type.isEmpty();
            },
            5000);
        EXPECT_EQ(type.toStdString(), (TBoth{"フォルダ", "Folder"}.Expected()));
        auto* box = dialog->findChild<QDialogButtonBox*>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->button(QDialogButtonBox::Cancel)->text().remove(u'&').toStdString(),
                  (TBoth{"キャンセル", "Cancel"}.Expected()));
    };
    bool shown = false;
    QTimer::singleShot(0, [&] {
        QFileDialog* dialog = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                for (QWidget* widget : QApplication::topLevelWidgets())
                    if (auto* found = qobject_cast<QFileDialog*>(widget);
                        found && found->isVisible())
                        dialog = found;
                return dialog != nullptr;
            },
            5000);
        if (dialog == nullptr)
            return;
        shown = true;
        look(dialog);
        dialog->reject();
    });
    Click(Window->Button1);
    EXPECT_TRUE(shown);
}

struct TRun {
    int ExitCode;
    std::string Out;
    std::string Err;
};

TRun RunProgram(const QStringList& arguments, const QStringList& environment = {}) {
    QProcess process;
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    variables.insert("QT_QPA_PLATFORM", "no-such-platform");
    for (const QString& variable : environment)
        variables.insert(variable.section('=', 0, 0), variable.section('=', 1));
    process.setProcessEnvironment(variables);
    process.start(QStringLiteral(KZ3_EDITOR_PROGRAM), arguments);
    EXPECT_TRUE(process.waitForFinished(30000));
    return {process.exitCode(), process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
}

TEST(CommandLineLanguage, HelpAndMistakesAreInTheLanguage) {
    const TRun help = RunProgram({"--help"});
    EXPECT_EQ(help.Out.substr(0, help.Out.find('\n') + 1),
              (TBoth{"使い方: kz3editor [FILE]\n", "Usage: kz3editor [FILE]\n"}.Expected()));
    const TRun wrong = RunProgram({"--bogus"});
    EXPECT_EQ(wrong.ExitCode, 2);
    EXPECT_EQ(wrong.Err,
              (TBoth{"kz3editor: 不明なオプションです: '--bogus'（kz3editor --help を参照）\n",
                     "kz3editor: unknown option '--bogus' (see kz3editor --help)\n"}
                   .Expected()));
}

// The option comes before KZ3_LANGUAGE, which comes before the system's language.
TEST(CommandLineLanguage, TheOptionAndTheVariableChooseWhateverTheSystem) {
    struct TCase {
        QStringList Arguments;
        QStringList Environment;
        const char* FirstLine;
    };
    const TCase cases[] = {
        {{"--language", "en", "--help"}, {}, "Usage: kz3editor [FILE]\n"},
        {{"--help", "--language=ja"}, {}, "使い方: kz3editor [FILE]\n"},
        {{"--help"}, {"KZ3_LANGUAGE=en"}, "Usage: kz3editor [FILE]\n"},
        {{"--help"}, {"KZ3_LANGUAGE=ja"}, "使い方: kz3editor [FILE]\n"},
        {{"--language", "ja", "--help"}, {"KZ3_LANGUAGE=en"}, "使い方: kz3editor [FILE]\n"},
        {{"--help"}, {"KZ3_LANGUAGE=fr", "LC_ALL=en_US.UTF-8"}, "Usage: kz3editor [FILE]\n"},
        {{"--help"}, {"KZ3_LANGUAGE=fr", "LC_ALL=C"}, "使い方: kz3editor [FILE]\n"},
    };
    for (const TCase& c : cases) {
        const TRun run = RunProgram(c.Arguments, c.Environment);
        EXPECT_EQ(run.ExitCode, 0);
        EXPECT_EQ(run.Out.substr(0, run.Out.find('\n') + 1), c.FirstLine)
            << c.Arguments.join(' ').toStdString() << " " << c.Environment.join(' ').toStdString();
    }
    const TRun wrong = RunProgram({"--language", "fr"}, {"LC_ALL=en_US.UTF-8"});
    EXPECT_EQ(wrong.ExitCode, 2);
    EXPECT_EQ(wrong.Err, "kz3editor: --language takes ja or en, not 'fr' (see kz3editor --help)\n");
}

} // namespace
