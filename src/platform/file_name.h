// File names as the program holds them. Linux names are bytes; most are
// UTF-8, but a name that is not (one made under another code page, or copied
// from an old medium) is a good name all the same. Qt turns such bytes into
// U+FFFD, which names no file. Here each byte that is no part of valid UTF-8
// is held as the lone low surrogate U+DC00 + byte instead, so that the name
// goes back to its bytes exactly.
#pragma once

#include <QByteArray>
#include <QString>

class QUrl;

namespace platform {

// The name of the given bytes: valid UTF-8 as it reads, every other byte
// as U+DC80 to U+DCFF.
QString FileNameFromBytes(const QByteArray &bytes);

// The bytes of a name: U+DC80 to U+DCFF that stand alone (no part of a
// surrogate pair) as the byte they hold, everything else as UTF-8.
QByteArray FileNameBytes(const QString &name);

// The local file a "file:" URL names (a dropped file), by its bytes: a name
// that is not UTF-8 comes as percent-encoded bytes. Empty for another kind
// of URL.
QString LocalFileOfUrl(const QUrl &url);

} // namespace platform
