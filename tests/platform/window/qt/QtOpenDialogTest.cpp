/*
 * Drives the open dialog from both sides: the tests call Execute() on the neutral TOpenDialog and
 * work the real QFileDialog from a callback that runs while Execute() waits. The callback
 * therefore has to be handed to WhenShown first, and the answer is checked after Execute()
 * returns. A callback that leaves the dialog open gets it rejected, so those tests expect false.
 * Scripted answers are static state shared by all dialogs and are cleared around each test. The
 * home tests add launcher prefixes and environment variables to the same fixture.
 */
#include "QtOpenDialog.h"
#include "OpenDialog.h"
#include "ScopedEnv.h"
#include "TestFiles.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Labels and patterns alternate, parted by bars, so this makes two filters. The first label does
// not mention its pattern and is shown with "(AV?.DAT)" added, while the second already ends in
// its own and is shown as it is.
const QString SaveFilter =
    QStringLiteral("カザミドリ３　セーブデータ|AV?.DAT|すべてのファイル (*.*)|*.*");

// QString::fromStdString reads the bytes as UTF-8, so this suits only paths whose names are valid
// UTF-8.
QString QtPath(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// Runs `act` on the file dialog once Execute() shows it. The dialog is rejected afterwards if
// `act` left it open, so a failing check never hangs the suite.
void WhenShown(std::function<void(QFileDialog*)> act) {
    // The function holds a shared pointer to itself, which keeps it alive between timers after
    // WhenShown has returned. Setting *poll to null breaks that cycle. It is harmless to the call
    // in progress, because the timer runs a copy of its own.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [act, poll] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QFileDialog*>(widget);
            if (dialog != nullptr && dialog->isVisible()) {
                act(dialog);
                // `act` may have accepted or cancelled the dialog already. Only one still open is
                // rejected, which makes Execute() answer false.
                if (dialog->isVisible())
                    dialog->reject();
                *poll = nullptr;
                return;
            }
        }
        QTimer::singleShot(10, *poll);
    };
    QTimer::singleShot(0, *poll);
}

// Reads the names from the model behind the dialog's list view, below the folder it shows. A
// dialog without that view gives an empty list rather than a crash.
QStringList ListedNames(QFileDialog* dialog) {
    auto* list = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"));
    QStringList names;
    if (list == nullptr)
        return names;
    const QModelIndex root = list->rootIndex();
    for (int row = 0; row < list->model()->rowCount(root); ++row)
        names << list->model()->index(row, 0, root).data().toString();
    // Sorted by character code, so capitals come before small letters and the dot before digits:
    // AV1.DAT, AV10.DAT, README, av2.dat, other.txt. Expected lists have to be written in this
    // order.
    names.sort();
    return names;
}

// The folder is read in the background; waits until `expected` is listed and a little longer,
// so that anything listed wrongly would have shown up too.
QStringList ListedOnceLoaded(QFileDialog* dialog, const QStringList& expected) {
    (void)QTest::qWaitFor([&] { return ListedNames(dialog) == expected; }, 5000);
    // A timeout above is not reported here. The names are returned as they stand, and the caller's
    // comparison shows the difference.
    QTest::qWait(100);
    return ListedNames(dialog);
}

// What a failed comparison of names prints.
std::string Joined(const QStringList& names) {
    return names.join(QLatin1String(", ")).toStdString();
}

// Null when the dialog has no button box or the box lacks that button, so the tests check the
// result before they click.
QPushButton* Button(QFileDialog* dialog, QDialogButtonBox::StandardButton which) {
    auto* box = dialog->findChild<QDialogButtonBox*>();
    return box == nullptr ? nullptr : box->button(which);
}

class TOpenDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        TOpenDialog::ClearScript();
        // Only the first two names fit AV?.DAT: AV10.DAT has one character too many. README has no
        // dot, so it would be lost if *.* were matched literally.
        for (const char* name : {"AV1.DAT", "av2.dat", "AV10.DAT", "other.txt", "README"})
            WriteFile(Saves / name, TBytes{1});
        Dialog = std::make_unique<TOpenDialog>();
        Dialog->Title = "データ選択";
        Dialog->Filter = SaveFilter.toStdString();
        Dialog->InitialDir = QtPath(Saves.Path()).toStdString();
    }
    // Answers a test queued but did not use would otherwise be given to the next test's dialog.
    void TearDown() override { TOpenDialog::ClearScript(); }

    TTempDir Saves;
    QWidget Form;
    std::unique_ptr<TOpenDialog> Dialog;
};

TEST_F(TOpenDialogTest, IsNeverShownWithTheForm) {
    auto* component = new qt::TQtOpenDialog(&Form);
    // A size is set on purpose: showing the form would normally show this child at 100 by 30, yet
    // it must stay hidden and empty.
    component->setGeometry(10, 10, 100, 30);
    Form.show();
    EXPECT_FALSE(component->isVisible());
    EXPECT_TRUE(component->size().isEmpty());
}

TEST_F(TOpenDialogTest, ScriptedAnswersAreUsedInOrderWithoutShowing) {
    // The answers are used up first in, first out. The cancel in the middle makes Execute() false
    // and leaves FileName at AV1.DAT, the name chosen before it.
    TOpenDialog::SetNextFileName("/saves/AV1.DAT");
    TOpenDialog::SetNextCancel();
    TOpenDialog::SetNextFileName("/saves/AV2.DAT");

    EXPECT_TRUE(Dialog->Execute());
    EXPECT_EQ(Dialog->FileName, std::string("/saves/AV1.DAT"));
    EXPECT_FALSE(Dialog->Execute());
    EXPECT_EQ(Dialog->FileName, std::string("/saves/AV1.DAT"));
    EXPECT_TRUE(Dialog->Execute());
    EXPECT_EQ(Dialog->FileName, std::string("/saves/AV2.DAT"));
}

TEST_F(TOpenDialogTest, ClearScriptDropsWhatIsQueued) {
    TOpenDialog::SetNextFileName("/saves/AV1.DAT");
    TOpenDialog::ClearScript();
    // The cancel shows what is left in the queue: had the earlier name survived, Execute() would
    // have answered true with it. It also keeps a real dialog from opening.
    TOpenDialog::SetNextCancel();
    EXPECT_FALSE(Dialog->Execute());
    EXPECT_TRUE(Dialog->FileName.empty());
}

TEST_F(TOpenDialogTest, OffersTheFiltersInOrderStartingInInitialDir) {
    WhenShown([&](QFileDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("データ選択"));
        EXPECT_TRUE(dialog->isModal());
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        ASSERT_EQ(types->count(), 2);
        EXPECT_EQ(types->itemText(0), QStringLiteral("カザミドリ３　セーブデータ (AV?.DAT)"));
        EXPECT_EQ(types->itemText(1), QStringLiteral("すべてのファイル (*.*)"));
        EXPECT_EQ(types->currentIndex(), 0);
        EXPECT_EQ(dialog->directory().absolutePath(), QtPath(Saves.Path()));
        QPushButton* open = Button(dialog, QDialogButtonBox::Open);
        ASSERT_NE(open, nullptr);
        // The ampersand only marks the shortcut letter, and its place is of no interest here.
        EXPECT_EQ(open->text().remove(QLatin1Char('&')), QStringLiteral("Open"));
    });
    // The callback only looks, so WhenShown rejects the dialog and Execute() answers false.
    EXPECT_FALSE(Dialog->Execute());
}

