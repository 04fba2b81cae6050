// Qt's own texts in the interface language: the standard buttons of message
// boxes and the texts of the dialogs Qt draws itself (open, save, print).
// They come from the system's Qt translation files ("qtbase_de.qm" and the
// like in Qt's translation folder; on Debian the package
// qt6-translations-l10n), and the few texts Qt shows that a language's file
// lacks from a table of the program's own, asked before Qt's file. The
// program's own texts keep their dictionaries.
#pragma once

namespace platform {

// Installs Qt's translation for the language (a Language, as LanguageIndex
// holds it), with the texts its file lacks, in place of
// the one installed before; English is Qt's own. False when the language's
// file is not there (Qt's texts then stay English, all of them).
bool UseQtTranslations(int languageIndex);

} // namespace platform
