// Qt's own texts follow the interface language, those too that a
// language's Qt file lacks: the Type column of the Open and Save dialogs
// names a folder, the root, a broken link and what it cannot tell in the
// language of the rest of the dialog.
#include "platform/qt_translations.h"

#include <QAbstractFileIconProvider>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

namespace {

bool QtTranslationFilesThere()
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char *code : {"de", "fr", "cs"})
        if (!QFile::exists(folder + QStringLiteral("/qtbase_") + QLatin1String(code) + QStringLiteral(".qm")))
            return false;
    return true;
}

class QtTranslations : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QtTranslationFilesThere())
            GTEST_SKIP() << "Qt's translation files (qt6-translations-l10n) are not installed";
    }
    void TearDown() override { platform::UseQtTranslations(0); }
};

TEST_F(QtTranslations, TheFileDialogsTypeColumnSpeaksTheLanguage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("maps")));
    const QString link = dir.filePath(QStringLiteral("gone.vrt"));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("no such file")), link));
    const QAbstractFileIconProvider provider;

    const struct {
        int language;
        const char *folder, *root, *brokenLink, *unknown;
    } cases[] = {
        {0, "Folder", "Drive", "Shortcut", "Unknown"},
        {1, "Verzeichnis", "Laufwerk", "Symbolischer Link", "Unbekannt"},
        {2, "Dossier", "Lecteur", "Lien symbolique", "Inconnu"},
        {3, "Složka", "Jednotka", "Symbolický odkaz", "Neznámý"},
        {0, "Folder", "Drive", "Shortcut", "Unknown"}, // and back
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        ASSERT_TRUE(platform::UseQtTranslations(c.language));
        EXPECT_EQ(provider.type(QFileInfo(dir.filePath(QStringLiteral("maps")))), QString::fromUtf8(c.folder));
        EXPECT_EQ(provider.type(QFileInfo(QStringLiteral("/"))), QString::fromUtf8(c.root));
        EXPECT_EQ(provider.type(QFileInfo(link)), QString::fromUtf8(c.brokenLink));
        EXPECT_EQ(provider.type(QFileInfo(dir.filePath(QStringLiteral("not there")))), QString::fromUtf8(c.unknown));
    }
}

// The names the provider gives on other systems, or without a file-type
// database, have their texts in every language as well.
TEST_F(QtTranslations, EveryTypeNameOfTheProviderHasItsText)
{
    for (int language = 1; language < 4; ++language) {
        ASSERT_TRUE(platform::UseQtTranslations(language));
        for (const char *source : {"File Folder", "File", "Folder", "Drive", "Shortcut", "Unknown"}) {
            const QString text = QCoreApplication::translate("QAbstractFileIconProvider", source);
            EXPECT_NE(text, QString::fromLatin1(source)) << "language " << language << ": " << source;
            EXPECT_FALSE(text.isEmpty());
        }
    }
}

} // namespace
