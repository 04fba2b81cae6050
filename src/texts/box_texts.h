// Texts of the program's message boxes that are no dictionary rows, in the
// four languages, written as the dictionaries' texts are (in letters that
// Windows-1250 has). Rows are looked up by their English text, the
// constants below.
#pragma once

#include "texts/lngstr.h"

#include <QString>

namespace box {
// %1: the reason, for example "it is a pipe (FIFO), not a regular file".
inline constexpr char kPictureRefused[] = "The picture cannot be added: %1.";
inline constexpr char kPictureFormats[] =
    "Pictures are read from BMP files (*.bmp) and JPEG files (*.jpg, *.jpeg) of at most 4096 x 4096 "
    "pixels.";
inline constexpr char kPicturesFull[] =
    "The picture cannot be added: together with the layout's other pictures it has more pixels than "
    "4096 x 4096, more than a monitor set holds.";
// %1 of %2 items of a monitor set.
inline constexpr char kItemsLeftOut[] = "%1 of %2 items could be read; the others were left out.";
} // namespace box

// Every row, row 0 the not-found row, for the checks of the texts.
extern const LngTable BoxTexts;

// The row of that English text in the language (the current LanguageIndex
// when none is given); the English text itself when the table lacks it.
QString BoxText(const char *english, unsigned language);
QString BoxText(const char *english);
