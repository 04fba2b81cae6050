/*
 * Keeps the message-box texts as a table of rows, each a box:: English key with three
 * translations, and looks a row up by its English text. Row 0 is the not-found row, and BoxText
 * treats finding it like finding nothing, returning the English key itself. The one-argument
 * BoxText passes the current LanguageIndex.
 */
#include "texts/box_texts.h"

#include <iterator>

namespace {

// Row 0 carries lng::kNotFound and no translations; each later row gives German, French and Czech
// texts for one box:: key.
const CLngStr kRows[] = {
    {0, lng::kNotFound, nullptr, nullptr, nullptr},
    {0, box::kPictureRefused, "Das Bild kann nicht eingefügt werden: %1.",
     "Impossible d'ajouter l'image : %1.", "Obrázek nelze vložit: %1."},
    {0, box::kPictureFormats,
     "Gelesen werden Bilder aus BMP-Dateien (*.bmp) und JPEG-Dateien (*.jpg, *.jpeg) mit höchstens "
     "4096 x 4096 Pixeln.",
     "Les images sont lues dans des fichiers BMP (*.bmp) et JPEG (*.jpg, *.jpeg) d'au plus 4096 x 4096 "
     "pixels.",
     "Načítají se obrázky ze souborů BMP (*.bmp) a JPEG (*.jpg, *.jpeg) o nejvýše 4096 x 4096 pixelech."},
    {0, box::kPicturesFull,
     "Das Bild kann nicht eingefügt werden: Zusammen mit den anderen Bildern des Layouts hat es mehr "
     "Pixel als 4096 x 4096, mehr als ein Monitor-Set fasst.",
     "Impossible d'ajouter l'image : avec les autres images de la disposition, elle a plus de "
     "pixels que 4096 x 4096, plus qu'un jeu de moniteur ne peut contenir.",
     "Obrázek nelze vložit: spolu s ostatními obrázky rozvržení má více pixelů než 4096 x 4096, víc, "
     "než pojme sada monitoru."},
    {0, box::kItemsLeftOut,
     "%1 von %2 Elementen konnten gelesen werden, die übrigen wurden weggelassen.",
     "%1 éléments sur %2 ont été lus ; les autres ont été omis.",
     "Načteno %1 z %2 položek, ostatní byly vynechány."},
};

} // namespace

// The count comes from std::size, so a row added above needs no other change.
const LngTable BoxTexts = {kRows, int(std::size(kRows))};

QString BoxText(const char *english, unsigned language)
{
    const CLngStr *row = FindCLngStrByText(BoxTexts.rows, BoxTexts.count, sizeof(CLngStr), english);
    // A null result or row 0 both fall back to the English key, so a text missing from the table
    // shows in English.
    if (!row || row == BoxTexts.rows)
        return QString::fromUtf8(english);
    return PickLanguageText(row, language);
}

QString BoxText(const char *english)
{
    return BoxText(english, LanguageIndex);
}
