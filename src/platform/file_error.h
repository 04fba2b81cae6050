// Why a file or a folder could not be read, saved or made, kept as what it
// is. This layer has no words of the interface's languages: the dictionaries
// above it put a FileError into words when it is shown (texts/reasons.h), in
// the language then in force.
#pragma once

#include <QString>
#include <QtGlobal>

#include <sys/types.h>

namespace platform {

enum class FileFault : quint8 {
    None,
    Missing,             // nothing stands at the path (ENOENT)
    FolderMissing,       // the folder a file is to be made in does not exist (ENOENT)
    Folder,              // a folder stands there (EISDIR)
    Device,              // a character or block device
    Fifo,                // a pipe (FIFO)
    Socket,              // a socket
    NotRegular,          // any other kind that is no regular file
    LinkLoop,            // a chain of symbolic links that does not end (ELOOP)
    TooLarge,            // larger than files of its kind may be (limit)
    NotReadable,         // this user may not read it (EACCES, EPERM on reading)
    ReadOnly,            // this user may not write the file (EACCES, EPERM on it)
    FolderNotWritable,   // this user may not write in the folder (EACCES, EPERM there)
    ReadOnlyFileSystem,  // it lies on a file system mounted read-only (EROFS)
    DiskFull,            // no room left on the disk, or this user's quota (ENOSPC, EDQUOT)
    FileSizeLimit,       // larger than the system lets a file grow (EFBIG)
    NotAFolder,          // a level of the path is no folder (ENOTDIR)
    NameTooLong,         // the path or one of its names is too long (ENAMETOOLONG)
    NoSuchFolder,        // a folder that must stand there is missing (a home that is gone)
    OtherUsers,          // it belongs to another user (neither this user nor root)
    OtherUsersLink,      // a symbolic link that belongs to another user
    LinkToOtherUsers,    // a symbolic link to a file or folder of another user
    OpenToOthers,        // a folder in which other users may write
    SharedFolderLink,    // another user's link in a sticky folder all may write in, not followed
    System,              // any other error: systemError, said in the system's words
};

struct FileError {
    FileFault fault = FileFault::None;
    // The system's error number behind the fault, where there is one.
    int systemError = 0;
    // TooLarge: the most bytes a file of that kind may hold.
    qint64 limit = 0;

    bool IsError() const { return fault != FileFault::None; }
    bool operator==(const FileError &) const = default;
};

// What a system error met on the way tells. Permission errors depend on what
// was tried: reading the file, writing the file itself, or making a file or
// folder in its folder.
enum class FileStep { Read, WriteFile, WriteFolder };
FileError FileErrorOf(int systemError, FileStep step);

// The fault of something at a path that is no regular file, by its mode.
FileError NotARegularFile(mode_t mode);

// The system's own words for its error number, for the errors that no text
// of the program covers.
QString SystemErrorWords(int systemError);

} // namespace platform
