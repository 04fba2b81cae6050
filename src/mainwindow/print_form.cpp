#include "mainwindow/print_form.h"

#include "mainwindow/window_place.h"
#include "pages/pages.h"
#include "platform/gui/files_by_name.h"
#include "platform/messages.h"
#include "platform/print_queue.h"
#include "platform/save_file.h"
#include "platform/tcolor.h"
#include "texts/lngkeys.h"
#include "texts/lngstr.h"
#include "texts/reasons.h"

#include <QBuffer>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QPalette>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTabWidget>
#include <QToolButton>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {

// The most detail the printed picture of the window has: three of its pixels
// for each of the screen's, sharp on paper while the picture stays small.
constexpr double kPrintPictureScale = 3.0;

// The locale's long time format with its time-zone field taken out
// ("h:mm:ss AP t" becomes "h:mm:ss AP").
QString TimeFormatWithoutZone(const QLocale &locale)
{
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString out;
    bool quoted = false;
    for (QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t'))
            continue;
        out += c;
    }
    return out.trimmed();
}

// The window's colour during the print and back: white with the texts of a
// light palette, so that a dark desktop palette prints dark on white too,
// then whatever it had before (the button-face colour the window normally
// has).
class FormColour {
public:
    explicit FormColour(QWidget *form)
        : Form(form), HadPalette(form->testAttribute(Qt::WA_SetPalette)),
          Saved(form->palette()), HadAutoFill(form->autoFillBackground())
    {
    }

    void White()
    {
        QPalette pal = platform::LightPalette();
        pal.setColor(QPalette::Window, platform::ToQColor(tc::clWhite));
        Form->setPalette(pal);
        Form->setAutoFillBackground(true);
    }

    void Restore()
    {
        Form->setPalette(HadPalette ? Saved : QPalette());
        if (!HadPalette)
            Form->setAttribute(Qt::WA_SetPalette, false);
        Form->setAutoFillBackground(HadAutoFill);
    }

private:
    QWidget *Form;
    bool HadPalette;
    QPalette Saved;
    bool HadAutoFill;
};

} // namespace

QString PrintStampText(const QString &slot31, const QDateTime &now, const QLocale &locale)
{
    return slot31 + locale.toString(now.date(), QLocale::ShortFormat) + QLatin1String("    ")
           + locale.toString(now.time(), TimeFormatWithoutZone(locale));
}

void SetPrintMode(int printMode, const PrintModeControls &controls, int currentPage,
                  PrintModeSaved &saved)
{
    const bool on = printMode != 0;
    const bool restore = !on && saved.Taken;
    if (on) {
        saved = PrintModeSaved{};
        saved.Taken = true;
        saved.ControlHidden.assign(controls.Hidden.size(), false);
        saved.TabVisible.fill(-1);
    }
    for (size_t i = 0; i < controls.Hidden.size(); ++i) {
        QWidget *w = controls.Hidden[i];
        if (!w)
            continue;
        if (on) {
            saved.ControlHidden[i] = w->isHidden();
            w->setVisible(false);
        } else {
            w->setHidden(restore && i < saved.ControlHidden.size() && saved.ControlHidden[i]);
        }
    }
    if (controls.PageControl) {
        for (int page = 0; page < kPrintPageCount; ++page) {
            if (page == currentPage)
                continue;
            QWidget *sheet = controls.PageSheets[size_t(page)];
            if (!sheet)
                continue;
            const int tab = PageTabIndex(*controls.PageControl, sheet);
            if (tab < 0)
                continue;
            int8_t &was = saved.TabVisible[size_t(page)];
            if (on) {
                was = controls.PageControl->isTabVisible(tab) ? 1 : 0;
                controls.PageControl->setTabVisible(tab, false);
            } else {
                controls.PageControl->setTabVisible(tab, !restore || was != 0);
            }
        }
    }
    if (!on)
        saved = PrintModeSaved{};
}

QRect PrintedArea(const QWidget *form)
{
    QRect area = form->rect();
    if (const auto *main = qobject_cast<const QMainWindow *>(form)) {
        const QWidget *menu = main->menuWidget();
        if (menu && menu->isVisible())
            area.setTop(std::max(area.top(), menu->geometry().bottom() + 1));
    }
    return area;
}

namespace {

// How long a print handed to the print system is watched while its job is
// still starting: a job its first step stops or aborts is told; a job that
// prints is not held up for longer.
constexpr int kJobLookMs = 500;

QString PrintFaultText(const QString &printerName, const platform::PrintQueueFault &fault)
{
    using F = platform::PrintQueueFault;
    const char *reason = why::kPrintNotTaken;
    switch (fault.Why) {
    case F::NotAccepting: reason = why::kQueueNotAccepting; break;
    case F::Stopped: reason = why::kQueueStopped; break;
    case F::JobStopped: reason = why::kJobStopped; break;
    case F::JobAborted: reason = why::kJobAborted; break;
    case F::JobCanceled: reason = why::kJobCanceled; break;
    case F::Refused:
    case F::None: break;
    }
    QString text = printerName + QStringLiteral(": ") + ReasonText(reason);
    if (!fault.Detail.isEmpty())
        text += QStringLiteral(" (") + ReasonText(why::kPrintSystemSays).arg(fault.Detail) + QLatin1Char(')');
    return text;
}

} // namespace

