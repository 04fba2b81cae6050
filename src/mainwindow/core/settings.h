// The settings kept between runs in the data folder:
//  - "application.ini", section "BASIC": window bounds, COM port, language,
//    last file, shown page, two check boxes, the external monitor's
//    visibility and the recent files;
//  - "default.ini": the last parameter image as text, so the program starts
//    with the set it was closed with;
//  - "monitor.ini": the external monitor's last layout (written by the
//    monitor when a layout was loaded).
// A marker file "test_kolbin.txt" in the data folder switches the hidden test
// mode on when one of its words is exactly the marker word: "TestModeWord" of
// section "BASIC", "DIAG_UNLOCK" when the file names none.
//
// A missing file keeps the values the program has, without a word. A file
// that stands there but cannot be read (too large, not readable by the user,
// a FIFO) is told once at start with its reason, and is kept as it is: the
// close leaves it alone instead of replacing what it holds. A file that can
// be read keeps every key and section the program does not know. At close,
// every file that cannot be written (or no longer be read to merge into) is
// told, and the user may stay to keep the parameter set.
#pragma once

#include "mainwindow/core/app_folders.h"
#include "mainwindow/core/recent_files.h"
#include "params/device_image.h"
#include "platform/read_file.h"
#include "texts/reasons.h"

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

struct ParamSet;

inline constexpr int kExtraStoredByteCount = 15;
// Values in "default.ini": the image, then the extra bytes.
inline constexpr int kDefaultIniValueCount = DeviceImage::kSize + kExtraStoredByteCount;
// The Injection page's PageIndex; its map editor's table is part of the
// stored page code.
inline constexpr int kInjectionPageIndex = 2;
inline constexpr int kPageCount = 15;

using ExtraStoredBytesArray = std::array<uint8_t, kExtraStoredByteCount>;

// Members of the main form that the settings and the file commands share.
struct SettingsState {
    // Full path of the last parameter file opened or saved.
    QString IniFileDir;
    // The FileName the open and the save dialog start with.
    QString OpenDialogFileName;
    QString SaveDialogFileName;
    // Stored and read back; nothing else uses it.
    int NewInstal = 0;
    // The external monitor is to be opened (the main loop opens it).
    int ExtMonVisible = 0;
    // The 15 values after the image in "default.ini"; only read and written back.
    ExtraStoredBytesArray ExtraStoredBytes{};
    // The hidden test mode is on.
    uint8_t DiagnosticMode = 0;
    RecentFileList Recent;
    // application.ini and default.ini stood there at start but could not be
    // read: each is kept as it is at close. UnreadFiles names each with why,
    // for the box at start, which puts it into words in the language then set.
    bool ApplicationIniKept = false;
    bool DefaultIniKept = false;
    QList<FileReason> UnreadFiles;
};

// What the settings need of the window's controls. Every hook does nothing
// by default.
struct SettingsHost {
    virtual ~SettingsHost() = default;
    // The main window's Left, Top, Width and Height.
    virtual QRect WindowBounds() const { return {}; }
    virtual void SetWindowBounds(const QRect &) {}
    // Moves the main window fully onto a screen.
    virtual void FitFormToScreen() {}
    // The page control's active page (without running its change handler).
    virtual int ActivePageIndex() const { return 0; }
    virtual void SetActivePageIndex(int /*page*/) {}
    // The table the Injection page's map editor shows, and selecting one.
    virtual int InjectionTableIndex() const { return 0; }
    virtual void SelectInjectionTable(int /*table*/) {}
    // The "external monitor" check box of the main window.
    virtual bool ExtMonitorChecked() const { return false; }
    virtual void SetExtMonitorChecked(bool) {}
    // Raises and lowers the pages' Updating flag, so that the shared edit
    // handlers ignore what the settings set.
    virtual void SetUpdating(bool) {}
    // The external monitor's window is shown.
    virtual bool ExtMonitorWindowVisible() const { return false; }
    // Writes the external monitor's layout as a monitor-set file; false, with
    // the reason in *error, when it cannot be written.
    virtual bool WriteMonitorLayout(const QString & /*path*/, QString * /*error*/) { return true; }
};

struct SettingsContext {
    const AppFolders &Folders;
    // Image, ComPort, ComPortAuto, CurrentPage, Record.GreenInjectionLook.
    ParamSet &Params;
    // Message slot 1, the current parameter file.
    QString &FileName;
    SettingsState &State;
    SettingsHost &Host;
    // An external-monitor layout was loaded (its layout is kept at close).
    const int &MonitorLayoutLoaded;
};

