/*
 * Loads and stores the window's settings in application.ini and the device image in default.ini,
 * and decides test mode from a marker file. LoadSettings reads each key with the current state as
 * default and pushes the values through SettingsHost into ParamSet and SettingsState. It records
 * files that stand there but cannot be read; StoreSettings then leaves those untouched, and
 * ReportUnreadSettings lists them. StoreSettings writes nothing without the data folder and
 * collects every failure, which CloseDespiteUnsavedSettings shows before closing. The active page
 * is stored as one code that also carries the Injection page's table.
 */
#include "mainwindow/core/settings.h"

#include "mainwindow/core/ini_file.h"
#include "params/defaults.h"
#include "params/param_set.h"
#include "platform/messages.h"
#include "platform/read_file.h"
#include "platform/save_file.h"
#include "texts/lngstr.h"

#include <QDir>
#include <cstdio>

namespace {

// Every key below is read and written in this one section.
const QString kSection = QStringLiteral("BASIC");

const QString kLeft = QStringLiteral("Left");
const QString kTop = QStringLiteral("Top");
const QString kHeight = QStringLiteral("Height");
const QString kWidth = QStringLiteral("Width");
const QString kComPort = QStringLiteral("ComPort");
const QString kComPortAuto = QStringLiteral("ComPortAuto");
const QString kLanguage = QStringLiteral("Language");
const QString kFile = QStringLiteral("File");
const QString kIniFileDir = QStringLiteral("IniFileDir");
// The key texts are what the file holds; changing one makes a stored value read back as its
// default.
const QString kActivePage = QStringLiteral("PageControl1->ActivePageIndex");
const QString kExtMonitorChecked = QStringLiteral("CheckBoxExtMonitor->Checked");
const QString kExtMonVisible = QStringLiteral("FormEM->Visible");
const QString kNewInstal = QStringLiteral("NEWINSTAL");
const QString kGreenInjectionLook = QStringLiteral("CheckBoxZobrMs_Uni->Checked");

QString HistoryKey(int i)
{
    // Two digits with a leading zero: entry 3 is MenuHistory03, entry 0 MenuHistory00.
    return QStringLiteral("MenuHistory%1").arg(i, 2, 10, QLatin1Char('0'));
}

// The white space of the C library's text reads.
bool IsCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A marker word is compared by at most this many bytes; MarkerFileUnlocks cuts longer words.
constexpr int kMarkerWordMax = 255;
// The word of the test-mode marker is a setting of application.ini, so that a
// service can change it without a new build.
const QString kTestModeWord = QStringLiteral("TestModeWord");

} // namespace

// ---------------------------------------------------------------------------
// Page code

int EncodePageCode(int page, int injectionTable)
{
    // Pages before the Injection page keep their index as code; the Injection page takes five
    // codes, one per table, so every later page is shifted up by 4.
    if (page < kInjectionPageIndex)
        return page;
    if (page == kInjectionPageIndex) {
        // Only tables 0 to 4 have a code of their own; any other index would
        // read back as another page.
        const int t = injectionTable >= 0 && injectionTable <= 4 ? injectionTable : 0;
        return kInjectionPageIndex + t;
    }
    // The page right after the Injection page, kInjectionPageIndex + 1, gets code
    // kInjectionPageIndex + 5, the first free code.
    return page + 4;
}

PageChoice DecodePageCode(int code)
{
    PageChoice c;
    // A negative code leaves Valid false, and LoadSettings then keeps the page shown now.
    if (code < 0)
        return c;
    if (code < kInjectionPageIndex) {
        c.Valid = true;
        c.Page = code;
    } else if (code <= kInjectionPageIndex + 4) {
        c.Valid = true;
        c.Page = kInjectionPageIndex;
        c.InjectionTable = code - kInjectionPageIndex;
    } else if (code - 4 < kPageCount) {
        c.Valid = true;
        c.Page = code - 4;
    }
    return c;
}

// ---------------------------------------------------------------------------
// default.ini

