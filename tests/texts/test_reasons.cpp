// Every reason the program gives for a file it cannot read, save or make, or
// a print it cannot make, is said in the user's language: each has its own
// text in German, French and Czech, in letters Windows-1250 holds, without
// words of the code, and the system's errors a user meets are said in those
// words too.
#include "texts/reasons.h"

#include "platform/cp1250.h"
#include "texts/box_texts.h"
#include "texts/lngstr.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

namespace {

class LanguageGuard {
public:
    explicit LanguageGuard(uint8_t language) : saved_(LanguageIndex) { LanguageIndex = language; }
    ~LanguageGuard() { LanguageIndex = saved_; }

private:
    uint8_t saved_;
};

// Words shaped like code: with an underscore (MARVOLEN_KEY), a small letter
// followed by a capital inside a word (origWidth), or a scope (a::b).
QStringList CodeWords(const QString &text)
{
    static const QRegularExpression code(
        QStringLiteral("[A-Za-z0-9]*_[A-Za-z0-9_]*|\\b[A-Za-z]*[a-z][A-Z][A-Za-z0-9]*|\\w+::\\w+"));
    QStringList found;
    for (auto it = code.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    return found;
}

QSet<QString> Placeholders(const QString &text)
{
    static const QRegularExpression mark(QStringLiteral("%[0-9]"));
    QSet<QString> found;
    for (auto it = mark.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    return found;
}

// The rows that tell why a file or a print failed: the reasons themselves
// and the headings and sentences they are shown in.
std::vector<const CLngStr *> ReasonRows()
{
    std::vector<const CLngStr *> rows;
    for (int i = 1; i < ReasonTexts.count; ++i)
        rows.push_back(&ReasonTexts.rows[i]);
    for (const char *key : {lng1::kSaveFileError, lng1::kPrintFailed, lng1::kSettingsNotSaved,
                            lng1::kSettingsNotRead, lng1::kFileKept, lng1::kFilesKept, lng1::kPortInUse,
                            lng1::kDataFolderNotMade, lng1::kNothingKeptAtClose, lng1::kFolderNotMade,
                            lng1::kNotAFolder, lng1::kLoaderSocketUnavailable, lng1::kLoaderSocketNameTaken,
                            lng1::kLoaderSocketPathTooLong, lng1::kNoLoaderSocketFolder})
        rows.push_back(FindCLngStr(1, key));
    for (const char *key : {lng2::kUnspecificError, lng2::kOpenFileError, lng2::kSaveFileError,
                            lng2::kInvalidFormatOrVersion, lng2::kInvalidStringStorage,
                            lng2::kInvalidPictureStorage})
        rows.push_back(FindCLngStr(2, key));
    for (const char *key : {box::kPictureRefused, box::kPictureFormats, box::kPicturesFull, box::kItemsLeftOut})
        rows.push_back(FindCLngStrByText(BoxTexts.rows, BoxTexts.count, sizeof(CLngStr), key));
    return rows;
}

} // namespace

TEST(Reasons, TheCheckSeesWordsOfTheCode)
{
    EXPECT_EQ(CodeWords(QStringLiteral("it holds no MARVOLEN_KEY, so it is no parameter file")),
              QStringList{QStringLiteral("MARVOLEN_KEY")});
    EXPECT_EQ(CodeWords(QStringLiteral("origWidth is 0 in platform::ReadUserFile")),
              (QStringList{QStringLiteral("origWidth"), QStringLiteral("platform::ReadUserFile")}));
    EXPECT_TRUE(CodeWords(QStringLiteral("ein BMP-Bild, mehr als ein Monitor-Set fasst (4096 x 4096)")).isEmpty());
}

TEST(Reasons, EveryReasonIsWrittenInEveryLanguage)
{
    const std::vector<const CLngStr *> rows = ReasonRows();
    ASSERT_GT(rows.size(), 40u);
    std::string report;
    QSet<QString> english;
    for (const CLngStr *row : rows) {
        ASSERT_NE(row, nullptr);
        const QString key = QString::fromUtf8(row->English);
        ASSERT_NE(key, QStringLiteral("?STR not found?"));
        EXPECT_FALSE(english.contains(key)) << "twice: " << row->English;
        english << key;
        for (const char *text : {row->English, row->German, row->French, row->Czech}) {
            const std::string where = std::string("\"") + row->English + "\"";
            if (!text) {
                report += where + " has no text in a language\n";
                continue;
            }
            const QString s = QString::fromUtf8(text);
            if (text != row->English && s == key)
                report += where + " is English in another language\n";
            if (platform::FromCp1250(platform::ToCp1250(s)) != s)
                report += where + ": \"" + text + "\" has letters Windows-1250 lacks\n";
            if (const QStringList code = CodeWords(s); !code.isEmpty())
                report += where + ": \"" + text + "\" holds " + code.join(u' ').toStdString() + "\n";
            if (Placeholders(s) != Placeholders(key))
                report += where + ": \"" + text + "\" fills in other values\n";
        }
    }
    EXPECT_TRUE(report.empty()) << report;
}

// Each fault of a file has words of its own; only an error no text covers
// is said in the system's words.
TEST(Reasons, EveryFaultOfAFileHasItsOwnWordsInEveryLanguage)
{
    using platform::FileFault;
    EXPECT_TRUE(FileErrorText({}, 1).isEmpty());
    EXPECT_EQ(FileErrorText({FileFault::System, EIO, 0}, 1), platform::SystemErrorWords(EIO));

    QSet<QString> seen;
    for (int f = int(FileFault::Missing); f < int(FileFault::System); ++f) {
        const platform::FileError error{FileFault(f), 0, 1048576};
        const QString english = FileErrorText(error, 0);
        EXPECT_FALSE(english.isEmpty()) << f;
        EXPECT_FALSE(seen.contains(english)) << f << ": " << english.toStdString();
        seen << english;
        for (unsigned language = 1; language < 4; ++language)
            EXPECT_NE(FileErrorText(error, language), english) << f << " in language " << language;
    }
    EXPECT_EQ(FileErrorText({FileFault::TooLarge, 0, 1048576}, 1),
              QStringLiteral("die Datei ist zu groß (mehr als 1048576 Bytes)"));

    // The errors a user meets, as the system has them, in the program's words.
    const struct {
        int error;
        platform::FileStep step;
        const char *czech;
    } met[] = {
        {ENOSPC, platform::FileStep::WriteFile, "disk je plný"},
        {EACCES, platform::FileStep::Read, "tento uživatel nemá právo soubor číst"},
        {EACCES, platform::FileStep::WriteFile, "soubor je pro tohoto uživatele jen ke čtení"},
        {EACCES, platform::FileStep::WriteFolder, "tento uživatel nesmí zapisovat do složky souboru"},
        {EROFS, platform::FileStep::WriteFile, "systém souborů je připojen jen pro čtení"},
        {ELOOP, platform::FileStep::Read, "příliš mnoho úrovní symbolických odkazů"},
        {ENOENT, platform::FileStep::Read, "takový soubor neexistuje"},
        {ENOENT, platform::FileStep::WriteFolder, "složka souboru neexistuje"},
        {EISDIR, platform::FileStep::Read, "je to složka"},
        {ENOTDIR, platform::FileStep::Read, "část cesty je soubor, ne složka"},
    };
    for (const auto &m : met)
        EXPECT_EQ(FileErrorText(platform::FileErrorOf(m.error, m.step), 3).toStdString(), m.czech) << m.error;
}

// A reason kept for later is put into words when it is shown, in the
// language then in force, and names its file once.
TEST(Reasons, AKeptReasonIsSaidInTheLanguageInForceWhenShown)
{
    const FileReason reason{QStringLiteral("/home/u/application.ini"),
                            platform::FileErrorOf(EROFS, platform::FileStep::WriteFile)};
    LanguageGuard german(1);
    EXPECT_EQ(reason.Text(), QStringLiteral("/home/u/application.ini: das Dateisystem ist schreibgeschützt eingehängt"));
    LanguageIndex = LangFrench;
    EXPECT_EQ(reason.Text(), QStringLiteral("/home/u/application.ini: le volume est monté en lecture seule"));
    LanguageIndex = LangEnglish;
    EXPECT_EQ(reason.Text(), QStringLiteral("/home/u/application.ini: the file system is mounted read-only"));
}
