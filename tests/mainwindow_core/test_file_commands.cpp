/*
 * Exercises the main window's file commands (New and New for the page, Open and Open for the page,
 * recent items, Save, Exit, dropped files) through a FileCommandContext bound to a real ParamSet,
 * language state, settings and a fake window host. The host records each call it receives by name
 * and hands back canned dialog answers, and a scoped message handler captures every box's text,
 * caption, buttons and default while answering with a fixed button. Tests check the exact order of
 * host calls, the image bytes, the current file name kept in message slot 1, the remembered dialog
 * paths and the recent list. Input files come from saving a real parameter set into a temporary
 * directory, then cutting, replacing or faking them with fifos, folders, links and junk.
 */
#include "link/link_state.h"
#include "mainwindow/core/file_commands.h"
#include "mainwindow/core/settings.h"
#include "params/defaults.h"
#include "params/param_file.h"
#include "params/param_file_reader.h"
#include "params/param_host.h"
#include "params/param_set.h"
#include "params/validate.h"
#include "platform/messages.h"
#include "texts/lngstr.h"
#include "texts/message_slots.h"
#include "support/lib/special_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Lambda band limits: the file carries them, the clamps put them in order.
constexpr int kBandLow = 1111;

// Records every call into the window, in order.
struct FakeFileHost : FileCommandHost {
    // The host calls in the order made; tests compare it with exact L(...) lists, so renaming any
    // recorded string changes every expected order that holds it.
    QStringList Calls;
    // Returned as the bike list's index; setting it to kBikeListSeparatorRow makes New do nothing
    // at all.
    int BikeRow = 0;
    // Returned as the injection table index; in the cases, tables 0 and 3 lock the page commands
    // on page 2 with injection mode 1, while table 4 does not.
    int InjTable = 0;
    // Reported as the Ctrl key state; the start-folder test uses it to choose where the dialogs
    // begin.
    bool Ctrl = false;
    // Both dialogs return this; the empty optional that Form leaves in place acts as Cancel.
    std::optional<QString> DialogAnswer;
    // The name the most recent dialog was started with, whichever of the two it was.
    QString DialogStartedAt;
    int SaveFilter = 0;
    // A copy of the last menu shown, so tests can read item captions and EndVisible.
    HistoryMenu Menu;
    // When set, each commit snapshots and clamps this set; Form points it at its own Params.
    ParamSet *Set = nullptr;
    // What the commit does to the image, as the page framework would.
    bool CommitClamps = true;
    // The image as it stood just before the latest commit clamped it. It is overwritten at every
    // commit, so after Open for the page it holds what the load wrote.
    DeviceImage ImageAtCommit;

    int BikeComboIndex() const override { return BikeRow; }
    int InjectionTableIndex() const override { return InjTable; }
    bool CtrlKeyHeld() const override { return Ctrl; }
    std::optional<QString> RunOpenDialog(const QString &name) override
    {
        Calls << QStringLiteral("open dialog");
        DialogStartedAt = name;
        return DialogAnswer;
    }
    std::optional<QString> RunSaveDialog(const QString &name, int filter) override
    {
        Calls << QStringLiteral("save dialog");
        DialogStartedAt = name;
        SaveFilter = filter;
        return DialogAnswer;
    }
    // Snapshots first, then validates, mimicking a page framework that clamps pending edits on
    // commit.
    void CommitEditNow() override
    {
        Calls << QStringLiteral("commit");
        if (Set) {
            ImageAtCommit = Set->Image;
            // With CommitClamps off, the set keeps the values exactly as they were loaded.
            if (CommitClamps)
                ValidateParams(*Set);
        }
    }
    void StoreActivePage() override { Calls << QStringLiteral("store page"); }
    void RefreshPages() override { Calls << QStringLiteral("refresh"); }
    void RecordToPages() override { Calls << QStringLiteral("record to pages"); }
    void HideTransferDisplay() override { Calls << QStringLiteral("hide"); }
    void UpdateCaption() override { Calls << QStringLiteral("caption"); }
    void ShowHistoryMenu(const HistoryMenu &m) override
    {
        Calls << QStringLiteral("history menu");
        Menu = m;
    }
    void CloseMainForm() override { Calls << QStringLiteral("close"); }
    // Gives pages names of the form "Page<n>", which is why the cut-file messages list Page0,
    // Page5 and so on.
    QString PageName(int page) const override { return QStringLiteral("Page%1").arg(page); }
    // Form leaves this at 0, and the idle part of the transfer test relies on that to let the
    // commands run.
    int Transfer = 0;  // the link's transfer mode
    int RunningTransfer() const override { return Transfer; }
};

// Records the callbacks the parameter set makes into its host; the New test checks only its last
// two entries.
struct FakeParamHost : ParamHost {
    QStringList Calls;
    void LoadInjectionMapsForBike(ParamSet &) override { Calls << QStringLiteral("inj maps"); }
    void SetTabsChanged(ParamSet &, int v) override { Calls << QStringLiteral("tabs %1").arg(v); }
};

// Answers every question with a fixed button and records what was shown.
class Dialogs {
public:
    // Boxes that offer only Ok get Ok, and every other box gets the fixed answer. A refusal shown
    // before a question therefore never uses up the answer meant for that question.
    explicit Dialogs(platform::MsgResult answer = platform::MsgResult::Yes)
    {
        // The previous handler is kept so the destructor can put it back.
        previous_ = platform::SetMessageHandler([this, answer](const platform::MessageRequest &r) {
            Texts << r.text;
            Captions << r.caption;
            Buttons.push_back(r.buttons);
            Defaults.push_back(r.defaultButton);
            return r.buttons == platform::MsgButtons::Ok ? platform::MsgResult::Ok : answer;
        });
    }
    // Restoring the handler lets a loop create a fresh Dialogs each pass without one pass's
    // recorder catching the next pass's boxes.
    ~Dialogs() { platform::SetMessageHandler(previous_); }
    // Copying is deleted because the installed lambda captures this; a copy would leave the
    // handler pointing at the original.
    Dialogs(const Dialogs &) = delete;
    Dialogs &operator=(const Dialogs &) = delete;

    QStringList Texts;
    QStringList Captions;
    std::vector<platform::MsgButtons> Buttons;
    // The default button of each box, in order, or an empty optional when a box names none.
    std::vector<std::optional<platform::MsgResult>> Defaults;

private:
    platform::MessageHandler previous_;
};

// A fixed build stamp passed to SaveParamFile, so the sample files do not depend on when the test
// binary was built.
const BuildStamp kStamp{QStringLiteral("Mar  4 2025"), QStringLiteral("09:08:07")};