TEST_F(TOpenDialogTest, PatternsMatchRegardlessOfCaseAndStarDotStarIsEveryFile) {
    const QStringList saves{QStringLiteral("AV1.DAT"), QStringLiteral("av2.dat")};
    const QStringList all{QStringLiteral("AV1.DAT"), QStringLiteral("AV10.DAT"),
                          QStringLiteral("README"), QStringLiteral("av2.dat"),
                          QStringLiteral("other.txt")};
    WhenShown([&](QFileDialog* dialog) {
        // av2.dat is listed although the pattern is in capitals, and AV10.DAT is not, since the
        // question mark stands for a single character.
        EXPECT_EQ(ListedOnceLoaded(dialog, saves), saves);
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        // The filter is changed by key, as a user would. setCurrentIndex() would not send the
        // activated signal that goes with a user's choice.
        QTest::keyClick(types, Qt::Key_Down);
        ASSERT_EQ(types->currentIndex(), 1);
        EXPECT_EQ(ListedOnceLoaded(dialog, all), all);
        QTest::keyClick(types, Qt::Key_Up);
        EXPECT_EQ(ListedOnceLoaded(dialog, saves), saves);
    });
    EXPECT_FALSE(Dialog->Execute());
}

TEST_F(TOpenDialogTest, AcceptsTheNameOfAMissingFileAsAFullPath) {
    WhenShown([&](QFileDialog* dialog) {
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        // No AV9.DAT exists in the folder. The dialog must accept it all the same and complete the
        // bare name with the folder it shows.
        QTest::keyClicks(name, "AV9.DAT");
        QPushButton* open = Button(dialog, QDialogButtonBox::Open);
        ASSERT_NE(open, nullptr);
        QTest::mouseClick(open, Qt::LeftButton);
    });
    ASSERT_TRUE(Dialog->Execute());
    EXPECT_EQ(Dialog->FileName,
              QDir(QtPath(Saves.Path())).absoluteFilePath("AV9.DAT").toStdString());
}

TEST_F(TOpenDialogTest, CancelKeepsTheFileNameAndTheNextUseStartsAtIt) {
    const QString earlier = QtPath(Saves / "AV1.DAT");
    Dialog->FileName = earlier.toStdString();
    TTempDir elsewhere;
    // The two starting points disagree: FileName lies in Saves, InitialDir points elsewhere. The
    // callback expects Saves, so an earlier file name goes before InitialDir.
    Dialog->InitialDir = QtPath(elsewhere.Path()).toStdString();
    WhenShown([&](QFileDialog* dialog) {
        EXPECT_EQ(dialog->directory().absolutePath(), QtPath(Saves.Path()));
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text(), QStringLiteral("AV1.DAT"));
        QPushButton* cancel = Button(dialog, QDialogButtonBox::Cancel);
        ASSERT_NE(cancel, nullptr);
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    EXPECT_FALSE(Dialog->Execute());
    EXPECT_EQ(Dialog->FileName, earlier.toStdString());
}

// Every column of the details shows its texts whole: the size, the type and the date (in
// English "12/21/26 7:29 AM", which Qt's own widths cut short), and the names.
TEST_F(TOpenDialogTest, TheDetailsShowEveryTextWhole) {
    // Execute() answers false whether or not the callback got through its checks, so this flag,
    // set as its last step, shows that it did.
    bool looked = false;
    WhenShown([&](QFileDialog* dialog) {
        // The tree view is the one seen in this mode, so the switch has to come before its columns
        // are measured. The names are still read through the list view.
        dialog->setViewMode(QFileDialog::Detail);
        const QStringList expected{QStringLiteral("AV1.DAT"), QStringLiteral("av2.dat")};
        ASSERT_EQ(ListedOnceLoaded(dialog, expected), expected);
        auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(tree, nullptr);
        ASSERT_TRUE(tree->isVisible());
        const QFontMetrics metrics(tree->font());
        const QModelIndex root = tree->rootIndex();
        ASSERT_EQ(tree->model()->rowCount(root), 2);
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 4; ++column) {
                const QString text = tree->model()->index(row, column, root).data().toString();
                // The text and the margins the style leaves at each side (and the icon in the
                // first column).
                const int needs = metrics.horizontalAdvance(text) + 6 + (column == 0 ? 24 : 0);
                EXPECT_FALSE(text.isEmpty()) << row << " " << column;
                // A name 50 pixels wide thus needs a column of 50 + 6 + 24 = 80, and a date of the
                // same width one of 56.
                EXPECT_GE(tree->columnWidth(column), needs) << text.toStdString();
            }
        looked = true;
    });
    EXPECT_FALSE(Dialog->Execute());
    EXPECT_TRUE(looked);
}

