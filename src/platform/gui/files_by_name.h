// Qt's file lists guess a file's type, and pick its icon, by reading the
// file's first bytes when its name does not tell. A listed file can be one
// whose opening or reading never returns (a file another program holds,
// most files of /proc, a FIFO seen through a link), and the list asks on the
// window's thread, so the whole program would stop answering. These lists
// here go by the names (and, for what is not a regular file, by its kind)
// only and never open a listed file.
#pragma once

class QAbstractFileIconProvider;
class QWidget;

namespace platform {

// The one icon and type giver that reads no file: a regular file's type and
// icon come from its name's ending, a folder, a drive, a link, a FIFO, a
// socket or a device is told by its kind.
QAbstractFileIconProvider *FilesByNameIconProvider();

// Makes every file list inside window (a file dialog, the file name
// completion of a print dialog) go by names only from now on. Called right
// after the window was made, before it lists anything on the window's
// thread, and safe to call again.
void ListFilesByName(QWidget *window);

// From now on, every dialog of the program is made to go by names only when
// it is shown, for the dialogs Qt makes on its own (the print dialog's
// "Print to file" browser). Safe to call more than once.
void ListFilesByNameInEveryDialog();

} // namespace platform