// Fresh window state for one test. Members are built in declaration order, so Ctx must stay last:
// it binds references to Params, Lang, State, DefaultFileName and Host.
struct Form {
    // Captures the global language before the constructor switches it to English; the destructor
    // puts it back so later tests are unaffected.
    uint8_t SavedLanguage = LanguageIndex;
    QTemporaryDir Dir;
    std::unique_ptr<ParamSet> Params = std::make_unique<ParamSet>();
    LanguageState Lang;
    SettingsState State;
    QString DefaultFileName;
    FakeFileHost Host;
    FakeParamHost PHost;
    FileCommandContext Ctx{*Params, Lang, State, DefaultFileName, Host};

    Form()
    {
        // The language is set before the slots are filled, so every message text comes out in
        // English.
        LanguageIndex = LangEnglish;
        FillMessageSlots(Lang);
        // A sentinel name in the current-file slot shows whether a command replaced the current
        // file name.
        Lang.MessageSlots[1] = QStringLiteral("/before.vrt");
        DefaultFileName = Dir.filePath(QStringLiteral("data.vrt"));
        Params->Host = &PHost;
        // Bike code 0, then defaults and clamping, give a consistent starting set that any load or
        // reset will visibly change.
        Params->Image.SetByte(AdrbBikeCode, 0);
        NewParams(*Params, -1);
        ValidateParams(*Params);
        // Without this link, commits in the fake host would neither snapshot nor clamp the
        // window's set.
        Host.Set = Params.get();
    }
    ~Form() { LanguageIndex = SavedLanguage; }
    Form(const Form &) = delete;
    Form &operator=(const Form &) = delete;
    QString Path(const char *name) const { return Dir.filePath(QString::fromUtf8(name)); }

    // A parameter file of bike 4 with the band limits out of order.
    QString WriteSample(const char *name, int salt = 0)
    {
        ParamSet s;
        s.Image.SetByte(AdrbBikeCode, 4);
        NewParams(s, -1);
        ValidateParams(s);
        // The values written are 200, 150, 100 and 50, a descending order that clamping has to
        // correct.
        for (int i = 0; i < 4; ++i)
            s.Image.SetByte(kBandLow + i, uint8_t(200 - 50 * i));
        for (int i = 1500; i < 1650; ++i)
            s.Image.SetByte(i, uint8_t(i + salt));  // the advance map
        const QString p = Path(name);
        QString error;
        // EXPECT rather than ASSERT, because ASSERT cannot return early from a function that
        // returns a value.
        EXPECT_TRUE(SaveParamFile(s, p, &error, kStamp)) << error.toStdString();
        return p;
    }
    // A readable text file whose single line is not the format line, so the reader rejects it as
    // no parameter file.
    QString WriteJunk(const char *name)
    {
        const QString p = Path(name);
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a parameter file\r\n");
        return p;
    }
    QString FileName() const { return Lang.MessageSlots[1]; }
};

// Turns UTF-8 C strings into a QStringList, so expected call orders can be written inline.
QStringList L(std::initializer_list<const char *> items)
{
    QStringList out;
    for (const char *s : items)
        out << QString::fromUtf8(s);
    return out;
}

} // namespace

TEST(FileCommands, NewAsksAndResetsTheWholeSet)
{

    {   // The separator row of the bike list: nothing, not even the question.
        Form f;
        Dialogs d;
        // On the separator row, New must return before asking anything or touching the host.
        f.Host.BikeRow = kBikeListSeparatorRow;
        MenuNewClick(f.Ctx);
        EXPECT_TRUE(d.Texts.isEmpty());
        EXPECT_TRUE(f.Host.Calls.isEmpty());
    }
    // No and Cancel must both leave the image, the host and the file name as they were.
    for (auto answer : {platform::MsgResult::No, platform::MsgResult::Cancel}) {
        Form f;
        Dialogs d(answer);
        f.Params->Image.SetByte(1500, 77);
        const DeviceImage before = f.Params->Image;
        MenuNewClick(f.Ctx);
        EXPECT_EQ(d.Texts, L({"Do you want default setting?"}));
        EXPECT_EQ(d.Buttons.front(), platform::MsgButtons::YesNoCancel);
        // No as the default means Enter keeps the current settings.
        EXPECT_EQ(d.Defaults.front(), platform::MsgResult::No) << "Enter keeps the settings";
        EXPECT_TRUE(f.Host.Calls.isEmpty());
        EXPECT_EQ(f.Params->Image, before);
        EXPECT_EQ(f.FileName(), QStringLiteral("/before.vrt"));
    }
    {
        Form f;
        Dialogs d;
        f.Params->ActivePageOnly = 1;
        f.Params->Image.SetByte(1500, 77);
        // The expected result comes from running NewParams on a copy of the same image, so the
        // test does not hard-code any default values.
        ParamSet defaults;
        defaults.Image = f.Params->Image;
        NewParams(defaults, -1);
        MenuNewClick(f.Ctx);
        // The pending edit is committed before the reset, then the transfer display is hidden and
        // the caption and pages are updated.
        EXPECT_EQ(f.Host.Calls, L({"commit", "hide", "caption", "refresh"}));
        // Only the last two entries are compared, so anything recorded earlier, such as during
        // Form's setup, is ignored.
        EXPECT_EQ(f.PHost.Calls.mid(f.PHost.Calls.size() - 2), L({"tabs 1", "inj maps"}));
        EXPECT_EQ(f.Params->ActivePageOnly, 0);
        EXPECT_EQ(f.Params->Image, defaults.Image);
        EXPECT_NE(f.Params->Image.Byte(1500), 77);
        // After New there is no current file, so the file slot is emptied.
        EXPECT_EQ(f.FileName(), QString());
    }
}

// The question before the defaults is the program's own box: its title is
// in the language of the texts, as its question is.
TEST(FileCommands, TheQuestionBeforeDefaultsIsTitledInTheLanguage)
{
    // Each language must title the question box with its own word, for both New and New for the
    // page.
    const struct {
        uint8_t language;
        const char *title;
    } cases[] = {
        {0, "Confirm"},
        {1, "Bestätigen"},
        {2, "Confirmer"},
        {3, "Potvrzení"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.language));
        Form f;
        // The language changes after Form has already filled the slots in English, so the slots
        // are filled again.
        LanguageIndex = c.language;
        FillMessageSlots(f.Lang);
        Dialogs d(platform::MsgResult::No);
        MenuNewClick(f.Ctx);
        // Page 1 is not a locked page, so New for the page asks as well; both questions are
        // answered No, which yields exactly two captions.
        f.Params->CurrentPage = 1;
        MenuNewActPageClick(f.Ctx);
        EXPECT_EQ(d.Captions, QStringList(2, QString::fromUtf8(c.title)));
    }
}