TEST_F(TOpenDialogTest, AMissingInitialDirIsIgnored) {
    // This folder is never created. The dialog has to open in one that exists, and which one that
    // is remains open.
    Dialog->InitialDir = QtPath(Saves / "gone").toStdString();
    WhenShown([&](QFileDialog* dialog) { EXPECT_TRUE(dialog->directory().exists()); });
    EXPECT_FALSE(Dialog->Execute());
}

// A name that is not UTF-8 is listed with a replacement character. Picking it gives its own bytes
// when no other name in the folder reads the same; otherwise which file was meant is unknown and
// no name is given, never the other file's.
TEST_F(TOpenDialogTest, ANameThatIsNotUtf8IsGivenAsItsBytesOrNotAtAll) {
    // A hex escape takes in every hex digit that follows it, so it matters that a dot comes next
    // and not the D of DAT.
    const std::string latin = "AV\xff.DAT";               // not UTF-8
    const std::string replacement = "AV\xef\xbf\xbd.DAT"; // U+FFFD itself, in UTF-8
    const struct {
        std::vector<std::string> Files;
        std::string Given; // empty: none
    } cases[] = {
        {{latin}, latin},
        {{replacement}, replacement},
        {{latin, replacement}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Given.empty() ? "both" : c.Given);
        TTempDir folder;
        for (const std::string& file : c.Files)
            WriteFile(folder / file, TBytes{1});
        // The same Dialog serves all the cases, and a name left from the last one would take the
        // place of InitialDir as the starting point.
        Dialog->FileName.clear();
        Dialog->InitialDir = QtPath(folder.Path()).toStdString();
        WhenShown([&](QFileDialog* dialog) {
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            // Both files read as this text in the dialog, so one text serves all three cases and
            // only the folder's contents decide which file is meant.
            name->setText(QStringLiteral("AV\uFFFD.DAT"));
            QPushButton* open = Button(dialog, QDialogButtonBox::Open);
            ASSERT_NE(open, nullptr);
            QTest::mouseClick(open, Qt::LeftButton);
        });
        // Execute() answers true even when both files are there and FileName ends up empty, so
        // true alone does not promise a name.
        ASSERT_TRUE(Dialog->Execute());
        // native() gives the path's bytes without conversion, which the name that is not UTF-8
        // needs.
        EXPECT_EQ(Dialog->FileName, c.Given.empty() ? std::string() : (folder / c.Given).native());
    }
}

// A home as a player's: a Wine prefix holding the game, a Steam prefix and a Heroic one (Proton's,
// in pfx), and a folder in ~/Games that is no prefix. Only Documents is not hidden.
class TOpenDialogHomeTest : public TOpenDialogTest {
protected:
    void SetUp() override {
        // The base comes first because it makes the Dialog whose InitialDir is replaced at the
        // end.
        TOpenDialogTest::SetUp();
        for (const std::filesystem::path& prefix :
             {Home / ".wine", Home / ".local/share/Steam/steamapps/compatdata/12345/pfx",
              Home / "Games/Heroic/Prefixes/default/Kazamidori 3/pfx"}) {
            // Each of the three gets both a drive_c folder and a system.reg file.
            std::filesystem::create_directories(prefix / "drive_c");
            WriteFile(prefix / "system.reg", TBytes{'W'});
        }
        // This one has a drive_c but no system.reg, so it looks like a prefix and still must not
        // appear among the places.
        std::filesystem::create_directories(Home / "Games/empty/drive_c");
        std::filesystem::create_directories(Home / "Documents");
        std::filesystem::create_directories(Usr);
        WriteFile(Usr / "AV1.DAT", TBytes{1});
        Dialog->InitialDir = Usr.string();
    }

