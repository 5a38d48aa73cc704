#include "QtOpenDialog.h"
#include "OpenDialog.h"
#include "TestFiles.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString SaveFilter =
    QStringLiteral("カザミドリ３　セーブデータ|AV?.DAT|すべてのファイル (*.*)|*.*");

QString QtPath(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// Runs `act` on the file dialog once Execute() shows it. The dialog is rejected afterwards if
// `act` left it open, so a failing check never hangs the suite.
void WhenShown(std::function<void(QFileDialog*)> act) {
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [act, poll] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QFileDialog*>(widget);
            if (dialog != nullptr && dialog->isVisible()) {
                act(dialog);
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

QStringList ListedNames(QFileDialog* dialog) {
    auto* list = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"));
    QStringList names;
    if (list == nullptr)
        return names;
    const QModelIndex root = list->rootIndex();
    for (int row = 0; row < list->model()->rowCount(root); ++row)
        names << list->model()->index(row, 0, root).data().toString();
    names.sort();
    return names;
}

// The folder is read in the background; waits until `expected` is listed and a little longer,
// so that anything listed wrongly would have shown up too.
QStringList ListedOnceLoaded(QFileDialog* dialog, const QStringList& expected) {
    (void)QTest::qWaitFor([&] { return ListedNames(dialog) == expected; }, 5000);
    QTest::qWait(100);
    return ListedNames(dialog);
}

QPushButton* Button(QFileDialog* dialog, QDialogButtonBox::StandardButton which) {
    auto* box = dialog->findChild<QDialogButtonBox*>();
    return box == nullptr ? nullptr : box->button(which);
}

class TOpenDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        TOpenDialog::ClearScript();
        for (const char* name : {"AV1.DAT", "av2.dat", "AV10.DAT", "other.txt", "README"})
            WriteFile(Saves / name, TBytes{1});
        Dialog = std::make_unique<TOpenDialog>();
        Dialog->Title = "データ選択";
        Dialog->Filter = SaveFilter.toStdString();
        Dialog->InitialDir = QtPath(Saves.Path()).toStdString();
    }
    void TearDown() override { TOpenDialog::ClearScript(); }

    TTempDir Saves;
    QWidget Form;
    std::unique_ptr<TOpenDialog> Dialog;
};

TEST_F(TOpenDialogTest, IsNeverShownWithTheForm) {
    auto* component = new qt::TQtOpenDialog(&Form);
    component->setGeometry(10, 10, 100, 30);
    Form.show();
    EXPECT_FALSE(component->isVisible());
    EXPECT_TRUE(component->size().isEmpty());
}

TEST_F(TOpenDialogTest, ScriptedAnswersAreUsedInOrderWithoutShowing) {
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
        EXPECT_EQ(open->text().remove(QLatin1Char('&')), QStringLiteral("Open"));
    });
    EXPECT_FALSE(Dialog->Execute());
}

TEST_F(TOpenDialogTest, PatternsMatchRegardlessOfCaseAndStarDotStarIsEveryFile) {
    const QStringList saves{QStringLiteral("AV1.DAT"), QStringLiteral("av2.dat")};
    const QStringList all{QStringLiteral("AV1.DAT"), QStringLiteral("AV10.DAT"),
                          QStringLiteral("README"), QStringLiteral("av2.dat"),
                          QStringLiteral("other.txt")};
    WhenShown([&](QFileDialog* dialog) {
        EXPECT_EQ(ListedOnceLoaded(dialog, saves), saves);
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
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

TEST_F(TOpenDialogTest, AMissingInitialDirIsIgnored) {
    Dialog->InitialDir = QtPath(Saves / "gone").toStdString();
    WhenShown([&](QFileDialog* dialog) { EXPECT_TRUE(dialog->directory().exists()); });
    EXPECT_FALSE(Dialog->Execute());
}

// A name that is not UTF-8 is listed with a replacement character. Picking it gives its own bytes
// when no other name in the folder reads the same; otherwise which file was meant is unknown and
// no name is given, never the other file's.
TEST_F(TOpenDialogTest, ANameThatIsNotUtf8IsGivenAsItsBytesOrNotAtAll) {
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
        Dialog->FileName.clear();
        Dialog->InitialDir = QtPath(folder.Path()).toStdString();
        WhenShown([&](QFileDialog* dialog) {
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(QStringLiteral("AV\uFFFD.DAT"));
            QPushButton* open = Button(dialog, QDialogButtonBox::Open);
            ASSERT_NE(open, nullptr);
            QTest::mouseClick(open, Qt::LeftButton);
        });
        ASSERT_TRUE(Dialog->Execute());
        EXPECT_EQ(Dialog->FileName, c.Given.empty() ? std::string() : (folder / c.Given).native());
    }
}

} // namespace