QByteArray WriteDefaultIni(const DeviceImage &image, const ExtraStoredBytesArray &extra)
{
    QByteArray out;
    out.reserve(kDefaultIniValueCount * 6 + 512);
    char buf[16];
    for (int i = 0; i < DeviceImage::kSize; ++i) {
        // Each value takes a five-column right-aligned field and a space; a byte has at most three
        // digits, so buf never fills.
        std::snprintf(buf, sizeof buf, "%5u ", unsigned(image.Bytes[size_t(i)]));
        out += buf;
        // Ten values a line and a blank line after each hundred, with CRLF line ends; the extra
        // stored bytes follow the image values without further breaks.
        if (i % 10 == 9)
            out += "\r\n";
        if (i % 100 == 99)
            out += "\r\n";
    }
    for (uint8_t v : extra) {
        std::snprintf(buf, sizeof buf, "%5u ", unsigned(v));
        out += buf;
    }
    return out;
}

int ReadDefaultIni(const QByteArray &text, DeviceImage &image, ExtraStoredBytesArray &extra)
{
    const char *p = text.constData();
    const char *end = p + text.size();
    int n = 0;
    // At most kDefaultIniValueCount numbers are read; values past the last one read keep what
    // image and extra held, so a short file changes only its first bytes.
    while (n < kDefaultIniValueCount) {
        while (p < end && IsCSpace(*p))
            ++p;
        if (p == end)
            break;
        bool negative = false;
        if (*p == '+' || *p == '-') {
            negative = *p == '-';
            ++p;
        }
        // A sign without digits, or any other character, ends the values; the count returned tells
        // how many were taken.
        if (p == end || *p < '0' || *p > '9')
            break;  // not a number: the values end here
        unsigned v = 0;
        while (p < end && *p >= '0' && *p <= '9') {
            // Masking at each digit keeps v as the number modulo 256, so 300 reads as 44 and a
            // very long number cannot overflow.
            v = (v * 10 + unsigned(*p - '0')) & 0xFFu;
            ++p;
        }
        if (negative)
            v = (0u - v) & 0xFFu;
        // The first DeviceImage::kSize values fill the image, the rest the extra stored bytes in
        // order.
        if (n < DeviceImage::kSize)
            image.Bytes[size_t(n)] = uint8_t(v);
        else
            extra[size_t(n - DeviceImage::kSize)] = uint8_t(v);
        ++n;
    }
    return n;
}

bool LoadDefaultIni(const QString &path, DeviceImage &image, ExtraStoredBytesArray &extra,
                    platform::FileError *error, platform::ReadResult *result)
{
    QByteArray text;
    // Anything but Read, including Missing and Refused, returns false and leaves image and extra
    // as they were.
    const platform::ReadResult read = platform::ReadOwnFile(path, kMaxDefaultIniSize, &text, error);
    if (result)
        *result = read;
    if (read != platform::ReadResult::Read)
        return false;
    // The count is not checked: a file with fewer values still loads and returns true.
    ReadDefaultIni(text, image, extra);
    return true;
}

bool SaveDefaultIni(const QString &path, const DeviceImage &image,
                    const ExtraStoredBytesArray &extra, platform::FileError *error)
{
    return platform::SaveOwnFileReplacing(path, WriteDefaultIni(image, extra), error);
}

// ---------------------------------------------------------------------------
// application.ini