TEST(FileCommands, NewForThePageIsLockedOnCoupledInjectionMaps)
{
    struct Case {
        int page, table, mode;
        bool asks;
    };
    // Only page 2 with injection mode 1 and table 0 or 3 is locked. Changing the table to 4, the
    // mode to 0 or 2, or the page to 1 brings the question back.
    const Case cases[] = {
        {2, 0, 1, false}, {2, 3, 1, false},  // coupled, one of the first four tables
        {2, 4, 1, true},  {2, 0, 0, true}, {2, 0, 2, true}, {1, 0, 1, true},
    };
    for (const Case &c : cases) {
        Form f;
        Dialogs d;
        f.Params->CurrentPage = c.page;
        f.Host.InjTable = c.table;
        f.Params->Image.SetByte(AdrbInjectionMode, uint8_t(c.mode));
        MenuNewActPageClick(f.Ctx);
        EXPECT_EQ(!d.Texts.isEmpty(), c.asks) << c.page << "/" << c.table << "/" << c.mode;
        if (!c.asks) {
            // A locked page makes no host calls at all, not even a commit.
            EXPECT_TRUE(f.Host.Calls.isEmpty());
            continue;
        }
        EXPECT_EQ(d.Texts, L({"Do you want default setting for this page?"}));
        // What was pending is committed before the page's defaults.
        EXPECT_EQ(f.Host.Calls, L({"commit", "hide", "caption", "refresh"}));
        // A page reset marks the set as holding only the active page.
        EXPECT_EQ(f.Params->ActivePageOnly, 1);
    }

    // Only the page's part is reset.
    Form f;
    Dialogs d;
    f.Params->CurrentPage = 1;
    // Byte 1500 lies in the part that a page 1 reset replaces, while the limiter byte lies outside
    // it; the two checks below tell the parts apart.
    f.Params->Image.SetByte(1500, 77);  // advance map
    f.Params->Image.SetByte(AdrbLimiterIgnition, 99);
    MenuNewActPageClick(f.Ctx);
    EXPECT_NE(f.Params->Image.Byte(1500), 77);
    EXPECT_EQ(f.Params->Image.Byte(AdrbLimiterIgnition), 99);
}

TEST(FileCommands, OpenWholeFileCommitsFirstAndLoadsUnclamped)
{
    Form f;
    Dialogs d;
    const QString p = f.WriteSample("street.vrt");
    f.Host.DialogAnswer = p;
    MenuOpenClick(f.Ctx, CommandSender::Menu);

    EXPECT_TRUE(d.Texts.isEmpty());
    // A whole-file open has one commit, placed before the load, so the loaded values reach the set
    // without clamping.
    EXPECT_EQ(f.Host.Calls, L({"open dialog", "commit", "refresh", "record to pages", "caption",
                               "history menu", "hide"}));
    EXPECT_EQ(f.Params->ActivePageOnly, 0);
    EXPECT_EQ(f.Params->Image.Byte(AdrbBikeCode), 4);
    // The file's band byte of 200 survives because no commit follows the load.
    EXPECT_EQ(f.Params->Image.Byte(kBandLow), 200);  // not clamped until the next commit
    EXPECT_EQ(f.Params->Image.Byte(kBandLow + 3), 50);
    EXPECT_EQ(f.FileName(), p);
    // The opened path is remembered as the ini folder and as the start name for both the save and
    // open dialogs.
    EXPECT_EQ(f.State.IniFileDir, p);
    EXPECT_EQ(f.State.SaveDialogFileName, p);
    EXPECT_EQ(f.State.OpenDialogFileName, p);
    EXPECT_EQ(f.State.Recent.MenuHistoryCount, 1);
    EXPECT_EQ(f.State.Recent.MenuHistoryFiles[0], p);
    // With a single entry the history menu's end is hidden; with two it shows, as the recent-items
    // test checks.
    EXPECT_FALSE(f.Host.Menu.EndVisible);
}

TEST(FileCommands, OpenFailuresChangeNeitherCaptionNorList)
{
    {   // A file that cannot be opened: the message with its reason, no
        // commit, and no wait for what is no regular file.
        Form f;
        const QString fifo = f.Path("fifo.vrt");
        // The fifo must fail at once. An open that blocked waiting for a writer would hang the
        // test, and the watch below detects that.
        ASSERT_TRUE(testsupport::MakeFifo(fifo));
        const QString folder = f.Path("folder.vrt");
        ASSERT_TRUE(QDir().mkpath(folder));
        const std::pair<QString, const char *> cases[] = {
            {f.Path("missing.vrt"), "there is no such file"},
            {fifo, "it is a pipe (FIFO), not a regular file"},
            {folder, "it is a folder"},
        };
        for (const auto &[path, reason] : cases) {
            SCOPED_TRACE(path.toStdString());
            const QString expected =
                QStringLiteral("Open file error!\nCannot open %1: %2").arg(path, QString::fromUtf8(reason));
            // Each unopenable path is tried both by a direct open and through the page command's
            // dialog.
            for (bool wholeFile : {true, false}) {
                Dialogs d;
                f.Host.Calls.clear();
                f.Host.DialogAnswer = path;
                // A watch is made for every attempt, including paths that are not the fifo, so any
                // open that blocks on the fifo is caught.
                testsupport::FifoWatch watch(fifo);
                if (wholeFile)
                    OpenParamFile(f.Ctx, path);
                else
                    MenuOpenActPageClick(f.Ctx);
                EXPECT_FALSE(watch.Stop()) << "the open waited for a writer";
                EXPECT_EQ(d.Texts, QStringList{expected});
                // A file that cannot be opened commits nothing; only the dialog, when one was
                // used, and the hide are recorded.
                EXPECT_EQ(f.Host.Calls, wholeFile ? L({"hide"}) : L({"open dialog", "hide"}));
                EXPECT_EQ(f.FileName(), QStringLiteral("/before.vrt"));
                EXPECT_EQ(f.State.Recent.MenuHistoryCount, 0);
            }
        }
    }
    {   // Not a parameter file, or an empty one: the pages are refreshed all
        // the same, and the message says what is wrong.
        Form f;
        const QString empty = f.Path("empty.vrt");
        ASSERT_TRUE(QFile(empty).open(QIODevice::WriteOnly));
        // A file that opens but does not parse still commits and refreshes the pages, yet gets no
        // caption or history update.
        const std::pair<QString, const char *> cases[] = {
            {f.WriteJunk("notes.txt"), "it is no parameter file: the line that names its format is missing"},
            {empty, "the file is empty"},
        };
        for (const auto &[path, reason] : cases) {
            SCOPED_TRACE(path.toStdString());
            Dialogs d;
            f.Host.Calls.clear();
            OpenParamFile(f.Ctx, path);
            EXPECT_EQ(f.Host.Calls, L({"commit", "refresh", "record to pages", "hide"}));
            // This error has the form "<path>: <reason>", unlike the "Cannot open <path>" form
            // used when the file cannot be opened.
            EXPECT_EQ(d.Texts, QStringList{QStringLiteral("Open file error!\n%1: %2").arg(path, QLatin1String(reason))});
            EXPECT_EQ(f.FileName(), QStringLiteral("/before.vrt"));
            EXPECT_TRUE(f.State.IniFileDir.isEmpty());
            EXPECT_EQ(f.State.Recent.MenuHistoryCount, 0);
        }
    }
    {   // A key of another version is told by the reader alone.
        Form f;
        Dialogs d;
        const QString other = f.Path("v12.vrt");
        QFile file(other);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A key line with a different version number must produce exactly one message, the
        // reader's version-mismatch slot, with nothing added.
        file.write("MARVOLEN_KEY 12\r\n");
        file.close();
        OpenParamFile(f.Ctx, other);
        EXPECT_EQ(d.Texts, QStringList{f.Lang.MessageSlots[msg::FileVersionMismatch]});
    }
    {   // Cancel changes nothing.
        Form f;
        Dialogs d;
        // No DialogAnswer is set, so every dialog is cancelled and each command records only its
        // own dialog.
        MenuOpenClick(f.Ctx, CommandSender::Menu);
        MenuOpenActPageClick(f.Ctx);
        MenuSaveClick(f.Ctx, CommandSender::Menu);
        EXPECT_EQ(f.Host.Calls, L({"open dialog", "open dialog", "save dialog"}));
        EXPECT_TRUE(d.Texts.isEmpty());
    }
}