void RenderFormToFit(QWidget *form, QPainter &painter, const QRect &page)
{
    // Pending layouts (tabs just hidden or shown) are settled first, so the
    // drawing shows the window as the print mode left it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QRect area = PrintedArea(form);
    if (area.isEmpty() || page.isEmpty())
        return;
    const double scale = std::min(double(page.width()) / area.width(),
                                  double(page.height()) / area.height());
    // The window is taken as a picture, as the screen shows it, and the
    // picture is put on the page. Drawn straight onto a printer, the style
    // draws part of a control past its bounds (the selected tab's face runs
    // down over the page's first controls); drawn into a picture, as onto
    // the screen, it stays inside. The picture has the page's detail, up to
    // kPrintPictureScale.
    const double detail = std::min(scale, kPrintPictureScale);
    QImage picture(QSize(int(std::ceil(area.width() * detail)), int(std::ceil(area.height() * detail))),
                   QImage::Format_RGB32);
    picture.setDevicePixelRatio(detail);
    picture.fill(Qt::white);
    // The area's top-left corner lands on the picture's origin.
    form->render(&picture, QPoint(), QRegion(area), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Onto a PDF the picture goes as it is drawn, not compressed as a
    // photograph: lines and texts stay sharp.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    painter.drawImage(QRectF(page.topLeft(), QSizeF(area.size()) * scale), picture);
    painter.restore();
}

bool PrintFormToFit(QWidget *form, QPrinter &printer)
{
    if (!form)
        return false;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    RenderFormToFit(form, painter, QRect(QPoint(0, 0), page.size()));
    return painter.end();
}

bool PrintFormToPdfFile(QWidget *form, const QPrinter &printer, const QString &path, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = PathReason(path, why);
        return false;
    };
    if (!form)
        return fail(ReasonText(why::kNoWindowToPrint));
    // The page is made in memory and saved whole, never written into the
    // target as it is drawn.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setPageLayout(printer.pageLayout());
        writer.setResolution(printer.resolution());
        writer.setPdfVersion(printer.pdfVersion());
        writer.setTitle(printer.docName());
        writer.setCreator(printer.creator());
        QPainter painter;
        if (!painter.begin(&writer))
            return fail(ReasonText(why::kPageNotMade));
        const QRect page = writer.pageLayout().paintRectPixels(writer.resolution());
        RenderFormToFit(form, painter, QRect(QPoint(0, 0), page.size()));
        if (!painter.end())
            return fail(ReasonText(why::kPageNotMade));
    }
    platform::FileError fault;
    if (!platform::SaveFileReplacing(path, pdf.data(), &fault))
        return fail(FileErrorText(fault));
    if (error)
        error->clear();
    return true;
}

MainFormPrint::MainFormPrint(QWidget *form, PrintModeControls controls, int currentPage, QString stampCaption,
                             PrintedWindowState state)
    : Form(form), Controls(std::move(controls)), CurrentPage(currentPage), StampCaption(std::move(stampCaption)),
      State(state)
{
}

void MainFormPrint::SetClock(const QDateTime &now, const QLocale &locale)
{
    Now = now;
    Locale = locale;
}

