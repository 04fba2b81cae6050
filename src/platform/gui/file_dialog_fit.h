// Qt's own file dialogs show their side bar and detail columns whole: their
// texts are another language's (a German column title, a French place name,
// a date of the system's locale) than the widths Qt gives them were made for.
#pragma once

namespace platform {

// From now on, whenever one of Qt's own file dialogs is shown and each time
// it has listed a folder, its side bar of places is as wide as its widest
// entry, its size, type and date columns take the room their titles and
// entries need and the name column keeps the rest (at least what its entries
// need; the dialog grows for that within its screen). The user can still
// resize the columns. Safe to call more than once.
void FitFileDialogColumns();

} // namespace platform