TEST(FileCommands, RecentItemsReopenAndMoveToTheTop)
{
    Form f;
    Dialogs d;
    // Salts 1 and 2 give the two files different advance maps, so the test can tell which file was
    // loaded.
    const QString a = f.WriteSample("a.vrt", 1);
    const QString b = f.WriteSample("b.vrt", 2);
    OpenParamFile(f.Ctx, a);
    OpenParamFile(f.Ctx, b);
    // Opening the current file again moves nothing and adds nothing, so the count stays at 2.
    OpenParamFile(f.Ctx, b);  // the same file again keeps one entry
    ASSERT_EQ(f.State.Recent.MenuHistoryCount, 2);
    EXPECT_TRUE(f.Host.Menu.Items[1].Visible);
    // The item just below the current file shows its number and the base name, here "1 a".
    EXPECT_EQ(f.Host.Menu.Items[1].Caption, QStringLiteral("1 a"));
    EXPECT_TRUE(f.Host.Menu.EndVisible);

    // Choosing item 1 reopens a, which then moves to the top above b.
    MenuHistory(f.Ctx, 1);
    EXPECT_EQ(f.FileName(), a);
    EXPECT_EQ(f.State.Recent.MenuHistoryFiles[0], a);
    EXPECT_EQ(f.State.Recent.MenuHistoryFiles[1], b);
    // The byte comes from file a, whose salt is 1: uint8_t(1501) = 221.
    EXPECT_EQ(f.Params->Image.Byte(1500), uint8_t(1500 + 1));

    f.Host.Calls.clear();
    // Index 0, the current file, and index 10, past the count, must both do nothing.
    MenuHistory(f.Ctx, 0);
    MenuHistory(f.Ctx, 10);
    EXPECT_TRUE(f.Host.Calls.isEmpty());
    EXPECT_TRUE(d.Texts.isEmpty());
}

TEST(FileCommands, CtrlOnTheToolButtonStartsAtTheProgramsFile)
{
    struct Case {
        CommandSender sender;
        bool ctrl;
        bool exeDir;
        bool atDefault;
    };
    // The dialog starts at the default file when Ctrl is held on the tool button, or when the
    // program-folder command is used. Ctrl with the menu shortcut, or the tool button without
    // Ctrl, starts at the last name used.
    const Case cases[] = {
        {CommandSender::ToolButton, true, false, true},
        {CommandSender::Menu, true, false, false},  // Ctrl with the shortcut
        {CommandSender::ToolButton, false, false, false},
        {CommandSender::Menu, false, true, true},
    };
    for (const Case &c : cases) {
        for (bool save : {false, true}) {
            Form f;
            f.State.OpenDialogFileName = QStringLiteral("/last/open.vrt");
            f.State.SaveDialogFileName = QStringLiteral("/last/save.vrt");
            f.Host.Ctrl = c.ctrl;
            if (save)
                c.exeDir ? MenuSaveExeDirClick(f.Ctx, c.sender) : MenuSaveClick(f.Ctx, c.sender);
            else
                c.exeDir ? MenuOpenExeDirClick(f.Ctx, c.sender) : MenuOpenClick(f.Ctx, c.sender);
            const QString expected = c.atDefault ? f.DefaultFileName
                                     : save      ? QStringLiteral("/last/save.vrt")
                                                 : QStringLiteral("/last/open.vrt");
            EXPECT_EQ(f.Host.DialogStartedAt, expected) << int(c.sender) << c.ctrl << c.exeDir << save;
            // Starting at the default file also stores it as the start name for both the open and
            // save dialogs.
            if (c.atDefault) {
                EXPECT_EQ(f.State.OpenDialogFileName, f.DefaultFileName);
                EXPECT_EQ(f.State.SaveDialogFileName, f.DefaultFileName);
            }
        }
    }
}

