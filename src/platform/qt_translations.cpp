#include "platform/qt_translations.h"

#include "platform/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <array>
#include <cstring>
#include <memory>

namespace platform {

namespace {

// Texts that Qt's own files lack in a language, though Qt shows them: the
// file dialogs' Type column, as the file icon provider names what is not a
// regular file. Debian's French and Czech files have these only under the
// provider's old name; the German one has them. A null text: Qt's own file
// has it in that language.
struct MissingQtText {
    const char *context;
    const char *source;
    std::array<const char *, kLanguageCount> texts; // LanguageIndex order, English unused
};

constexpr MissingQtText kMissingQtTexts[] = {
    {"QAbstractFileIconProvider", "Folder", {nullptr, nullptr, "Dossier", "Složka"}},
    {"QAbstractFileIconProvider", "File Folder", {nullptr, nullptr, "Dossier de fichiers", "Složka souborů"}},
    {"QAbstractFileIconProvider", "File", {nullptr, nullptr, "Fichier", "Soubor"}},
    {"QAbstractFileIconProvider", "Drive", {nullptr, nullptr, "Lecteur", "Jednotka"}},
    {"QAbstractFileIconProvider", "Shortcut", {nullptr, nullptr, "Lien symbolique", "Symbolický odkaz"}},
    {"QAbstractFileIconProvider", "Alias", {nullptr, nullptr, "Alias", "Alias"}},
    {"QAbstractFileIconProvider", "Unknown", {nullptr, nullptr, "Inconnu", "Neznámý"}},
};

// Qt's texts of the table above in one language. Installed after Qt's own
// file, so asked before it; it knows nothing else, and Qt's file answers
// the rest.
class MissingQtTexts : public QTranslator {
public:
    explicit MissingQtTexts(int language) : language_(language) {}

    bool isEmpty() const override { return false; }

    QString translate(const char *context, const char *sourceText, const char * /*disambiguation*/,
                      int /*n*/) const override
    {
        if (!context || !sourceText)
            return QString();
        for (const MissingQtText &row : kMissingQtTexts) {
            const char *text = row.texts[size_t(language_)];
            if (text && std::strcmp(row.context, context) == 0 && std::strcmp(row.source, sourceText) == 0)
                return QString::fromUtf8(text);
        }
        return QString();
    }

private:
    int language_;
};

// The translations installed now (none for English) and their language.
struct InstalledTranslation {
    std::unique_ptr<QTranslator> translator;
    std::unique_ptr<QTranslator> missing;
    int language = LangEnglish;
};

InstalledTranslation &Installed()
{
    static InstalledTranslation installed;
    return installed;
}

} // namespace

bool UseQtTranslations(int languageIndex)
{
    static constexpr const char *kCodes[kLanguageCount] = {nullptr, "de", "fr", "cs"};
    const char *code =
        languageIndex > LangEnglish && languageIndex < kLanguageCount ? kCodes[languageIndex] : nullptr;
    InstalledTranslation &now = Installed();
    if (code && now.translator && now.language == languageIndex)
        return true;
    for (std::unique_ptr<QTranslator> *installed : {&now.missing, &now.translator}) {
        if (*installed)
            QCoreApplication::removeTranslator(installed->get());
        installed->reset();
    }
    now.language = LangEnglish;
    if (!code)
        return true;
    auto next = std::make_unique<QTranslator>();
    if (!next->load(QStringLiteral("qtbase_") + QLatin1String(code),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(next.get());
    now.translator = std::move(next);
    now.missing = std::make_unique<MissingQtTexts>(languageIndex);
    QCoreApplication::installTranslator(now.missing.get());
    now.language = languageIndex;
    return true;
}

} // namespace platform