    // The order of these members matters, as each is initialised from those above it: Home from
    // Temp, Usr and HomeEnv from Home.
    TTempDir Temp;
    std::filesystem::path Home = Temp / "home";
    std::filesystem::path Usr = Home / ".wine/drive_c/KZ3/USR";
    TScopedEnv HomeEnv{"HOME", Home.string()};
    // Given no value, so that a prefix named in the environment the suite runs in cannot add a
    // place of its own.
    TScopedEnv PrefixEnv{"WINEPREFIX", std::nullopt};
    // The copies' folder in this home too.
    TScopedEnv DataEnv{"XDG_DATA_HOME", std::nullopt};
};

// The places after Qt's own: their folders and the names they are shown by.
std::vector<std::pair<QString, QString>> AddedPlaces(QFileDialog* dialog) {
    std::vector<std::pair<QString, QString>> places;
    auto* sidebar = dialog->findChild<QAbstractItemView*>(QStringLiteral("sidebar"));
    if (sidebar == nullptr)
        return places;
    for (int row = 0; row < sidebar->model()->rowCount(); ++row) {
        const QModelIndex index = sidebar->model()->index(row, 0);
        const QString name = index.data(Qt::AccessibleTextRole).toString();
        // The added places carry their name in the accessible text role. Rows without one are
        // taken as Qt's own and left out.
        if (!name.isEmpty())
            places.emplace_back(index.data(Qt::UserRole + 1).toUrl().toLocalFile(), name);
    }
    return places;
}

TEST_F(TOpenDialogHomeTest, TheSideBarNamesTheGamesFolderAndEveryPrefixsDrive) {
    WhenShown([&](QFileDialog* dialog) {
        // The order counts: the game's folder, then Wine, Steam and Heroic. Steam's prefix goes by
        // its number, 12345, and Heroic's by the folder above pfx. Games/empty is missing, as it
        // is no prefix.
        const std::vector<std::pair<QString, QString>> expected = {
            {QtPath(Usr), QStringLiteral("カザミドリ３ USR")},
            {QtPath(Home / ".wine/drive_c"), QStringLiteral("Wine: .wine — C:")},
            {QtPath(Home / ".local/share/Steam/steamapps/compatdata/12345/pfx/drive_c"),
             QStringLiteral("Steam: appid 12345 — C:")},
            {QtPath(Home / "Games/Heroic/Prefixes/default/Kazamidori 3/pfx/drive_c"),
             QStringLiteral("Heroic: Kazamidori 3 — C:")},
        };
        EXPECT_EQ(AddedPlaces(dialog), expected);
        // Qt's own places stay first.
        const QList<QUrl> urls = dialog->sidebarUrls();
        ASSERT_GE(urls.size(), 2);
        EXPECT_TRUE(urls.contains(QUrl::fromLocalFile(QtPath(Home))));
        // Two places of Qt's own and the four expected above make six.
        EXPECT_EQ(urls.size(), static_cast<qsizetype>(expected.size()) + 2);

        // A click on a place opens its folder.
        auto* sidebar = dialog->findChild<QAbstractItemView*>(QStringLiteral("sidebar"));
        ASSERT_NE(sidebar, nullptr);
        // With six places this is row 4: rows 0 and 1 are Qt's, 2 is the USR folder, 3 Wine, 4
        // Steam and 5 Heroic. That is expected[2], against which the folder is compared below.
        const QModelIndex steam = sidebar->model()->index(static_cast<int>(urls.size()) - 2, 0);
        QTest::mouseClick(sidebar->viewport(), Qt::LeftButton, {},
                          sidebar->visualRect(steam).center());
        EXPECT_EQ(dialog->directory().absolutePath(), expected[2].first);
    });
    EXPECT_FALSE(Dialog->Execute());
}

