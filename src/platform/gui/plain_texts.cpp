#include "platform/gui/plain_texts.h"

namespace platform {

QString MenuTextAsIs(const QString &text)
{
    return QString(text).replace(QLatin1Char('&'), QLatin1String("&&"));
}

QString CaptionAsIs(const QString &text)
{
    return QString(text).replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
}

} // namespace platform