TEST(FileCommands, OpenForThePageLoadsItsPartThenCommits)
{
    Form f;
    Dialogs d;
    const QString p = f.WriteSample("page.vrt", 3);
    f.Params->CurrentPage = 1;  // Advance
    f.Params->Image.SetByte(AdrbLimiterIgnition, 99);
    f.Params->Image.SetByte(kBandLow, 1);
    f.Host.DialogAnswer = p;
    MenuOpenActPageClick(f.Ctx);

    // What was pending is committed before the load, the loaded page after it.
    EXPECT_EQ(f.Host.Calls, L({"open dialog", "commit", "refresh", "record to pages", "commit", "caption",
                               "history menu", "hide"}));
    EXPECT_EQ(f.Params->ActivePageOnly, 1);
    // The page's part is loaded as the file holds it, then clamped by the commit.
    EXPECT_EQ(f.Host.ImageAtCommit.Byte(1500), uint8_t(1500 + 3));
    ParamSet clamped;
    clamped.Image = f.Host.ImageAtCommit;
    ValidateParams(clamped);
    // Clamping changes that byte, which shows that the commit after the load, rather than the
    // load, does the clamping.
    EXPECT_NE(clamped.Image.Byte(1500), uint8_t(1500 + 3));
    EXPECT_EQ(f.Params->Image, clamped.Image);
    // Other pages' parts stay.
    EXPECT_EQ(f.Host.ImageAtCommit.Byte(AdrbLimiterIgnition), 99);
    // The band byte keeps the set's 1 and not the file's 200, because only page 1's part is read.
    EXPECT_EQ(f.Host.ImageAtCommit.Byte(kBandLow), 1);
    EXPECT_EQ(f.FileName(), p);
    EXPECT_EQ(f.State.IniFileDir, p);
    EXPECT_EQ(f.State.SaveDialogFileName, p);
    EXPECT_EQ(f.State.Recent.MenuHistoryFiles[0], p);

    {   // Locked on the coupled Injection page: no dialog, nothing hidden.
        // No Dialogs is installed here because a locked page must not show anything.
        Form g;
        g.Params->CurrentPage = 2;
        g.Host.InjTable = 1;
        g.Params->Image.SetByte(AdrbInjectionMode, 1);
        g.Host.DialogAnswer = p;
        MenuOpenActPageClick(g.Ctx);
        EXPECT_TRUE(g.Host.Calls.isEmpty());
    }
    {   // Not a parameter file: no commit, caption and list unchanged.
        Form g;
        Dialogs d2;
        g.Host.DialogAnswer = g.WriteJunk("junk.vrt");
        MenuOpenActPageClick(g.Ctx);
        // A junk file gets only the first commit; the second commit, the caption and the history
        // update all wait for a successful load.
        EXPECT_EQ(g.Host.Calls, L({"open dialog", "commit", "refresh", "record to pages", "hide"}));
        EXPECT_EQ(d2.Texts, QStringList{QStringLiteral("Open file error!\n%1: it is no parameter file: the line "
                                                       "that names its format is missing")
                                            .arg(g.Path("junk.vrt"))});
        EXPECT_EQ(g.FileName(), QStringLiteral("/before.vrt"));
        EXPECT_EQ(g.State.Recent.MenuHistoryCount, 0);
    }
    {   // A file that cannot be opened.
        Form g;
        Dialogs d2;
        g.Host.DialogAnswer = g.Path("gone.vrt");
        MenuOpenActPageClick(g.Ctx);
        EXPECT_EQ(d2.Texts, QStringList{QStringLiteral("Open file error!\nCannot open %1: there is no such file")
                                            .arg(g.Path("gone.vrt"))});
        EXPECT_EQ(g.Host.Calls, L({"open dialog", "hide"}));
    }
}

TEST(FileCommands, SaveClampsWritesAndRemembersTheFile)
{
    Form f;
    Dialogs d;
    for (int i = 0; i < 4; ++i)
        f.Params->Image.SetByte(kBandLow + i, uint8_t(200 - 50 * i));
    const QString p = f.Path("saved.vrt");
    f.Host.DialogAnswer = p;
    MenuSaveClick(f.Ctx, CommandSender::Menu);

    EXPECT_TRUE(d.Texts.isEmpty());
    // The save dialog is started with filter 1.
    EXPECT_EQ(f.Host.SaveFilter, 1);
    // What was pending is committed first; the save itself stores the page.
    EXPECT_EQ(f.Host.Calls, L({"save dialog", "commit", "store page", "refresh", "caption", "history menu"}));
    ParamSet clamped;
    clamped.Image = f.Params->Image;
    ValidateParams(clamped);
    // A set equal to its own validated copy was already clamped when it was written.
    EXPECT_EQ(f.Params->Image, clamped.Image);  // the set was clamped before writing
    // After clamping, the band limits rise in order, where the test wrote them descending.
    EXPECT_LT(f.Params->Image.Byte(kBandLow), f.Params->Image.Byte(kBandLow + 1));

    ParamSet back;
    QString error;
    ASSERT_TRUE(ReadParamFileAt(back, p, -1, false, f.Lang, &error)) << error.toStdString();
    // The file written by Save reads back as version 90.
    EXPECT_EQ(back.FileVersion, 90);
    EXPECT_EQ(back.Image.Byte(kBandLow), f.Params->Image.Byte(kBandLow));
    EXPECT_EQ(f.FileName(), p);
    EXPECT_EQ(f.State.IniFileDir, p);
    EXPECT_EQ(f.State.OpenDialogFileName, p);
    EXPECT_EQ(f.State.Recent.MenuHistoryFiles[0], p);

    // A file that cannot be written: the message headed as a failed save in
    // the current language with the reason in it, the caption stays.
    const struct {
        int language;
        const char *heading;
        const char *reason;
    } cases[] = {
        {0, "Save file error!", "Cannot write %1: its folder does not exist"},
        {1, "Fehler beim Speichern der Datei!", "%1 kann nicht geschrieben werden: der Ordner der Datei existiert nicht"},
        {2, "Erreur d'enregistrement du fichier!", "Impossible d'écrire %1 : son dossier n'existe pas"},
        {3, "Chyba při ukládání souboru!", "Nelze zapsat %1: složka souboru neexistuje"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        Form g;
        LanguageIndex = uint8_t(c.language);
        FillMessageSlots(g.Lang);
        Dialogs d2;
        // The folder does not exist, so the write fails and the message must give that reason.
        const QString path = g.Path("no/such/folder/x.vrt");
        g.Host.DialogAnswer = path;
        MenuSaveClick(g.Ctx, CommandSender::Menu);
        // The reason follows on a line of its own.
        EXPECT_EQ(d2.Texts.join(u'|').toStdString(),
                  (QString::fromUtf8(c.heading) + u'\n' + QString::fromUtf8(c.reason).arg(path)).toStdString());
        EXPECT_EQ(g.FileName(), QStringLiteral("/before.vrt"));
        EXPECT_EQ(g.State.Recent.MenuHistoryCount, 0);
        EXPECT_TRUE(g.State.IniFileDir.isEmpty());
    }
}

// A save over a file that stands there asks first and names the file that
// would be replaced: the one chosen, or the file a link of that name leads
// to. No leaves everything as it was; nothing is stored before the answer.
TEST(FileCommands, SaveAsksBeforeAFileIsReplacedNamingTheFileReplaced)
{
    Form f;
    const QString plain = f.Path("tune.vrt");
    // The link's target has a different name in a different folder, so the question must name the
    // target and not the chosen link.
    const QString real = f.Path("elsewhere/notes.txt");
    ASSERT_TRUE(QDir().mkpath(f.Path("elsewhere")));
    const QString link = f.Path("tune3.vrt");
    for (const QString &path : {plain, real}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept");
    }
    ASSERT_TRUE(QFile::link(real, link));
    struct Case {
        QString chosen;
        QString question;
        QString replaced;
    };
    const Case cases[] = {
        {plain, plain + QStringLiteral(" already exists.\nDo you want to replace it?"), plain},
        {link, link + QStringLiteral(" is a link to ") + real + QStringLiteral(", which already exists.\nDo you want to replace ")
                   + real + QStringLiteral("?"),
         real},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        // No runs before Yes, so the first pass can check that the file still says "kept" before
        // the second pass replaces it.
        for (const platform::MsgResult answer : {platform::MsgResult::No, platform::MsgResult::Yes}) {
            f.Host.Calls.clear();
            f.Host.DialogAnswer = c.chosen;
            Dialogs d(answer);
            MenuSaveClick(f.Ctx, CommandSender::Menu);
            ASSERT_EQ(d.Texts, QStringList{c.question});
            EXPECT_EQ(d.Buttons, std::vector{platform::MsgButtons::YesNo});
            EXPECT_EQ(d.Defaults.front(), platform::MsgResult::No) << "Enter keeps the file";
            QFile file(c.replaced);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            if (answer == platform::MsgResult::No) {
                EXPECT_EQ(file.readAll(), "kept");
                EXPECT_EQ(f.Host.Calls, L({"save dialog"}));
            } else {
                // A replaced file starts with CRLF and then the format key, which proves the new
                // contents were written.
                EXPECT_TRUE(file.readAll().startsWith("\r\nMARVOLEN_KEY"));
                EXPECT_EQ(f.FileName(), c.chosen);
            }
        }
    }
    // Replacing through the link writes its target and leaves the link itself in place.
    EXPECT_TRUE(QFileInfo(link).isSymLink());

    // A new file is made without a question.
    f.Host.DialogAnswer = f.Path("new.vrt");
    Dialogs d;
    MenuSaveClick(f.Ctx, CommandSender::Menu);
    EXPECT_TRUE(d.Texts.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(f.Path("new.vrt")));
}

// A save into a folder that every user may write in (/tmp) through another
// user's link there is refused with the reason, before anything is asked
// or stored, and nothing is made where the link leads.
TEST(FileCommands, SaveThroughAnotherUsersLinkInASharedFolderIsRefused)
{
    // Changing a link's owner to another user requires root.
    if (::geteuid() != 0)
        GTEST_SKIP() << "a link of another user needs root";
    Form f;
    const QString shared = f.Path("tmp");
    ASSERT_TRUE(QDir().mkpath(shared));
    // Mode 01777 makes the folder world-writable with the sticky bit set, the kind of folder the
    // refusal applies to.
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    const QString victim = f.Path("victim");
    ASSERT_TRUE(QDir().mkpath(victim));
    const QString link = shared + QStringLiteral("/tune3.vrt");
    ASSERT_TRUE(QFile::link(victim + QStringLiteral("/made.vrt"), link));
    // lchown changes the owner of the link itself to a uid other than root's, without touching its
    // target.
    ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), 4242, 4242), 0);
    f.Host.DialogAnswer = link;
    Dialogs d;
    MenuSaveClick(f.Ctx, CommandSender::Menu);
    EXPECT_EQ(d.Texts, QStringList{QStringLiteral("Save file error!\nCannot write ") + link
                                   + QStringLiteral(": it is a symbolic link of another user in a folder that every "
                                                    "user may write in, and such a link is not followed")});
    EXPECT_EQ(f.Host.Calls, L({"save dialog"}));
    // The link's target folder stays empty, so the refused save created nothing there.
    EXPECT_TRUE(QDir(victim).isEmpty());
    EXPECT_EQ(f.FileName(), QStringLiteral("/before.vrt"));
}