void LoadSettings(SettingsContext &ctx)
{
    SettingsHost &host = ctx.Host;
    ParamSet &set = ctx.Params;
    SettingsState &st = ctx.State;
    // A missing file gives the defaults; one that stands there but cannot be
    // read gives them too, and is kept as it is.
    st.UnreadFiles.clear();
    auto unread = [&](const QString &path, const platform::FileError &why) {
        st.UnreadFiles << FileReason{path, why};
    };
    IniFile ini(ctx.Folders.ApplicationIniPath);
    platform::FileError why;
    // Refused means the file stands there but could not be read; a missing one is not kept, so its
    // values fall back to defaults and it is written at close.
    st.ApplicationIniKept = ini.Read(&why) == platform::ReadResult::Refused;
    if (st.ApplicationIniKept)
        unread(ctx.Folders.ApplicationIniPath, why);

    // 1. Window bounds, then onto a screen.
    const QRect r = host.WindowBounds();
    // The current bounds are the defaults, so a missing key keeps that coordinate of the window.
    const int left = ini.ReadInteger(kSection, kLeft, r.x());
    const int top = ini.ReadInteger(kSection, kTop, r.y());
    const int height = ini.ReadInteger(kSection, kHeight, r.height());
    const int width = ini.ReadInteger(kSection, kWidth, r.width());
    host.SetWindowBounds(QRect(left, top, width, height));
    host.FitFormToScreen();

    // 2. Port and language. A stored 0 means the automatic port search; French
    // is read as English.
    set.ComPort = ini.ReadInteger(kSection, kComPort, set.ComPort);
    // The stored 0 becomes -1, the value PortInUse takes as automatic mode.
    if (set.ComPort == 0)
        set.ComPort = -1;
    set.ComPortAuto = ini.ReadInteger(kSection, kComPortAuto, set.ComPortAuto);
    int lang = ini.ReadInteger(kSection, kLanguage, LanguageIndex);
    if (lang == LangFrench)
        lang = LangEnglish;
    LanguageIndex = uint8_t(lang);

    // 3. File names.
    ctx.FileName = ini.ReadString(kSection, kFile, QString());
    st.IniFileDir = ini.ReadString(kSection, kIniFileDir, QString());
    // Both file dialogs start in the stored folder.
    st.OpenDialogFileName = st.IniFileDir;
    st.SaveDialogFileName = st.IniFileDir;

    // 4. The page shown (with the Injection page's table). A missing key
    // keeps the page shown now.
    const int current = host.ActivePageIndex();
    // The default is the code of the page shown now, so a missing key decodes back to the current
    // page and table.
    const int code = ini.ReadInteger(kSection, kActivePage,
                                     EncodePageCode(current, host.InjectionTableIndex()));
    const PageChoice choice = DecodePageCode(code);
    if (choice.Valid) {
        if (choice.InjectionTable >= 0)
            host.SelectInjectionTable(choice.InjectionTable);
        host.SetActivePageIndex(choice.Page);
        set.CurrentPage = choice.Page;
    } else {
        set.CurrentPage = current;
    }

    // 5. Check boxes, with the edit handlers held off.
    host.SetUpdating(true);
    host.SetExtMonitorChecked(
        ini.ReadInteger(kSection, kExtMonitorChecked, host.ExtMonitorChecked() ? 1 : 0) != 0);
    set.Record.GreenInjectionLook =
        ini.ReadInteger(kSection, kGreenInjectionLook, set.Record.GreenInjectionLook);
    host.SetUpdating(false);

    // 6. The visible flag is stored as 1 or 0; any other number reads as
    // the flag it stands for, so that the state reads back as it is stored.
    st.ExtMonVisible = ini.ReadInteger(kSection, kExtMonVisible, 0) != 0 ? 1 : 0;
    // A missing key reads as 1.
    st.NewInstal = ini.ReadInteger(kSection, kNewInstal, 1);

    // 7. Recent files: the count is one more than the highest entry that
    // holds a path; empty entries below it stay.
    RecentFileList &recent = st.Recent;
    recent.MenuHistoryCount = 0;
    // All ten keys are read and captioned, even past the count; with paths only in entries 0 and 3
    // the count is 4, and items 1 and 2 show the captions "1 " and "2 ".
    for (int i = 0; i < kRecentFileCount; ++i) {
        const QString path = ini.ReadString(kSection, HistoryKey(i), QString());
        if (!path.isEmpty())
            recent.MenuHistoryCount = i + 1;
        recent.MenuHistoryFiles[size_t(i)] = path;
        MakeHistoryCaption(recent, i);
    }

    // 8. The last image; a missing file keeps the start-up image.
    platform::ReadResult defaultIni = platform::ReadResult::Missing;
    LoadDefaultIni(ctx.Folders.DefaultIniPath, set.Image, st.ExtraStoredBytes, &why, &defaultIni);
    // A default.ini that cannot be read is kept and listed the same way as application.ini.
    st.DefaultIniKept = defaultIni == platform::ReadResult::Refused;
    if (st.DefaultIniKept)
        unread(ctx.Folders.DefaultIniPath, why);

    // 9. A bike code outside the bike list resets the whole set.
    if (set.Image.Byte(AdrbBikeCode) >= 11) {
        set.Image.SetByte(AdrbBikeCode, 0);
        NewParams(set, -1);
    }
}