// Once there are copies, the folder that holds them is a place of its own, after the others.
TEST_F(TOpenDialogHomeTest, TheSideBarListsTheBackupFolderOnceItIsThere) {
    // XDG_DATA_HOME has no value in this fixture, so the copies are looked for under .local/share
    // in the home.
    const std::filesystem::path copies = Home / ".local/share/kz3editor/backups";
    std::filesystem::create_directories(copies);
    WhenShown([&](QFileDialog* dialog) {
        const std::vector<std::pair<QString, QString>> places = AddedPlaces(dialog);
        ASSERT_FALSE(places.empty());
        EXPECT_EQ(places.back(), (std::pair{QtPath(copies), QStringLiteral("バックアップ")}));
    });
    EXPECT_FALSE(Dialog->Execute());
    // Elsewhere in the data folder, as $XDG_DATA_HOME puts it.
    const TScopedEnv data("XDG_DATA_HOME", (Temp / "data").string());
    std::filesystem::create_directories(Temp / "data/kz3editor/backups");
    WhenShown([&](QFileDialog* dialog) {
        // The first backup folder still exists in the home. The last place being the new one shows
        // that the variable is looked up again for each dialog and decides over the home's folder.
        EXPECT_EQ(AddedPlaces(dialog).back().first, QtPath(Temp / "data/kz3editor/backups"));
    });
    EXPECT_FALSE(Dialog->Execute());
}

// Steam names its games in the manifest of each, in the library that holds the prefix.
TEST_F(TOpenDialogHomeTest, ASteamPrefixIsNamedByItsGameWhereSteamHasItsName) {
    const std::string manifest =
        "\"AppState\"\n{\n\t\"appid\"\t\t\"12345\"\n\t\"Universe\"\t\t\"1\"\n"
        "\t\"name\"\t\t\"カザミドリ３\"\n\t\"StateFlags\"\t\t\"4\"\n"
        "\t\"installdir\"\t\t\"Kazamidori3\"\n}\n";
    // The manifest lies in steamapps, beside compatdata, and its file name carries the same number
    // as the prefix's folder. Without it the place is called "appid 12345", as in the test of all
    // the places.
    WriteFile(Home / ".local/share/Steam/steamapps/appmanifest_12345.acf",
              TBytes(manifest.begin(), manifest.end()));
    WhenShown([&](QFileDialog* dialog) {
        const std::vector<std::pair<QString, QString>> places = AddedPlaces(dialog);
        // Still four: the manifest changes the label of the Steam place and adds none. Its index
        // is 2, after the USR folder and Wine.
        ASSERT_EQ(places.size(), 4u);
        EXPECT_EQ(
            places[2],
            std::pair(QtPath(Home / ".local/share/Steam/steamapps/compatdata/12345/pfx/drive_c"),
                      QStringLiteral("Steam: カザミドリ３ — C:")));
    });
    EXPECT_FALSE(Dialog->Execute());
}

// A long name in a narrow side bar keeps the launcher and " — C:", and loses the middle of the
// prefix's own name.
TEST(PlaceNameTest, ALongNameLosesTheMiddleOfThePrefixsName) {
    const QFontMetrics metrics(QApplication::font());
    const QString head = QStringLiteral("Heroic: "), tail = QStringLiteral(" — C:");
    const QString name = QStringLiteral("Kazamidori 3 with a very long subtitle of its own");
    // The two limits of the test: the width at which nothing needs cutting, and the width the
    // launcher and the drive take up with no name between them.
    const int whole = metrics.horizontalAdvance(head + name + tail);
    const int ends = metrics.horizontalAdvance(head + tail);
    EXPECT_EQ(qt::ElidedPlaceName(head, name, tail, metrics, whole), head + name + tail);
    // One pixel too few, about half of the name's room, and just enough for three letters at each
    // end. Even the narrowest must keep the K that begins the name and the n that ends it.
    for (const int width : {whole - 1, (whole + ends) / 2,
                            ends + metrics.horizontalAdvance(QStringLiteral("Kaz…own"))}) {
        SCOPED_TRACE(width);
        const QString shown = qt::ElidedPlaceName(head, name, tail, metrics, width);
        EXPECT_TRUE(shown.startsWith(head + QLatin1Char('K'))) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(QStringLiteral("n — C:"))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
        EXPECT_LE(metrics.horizontalAdvance(shown), width) << shown.toStdString();
    }
}