// A file refused on opening, from the recent list too, is told in the
// user's language, with the reason in words (no keyword of the file).
TEST(FileCommands, RefusedFilesAreToldInTheUsersLanguage)
{
    const struct {
        int language;
        const char *empty;
        const char *noKey;
        const char *missing;
    } cases[] = {
        {1, "%1: die Datei ist leer", "%1: es ist keine Parameterdatei: die Zeile, die ihr Format nennt, fehlt",
         "%1 kann nicht geöffnet werden: diese Datei gibt es nicht"},
        {2, "%1: le fichier est vide",
         "%1: ce n'est pas un fichier de réglages : la ligne qui indique son format manque",
         "Impossible d'ouvrir %1 : ce fichier n'existe pas"},
        {3, "%1: soubor je prázdný", "%1: není to soubor parametrů: chybí řádek, který udává jeho formát",
         "Nelze otevřít %1: takový soubor neexistuje"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        Form f;
        LanguageIndex = uint8_t(c.language);
        FillMessageSlots(f.Lang);
        const QString empty = f.Path("leer.vrt");
        ASSERT_TRUE(QFile(empty).open(QIODevice::WriteOnly));
        const QString junk = f.WriteJunk("notiz.vrt");
        const QString gone = f.Path("weg.vrt");
        for (const auto &[path, reason] :
             {std::pair{empty, c.empty}, std::pair{junk, c.noKey}, std::pair{gone, c.missing}}) {
            SCOPED_TRACE(path.toStdString());
            // The recent list's first item below the current file.
            f.State.Recent.MenuHistoryFiles[1] = path;
            f.State.Recent.MenuHistoryCount = 2;
            Dialogs d;
            MenuHistory(f.Ctx, 1);
            // The message heading comes from the OpenFileError slot of the chosen language,
            // followed by the reason on its own line.
            EXPECT_EQ(d.Texts.join(u'|').toStdString(),
                      (f.Lang.MessageSlots[msg::OpenFileError] + u'\n' + QString::fromUtf8(reason).arg(path))
                          .toStdString());
        }
    }
}

TEST(FileCommands, ExitClosesTheMainForm)
{
    Form f;
    MenuExitClick(f.Ctx);
    EXPECT_EQ(f.Host.Calls, L({"close"}));
}

// Of the files dropped on the window, the first named ".vrt" in any case is
// the one: whatever stands there (a folder, nothing at all), so that the
// reader tells why it cannot be read rather than the next one opening.
TEST(FileCommands, ADroppedSetIsTheFirstVrtWhateverStandsThere)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    const auto make = [&](const QString &name) {
        QFile f(files.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        return f.fileName();
    };
    const QString set = make(QStringLiteral("Tuned.VRT"));
    const QString other = make(QStringLiteral("other.vrt"));
    const QString text = make(QStringLiteral("notes.txt"));
    const QString folder = files.filePath(QStringLiteral("folder.vrt"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString missing = files.filePath(QStringLiteral("missing.vrt"));
    // Files are checked in the given order and the suffix matches in any letter case, so Tuned.VRT
    // wins over other.vrt.
    EXPECT_EQ(PickDroppedFile({text, set, other}), set);
    // A folder named .vrt is picked even though a real file follows it, so the reader can report
    // why it fails.
    EXPECT_EQ(PickDroppedFile({text, folder, set}), folder);
    EXPECT_EQ(PickDroppedFile({missing, set}), missing);
    // A name that is exactly "vrt", with no dot, does not count as a match, and with no match
    // nothing is picked.
    EXPECT_FALSE(PickDroppedFile({text, files.filePath(QStringLiteral("vrt"))}).has_value());
    EXPECT_FALSE(PickDroppedFile({}).has_value());
}

// A parameter file cut short (the key line and half the BIKE line, or one
// that ends in the middle of the advance map) is told once, naming the file,
// where it ends and what it lacks, in the user's language; it opens as far
// as it goes, as any file does. A whole file says nothing.
TEST(FileCommands, ACutFileIsToldOnceNamingItAndWhatItLacks)
{
    // The pages reported as missing when the file ends inside the key or BIKE part, in the file's
    // order, named by PageName.
    const QString afterBike = QStringLiteral("Page0, Page5, Page1, Page2, Page6, Page3, Page10, Page4, Page11, "
                                             "Page9, Page8, Page12, Page7, Page14, Page13");
    const QString afterAdvance = QStringLiteral("Page2, Page6, Page3, Page10, Page4, Page5, Page11, Page9, Page8, "
                                                "Page12, Page7, Page14, Page13");
    const struct {
        int language;
        const char *name;
        const char *cutAfter;  // the file ends this many bytes after this text; null: 40 bytes
        int more;
        const char *text;
        QString pages;
    } cases[] = {
        {0, "forty.vrt", nullptr, 0,
         "%1: the file is cut short.\nIt ends in the middle of the values of the page Page0.\nThe values of these "
         "pages are missing: %2.\nThe memo sheet of the page Page0 is missing.\nWhat the file lacks holds the "
         "defaults of the bike.",
         afterBike},
        {1, "zuendung.vrt", "\r\nADVANCE ", 40,
         "%1: die Datei ist abgeschnitten.\nSie endet mitten in den Werten der Seite Page1.\nEs fehlen die Werte "
         "dieser Seiten: %2.\nDas Notizblatt der Seite Page0 fehlt.\nWas der Datei fehlt, erhält die "
         "Grundeinstellung des Motorrads.",
         afterAdvance},
        {3, "klic.vrt", "\r\nBIKE", 0,
         "%1: soubor je zkrácený.\nChybí hodnoty těchto záložek: %2.\nChybí poznámky záložky Page0.\nCo v souboru "
         "chybí, zůstává podle dříve zobrazených hodnot.",
         afterBike},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Form f;
        LanguageIndex = uint8_t(c.language);
        FillMessageSlots(f.Lang);
        const QString whole = f.WriteSample("whole.vrt");
        QFile in(whole);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        const QByteArray bytes = in.readAll();
        // The cut length is the marker's position plus the extra bytes, or 40 when no marker is
        // given. With "\r\nBIKE" and 0 extra bytes, the file ends just before the CRLF that opens
        // the BIKE line.
        const int length = c.cutAfter ? int(bytes.indexOf(c.cutAfter)) + c.more : 40;
        // If the marker is missing, indexOf gives -1, so the length is at most the extra count and
        // this assertion fails.
        ASSERT_GT(length, c.more);
        const QString cut = f.Path(c.name);
        QFile out(cut);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes.left(length));
        out.close();
        // Bytes set to 21 show whether the reader replaced them with the file's values or with the
        // bike's defaults.
        f.Params->Image.SetByte(1500, 21);  // the set shown before
        f.Params->Image.SetByte(1649, 21);

        Dialogs d;
        OpenParamFile(f.Ctx, cut);
        ASSERT_EQ(d.Texts.size(), 1) << d.Texts.join(u'|').toStdString();
        // The message names the file with native separators.
        EXPECT_EQ(d.Texts[0].toStdString(),
                  QString::fromUtf8(c.text).arg(QDir::toNativeSeparators(cut), c.pages).toStdString());
        // It opens as a file that holds a format key does.
        EXPECT_EQ(f.FileName(), cut);
        const bool inAdvance = c.cutAfter && std::string(c.cutAfter) == "\r\nADVANCE ";
        if (inAdvance) {
            // Cut inside the advance map, the bytes before the cut are read as the file has them:
            // uint8_t(1500) = 220.
            EXPECT_EQ(f.Params->Image.Byte(1500), uint8_t(1500 % 256)) << "read up to the cut";
        }
        if (std::string(c.name) == "klic.vrt") {
            EXPECT_EQ(f.Params->Image.Byte(1649), 21) << "no BIKE line: the set shown stays";
        } else {
            EXPECT_NE(f.Params->Image.Byte(1649), 21) << "after BIKE: the bike's defaults";
        }

        // Opening the whole file afterwards must show no message, so the warning belongs only to
        // cut files.
        d.Texts.clear();
        OpenParamFile(f.Ctx, whole);
        EXPECT_TRUE(d.Texts.isEmpty()) << d.Texts.join(u'|').toStdString();
    }

    // The page's part of a file: only what the page lacks counts.
    Form f;
    FillMessageSlots(f.Lang);
    f.Params->CurrentPage = 1;
    const QString whole = f.WriteSample("whole.vrt");
    QFile in(whole);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    // Cut exactly at JET1_MISC, page 1's part is whole and nothing is told; cut 20 bytes after
    // RPM_ADV, the message names Page1.
    for (const auto &[cutAfter, told] : {std::pair{"\r\nJET1_MISC", false}, std::pair{"\r\nRPM_ADV", true}}) {
        SCOPED_TRACE(cutAfter);
        const QString cut = f.Path("page.vrt");
        QFile out(cut);
        // Truncate is needed because every pass rewrites the same path.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes.left(bytes.indexOf(cutAfter) + (told ? 20 : 0)));
        out.close();
        f.Host.DialogAnswer = cut;
        Dialogs d;
        MenuOpenActPageClick(f.Ctx);
        EXPECT_EQ(d.Texts.size(), told ? 1 : 0) << d.Texts.join(u'|').toStdString();
        if (told && !d.Texts.isEmpty()) {
            EXPECT_TRUE(d.Texts[0].contains(QStringLiteral("It ends in the middle of the values of the page Page1.")))
                << d.Texts[0].toStdString();
        }
    }
}

// While a transfer runs (Program, Verify, Read, the port's hand-over), no
// command replaces the window's set: opening a file (Open, Open for the
// page, a recent item, a dropped file) and New are refused with the reason,
// in the user's language, and change nothing (no dialog, no question, no
// commit); the unit and the window never end up holding two sets.
TEST(FileCommands, NothingReplacesTheSetWhileATransferRuns)
{
    const struct {
        int mode;
        int language;
        // A null refusal of New leaves the New text for that mode unchecked.
        const char *open;  // the refusal of a file, %1 the file
        const char *fresh; // the refusal of New
    } cases[] = {
        {kTransferProgram, 0,
         "%1 is not opened now: the ignition is being programmed. Open it again once that has finished, so "
         "that the ignition and the window hold the same set.",
         "The default settings are not taken now: the ignition is being programmed. Choose them again once "
         "that has finished, so that the ignition and the window hold the same set."},
        {kTransferVerify, 0,
         "%1 is not opened now: the set shown is being compared with the ignition's. Open it again once that "
         "has finished, so that the ignition and the window hold the same set.",
         nullptr},
        {kTransferRead, 1,
         "%1 wird jetzt nicht geöffnet: der Satz der Zündung wird gerade gelesen. Öffnen Sie die Datei erneut, "
         "wenn das beendet ist, damit Zündung und Fenster denselben Satz halten.",
         nullptr},
        {kTransferHandOver, 3,
         "%1 se teď neotevře: port se právě předává zavaděči firmwaru. Otevřete jej znovu, až to skončí, aby "
         "zapalování i okno měly stejnou sadu.",
         "Výchozí nastavení se teď nepoužije: port se právě předává zavaděči firmwaru. Zvolte je znovu, až to "
         "skončí, aby zapalování i okno měly stejnou sadu."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        Form f;
        LanguageIndex = uint8_t(c.language);
        FillMessageSlots(f.Lang);
        // Set again after the slots are refilled, just as Form does after its own fill.
        f.Lang.MessageSlots[1] = QStringLiteral("/before.vrt");
        const QString p = f.WriteSample("other.vrt", 3);
        f.State.Recent.MenuHistoryFiles[1] = p;
        f.State.Recent.MenuHistoryCount = 2;
        f.Host.DialogAnswer = p;
        f.Host.Transfer = c.mode;
        const DeviceImage before = f.Params->Image;
        // The refusal names the file with native separators.
        const QString refusedFile = QString::fromUtf8(c.open).arg(QDir::toNativeSeparators(p));
        const std::pair<const char *, std::function<void()>> commands[] = {
            {"Open", [&] { MenuOpenClick(f.Ctx, CommandSender::Menu); }},
            {"Open for the page", [&] { MenuOpenActPageClick(f.Ctx); }},
            {"recent", [&] { MenuHistory(f.Ctx, 1); }},
            {"dropped", [&] { OpenParamFile(f.Ctx, p); }},
            {"New", [&] { MenuNewClick(f.Ctx); }},
            {"New for the page", [&] { MenuNewActPageClick(f.Ctx); }},
        };
        // All commands share one Form, so each refusal must leave the state unchanged for the
        // commands that follow.
        for (const auto &[name, run] : commands) {
            SCOPED_TRACE(name);
            Dialogs d;
            f.Host.Calls.clear();
            run();
            ASSERT_EQ(d.Texts.size(), 1);
            const bool isNew = std::string(name).starts_with("New");
            const bool named = std::string(name) == "recent" || std::string(name) == "dropped";
            if (isNew && c.fresh) {
                EXPECT_EQ(d.Texts[0].toStdString(), std::string(c.fresh));
            } else if (named) {
                EXPECT_EQ(d.Texts[0].toStdString(), refusedFile.toStdString());
            } else if (!isNew) {
                // Refused before the dialog: no file to name yet.
                EXPECT_FALSE(d.Texts[0].contains(p));
            }
            // Every refusal is an Ok-only box, and Dialogs answers such boxes with Ok.
            EXPECT_EQ(d.Buttons[0], platform::MsgButtons::Ok);
            EXPECT_TRUE(f.Host.Calls.isEmpty()) << f.Host.Calls.join(u',').toStdString();
            EXPECT_EQ(f.Params->Image, before);
            EXPECT_EQ(f.FileName(), QStringLiteral("/before.vrt"));
            // The recent list's top item stays empty, so nothing was recorded.
            EXPECT_EQ(f.State.Recent.MenuHistoryFiles[0], QString());
        }
    }

    // Idle (and between transfers) the commands go on as ever.
    Form f;
    Dialogs d;
    const QString p = f.WriteSample("other.vrt", 3);
    OpenParamFile(f.Ctx, p);
    EXPECT_TRUE(d.Texts.isEmpty());
    EXPECT_EQ(f.FileName(), p);
}

// A loader may take the port while New asks its question: the answer Yes
// then finds a transfer running, and the set stays as it is.
TEST(FileCommands, ATransferBegunWhileNewAsksKeepsTheSet)
{
    const std::pair<const char *, std::function<void(FileCommandContext &)>> commands[] = {
        {"New", [](FileCommandContext &ctx) { MenuNewClick(ctx); }},
        {"New for the page", [](FileCommandContext &ctx) { MenuNewActPageClick(ctx); }},
    };
    for (const auto &[name, run] : commands) {
        SCOPED_TRACE(name);
        Form f;
        FillMessageSlots(f.Lang);
        f.Lang.MessageSlots[1] = QStringLiteral("/before.vrt");
        // Flipping bits in byte 100 makes the set differ from the defaults, so any reset would
        // show.
        f.Params->Image.SetByte(100, uint8_t(f.Params->Image.Byte(100) ^ 0x5A));
        const DeviceImage before = f.Params->Image;
        QStringList texts;
        // A hand-written handler is needed here because it must start a transfer while the
        // question is still open.
        const platform::MessageHandler previous =
            platform::SetMessageHandler([&](const platform::MessageRequest &r) {
                texts << r.text;
                if (r.buttons == platform::MsgButtons::Ok)
                    return platform::MsgResult::Ok;
                // The transfer starts before the Yes answer returns, so the command has to check
                // again after the question.
                f.Host.Transfer = kTransferHandOver; // begins while the question is open
                return platform::MsgResult::Yes;
            });
        run(f.Ctx);
        // The previous handler is restored by hand because there is no Dialogs object to restore
        // it.
        platform::SetMessageHandler(previous);
        // The two texts are the question, then the refusal that follows the Yes answer.
        ASSERT_EQ(texts.size(), 2) << texts.join(u'|').toStdString();
        EXPECT_TRUE(texts[1].contains(TranslateText(1, lng1::kWhileHandingOver, LanguageIndex)));
        EXPECT_EQ(f.Params->Image, before);
        EXPECT_EQ(f.FileName(), QStringLiteral("/before.vrt"));
    }
}
