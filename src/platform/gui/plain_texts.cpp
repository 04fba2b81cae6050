/*
 * Keeps outside text from being read as markup or marks by Qt widgets. Labels get Qt::PlainText,
 * tool tips that Qt::mightBeRichText flags are escaped with whitespace kept, and '&' and "[*]" are
 * doubled for menus and captions. An application-wide event filter, installed once and found again
 * by its object name, switches each message box to plain text when it is shown.
 */
#include "platform/gui/plain_texts.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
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
    // For example, "Save & Load" becomes "Save && Load", which the menu shows as "Save & Load".
    return QString(text).replace(QLatin1Char('&'), QLatin1String("&&"));
}

QString CaptionAsIs(const QString &text)
{
    return QString(text).replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
}

namespace {

// Sets a box to plain text as it is shown, before its own show event lays
// it out: Qt's dialogs make their boxes with the text already set.
class PlainMessageBoxes : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            if (auto *box = qobject_cast<QMessageBox *>(watched))
                box->setTextFormat(Qt::PlainText);
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void ShowMessageBoxesAsPlainText()
{
    auto *app = QCoreApplication::instance();
    const QString name = QStringLiteral("PlainMessageBoxes");
    // With no application yet, or with a filter of this name already under it, nothing is
    // installed, so repeated calls leave one filter.
    if (!app || app->findChild<QObject *>(name, Qt::FindDirectChildrenOnly))
        return;
    auto *filter = new PlainMessageBoxes(app);
    filter->setObjectName(name);
    app->installEventFilter(filter);
}

} // namespace platform