TEST_F(TOpenDialogHomeTest, HiddenFoldersAreShownByTheCheckBoxAndCtrlH) {
    Dialog->InitialDir = Home.string();
    // The home holds four folders, and the two whose names begin with a dot are left out until
    // hidden ones are asked for.
    const QStringList shown{QStringLiteral("Documents"), QStringLiteral("Games")};
    const QStringList all{QStringLiteral(".local"), QStringLiteral(".wine"),
                          QStringLiteral("Documents"), QStringLiteral("Games")};
    WhenShown([&](QFileDialog* dialog) {
        EXPECT_EQ(ListedOnceLoaded(dialog, shown), shown);
        auto* check = dialog->findChild<QCheckBox*>(QStringLiteral("showHiddenCheck"));
        ASSERT_NE(check, nullptr);
        EXPECT_TRUE(check->isVisible());
        EXPECT_EQ(check->text(), QStringLiteral("隠しフォルダを表示(&H)"));
        EXPECT_FALSE(check->isChecked());
        // On the box itself: the check box takes a click only on its box and its text.
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
        EXPECT_TRUE(check->isChecked());
        EXPECT_EQ(Joined(ListedOnceLoaded(dialog, all)), Joined(all));

        // Ctrl+H, typed where the file's name is typed, hides them again and shows them again.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        // A widget has the keyboard focus only while its window is active, so the activation is
        // waited for before the key is sent to the name field.
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        name->setFocus();
        QTest::keyClick(name, Qt::Key_H, Qt::ControlModifier);
        EXPECT_FALSE(check->isChecked());
        EXPECT_EQ(Joined(ListedOnceLoaded(dialog, shown)), Joined(shown));
        // The key press must act on the check box alone and leave nothing in the field it was
        // typed in.
        EXPECT_TRUE(name->text().isEmpty()) << name->text().toStdString();
        QTest::keyClick(name, Qt::Key_H, Qt::ControlModifier);
        EXPECT_TRUE(check->isChecked());
        EXPECT_EQ(Joined(ListedOnceLoaded(dialog, all)), Joined(all));
    });
    EXPECT_FALSE(Dialog->Execute());
}

// A path typed from the home (~/…) or pasted whole: to a folder it opens the folder, to a file
// it is the answer.
TEST_F(TOpenDialogHomeTest, ATypedHomePathOrAPastedPathWorks) {
    // Starts away from the game's folder, so that ending up in USR can only come from the typed
    // path.
    Dialog->InitialDir = (Home / "Documents").string();
    WhenShown([&](QFileDialog* dialog) {
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        QTest::keyClicks(name, "~/.wine/drive_c/KZ3/USR");
        QTest::keyClick(name, Qt::Key_Return);
        // A folder is not an answer: Return goes into it, empties the field and keeps the dialog
        // open for the next name.
        EXPECT_TRUE(name->text().isEmpty());
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->directory().absolutePath().toStdString(), Usr.string());
        name->clear();
        QTest::keyClicks(name, "~/.wine/drive_c/KZ3/USR/AV1.DAT");
        // The button has to accept the path with its ~ as the name of an existing file before
        // Return is pressed.
        EXPECT_TRUE(Button(dialog, QDialogButtonBox::Open)->isEnabled());
        QTest::keyClick(name, Qt::Key_Return);
        // The completions may be open: the answer is then taken once they have closed.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 2000));
    });
    ASSERT_TRUE(Dialog->Execute());
    EXPECT_EQ(Dialog->FileName, (Usr / "AV1.DAT").string());

    WhenShown([&](QFileDialog* dialog) {
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        // Set in one step, as a paste would, and as a full path rather than one from the home.
        name->setText(QtPath(Usr / "AV1.DAT"));
        QTest::keyClick(name, Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 2000));
    });
    // Cleared so that the answer checked below cannot be the one left by the first run.
    Dialog->FileName.clear();
    ASSERT_TRUE(Dialog->Execute());
    EXPECT_EQ(Dialog->FileName, (Usr / "AV1.DAT").string());
}

} // namespace
