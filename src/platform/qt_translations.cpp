#include "platform/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace platform {

namespace {

// The translation installed now (none for English) and its language.
struct InstalledTranslation {
    std::unique_ptr<QTranslator> translator;
    int language = 0;
};

InstalledTranslation &Installed()
{
    static InstalledTranslation installed;
    return installed;
}

} // namespace

bool UseQtTranslations(int languageIndex)
{
    static constexpr const char *kCodes[4] = {nullptr, "de", "fr", "cs"};
    const char *code = languageIndex > 0 && languageIndex < 4 ? kCodes[languageIndex] : nullptr;
    InstalledTranslation &now = Installed();
    if (code && now.translator && now.language == languageIndex)
        return true;
    if (now.translator) {
        QCoreApplication::removeTranslator(now.translator.get());
        now.translator.reset();
    }
    now.language = 0;
    if (!code)
        return true;
    auto next = std::make_unique<QTranslator>();
    if (!next->load(QStringLiteral("qtbase_") + QLatin1String(code),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(next.get());
    now.translator = std::move(next);
    now.language = languageIndex;
    return true;
}

} // namespace platform
