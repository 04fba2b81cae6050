/*
 * Builds the About dialog as a fixed 295 by 329 white window whose labels sit at absolute
 * positions, with no layout manager. Each constructor runs BuildLayout first, so that the labels
 * exist, and then FormCreate, which fills them with the build date, the build time and the
 * protocol number and centres the window. The OK label is a TClickLabel whose clicked signal
 * reaches Button1Click, which closes the dialog. Each showEvent asks CaptionFor for a title in
 * LanguageIndex, and an unknown language keeps the current title.
 */
#include "mainwindow/about_window.h"

#include "link/link_state.h"
#include "mainwindow/core/version_texts.h"
#include "texts/image_cache.h"
#include "texts/lngstr.h"
#include "platform/gui/plain_texts.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>

namespace {

// Every position is derived from these sizes; for example the logo's x is (295 - 160) / 2 = 67.
constexpr int kClientWidth = 295;
constexpr int kClientHeight = 329;

// A pixelSize of 0 keeps the family's default size, which BuildLayout uses for the whole dialog.
QFont LayoutFont(int pixelSize)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    return font;
}

// A centred label at fixed bounds whose text colour is set to black in its own palette, apart from
// the window's palette.
QLabel *MakeLabel(QWidget *parent, const char *name, const QRect &bounds, int pixelSize)
{
    auto *label = platform::NewPlainLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(bounds);
    label->setAlignment(Qt::AlignCenter);
    if (pixelSize > 0)
        label->setFont(LayoutFont(pixelSize));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(pal);
    return label;
}

} // namespace

TClickLabel::TClickLabel(const QString &text, QWidget *parent) : QLabel(parent)
{
    platform::ShowAsPlainText(*this);
    setText(text);
    setCursor(Qt::PointingHandCursor);
}

void TClickLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        Pressed = true;
    QLabel::mousePressEvent(event);
}

void TClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    const bool wasPressed = Pressed;
    // The press flag is cleared on every release, including one outside the label, so a later
    // release without a press cannot emit clicked.
    Pressed = false;
    QLabel::mouseReleaseEvent(event);
    // A click is a press and a release of the left button inside the label.
    if (wasPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

// Delegates with the stamps from ProgramBuildDate and ProgramBuildTime.
TFormAbout::TFormAbout(QWidget *parent)
    : TFormAbout(parent, ProgramBuildDate(), ProgramBuildTime())
{
}

TFormAbout::TFormAbout(QWidget *parent, const QString &buildDate, const QString &buildTime)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FormAbout"));
    setWindowTitle(QStringLiteral("Vortamax"));
    BuildLayout();
    FormCreate(buildDate, buildTime);
}

void TFormAbout::BuildLayout()
{
    setFont(LayoutFont(0));
    setFixedSize(kClientWidth, kClientHeight);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    Image1 = platform::NewPlainLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry((kClientWidth - 160) / 2, 16, 160, 80);
    Image1->setAlignment(Qt::AlignCenter);
    // When the logo resource is missing the label stays empty and the layout is unchanged.
    if (const QImage *logo = LoadBitmapResource("LOGO_MARVOLEN160x80"))
        Image1->setPixmap(QPixmap::fromImage(*logo));

    Label1 = MakeLabel(this, "Label1", QRect(8, 104, kClientWidth - 16, 20), 0);
    Label1->setText(QStringLiteral("Ignition and injection setup"));

    LabelRsKey = MakeLabel(this, "LabelRsKey", QRect(8, 144, kClientWidth - 16, 22), 15);
    LabelDate = MakeLabel(this, "LabelDate", QRect(8, 176, kClientWidth - 16, 22), 15);
    LabelTime = MakeLabel(this, "LabelTime", QRect(8, 204, kClientWidth - 16, 22), 15);

    LabelExit = new TClickLabel(QStringLiteral("OK"), this);
    LabelExit->setObjectName(QStringLiteral("LabelExit"));
    // (295 - 80) / 2 = 107 centres the 80-pixel OK label.
    LabelExit->setGeometry((kClientWidth - 80) / 2, 256, 80, 44);
    LabelExit->setAlignment(Qt::AlignCenter);
    LabelExit->setFont(LayoutFont(28));
    connect(LabelExit, &TClickLabel::clicked, this, &TFormAbout::Button1Click);
}

void TFormAbout::FormCreate(const QString &buildDate, const QString &buildTime)
{
    LabelDate->setText(buildDate);
    LabelTime->setText(buildTime);
    // The protocol number is printed in decimal after the "Version - " prefix.
    LabelRsKey->setText(QStringLiteral("Version - ") + QString::asprintf("%i", int(kLinkProtocol)));

    // Centred on the screen; each half rounded toward zero.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // For a 1920 by 1080 screen at 0,0 this gives x = 960 - 147 = 813 and y = 540 - 164 = 376.
        move(area.left() + area.width() / 2 - width() / 2,
             area.top() + area.height() / 2 - height() / 2);
    }
}

QString TFormAbout::CaptionFor(int language)
{
    const char *prefix = nullptr;
    switch (language) {
    case LangEnglish: prefix = "About "; break;
    case LangGerman: prefix = "\xC3\x9C" "ber Programm "; break;
    case LangFrench: prefix = "Information "; break;
    case LangCzech: prefix = "O programu "; break;
    default: return QString();
    }
    // The prefixes are UTF-8 byte strings, so they are read with fromUtf8; the program title is
    // appended as Latin-1.
    return QString::fromUtf8(prefix) + QLatin1String(kProgramTitle);
}

void TFormAbout::FormActivate()
{
    // An empty caption means a language outside the four cases, and then the title stays as it
    // was.
    const QString caption = CaptionFor(LanguageIndex);
    if (!caption.isEmpty())
        setWindowTitle(caption);
}

void TFormAbout::Button1Click()
{
    close();
}

void TFormAbout::showEvent(QShowEvent *event)
{
    // The caption is set before the base handler runs, so the window appears with the current
    // language's title.
    FormActivate();
    QDialog::showEvent(event);
}
