#include "platform/gui/plain_texts.h"

#include <QLabel>
#include <QTextDocument>

namespace platform {

QLabel *NewPlainLabel(QWidget *parent, const QString &text)
{
    auto *label = new QLabel(parent);
    ShowAsPlainText(*label);
    if (!text.isEmpty())
        label->setText(text);
    return label;
}

void ShowAsPlainText(QLabel &label)
{
    label.setTextFormat(Qt::PlainText);
}

QString ToolTipAsIs(const QString &text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    return Qt::convertFromPlainText(text, Qt::WhiteSpacePre);
}

QString MenuTextAsIs(const QString &text)
{
    return QString(text).replace(QLatin1Char('&'), QLatin1String("&&"));
}

QString CaptionAsIs(const QString &text)
{
    return QString(text).replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
}

} // namespace platform
