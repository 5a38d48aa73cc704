// The saves' MIME type as file managers see it once shared-mime-info has taken it in: KDE's
// through Qt's MIME database, GNOME's through GIO.

#include "TestFiles.h"

#include <QMimeDatabase>
#include <QProcess>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

const QString SaveType = QStringLiteral("application/x-kazamidori3-save");

const char* const Saves[] = {"AV1.DAT", "AV0.DAT", "av2.dat", "Av3.Dat", "AVX.DAT"};
const char* const Others[] = {"AV10.DAT", "AV.DAT", "AV1.DAT.bak", "BV1.DAT", "AV1.DA"};

// A data folder of its own, as ~/.local/share is, holding only this package's type; the
// system's types are there as well, as on any desktop.
class TSaveMimeType : public testing::Test {
protected:
    void SetUp() override {
        if (std::string(KZ3_UPDATE_MIME_DATABASE).empty())
            GTEST_SKIP() << "update-mime-database (shared-mime-info) is not installed";
        std::filesystem::create_directories(Data / "mime/packages");
        std::filesystem::copy_file(KZ3_MIME_XML, Data / "mime/packages/kz3editor.xml");
        // Named before the update too, which otherwise notes that nobody would find the folder.
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(Data.Path().string()));
        QProcess update;
        update.start(QStringLiteral(KZ3_UPDATE_MIME_DATABASE),
                     {QString::fromStdString((Data / "mime").string())});
        ASSERT_TRUE(update.waitForFinished(30000));
        EXPECT_EQ(update.exitCode(), 0);
        EXPECT_EQ(update.readAllStandardError(), "") << "the package file is well formed";
    }

    TTempDir Data;
};

TEST_F(TSaveMimeType, GioNamesEverySaveInAnyCaseAndNothingElse) {
    if (std::string(KZ3_GIO).empty())
        GTEST_SKIP() << "gio (libglib2.0-bin) is not installed";
    TTempDir files;
    const auto typeOf = [&files](const char* name) {
        WriteFile(files / name, RandomBytes(6272, 1));
        QProcess gio;
        gio.start(QStringLiteral(KZ3_GIO), {"info", "-a", "standard::content-type",
                                            QString::fromStdString((files / name).string())});
        EXPECT_TRUE(gio.waitForFinished(30000));
        const QString out = QString::fromUtf8(gio.readAllStandardOutput());
        return out.section(QStringLiteral("standard::content-type: "), 1).trimmed().toStdString();
    };
    for (const char* name : Saves)
        EXPECT_EQ(typeOf(name), SaveType.toStdString()) << name;
    for (const char* name : Others) {
        const std::string type = typeOf(name);
        EXPECT_FALSE(type.empty()) << name;
        EXPECT_NE(type, SaveType.toStdString()) << name;
    }
}

TEST_F(TSaveMimeType, QtNamesEverySaveAndNothingElse) {
    const QMimeDatabase mime;
    for (const char* name : Saves)
        EXPECT_EQ(
            mime.mimeTypeForFile(QString::fromLatin1(name), QMimeDatabase::MatchExtension).name(),
            SaveType)
            << name;
    for (const char* name : Others)
        EXPECT_NE(
            mime.mimeTypeForFile(QString::fromLatin1(name), QMimeDatabase::MatchExtension).name(),
            SaveType)
            << name;
    EXPECT_TRUE(
        mime.mimeTypeForName(SaveType).inherits(QStringLiteral("application/octet-stream")));
}

} // namespace
