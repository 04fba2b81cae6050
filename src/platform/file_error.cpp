/*
 * Turns a system error number, together with the step that met it, into a FileFault that the
 * dictionaries above can put into words, and tells a non-regular file's kind by its mode. An errno
 * with no fault of its own becomes System, keeping the number so that SystemErrorWords can still
 * say it in the system's words.
 */
#include "platform/file_error.h"

#include <cerrno>
#include <sys/stat.h>

namespace platform {

FileError FileErrorOf(int systemError, FileStep step)
{
    FileFault fault = FileFault::System;
    switch (systemError) {
    // Zero is no error: the default FileError, with fault None and no number.
    case 0:
        return {};
    case ENOENT:
        // Only when a file was to be made in a folder is ENOENT read as a missing folder; on Read
        // or WriteFile the path itself is Missing.
        fault = step == FileStep::WriteFolder ? FileFault::FolderMissing : FileFault::Missing;
        break;
    case EISDIR:
        fault = FileFault::Folder;
        break;
    case ELOOP:
        fault = FileFault::LinkLoop;
        break;
    case EACCES:
    case EPERM:
        fault = step == FileStep::Read        ? FileFault::NotReadable
                : step == FileStep::WriteFile ? FileFault::ReadOnly
                                              : FileFault::FolderNotWritable;
        break;
    case EROFS:
        fault = FileFault::ReadOnlyFileSystem;
        break;
    case ENOSPC:
    case EDQUOT:
        fault = FileFault::DiskFull;
        break;
    case EFBIG:
        fault = FileFault::FileSizeLimit;
        break;
    case ENOTDIR:
        fault = FileFault::NotAFolder;
        break;
    case ENAMETOOLONG:
        fault = FileFault::NameTooLong;
        break;
    default:
        break;
    }
    return {fault, systemError, 0};
}

FileError NotARegularFile(mode_t mode)
{
    if (S_ISDIR(mode))
        return {FileFault::Folder, 0, 0};
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return {FileFault::Device, 0, 0};
    if (S_ISFIFO(mode))
        return {FileFault::Fifo, 0, 0};
    if (S_ISSOCK(mode))
        return {FileFault::Socket, 0, 0};
    return {FileFault::NotRegular, 0, 0};
}

QString SystemErrorWords(int systemError)
{
    return qt_error_string(systemError);
}

} // namespace platform
