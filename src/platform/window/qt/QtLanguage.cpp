#include "QtLanguage.h"

#include "Language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <string>
#include <unordered_map>

namespace {

// The program's English, loaded when first asked: --help is answered before any application.
QTranslator& Catalogue() {
    static QTranslator* catalogue = [] {
        auto* translator = new QTranslator;
        // Built in; a build without it would be a broken build, and shows Japanese.
        (void)translator->load(QStringLiteral(":/i18n/kz3editor_en.qm"));
        return translator;
    }();
    return *catalogue;
}

// Qt 6 asks for the names of the file types ("Folder", "Drive", "Unknown", …) under
// QAbstractFileIconProvider; a Japanese catalogue made for Qt 5, as Debian's is, holds them under
// QFileDialog, where they were, and the dialog's type column stayed English. Asked there too.
class TMovedQtTexts : public QTranslator {
public:
    explicit TMovedQtTexts(const QTranslator& qtTexts) : QtTexts(qtTexts) {}

    QString translate(const char* context, const char* source, const char* disambiguation,
                      int n) const override {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        if (QString text = QtTexts.translate(context, source, disambiguation, n); !text.isEmpty())
            return text;
        return QtTexts.translate("QFileDialog", source, disambiguation, n);
    }
    bool isEmpty() const override { return false; }

private:
    const QTranslator& QtTexts;
};

} // namespace

const char* Translate(const char* context, const char* source) {
    if (CurrentLanguage() == TLanguage::Japanese)
        return source;
    // Node-based, so the texts handed out stay where they are.
    static std::unordered_map<std::string, std::string> texts;
    std::string key = std::string(context) + '\x04' + source;
    auto found = texts.find(key);
    if (found == texts.end()) {
        const QString text = Catalogue().translate(context, source);
        found = texts
                    .emplace(std::move(key),
                             text.isEmpty() ? std::string(source) : text.toUtf8().toStdString())
                    .first;
    }
    return found->second.c_str();
}

namespace qt {

void InstallTranslators(QCoreApplication& application) {
    if (CurrentLanguage() == TLanguage::English) {
        application.installTranslator(&Catalogue());
        return;
    }
    // Qt's own texts are English without a catalogue; Japanese ones come from the system's, and
    // where it has none the boxes keep Qt's English.
    static QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                     QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        application.installTranslator(&qtTexts);
        // Asked before Qt's own, which it asks in turn.
        static TMovedQtTexts moved(qtTexts);
        application.installTranslator(&moved);
    }
}

} // namespace qt
