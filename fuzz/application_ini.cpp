// "application.ini" on any bytes. The ini text itself: parsing what was
// written gives the same text again. The settings: what the program loads
// from the file, stored and loaded again, is the same state, and storing
// that state again writes the same file.
#include "fuzz_support.h"

#include "mainwindow/core/ini_file.h"
#include "mainwindow/core/settings.h"
#include "params/defaults.h"
#include "params/param_set.h"
#include "texts/lngstr.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

// The window's controls as the settings set and read them.
struct Controls : SettingsHost {
    // Starting values that LoadSettings may overwrite; two forms made alike start alike, which
    // SameState relies on.
    QRect Bounds{100, 50, 800, 600};
    int Page = 0;
    int InjTable = 0;
    bool ExtChecked = false;
    bool MonitorShown = false;
    QRect WindowBounds() const override { return Bounds; }
    void SetWindowBounds(const QRect &r) override { Bounds = r; }
    int ActivePageIndex() const override { return Page; }
    void SetActivePageIndex(int p) override { Page = p; }
    int InjectionTableIndex() const override { return InjTable; }
    void SelectInjectionTable(int t) override { InjTable = t; }
    bool ExtMonitorChecked() const override { return ExtChecked; }
    void SetExtMonitorChecked(bool c) override { ExtChecked = c; }
    // MonitorShown is only read here; the target sets it from ExtMonVisible after each load.
    bool ExtMonitorWindowVisible() const override { return MonitorShown; }
};

// The main form's settings members over one data folder.
struct Form {
    AppFolders Folders;
    std::unique_ptr<ParamSet> Params = std::make_unique<ParamSet>();
    QString FileName;
    SettingsState State;
    Controls Host;
    int MonitorLayoutLoaded = 0;
    // Declared last, so every member it is built from already exists when it is made.
    SettingsContext Ctx{Folders, *Params, FileName, State, Host, MonitorLayoutLoaded};

    explicit Form(const AppFolders &folders) : Folders(folders)
    {
        // Each form starts from the same defaults, with ComPort 1, bike code 0 and English, before
        // loading the file.
        Params->ComPort = 1;
        Params->Image.SetByte(AdrbBikeCode, 0);
        NewParams(*Params, -1);
        LanguageIndex = LangEnglish;
    }
};

// Everything LoadSettings sets, for comparing two forms.
bool SameState(const Form &a, const Form &b)
{
    if (a.Host.Bounds != b.Host.Bounds || a.Host.Page != b.Host.Page || a.Host.InjTable != b.Host.InjTable ||
        a.Host.ExtChecked != b.Host.ExtChecked)
        return false;
    if (a.Params->ComPort != b.Params->ComPort || a.Params->ComPortAuto != b.Params->ComPortAuto ||
        a.Params->CurrentPage != b.Params->CurrentPage ||
        a.Params->Record.GreenInjectionLook != b.Params->Record.GreenInjectionLook)
        return false;
    if (a.FileName != b.FileName || a.State.IniFileDir != b.State.IniFileDir ||
        a.State.OpenDialogFileName != b.State.OpenDialogFileName ||
        a.State.SaveDialogFileName != b.State.SaveDialogFileName || a.State.NewInstal != b.State.NewInstal ||
        a.State.ExtMonVisible != b.State.ExtMonVisible)
        return false;
    if (a.State.Recent.MenuHistoryCount != b.State.Recent.MenuHistoryCount)
        return false;
    // Only the first MenuHistoryCount entries are compared; entries past the count may differ.
    for (int i = 0; i < a.State.Recent.MenuHistoryCount; ++i)
        if (a.State.Recent.MenuHistoryFiles[size_t(i)] != b.State.Recent.MenuHistoryFiles[size_t(i)])
            return false;
    return true;
}

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString g_base;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::InitQt();
    // Static, so the folder lives for the whole run and every input writes below it.
    static QTemporaryDir dir(fuzz::ScratchFolder());
    g_base = dir.path();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Inputs longer than the ini file limit are skipped.
    if (size > size_t(IniFile::kMaxFileSize))
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    IniFile text;
    text.Parse(bytes);
    // The first serialization may change the input; parsing that text must give the same text
    // back.
    const QByteArray once = text.Serialize();
    IniFile again;
    again.Parse(once);
    FUZZ_CHECK(again.Serialize() == once);

    const AppFolders folders = InitAppFoldersBelow(g_base);
    // No default.ini is present when the settings load, so only the fuzzed application.ini is
    // read.
    QFile::remove(folders.DefaultIniPath);
    {
        QFile f(folders.ApplicationIniPath);
        // An input that cannot be written whole is skipped.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            return 0;
    }
    // LanguageIndex is global and LoadSettings may change it; it is restored at the end so the
    // next input starts the same.
    const uint8_t language = LanguageIndex;
    Form first(folders);
    LoadSettings(first.Ctx);
    // The main loop's first tick opens the monitor window the file asks for.
    first.Host.MonitorShown = first.State.ExtMonVisible != 0;
    const uint8_t firstLanguage = LanguageIndex;
    FUZZ_CHECK(StoreSettings(first.Ctx).ApplicationIniWritten);
    // The file as the first store wrote it, the reference for the second store.
    const QByteArray stored = ReadAll(folders.ApplicationIniPath);

    Form second(folders);
    LoadSettings(second.Ctx);
    // Loading the stored file must give the same language as loading the input.
    FUZZ_CHECK(LanguageIndex == firstLanguage);
    FUZZ_CHECK(SameState(first, second));
    // Set the same way as for the first form, so both stores see the same visibility.
    second.Host.MonitorShown = second.State.ExtMonVisible != 0;
    FUZZ_CHECK(StoreSettings(second.Ctx).ApplicationIniWritten);
    // Storing the reloaded state writes the same bytes again.
    FUZZ_CHECK(ReadAll(folders.ApplicationIniPath) == stored);
    LanguageIndex = language;
    return 0;
}