StoreSettingsResult StoreSettings(SettingsContext &ctx)
{
    StoreSettingsResult result;
    SettingsHost &host = ctx.Host;
    const ParamSet &set = ctx.Params;
    const SettingsState &st = ctx.State;

    // Failures are listed in the order of the writes; the first one also becomes Error.
    auto failed = [&](const QString &path, const QString &why) {
        result.Failures << PathReason(path, why);
        if (result.Error.isEmpty())
            result.Error = result.Failures.back();
    };
    platform::FileError error;

    // Without the data folder nothing is written, and nowhere else either.
    if (!ctx.Folders.Made()) {
        // With no layout loaded there is nothing to write, so it counts as written; a loaded one
        // counts as not written.
        result.MonitorLayoutWritten = !ctx.MonitorLayoutLoaded;
        failed(ctx.Folders.UnmadeFolder,
               TranslateText(1, ctx.Folders.NotUsersAlone ? lng1::kFolderNotUsable : lng1::kFolderNotMade, LanguageIndex)
                   .arg(UnmadeFolderReason(ctx.Folders)));
        return result;
    }

    // The settings are merged into what the file holds, so that other keys
    // and sections stay. A file that could not be read at start is left as
    // it is; one that cannot be read now is not replaced by the program's
    // keys alone.
    IniFile ini(ctx.Folders.ApplicationIniPath);
    result.ApplicationIniKept = st.ApplicationIniKept;
    bool merge = !st.ApplicationIniKept;
    // The file is read again at close so that keys written meanwhile are merged in; a refused read
    // stops only this file, and default.ini and the layout are still written.
    if (merge && ini.Read(&error) == platform::ReadResult::Refused) {
        failed(ctx.Folders.ApplicationIniPath, FileErrorText(error));
        merge = false;
    }
    const QRect r = host.WindowBounds();
    ini.WriteInteger(kSection, kLeft, r.x());
    ini.WriteInteger(kSection, kTop, r.y());
    ini.WriteInteger(kSection, kHeight, r.height());
    ini.WriteInteger(kSection, kWidth, r.width());
    ini.WriteInteger(kSection, kComPort, set.ComPort);
    ini.WriteInteger(kSection, kComPortAuto, set.ComPortAuto);
    ini.WriteInteger(kSection, kLanguage, LanguageIndex);
    ini.WriteString(kSection, kFile, ctx.FileName);
    ini.WriteString(kSection, kIniFileDir, st.IniFileDir);
    ini.WriteInteger(kSection, kActivePage,
                     EncodePageCode(host.ActivePageIndex(), host.InjectionTableIndex()));
    ini.WriteInteger(kSection, kExtMonitorChecked, host.ExtMonitorChecked() ? 1 : 0);
    ini.WriteInteger(kSection, kExtMonVisible, host.ExtMonitorWindowVisible() ? 1 : 0);
    ini.WriteInteger(kSection, kNewInstal, st.NewInstal);
    ini.WriteInteger(kSection, kGreenInjectionLook, set.Record.GreenInjectionLook);
    // Only entries below the count are written, empty ones among them, so a gap reads back as a
    // gap.
    const int count = qBound(0, st.Recent.MenuHistoryCount, kRecentFileCount);
    for (int i = 0; i < count; ++i)
        ini.WriteString(kSection, HistoryKey(i), st.Recent.MenuHistoryFiles[size_t(i)]);
    // Without merge the keys set above stay in memory and the file on disk keeps its contents.
    if (merge) {
        result.ApplicationIniWritten = ini.Save(&error);
        if (!result.ApplicationIniWritten)
            failed(ctx.Folders.ApplicationIniPath, FileErrorText(error));
    }

    result.DefaultIniKept = st.DefaultIniKept;
    // A default.ini kept at load is not overwritten with the image in memory.
    if (!st.DefaultIniKept) {
        result.DefaultIniWritten =
            SaveDefaultIni(ctx.Folders.DefaultIniPath, set.Image, st.ExtraStoredBytes, &error);
        if (!result.DefaultIniWritten)
            failed(ctx.Folders.DefaultIniPath, FileErrorText(error));
    }

    // Only a layout loaded at start is written back; a failure adds the text the host returned.
    if (ctx.MonitorLayoutLoaded) {
        QString layoutError;
        result.MonitorLayoutWritten = host.WriteMonitorLayout(ctx.Folders.MonitorIniPath, &layoutError);
        if (!result.MonitorLayoutWritten)
            failed(ctx.Folders.MonitorIniPath, layoutError);
    }
    return result;
}

