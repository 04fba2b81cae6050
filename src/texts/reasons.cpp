/*
 * Turns reason keys and file errors into the words shown to the user, in the language in force or
 * one given. kRows holds one row per reason: its English text, which is also its lookup key, and
 * the German, French and Czech texts beside it. ReasonText finds a row by that English text and
 * picks the language, falling back to the English itself. FileErrorText maps a
 * platform::FileError's fault to a key through FaultKey, or to the system's own words when no key
 * covers it. FileReason::Text puts the path in front of those words through PathReason.
 */
#include "texts/reasons.h"

#include <QDir>

#include <iterator>

namespace {

// Row 0 is the not-found row, with lng::kNotFound and no texts, and ReasonText treats a match on
// it as a miss. Every other row pairs a why:: key with its translations. The %1/%2/%3 markers must
// stay in every translation, because callers fill them with QString::arg after the language is
// picked. For example, kTooLarge's %1 is filled by FileErrorText with the byte limit.
const CLngStr kRows[] = {
    {0, lng::kNotFound, nullptr, nullptr, nullptr},
    {0, why::kMissing, "diese Datei gibt es nicht", "ce fichier n'existe pas", "takový soubor neexistuje"},
    {0, why::kFolderMissing, "der Ordner der Datei existiert nicht", "son dossier n'existe pas", "složka souboru neexistuje"},
    {0, why::kFolder, "es ist ein Ordner", "c'est un dossier", "je to složka"},
    {0, why::kDevice, "es ist ein Gerät, keine gewöhnliche Datei", "c'est un périphérique, pas un fichier ordinaire",
     "je to zařízení, ne běžný soubor"},
    {0, why::kFifo, "es ist eine Pipe (FIFO), keine gewöhnliche Datei", "c'est un tube (FIFO), pas un fichier ordinaire",
     "je to roura (FIFO), ne běžný soubor"},
    {0, why::kSocket, "es ist ein Socket, keine gewöhnliche Datei", "c'est un socket, pas un fichier ordinaire",
     "je to soket, ne běžný soubor"},
    {0, why::kNotRegular, "es ist keine gewöhnliche Datei", "ce n'est pas un fichier ordinaire", "není to běžný soubor"},
    {0, why::kLinkLoop, "zu viele Ebenen symbolischer Verknüpfungen", "trop de niveaux de liens symboliques",
     "příliš mnoho úrovní symbolických odkazů"},
    {0, why::kTooLarge, "die Datei ist zu groß (mehr als %1 Bytes)", "le fichier est trop grand (plus de %1 octets)",
     "soubor je příliš velký (více než %1 bajtů)"},
    {0, why::kNotReadable, "dieser Benutzer darf die Datei nicht lesen",
     "cet utilisateur n'a pas le droit de lire ce fichier", "tento uživatel nemá právo soubor číst"},
    {0, why::kReadOnly, "die Datei ist für diesen Benutzer schreibgeschützt",
     "ce fichier est en lecture seule pour cet utilisateur", "soubor je pro tohoto uživatele jen ke čtení"},
    {0, why::kFolderNotWritable, "dieser Benutzer darf im Ordner der Datei nicht schreiben",
     "cet utilisateur n'a pas le droit d'écrire dans son dossier", "tento uživatel nesmí zapisovat do složky souboru"},
    {0, why::kReadOnlyFileSystem, "das Dateisystem ist schreibgeschützt eingehängt",
     "le volume est monté en lecture seule", "systém souborů je připojen jen pro čtení"},
    {0, why::kDiskFull, "der Datenträger ist voll", "le disque est plein", "disk je plný"},
    {0, why::kFileSizeLimit, "die Datei würde größer, als das System erlaubt",
     "le fichier dépasserait la taille permise", "soubor by byl větší, než systém dovoluje"},
    {0, why::kNotAFolder, "ein Teil des Pfads ist eine Datei, kein Ordner",
     "une partie du chemin est un fichier, pas un dossier", "část cesty je soubor, ne složka"},
    {0, why::kNameTooLong, "der Name ist zu lang", "le nom est trop long", "název je příliš dlouhý"},

    {0, why::kNoSuchFolder, "diesen Ordner gibt es nicht", "ce dossier n'existe pas", "taková složka neexistuje"},
    {0, why::kOtherUsers, "es gehört einem anderen Benutzer", "un autre utilisateur en est le propriétaire",
     "patří jinému uživateli"},
    {0, why::kOtherUsersLink, "es ist eine symbolische Verknüpfung, die einem anderen Benutzer gehört",
     "c'est un lien symbolique dont un autre utilisateur est le propriétaire",
     "je to symbolický odkaz, který patří jinému uživateli"},
    {0, why::kLinkToOtherUsers,
     "es ist eine symbolische Verknüpfung auf eine Datei oder einen Ordner eines anderen Benutzers",
     "c'est un lien symbolique vers un fichier ou un dossier d'un autre utilisateur",
     "je to symbolický odkaz na soubor nebo složku jiného uživatele"},
    {0, why::kOpenToOthers, "andere Benutzer dürfen darin schreiben", "d'autres utilisateurs peuvent y écrire",
     "mohou do ní zapisovat i jiní uživatelé"},
    {0, why::kSharedFolderLink,
     "es ist eine symbolische Verknüpfung eines anderen Benutzers in einem Ordner, in den jeder schreiben darf, "
     "und einer solchen wird nicht gefolgt",
     "c'est le lien symbolique d'un autre utilisateur, dans un dossier que chacun peut modifier, et un tel "
     "lien n'est pas suivi",
     "je to symbolický odkaz jiného uživatele ve složce, do které smí zapisovat každý, a takový odkaz se "
     "nenásleduje"},

    {0, why::kCannotOpen, "%1 kann nicht geöffnet werden: %2", "Impossible d'ouvrir %1 : %2", "Nelze otevřít %1: %2"},
    {0, why::kCannotWrite, "%1 kann nicht geschrieben werden: %2", "Impossible d'écrire %1 : %2", "Nelze zapsat %1: %2"},
    {0, why::kEmptyFile, "die Datei ist leer", "le fichier est vide", "soubor je prázdný"},
    {0, why::kNoParameterFile, "es ist keine Parameterdatei: die Zeile, die ihr Format nennt, fehlt",
     "ce n'est pas un fichier de réglages : la ligne qui indique son format manque",
     "není to soubor parametrů: chybí řádek, který udává jeho formát"},

    {0, why::kMonitorSetTooShort, "die Datei ist zu kurz für ein Monitor-Set",
     "le fichier est trop court pour un jeu de moniteur", "soubor je na sadu monitoru příliš krátký"},
    {0, why::kNoMonitorSet, "es ist kein Monitor-Set: die Datei beginnt nicht wie eines",
     "ce n'est pas un jeu de moniteur : le fichier ne commence pas comme tel",
     "není to sada monitoru: soubor nezačíná jako sada"},
    {0, why::kMonitorSetCutShort, "die Datei ist abgeschnitten: ihr Kopf zählt mehr Elemente, als sie enthält",
     "le fichier est tronqué : son début annonce plus d'éléments qu'il n'en contient",
     "soubor je zkrácený: jeho hlavička uvádí více položek, než obsahuje"},
    {0, why::kMonitorSetTooManyItems, "ihr Kopf zählt mehr Elemente als die %1, die ein Monitor-Set fassen darf",
     "son début annonce plus d'éléments que les %1 qu'un jeu de moniteur peut contenir",
     "jeho hlavička uvádí více položek než %1, které smí sada monitoru obsahovat"},
    {0, why::kLayoutTooManyItems, "das Layout hat %1 Elemente, mehr als die %2, die ein Monitor-Set fassen darf",
     "la disposition a %1 éléments, plus que les %2 qu'un jeu de moniteur peut contenir",
     "rozvržení má %1 položek, více než %2, které smí sada monitoru obsahovat"},
    {0, why::kTextsCutShort, "die Datei endet vor den Texten ihrer Elemente",
     "le fichier finit avant les textes de ses éléments", "soubor končí před texty svých položek"},
    {0, why::kTextOutOfPlace, "ein Text steht an der falschen Stelle der Datei", "un texte est mal placé dans le fichier",
     "text je v souboru na špatném místě"},
    {0, why::kTextTooLong, "ein Text ist länger als der Rest der Datei", "un texte est plus long que le reste du fichier",
     "text je delší než zbytek souboru"},
    {0, why::kPictureOutOfPlace, "ein Bild steht an der falschen Stelle der Datei",
     "une image est mal placée dans le fichier", "obrázek je v souboru na špatném místě"},
    {0, why::kPictureUnreadable, "ein Bild darin ist abgeschnitten oder kein BMP-Bild",
     "une image du fichier est tronquée ou n'est pas une image BMP",
     "obrázek v souboru je zkrácený nebo to není obrázek BMP"},
    {0, why::kPicturesTooLarge,
     "die Bilder darin sind größer, als ein Monitor-Set fasst (4096 x 4096 Pixel insgesamt, keine Seite über 8192)",
     "ses images sont plus grandes qu'un jeu de moniteur ne peut contenir (4096 x 4096 pixels en tout, aucun côté "
     "de plus de 8192)",
     "jeho obrázky jsou větší, než pojme sada monitoru (celkem 4096 x 4096 pixelů, žádná strana nad 8192)"},

    {0, why::kPictureName, "der Dateiname endet nicht auf .bmp, .jpg oder .jpeg",
     "son nom ne se termine pas par .bmp, .jpg ou .jpeg", "jeho název nekončí na .bmp, .jpg ani .jpeg"},
    {0, why::kNotAPicture, "die Datei lässt sich nicht als %1-Bild lesen", "le fichier n'est pas lisible comme image %1",
     "soubor nelze načíst jako obrázek %1"},
    {0, why::kPictureTooLarge,
     "mit %1 x %2 Pixeln ist das Bild zu groß (höchstens 4096 x 4096 Pixel, keine Seite über %3)",
     "avec %1 x %2 pixels l'image est trop grande (au plus 4096 x 4096 pixels, aucun côté de plus de %3)",
     "s %1 x %2 pixely je obrázek příliš velký (nejvýše 4096 x 4096 pixelů, žádná strana nad %3)"},

    {0, why::kNoWindowToPrint, "es gibt kein Fenster zum Drucken", "l'impression n'a pas de contenu",
     "není žádné okno k tisku"},
    {0, why::kPageNotMade, "die Seite konnte nicht erstellt werden", "impossible de créer la page",
     "stránku se nepodařilo vytvořit"},
    {0, why::kPrinterRefused, "der Drucker konnte die Seite nicht annehmen", "l'imprimante n'a pas pu prendre la page",
     "tiskárna stránku nepřijala"},

    {0, why::kCutShort, "die Datei ist abgeschnitten.", "le fichier est tronqué.", "soubor je zkrácený."},
    {0, why::kCutInPage, "Sie endet mitten in den Werten der Seite %1.",
     "Il se termine au milieu des valeurs de la page %1.", "Končí uprostřed hodnot záložky %1."},
    {0, why::kCutPagesMissing, "Es fehlen die Werte dieser Seiten: %1.", "Les valeurs de ces pages manquent : %1.",
     "Chybí hodnoty těchto záložek: %1."},
    {0, why::kCutMemoMissing, "Das Notizblatt der Seite %1 fehlt.", "Les notes de la page %1 manquent.",
     "Chybí poznámky záložky %1."},
    {0, why::kCutKeepsShown, "Was der Datei fehlt, behält die zuvor angezeigten Werte.",
     "Ce qui manque au fichier garde les valeurs affichées auparavant.",
     "Co v souboru chybí, zůstává podle dříve zobrazených hodnot."},
    {0, why::kCutBikeDefaults, "Was der Datei fehlt, erhält die Grundeinstellung des Motorrads.",
     "Ce qui manque au fichier prend les valeurs par défaut de la moto.",
     "Co v souboru chybí, má výchozí nastavení motocyklu."},

    {0, why::kQueueNotAccepting, "der Drucker nimmt jetzt keine Aufträge an",
     "l'imprimante n'accepte pas de travaux maintenant", "tiskárna teď nepřijímá úlohy"},
    {0, why::kQueueStopped, "der Drucker ist angehalten", "l'imprimante est suspendue", "tiskárna je zastavená"},
    {0, why::kPrintNotTaken, "das Drucksystem hat den Druck nicht angenommen",
     "le service d'impression n'a pas pris l'impression", "tiskový systém tisk nepřijal"},
    {0, why::kJobStopped, "das Drucksystem hat den Druck angehalten",
     "le service d'impression a suspendu l'impression", "tiskový systém tisk zastavil"},
    {0, why::kJobAborted, "das Drucksystem hat den Druck abgebrochen",
     "le service d'impression a interrompu l'impression", "tiskový systém tisk přerušil"},
    {0, why::kJobCanceled, "der Druck wurde abgebrochen", "l'impression a été annulée", "tisk byl zrušen"},
    {0, why::kPrintSystemSays, "das Drucksystem meldet: %1", "le service d'impression indique : %1",
     "tiskový systém hlásí: %1"},
};

// Gives the why:: key whose row describes a file fault. Faults with no row of their own (None,
// System) give nullptr, and FileErrorText then shows the system's own words instead.
const char *FaultKey(platform::FileFault fault)
{
    using platform::FileFault;
    // Each case returns the key of the same name, so a fault added here also needs its row in
    // kRows, or ReasonText will only echo the English key.
    switch (fault) {
    // None falls through to System's nullptr. FileErrorText has already returned an empty string
    // when the error is not an error, so in practice this mainly serves System.
    case FileFault::None:
    case FileFault::System:
        return nullptr;
    case FileFault::Missing:
        return why::kMissing;
    case FileFault::FolderMissing:
        return why::kFolderMissing;
    case FileFault::Folder:
        return why::kFolder;
    case FileFault::Device:
        return why::kDevice;
    case FileFault::Fifo:
        return why::kFifo;
    case FileFault::Socket:
        return why::kSocket;
    case FileFault::NotRegular:
        return why::kNotRegular;
    case FileFault::LinkLoop:
        return why::kLinkLoop;
    case FileFault::TooLarge:
        return why::kTooLarge;
    case FileFault::NotReadable:
        return why::kNotReadable;
    case FileFault::ReadOnly:
        return why::kReadOnly;
    case FileFault::FolderNotWritable:
        return why::kFolderNotWritable;
    case FileFault::ReadOnlyFileSystem:
        return why::kReadOnlyFileSystem;
    case FileFault::DiskFull:
        return why::kDiskFull;
    case FileFault::FileSizeLimit:
        return why::kFileSizeLimit;
    case FileFault::NotAFolder:
        return why::kNotAFolder;
    case FileFault::NameTooLong:
        return why::kNameTooLong;
    case FileFault::NoSuchFolder:
        return why::kNoSuchFolder;
    case FileFault::OtherUsers:
        return why::kOtherUsers;
    case FileFault::OtherUsersLink:
        return why::kOtherUsersLink;
    case FileFault::LinkToOtherUsers:
        return why::kLinkToOtherUsers;
    case FileFault::OpenToOthers:
        return why::kOpenToOthers;
    case FileFault::SharedFolderLink:
        return why::kSharedFolderLink;
    }
    // Reached only for a value none of the cases name, such as an integer cast to FileFault. It
    // gives nullptr, like System, so such an error still shows the system's words rather than
    // nothing.
    return nullptr;
}

} // namespace

