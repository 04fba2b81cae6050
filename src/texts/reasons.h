// The reasons the program gives for a file it cannot read, save or make, or
// a print it cannot make, in the four languages. Each reason is a row of
// ReasonTexts, looked up by its English text (the constants below) and put
// into words when it is shown, in the language then in force; whoever keeps
// a reason for later keeps the platform::FileError or the key, not words.
#pragma once

#include "platform/file_error.h"
#include "texts/lngstr.h"

#include <QString>

namespace why {
// What stands at a path, or what the system said of it (platform::FileFault).
inline constexpr char kMissing[] = "there is no such file";
inline constexpr char kFolderMissing[] = "its folder does not exist";
inline constexpr char kFolder[] = "it is a folder";
inline constexpr char kDevice[] = "it is a device, not a regular file";
inline constexpr char kFifo[] = "it is a pipe (FIFO), not a regular file";
inline constexpr char kSocket[] = "it is a socket, not a regular file";
inline constexpr char kNotRegular[] = "it is not a regular file";
inline constexpr char kLinkLoop[] = "too many levels of symbolic links";
// %1: the most bytes a file of its kind may hold.
inline constexpr char kTooLarge[] = "it is too large (more than %1 bytes)";
inline constexpr char kNotReadable[] = "this user may not read it";
inline constexpr char kReadOnly[] = "it is read-only for this user";
inline constexpr char kFolderNotWritable[] = "this user may not write in its folder";
inline constexpr char kReadOnlyFileSystem[] = "the file system is mounted read-only";
inline constexpr char kDiskFull[] = "the disk is full";
inline constexpr char kFileSizeLimit[] = "the file would grow larger than the system allows";
inline constexpr char kNotAFolder[] = "a part of its path is a file, not a folder";
inline constexpr char kNameTooLong[] = "the name is too long";
// What another user could change (platform::FileFault::OtherUsers and on).
inline constexpr char kNoSuchFolder[] = "there is no such folder";
inline constexpr char kOtherUsers[] = "it belongs to another user";
inline constexpr char kOtherUsersLink[] = "it is a symbolic link that belongs to another user";
inline constexpr char kLinkToOtherUsers[] = "it is a symbolic link to a file or folder of another user";
inline constexpr char kOpenToOthers[] = "other users may write in it";
inline constexpr char kSharedFolderLink[] =
    "it is a symbolic link of another user in a folder that every user may write in, and such a link is not followed";

// Parameter files. %1: the file, %2: the reason.
inline constexpr char kCannotOpen[] = "Cannot open %1: %2";
inline constexpr char kCannotWrite[] = "Cannot write %1: %2";
inline constexpr char kEmptyFile[] = "the file is empty";
inline constexpr char kNoParameterFile[] = "it is no parameter file: the line that names its format is missing";

// Monitor sets.
inline constexpr char kMonitorSetTooShort[] = "it is too short to be a monitor set";
inline constexpr char kNoMonitorSet[] = "it is no monitor set: it does not begin as one does";
inline constexpr char kMonitorSetCutShort[] = "it is cut short: its header counts more items than the file holds";
// %1: the most items a monitor set may hold.
inline constexpr char kMonitorSetTooManyItems[] = "its header counts more items than the %1 a monitor set may hold";
// %1: the layout's items, %2: the most a monitor set may hold.
inline constexpr char kLayoutTooManyItems[] = "the layout has %1 items, more than the %2 a monitor set may hold";
inline constexpr char kTextsCutShort[] = "the file ends before the texts of its items";
inline constexpr char kTextOutOfPlace[] = "a text's place in the file is wrong";
inline constexpr char kTextTooLong[] = "a text is longer than the rest of the file";
inline constexpr char kPictureOutOfPlace[] = "a picture's place in the file is wrong";
inline constexpr char kPictureUnreadable[] = "a picture in it is cut short or is no BMP picture";
inline constexpr char kPicturesTooLarge[] =
    "its pictures are larger than a monitor set holds (4096 x 4096 pixels in all, no side over 8192)";

// Picture files added to the monitor. kNotAPicture's %1: BMP or JPEG;
// kPictureTooLarge's %1 x %2: the picture's size, %3: the longest side read.
inline constexpr char kPictureName[] = "its name does not end in .bmp, .jpg or .jpeg";
inline constexpr char kNotAPicture[] = "it cannot be read as a %1 picture";
inline constexpr char kPictureTooLarge[] =
    "at %1 x %2 pixels it is too large (4096 x 4096 pixels at most, no side over %3)";

// Printing.
inline constexpr char kNoWindowToPrint[] = "there is no window to print";
inline constexpr char kPageNotMade[] = "the page could not be made";
inline constexpr char kPrinterRefused[] = "the printer could not take the page";

// A parameter file that ends before all that its format holds, after the
// file and a colon. %1: a page's name (its tab); %2: the pages' names.
inline constexpr char kCutShort[] = "the file is cut short.";
inline constexpr char kCutInPage[] = "It ends in the middle of the values of the page %1.";
inline constexpr char kCutPagesMissing[] = "The values of these pages are missing: %1.";
inline constexpr char kCutMemoMissing[] = "The memo sheet of the page %1 is missing.";
inline constexpr char kCutKeepsShown[] = "What the file lacks keeps the values shown before.";
inline constexpr char kCutBikeDefaults[] = "What the file lacks holds the defaults of the bike.";

// A print the print system did not take, after the printer's name and a
// colon; kPrintSystemSays's %1: the print system's own words on it.
inline constexpr char kQueueNotAccepting[] = "the printer takes no jobs now";
inline constexpr char kQueueStopped[] = "the printer is stopped";
inline constexpr char kPrintNotTaken[] = "the print system did not take the print";
inline constexpr char kJobStopped[] = "the print system stopped the print";
inline constexpr char kJobAborted[] = "the print system aborted the print";
inline constexpr char kJobCanceled[] = "the print was cancelled";
inline constexpr char kPrintSystemSays[] = "the print system says: %1";
} // namespace why

// Every row, row 0 the not-found row, for the checks of the texts.
extern const LngTable ReasonTexts;

// The row of that English text in the language (the current LanguageIndex
// when none is given); the English text itself when the table lacks it.
QString ReasonText(const char *english, unsigned language);
QString ReasonText(const char *english);

// A FileError in words: the text of its fault, or for a fault no text
// covers the system's own words; empty for none.
QString FileErrorText(const platform::FileError &error, unsigned language);
QString FileErrorText(const platform::FileError &error);

// "path: reason", the path written as the system writes it.
QString PathReason(const QString &path, const QString &reason);

// A file and why it could not be read or written, put into words when shown.
struct FileReason {
    QString Path;
    platform::FileError Error;

    QString Text(unsigned language) const;
    QString Text() const;
    bool operator==(const FileReason &) const = default;
};