bool CloseDespiteUnsavedSettings(const StoreSettingsResult &stored, const QString &caption)
{
    // With no failure the window closes without asking.
    if (stored.Failures.isEmpty())
        return true;
    QString text = TranslateText(1, lng1::kSettingsNotSaved, LanguageIndex);
    for (const QString &failure : stored.Failures)
        text += QLatin1Char('\n') + failure;
    text += QStringLiteral("\n\n") + TranslateText(1, lng1::kCloseAnyway, LanguageIndex);
    // No is the default answer; only Yes lets the window close with settings unsaved.
    return platform::ShowMessage(text, caption, platform::MsgIcon::Warning, platform::MsgButtons::YesNo,
                                 platform::MsgResult::No)
           == platform::MsgResult::Yes;
}

void ReportUnmadeDataFolder(const AppFolders &folders, bool loadersReachIt, const QString &caption)
{
    // A made data folder needs no box.
    if (folders.Made())
        return;
    QString text = TranslateText(1, folders.NotUsersAlone ? lng1::kDataFolderNotUsable : lng1::kDataFolderNotMade,
                                 LanguageIndex)
                       .arg(QDir::toNativeSeparators(folders.UnmadeFolder))
                   + QLatin1Char('\n') + UnmadeFolderReason(folders) + QStringLiteral("\n\n")
                   + TranslateText(1, lng1::kNothingKeptAtClose, LanguageIndex);
    // The note on the loader socket is added only when loaders cannot reach this program.
    if (!loadersReachIt)
        text += QStringLiteral("\n\n") + TranslateText(1, lng1::kNoLoaderSocketFolder, LanguageIndex);
    platform::ShowMessage(text, caption, platform::MsgIcon::Warning, platform::MsgButtons::Ok);
}

void ReportUnreadSettings(const SettingsState &state, const QString &caption)
{
    if (state.UnreadFiles.isEmpty())
        return;
    QString text = TranslateText(1, lng1::kSettingsNotRead, LanguageIndex);
    for (const FileReason &file : state.UnreadFiles)
        text += QLatin1Char('\n') + file.Text();
    // The closing line is chosen by count: one text for a single file, another for more.
    text += QStringLiteral("\n\n")
            + TranslateText(1, state.UnreadFiles.size() == 1 ? lng1::kFileKept : lng1::kFilesKept,
                            LanguageIndex);
    platform::ShowMessage(text, caption, platform::MsgIcon::Warning, platform::MsgButtons::Ok);
}

// ---------------------------------------------------------------------------
// Test-mode marker

QString DiagnosticMarkerPath(const AppFolders &folders)
{
    // Without a data folder the path is empty.
    if (!folders.Made())
        return {};
    return folders.DataFolder + QStringLiteral("test_kolbin.txt");
}

bool MarkerFileUnlocks(const QString &path, const QByteArray &markerWord)
{
    // An empty word never unlocks, whatever the file holds.
    if (markerWord.isEmpty())
        return false;
    QByteArray text;
    // Any result but Read, such as a missing or refused file, leaves test mode off.
    if (platform::ReadOwnFile(path, kMaxMarkerFileSize, &text) != platform::ReadResult::Read)
        return false;
    QByteArray word;
    bool found = false;
    auto endWord = [&] {
        if (word == markerWord)
            found = true;
        word.clear();
    };
    // Words are split at C white space; the file unlocks when any word equals the marker word byte
    // for byte, so a marker word longer than 255 bytes never matches a cut word.
    for (char c : text) {
        if (IsCSpace(c)) {
            endWord();
        } else if (word.size() < kMarkerWordMax) {
            word += c;  // a longer word is cut: the rest of it is passed over
        }
    }
    // The last word counts even without white space after it.
    endWord();
    return found;
}

void CheckDiagnosticMode(SettingsContext &ctx)
{
    // Cleared first, so any failure below leaves test mode off.
    ctx.State.DiagnosticMode = 0;
    IniFile ini(ctx.Folders.ApplicationIniPath);
    ini.Load();
    // The word comes from application.ini when the key is there, else from kDefaultTestModeWord,
    // and is compared as UTF-8 bytes.
    const QString word = ini.ReadString(kSection, kTestModeWord, QString::fromLatin1(kDefaultTestModeWord));
    if (MarkerFileUnlocks(DiagnosticMarkerPath(ctx.Folders), word.toUtf8()))
        ctx.State.DiagnosticMode = 1;
}