// The count comes from std::size and so includes row 0: one more than the number of reasons.
const LngTable ReasonTexts = {kRows, int(std::size(kRows))};

// Looks up the row of an English key and returns its text in the given language. When no row holds
// the key, the key itself comes back as UTF-8, %n markers and all, so an untranslated reason still
// shows in English.
QString ReasonText(const char *english, unsigned language)
{
    // The row size is passed so the search can step through the array row by row.
    const CLngStr *row = FindCLngStrByText(ReasonTexts.rows, ReasonTexts.count, sizeof(CLngStr), english);
    // A null result and a hit on row 0 both count as a miss, because row 0 is the not-found row
    // and has no texts to pick from.
    if (!row || row == ReasonTexts.rows)
        return QString::fromUtf8(english);
    // Picks the column of the requested language from the found row.
    return PickLanguageText(row, language);
}

// Uses LanguageIndex as it stands at the call, so text made later follows a change of language.
QString ReasonText(const char *english)
{
    return ReasonText(english, LanguageIndex);
}

// Puts a file error into words. An empty string means no error, a fault with a row gives its
// translated text, and any other fault gives the system's message for error.systemError.
QString FileErrorText(const platform::FileError &error, unsigned language)
{
    // No error gives an empty string, so a caller can test isEmpty to know whether there is
    // anything to show.
    if (!error.IsError())
        return QString();
    // A null key covers System and any unnamed fault value. Only faults with a row of their own
    // get a translated text.
    const char *key = FaultKey(error.fault);
    if (!key)
        return platform::SystemErrorWords(error.systemError);
    // The lookup happens here, at the time of showing, so a FileError kept for later is worded in
    // whatever language is then in force.
    QString text = ReasonText(key, language);
    // Among the fault texts only kTooLarge carries a marker. For example, a limit of 1048576 gives
    // "it is too large (more than 1048576 bytes)". The other fault texts are returned without
    // calling arg, which has no marker to fill in them.
    if (error.fault == platform::FileFault::TooLarge)
        text = text.arg(error.limit);
    return text;
}

// Same as the two-argument form, in the language in force at the call.
QString FileErrorText(const platform::FileError &error)
{
    return FileErrorText(error, LanguageIndex);
}

// Joins a path and a reason as "path: reason". The path is shown with the platform's separators:
// on Windows "C:/data/a.par" becomes "C:\data\a.par", elsewhere it stays as given. The reason is
// appended unchanged.
QString PathReason(const QString &path, const QString &reason)
{
    return QDir::toNativeSeparators(path) + QStringLiteral(": ") + reason;
}

// Words the stored error only now, in the given language, so a FileReason kept across a language
// change shows the new language. An Error that is not an error gives the path followed by ": " and
// nothing else.
QString FileReason::Text(unsigned language) const
{
    return PathReason(Path, FileErrorText(Error, language));
}

// The same text in the language in force at the call.
QString FileReason::Text() const
{
    return Text(LanguageIndex);
}