// Reads "application.ini" and "default.ini" into the window and the set.
// Start-up runs it twice; both runs read the same values.
void LoadSettings(SettingsContext &ctx);

struct StoreSettingsResult {
    bool ApplicationIniWritten = false;
    bool DefaultIniWritten = false;
    // Left as they are, since they could not be read at start (no failure).
    bool ApplicationIniKept = false;
    bool DefaultIniKept = false;
    bool MonitorLayoutWritten = true;  // also when no layout was to be written
    QString Error;         // the first failure
    QStringList Failures;  // each file that could not be written: "<path>: <reason>"
};
// Writes "application.ini", "default.ini" and, when a layout was loaded,
// "monitor.ini". Each file is written through a temporary file, so one that
// cannot be written keeps its earlier contents. A file that could not be
// read at start is left as it is; an application.ini that can no longer be
// read to merge into is not written and counts as a failure. Without the
// data folder nothing at all is written: the folder counts as the failure.
StoreSettingsResult StoreSettings(SettingsContext &ctx);
// At start: when the data folder could not be made, one box names the
// folder, the level that could not be made and why, and says that the
// settings and the last parameter set cannot be kept; when no loader's
// socket can be made elsewhere either (loadersReachIt false), also that
// firmware loaders cannot reach the program.
void ReportUnmadeDataFolder(const AppFolders &folders, bool loadersReachIt, const QString &caption);
// At start, after LoadSettings: when a settings file could not be read, one
// box (captioned caption) names each file with its reason and says that it
// is kept as it is.
void ReportUnreadSettings(const SettingsState &state, const QString &caption);
// At close, after StoreSettings: true when every file was written, else the
// answer to a question (captioned caption) that names each file with its
// reason and asks whether to close anyway; No, the answer Enter gives,
// keeps the program open.
bool CloseDespiteUnsavedSettings(const StoreSettingsResult &stored, const QString &caption);

// The path of the hidden test-mode marker (empty without the data folder).
QString DiagnosticMarkerPath(const AppFolders &folders);
// The marker word when application.ini names none ([BASIC] TestModeWord).
inline constexpr char kDefaultTestModeWord[] = "DIAG_UNLOCK";
// Sets ctx.State.DiagnosticMode from the marker file and the marker word of
// application.ini (an empty word keeps the test mode off).
void CheckDiagnosticMode(SettingsContext &ctx);
// True when a white-space separated word of the file is exactly markerWord
// (case-sensitive). Words longer than 255 bytes are cut to 255. A missing or
// unreadable file, one that is no regular file or larger than
// kMaxMarkerFileSize, or an empty markerWord, gives false.
bool MarkerFileUnlocks(const QString &path, const QByteArray &markerWord = kDefaultTestModeWord);
// Larger marker files are refused: the marker is a word or two.
inline constexpr qint64 kMaxMarkerFileSize = 1024 * 1024;

// The stored page code: pages 0 and 1 as they are, the Injection page as
// 2 + its shown table (0 to 4), pages 3 to 14 as page + 4.
int EncodePageCode(int page, int injectionTable);
struct PageChoice {
    bool Valid = false;       // false: the code names no page
    int Page = 0;
    int InjectionTable = -1;  // the table to select first, or -1
};
PageChoice DecodePageCode(int code);

// "default.ini" as bytes: every value as "%5u ", a CR LF after every tenth
// image value and an empty line after every hundredth; the extra bytes on
// one last line without a line end.
QByteArray WriteDefaultIni(const DeviceImage &image, const ExtraStoredBytesArray &extra);
// Reads unsigned numbers separated by white space into the image bytes, then
// the extra bytes, keeping the low 8 bits of each (a leading '-' negates, as
// the C library's unsigned read does). Reading ends at the end of the text or
// at the first text that is not a number; what is not reached keeps its
// value. Returns the number of values taken.
int ReadDefaultIni(const QByteArray &text, DeviceImage &image, ExtraStoredBytesArray &extra);
// Larger files are refused: the image's text is about 12 kilobytes.
inline constexpr qint64 kMaxDefaultIniSize = 1024 * 1024;
// The file at path (platform::ReadUserFile); false, with why in *error
// when given, when it is missing, no regular file or too large
// (nothing changes then). *result, when given, tells a missing file from
// one that cannot be read.
bool LoadDefaultIni(const QString &path, DeviceImage &image, ExtraStoredBytesArray &extra,
                    platform::FileError *error = nullptr, platform::ReadResult *result = nullptr);
bool SaveDefaultIni(const QString &path, const DeviceImage &image,
                    const ExtraStoredBytesArray &extra, platform::FileError *error = nullptr);