bool MainFormPrint::Print(QPrinter &printer, QString *error)
{
    if (!Form)
        return false;
    const QString file = printer.outputFileName();
    if (!file.isEmpty()) {
        platform::FileError fault;
        if (!platform::CheckSaveTarget(file, &fault)) {
            if (error)
                *error = PathReason(file, FileErrorText(fault));
            return false;
        }
    }
    // A queue that takes no print now is told before the window changes.
    const bool toPrinter = file.isEmpty() && printer.outputFormat() == QPrinter::NativeFormat;
    if (toPrinter) {
        const platform::PrintQueueFault fault = platform::LookAtPrintQueue(printer.printerName());
        if (!fault.Ok()) {
            if (error)
                *error = PrintFaultText(printer.printerName(), fault);
            return false;
        }
    }
    const QDateTime now = Now.isValid() ? Now : QDateTime::currentDateTime();
    // What the message label showed, for a print that is not made: its stamp
    // would read as a print done.
    const TransferDisplay labelBefore = State.LabelHlaseni;
    const bool spojeniBefore = State.LabelSpojeniVisible;
    const uint16_t countdownBefore = State.MessageCountdown;

    // 1. The print stamp.
    State.LabelHlaseni.Colour = tc::clBtnFace;
    State.LabelHlaseni.Text = PrintStampText(StampCaption, now, Locale);
    // 2. It stays in the label for 200 ticks after the print.
    State.LabelHlaseni.Colour = tc::clWhite;
    State.LabelHlaseni.LabelVisible = true;
    State.LabelSpojeniVisible = false;
    State.MessageCountdown = kLinkMessageTicks;
    // 3. White window, no progress gauge.
    FormColour colour(Form);
    colour.White();
    State.LabelHlaseni.GaugeVisible = false;
    // 4. Print mode, the window at least as large as its layout, so that a
    // page that scrolls in a small window (a laptop's screen) prints whole.
    PrintModeSaved shown;
    State.PrintMode = 1;
    SetPrintMode(State.PrintMode, Controls, CurrentPage, shown);
    const QSize shownSize = Form->size();
    const QSize whole = shownSize.expandedTo(LayoutNeed(Form));
    if (whole != shownSize)
        Form->resize(whole);
    if (ShowLabels)
        ShowLabels();
    // 5. The print.
    std::optional<platform::PrintJobWatch> job;
    if (toPrinter)
        job.emplace(printer.printerName());
    bool printed =
        file.isEmpty() ? PrintFormToFit(Form, printer) : PrintFormToPdfFile(Form, printer, file, error);
    if (!printed && file.isEmpty() && error)
        *error = ReasonText(why::kPrinterRefused);
    // 6. Everything back.
    if (whole != shownSize)
        Form->resize(shownSize);
    colour.Restore();
    State.PrintMode = 0;
    SetPrintMode(State.PrintMode, Controls, CurrentPage, shown);
    if (UpdateLambdaBands)
        UpdateLambdaBands();
    // What the print system did with the print, once the window is back.
    if (printed && job) {
        const platform::PrintQueueFault fault = job->After(kJobLookMs);
        if (!fault.Ok()) {
            printed = false;
            if (error)
                *error = PrintFaultText(printer.printerName(), fault);
        }
    }
    if (!printed) {
        State.LabelHlaseni = labelBefore;
        State.LabelSpojeniVisible = spojeniBefore;
        State.MessageCountdown = countdownBefore;
        if (ShowLabels)
            ShowLabels();
    }
    return printed;
}

bool GuardPrintDialogOutputFile(QPrintDialog &dialog)
{
    auto *buttons = dialog.findChild<QDialogButtonBox *>();
    auto *file = dialog.findChild<QLineEdit *>(QStringLiteral("filename"));
    if (!buttons || !file)
        return false;
    // The dialog's own check of its fields is put behind this one.
    if (!QObject::disconnect(buttons, SIGNAL(accepted()), &dialog, SLOT(_q_checkFields())))
        return false;
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, file] {
        platform::FileError fault;
        const QString path = file->text();
        if (file->isEnabled() && !path.isEmpty() && !platform::CheckSaveTarget(path, &fault)) {
            platform::ShowMessage(PathReason(path, FileErrorText(fault)),
                                  dialog.windowTitle(), platform::MsgIcon::Warning);
            return;
        }
        QMetaObject::invokeMethod(&dialog, "_q_checkFields");
    });
    return true;
}

bool ListPrintDialogFilesByName(QPrintDialog &dialog)
{
    platform::ListFilesByName(&dialog);
    auto *browse = dialog.findChild<QToolButton *>(QStringLiteral("fileBrowser"));
    auto *file = dialog.findChild<QLineEdit *>(QStringLiteral("filename"));
    auto *printers = dialog.findChild<QComboBox *>(QStringLiteral("printers"));
    if (!browse || !file || !printers)
        return false;
    // Qt's browser would make its file dialog name the file before the
    // dialog could be told to go by names.
    if (!QObject::disconnect(browse, &QToolButton::clicked, nullptr, nullptr))
        return false;
    QObject::connect(browse, &QToolButton::clicked, &dialog, [&dialog, file, printers] {
        QFileDialog browser(&dialog, QCoreApplication::translate("QPrintDialog", "Print To File ..."));
        platform::ListFilesByName(&browser);
        browser.setAcceptMode(QFileDialog::AcceptSave);
        browser.setFileMode(QFileDialog::AnyFile);
        browser.setOption(QFileDialog::DontConfirmOverwrite);
        if (!file->text().isEmpty())
            browser.selectFile(file->text());
        if (browser.exec() != QDialog::Accepted || browser.selectedFiles().isEmpty())
            return;
        file->setText(browser.selectedFiles().first());
        // The last printer is the file.
        printers->setCurrentIndex(printers->count() - 1);
    });
    return true;
}

bool RunPrintDialog(QPrinter &printer, QWidget *parent)
{
    QPrintDialog dialog(&printer, parent);
    ListPrintDialogFilesByName(dialog);
    GuardPrintDialogOutputFile(dialog);
    return dialog.exec() == QDialog::Accepted;
}

bool MainFormPrint::SpeedButtonPrintClick(const std::function<bool(QPrinter &)> &choosePrinter)
{
    if (!Form)
        return false;
    QPrinter printer(QPrinter::HighResolution);
    if (!(choosePrinter ? choosePrinter(printer) : RunPrintDialog(printer, Form)))
        return false;
    QString why;
    if (Print(printer, &why))
        return true;
    QString text = TranslateText(1, lng1::kPrintFailed, LanguageIndex);
    if (!why.isEmpty())
        text += QLatin1Char('\n') + why;
    platform::ShowMessage(text, QString(), platform::MsgIcon::Error);
    return false;
}
