#include "mainwindow/print_form.h"
#include "mapeditor/tab.h"
#include "pages/live_display.h"
#include "pages/pages.h"
#include "platform/messages.h"
#include "platform/print_queue.h"
#include "support/lib/file_size_limit.h"
#include "support/lib/screen_scale_runs.h"
#include "support/lib/print_server.h"
#include "support/lib/special_files.h"
#include "support/lib/wait_until.h"
#include "test_menus_rig.h"
#include "support/lib/sim_unit.h"
#include "support/desktop_look.h"
#include "support/text_contrast.h"
#include "window_sim_step.h"

#include <QRegularExpression>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QDialogButtonBox>
#include <QDir>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <utility>

#include <sys/stat.h>

namespace {

const QDateTime kPrintTime(QDate(2026, 12, 15), QTime(10, 29, 26));

TEST(PrintStamp, DateFourBlanksAndTime)
{
    const QString slot = QStringLiteral("Date and time of printing:  ");
    const QLocale c = QLocale::c();
    EXPECT_EQ(PrintStampText(slot, kPrintTime, c),
              slot + c.toString(kPrintTime.date(), QLocale::ShortFormat) + QStringLiteral("    10:29:26"));

    // A locale whose long time format names the time zone: the name is left
    // out, the seconds stay.
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    ASSERT_TRUE(us.timeFormat(QLocale::LongFormat).contains(QLatin1Char('t')));
    const QString text = PrintStampText(slot, kPrintTime, us);
    EXPECT_TRUE(text.startsWith(slot + us.toString(kPrintTime.date(), QLocale::ShortFormat)
                                + QStringLiteral("    ")))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("10:29:26 AM"))) << text.toStdString();

    const QLocale de(QLocale::German, QLocale::Germany);
    EXPECT_TRUE(PrintStampText(slot, kPrintTime, de).endsWith(QStringLiteral("    10:29:26")));
}

// A main window with fifteen pages and a few of the controls the print
// mode hides.
struct PrintRig {
    QMainWindow form;
    QTabWidget *pages = new QTabWidget;
    QWidget *toolBar = new QWidget;
    QLabel *labelSpojeni = nullptr;
    QSpinBox *upDown = nullptr;
    QLabel *labelHlaseni = nullptr;
    QWidget *gaugeProgram = nullptr;
    PrintModeControls controls;

    TransferDisplay display;
    bool labelSpojeniVisible = true;
    uint16_t countdown = 0;
    int printMode = 0;
    int lambdaUpdates = 0;

    PrintRig()
    {
        form.menuBar()->addMenu(QStringLiteral("File"));
        auto *central = new QWidget;
        form.setCentralWidget(central);
        form.setStatusBar(new QStatusBar);
        toolBar->setParent(central);
        pages->setParent(central);
        pages->setGeometry(0, 40, 600, 400);
        for (int i = 0; i < kPrintPageCount; ++i) {
            auto *sheet = new QWidget;
            pages->addTab(sheet, QStringLiteral("Page %1").arg(i));
            controls.PageSheets[size_t(i)] = sheet;
        }
        labelSpojeni = new QLabel(QStringLiteral("No Connection"), central);
        upDown = new QSpinBox(central);
        labelHlaseni = new QLabel(central);
        labelHlaseni->hide();
        gaugeProgram = new QWidget(central);
        controls.Hidden = {form.statusBar(), toolBar, labelSpojeni, upDown, nullptr};
        controls.PageControl = pages;
        form.resize(640, 480);
        form.show();
    }

    // What the window's controls show of the label states.
    void ShowLabels()
    {
        labelHlaseni->setText(display.Text);
        labelHlaseni->setVisible(display.LabelVisible);
        gaugeProgram->setVisible(display.GaugeVisible);
    }

    MainFormPrint Print(int currentPage)
    {
        pages->setCurrentIndex(currentPage);
        MainFormPrint print(&form, controls, currentPage, QStringLiteral("Date and time of printing:  "),
                            {display, labelSpojeniVisible, countdown, printMode});
        print.SetShowLabels([this] { ShowLabels(); });
        print.SetUpdateLambdaBands([this] { ++lambdaUpdates; });
        print.SetClock(kPrintTime, QLocale::c());
        return print;
    }

    std::vector<bool> TabsVisible() const
    {
        std::vector<bool> v;
        for (int i = 0; i < pages->count(); ++i)
            v.push_back(pages->isTabVisible(i));
        return v;
    }
};

TEST(PrintMode, HidesOtherTabsAndPutsEachBackAsItWas)
{
    PrintRig rig;
    const int powerOut = 12;
    // A page's own choice hides a tab (the N2O page's) and a control.
    rig.pages->setTabVisible(8, false);
    rig.labelSpojeni->hide();
    std::vector<bool> before(kPrintPageCount, true);
    before[8] = false;

    PrintModeSaved saved;
    SetPrintMode(1, rig.controls, powerOut, saved);
    for (int i = 0; i < kPrintPageCount; ++i)
        EXPECT_EQ(rig.pages->isTabVisible(i), i == powerOut) << i;
    EXPECT_TRUE(rig.upDown->isHidden());
    EXPECT_TRUE(rig.form.statusBar()->isHidden());
    SetPrintMode(0, rig.controls, powerOut, saved);
    EXPECT_EQ(rig.TabsVisible(), before);
    EXPECT_FALSE(rig.upDown->isHidden());
    EXPECT_FALSE(rig.form.statusBar()->isHidden());
    EXPECT_TRUE(rig.labelSpojeni->isHidden());

    // Without a saved state, ending the print mode shows everything.
    PrintModeSaved none;
    SetPrintMode(0, rig.controls, powerOut, none);
    EXPECT_EQ(rig.TabsVisible(), std::vector<bool>(kPrintPageCount, true));
    EXPECT_FALSE(rig.labelSpojeni->isHidden());

    // A sheet that is not one of the tab widget's pages is skipped.
    PrintModeControls other = rig.controls;
    QWidget stray;
    other.PageSheets[3] = &stray;
    SetPrintMode(1, other, 0, saved);
    EXPECT_TRUE(rig.pages->isTabVisible(3));
    EXPECT_FALSE(rig.pages->isTabVisible(4));
    SetPrintMode(0, other, 0, saved);
    EXPECT_EQ(rig.TabsVisible(), std::vector<bool>(kPrintPageCount, true));
}

TEST(PrintCommand, PrintsToPdfAndPutsEverythingBack)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    PrintRig rig;
    rig.display.Text = QStringLiteral("Program device: OK");
    rig.display.GaugeVisible = true;
    rig.display.Colour = tc::clRed;
    const QColor formColour = rig.form.palette().color(QPalette::Window);

    MainFormPrint print = rig.Print(12);
    struct During {
        int printMode = -1;
        std::vector<bool> tabs;
        bool statusBarHidden = false, upDownHidden = false, spojeniHidden = false, gaugeHidden = false;
        QColor colour;
        QString hlaseni;
    } during;
    print.SetShowLabels([&] {
        rig.ShowLabels();
        during.printMode = rig.printMode;
        during.tabs = rig.TabsVisible();
        during.statusBarHidden = rig.form.statusBar()->isHidden();
        during.upDownHidden = rig.upDown->isHidden();
        during.spojeniHidden = rig.labelSpojeni->isHidden();
        during.gaugeHidden = rig.gaugeProgram->isHidden();
        during.colour = rig.form.palette().color(QPalette::Window);
        during.hlaseni = rig.labelHlaseni->text();
    });

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString file = dir.filePath(QStringLiteral("print.pdf"));
    printer.setOutputFileName(file);
    ASSERT_TRUE(print.Print(printer));

    // While printing.
    EXPECT_EQ(during.printMode, 1);
    std::vector<bool> onlyActive(kPrintPageCount, false);
    onlyActive[12] = true;
    EXPECT_EQ(during.tabs, onlyActive);
    EXPECT_TRUE(during.statusBarHidden);
    EXPECT_TRUE(during.upDownHidden);
    EXPECT_TRUE(during.spojeniHidden);
    EXPECT_TRUE(during.gaugeHidden);
    EXPECT_EQ(during.colour, QColor(Qt::white));
    const QString stamp = QStringLiteral("Date and time of printing:  ")
                          + QLocale::c().toString(kPrintTime.date(), QLocale::ShortFormat)
                          + QStringLiteral("    10:29:26");
    EXPECT_EQ(during.hlaseni, stamp);

    // The printout.
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 1);

    // Afterwards.
    EXPECT_EQ(rig.printMode, 0);
    EXPECT_EQ(rig.TabsVisible(), std::vector<bool>(kPrintPageCount, true));
    EXPECT_FALSE(rig.form.statusBar()->isHidden());
    EXPECT_FALSE(rig.toolBar->isHidden());
    EXPECT_FALSE(rig.upDown->isHidden());
    EXPECT_EQ(rig.form.palette().color(QPalette::Window), formColour);
    EXPECT_EQ(rig.lambdaUpdates, 1);
    // The message label keeps the stamp, white and shown, for 200 ticks.
    EXPECT_EQ(rig.display.Text, stamp);
    EXPECT_EQ(rig.display.Colour, tc::clWhite);
    EXPECT_TRUE(rig.display.LabelVisible);
    EXPECT_FALSE(rig.display.GaugeVisible);
    EXPECT_EQ(rig.countdown, 200);
    EXPECT_FALSE(rig.labelSpojeniVisible);
}

TEST(PrintCommand, PrinterThatCannotStartStillRestoresTheWindow)
{
    QTemporaryDir dir;
    PrintRig rig;
    rig.display.Text = QStringLiteral("Verify: OK");
    rig.display.Colour = tc::clLime;
    rig.display.LabelVisible = true;
    rig.countdown = 37;
    MainFormPrint print = rig.Print(0);
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("print.pdf")));
    {
        // The page is made, and cannot be written.
        testsupport::FileSizeLimit full(16);
        ASSERT_TRUE(full.Ok());
        EXPECT_FALSE(print.Print(printer));
    }
    EXPECT_EQ(rig.printMode, 0);
    EXPECT_EQ(rig.TabsVisible(), std::vector<bool>(kPrintPageCount, true));
    EXPECT_FALSE(rig.upDown->isHidden());
    EXPECT_EQ(rig.lambdaUpdates, 1);
    // No stamp of a print that was not made: the message label shows what
    // it showed before.
    EXPECT_EQ(rig.display.Text, QStringLiteral("Verify: OK"));
    EXPECT_EQ(rig.display.Colour, tc::clLime);
    EXPECT_TRUE(rig.display.LabelVisible);
    EXPECT_EQ(rig.countdown, 37);
    EXPECT_TRUE(rig.labelSpojeniVisible);

    // A folder that is not there is told before the window changes.
    const QString nowhere = dir.filePath(QStringLiteral("no/such/folder/print.pdf"));
    printer.setOutputFileName(nowhere);
    QString error;
    EXPECT_FALSE(print.Print(printer, &error));
    EXPECT_EQ(error, nowhere + QStringLiteral(": its folder does not exist"));
    EXPECT_EQ(rig.lambdaUpdates, 1);
}

bool IsFifo(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// An output file that is no regular file is refused with its reason before
// anything opens it or the window changes: a FIFO with no reader would hold
// the window in open() for good. The guard reads the FIFO, so that a print
// that wrongly opens it ends all the same.
TEST(PrintCommand, AnOutputFileThatIsNoRegularFileIsRefusedBeforeTheWindowChanges)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("print.pdf"));
    ASSERT_TRUE(testsupport::MakeFifo(fifo));
    const QString folder = dir.filePath(QStringLiteral("folder.pdf"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString socket = dir.filePath(QStringLiteral("socket.pdf"));
    testsupport::SocketFile bound(socket);
    ASSERT_TRUE(bound.Ok());
    const QString toFifo = dir.filePath(QStringLiteral("link.pdf"));
    ASSERT_TRUE(QFile::link(fifo, toFifo));

    const struct {
        QString path;
        const char *reason;
    } cases[] = {
        {fifo, "it is a pipe (FIFO), not a regular file"},
        {toFifo, "it is a pipe (FIFO), not a regular file"},
        {folder, "it is a folder"},
        {socket, "it is a socket, not a regular file"},
    };
    for (const auto &c : cases) {
        PrintRig rig;
        rig.display.Text = QStringLiteral("Read: OK");
        rig.countdown = 17;
        MainFormPrint print = rig.Print(3);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(c.path);
        testsupport::FifoReaderGuard guard(fifo);
        ASSERT_TRUE(guard.Ok());
        QString error;
        EXPECT_FALSE(print.Print(printer, &error)) << c.path.toStdString();
        EXPECT_FALSE(guard.Stop()) << "the FIFO was opened for " << c.path.toStdString();
        EXPECT_EQ(error.toStdString(), (c.path + QStringLiteral(": ")).toStdString() + c.reason);
        // Nothing of the print happened.
        EXPECT_EQ(rig.display.Text.toStdString(), "Read: OK");
        EXPECT_EQ(rig.countdown, 17);
        EXPECT_EQ(rig.printMode, 0);
        EXPECT_EQ(rig.lambdaUpdates, 0);
        EXPECT_EQ(rig.TabsVisible(), std::vector<bool>(kPrintPageCount, true));
    }
    EXPECT_TRUE(IsFifo(fifo));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size(), 4);
}

// A printout to a file is saved whole or not at all: one that cannot be
// written whole (a full disk) keeps the earlier file, and one that can
// replaces it.
TEST(PrintCommand, APrintToAFileReplacesTheOldFileOnlyWhenWrittenWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("print.pdf"));
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the earlier printout");
    }
    PrintRig rig;
    MainFormPrint print = rig.Print(0);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    {
        testsupport::FileSizeLimit full(200);
        ASSERT_TRUE(full.Ok());
        QString error;
        EXPECT_FALSE(print.Print(printer, &error));
        EXPECT_TRUE(error.startsWith(file + QStringLiteral(": "))) << error.toStdString();
    }
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("the earlier printout"));
    kept.close();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary file is left";
    EXPECT_EQ(rig.printMode, 0);
    EXPECT_EQ(rig.TabsVisible(), std::vector<bool>(kPrintPageCount, true));

    ASSERT_TRUE(print.Print(printer));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_TRUE(kept.readAll().startsWith("%PDF"));
}

TEST(PrintCommand, CancelledDialogPrintsNothingAndChangesNothing)
{
    PrintRig rig;
    rig.display.Text = QStringLiteral("Read: OK");
    rig.countdown = 17;
    MainFormPrint print = rig.Print(2);
    bool dialogSeen = false;
    QTimer::singleShot(0, [&] {
        if (QWidget *dialog = QApplication::activeModalWidget()) {
            dialogSeen = true;
            dialog->close();
        }
    });
    EXPECT_FALSE(print.SpeedButtonPrintClick());
    EXPECT_TRUE(dialogSeen);
    EXPECT_EQ(rig.display.Text, QStringLiteral("Read: OK"));
    EXPECT_EQ(rig.countdown, 17);
    EXPECT_TRUE(rig.labelSpojeniVisible);
    EXPECT_EQ(rig.lambdaUpdates, 0);
    EXPECT_EQ(rig.TabsVisible(), std::vector<bool>(kPrintPageCount, true));
}

// Runs the real print dialog on printer: presses Print once, then, if the
// dialog is still open, closes it. Qt's own boxes are closed and their
// texts kept; the message boxes of the program go to the recorded ones.
struct PrintDialogRun {
    bool accepted = false;
    bool stayedOpen = false;
    QStringList qtBoxes;
    std::vector<platform::MessageRequest> shown;
};

PrintDialogRun RunPrintDialogPressingPrint(QPrinter &printer)
{
    PrintDialogRun run;
    auto previous = platform::SetMessageHandler([&](const platform::MessageRequest &r) {
        run.shown.push_back(r);
        return platform::MsgResult::Ok;
    });
    bool pressed = false;
    int steps = 0;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            run.qtBoxes << box->text();
            box->reject();
            return;
        }
        auto *dialog = qobject_cast<QPrintDialog *>(modal);
        if (!dialog)
            return;
        if (!pressed && ++steps > 2) {
            pressed = true;
            // Queued: a box the press opens runs its own loop, in which this
            // timer must fire again to close it.
            QMetaObject::invokeMethod(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok),
                                      "click", Qt::QueuedConnection);
            return;
        }
        if (pressed) {
            run.stayedOpen = true;
            dialog->reject();
        }
    });
    timer.start();
    QWidget parent;
    run.accepted = RunPrintDialog(printer, &parent);
    timer.stop();
    platform::SetMessageHandler(previous);
    return run;
}

// Qt's print dialog opens the file it is to print to before it closes, and
// a FIFO there would hold it in open() for good: the path is looked at
// first, and the dialog stays open with the reason. A regular file goes
// through the dialog's own check as before.
TEST(PrintDialog, AnOutputFileThatIsAFifoIsRefusedBeforeTheDialogOpensIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("print.pdf"));
    ASSERT_TRUE(testsupport::MakeFifo(fifo));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(fifo);
    {
        testsupport::FifoReaderGuard guard(fifo);
        ASSERT_TRUE(guard.Ok());
        const PrintDialogRun run = RunPrintDialogPressingPrint(printer);
        EXPECT_FALSE(guard.Stop()) << "the dialog opened the FIFO";
        EXPECT_FALSE(run.accepted);
        EXPECT_TRUE(run.stayedOpen);
        EXPECT_TRUE(run.qtBoxes.isEmpty()) << run.qtBoxes.join(u'|').toStdString();
        ASSERT_EQ(run.shown.size(), 1u);
        EXPECT_EQ(run.shown[0].text.toStdString(), fifo.toStdString() + ": it is a pipe (FIFO), not a regular file");
    }
    EXPECT_TRUE(IsFifo(fifo));

    const QString file = dir.filePath(QStringLiteral("new.pdf"));
    printer.setOutputFileName(file);
    const PrintDialogRun run = RunPrintDialogPressingPrint(printer);
    EXPECT_TRUE(run.accepted);
    EXPECT_TRUE(run.shown.empty());
    EXPECT_TRUE(run.qtBoxes.isEmpty()) << run.qtBoxes.join(u'|').toStdString();
    EXPECT_EQ(printer.outputFileName(), file);
}

TEST(PrintRender, ScaledToFitWithoutTheMenuBar)
{
    QMainWindow form;
    form.menuBar()->addMenu(QStringLiteral("File"));
    auto *central = new QWidget;
    form.setCentralWidget(central);
    auto *left = new QWidget(central);
    auto *right = new QWidget(central);
    for (auto [w, colour] : {std::pair{left, Qt::red}, std::pair{right, Qt::blue}}) {
        QPalette pal;
        pal.setColor(QPalette::Window, colour);
        w->setPalette(pal);
        w->setAutoFillBackground(true);
    }
    form.show();
    form.resize(200, 120);
    QCoreApplication::sendPostedEvents();
    const QRect area = PrintedArea(&form);
    ASSERT_GT(area.top(), 0); // the menu bar is left out
    EXPECT_EQ(area.bottom(), form.height() - 1);
    left->setGeometry(0, 0, 100, central->height());
    right->setGeometry(100, 0, 100, central->height());

    // A page twice as wide as the window and square: the width decides.
    const int pageSize = 400;
    QImage page(pageSize, pageSize, QImage::Format_RGB32);
    page.fill(Qt::green);
    {
        QPainter painter(&page);
        RenderFormToFit(&form, painter, page.rect());
    }
    const double scale = double(pageSize) / area.width();
    const int printedHeight = int(area.height() * scale);
    const int centralTop = int((central->geometry().top() - area.top()) * scale);
    EXPECT_EQ(page.pixelColor(50, centralTop + 10), QColor(Qt::red));
    EXPECT_EQ(page.pixelColor(350, centralTop + 10), QColor(Qt::blue));
    // Below the printed window the page stays untouched.
    EXPECT_EQ(page.pixelColor(200, printedHeight + 5), QColor(Qt::green));
}

// A printer's page is no picture: drawn straight onto it, the style draws
// the face of a page control's selected tab further down than the tab, over
// the controls under it. The page shows what the screen shows: here a
// caption right under the selected tab, on a painter that records the
// drawing as a printer's does and is replayed afterwards.
TEST(PrintRender, ControlsStayInTheirBoundsOnThePage)
{
    QMainWindow form;
    auto *tabs = new QTabWidget;
    form.setCentralWidget(tabs);
    auto *sheet = new QWidget;
    tabs->addTab(sheet, QStringLiteral("A long tab caption"));
    auto *caption = new QLabel(QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWW"), sheet);
    caption->move(0, 0);
    sheet->setAutoFillBackground(true);
    QPalette white = form.palette();
    white.setColor(QPalette::Window, Qt::white);
    form.setPalette(white);
    form.resize(400, 200);
    form.show();
    QCoreApplication::processEvents();

    const QRect area = PrintedArea(&form);
    const QRect page(QPoint(0, 0), area.size() * 2);
    const auto printed = [&](auto &&draw) {
        QImage image(page.size(), QImage::Format_RGB32);
        image.fill(Qt::green);
        QPainter painter(&image);
        draw(painter);
        return image;
    };
    // As the screen draws it, and through a recording replayed afterwards.
    const QImage screen = printed([&](QPainter &p) {
        p.scale(2, 2);
        form.render(&p, QPoint(), QRegion(area), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    });
    QPicture recording;
    {
        QPainter painter(&recording);
        RenderFormToFit(&form, painter, page);
    }
    const QImage replayed = printed([&](QPainter &p) { p.drawPicture(0, 0, recording); });

    const QRect under(caption->mapTo(&form, QPoint(0, 0)) - area.topLeft(), caption->size());
    int differ = 0;
    for (int y = 2 * under.top(); y < 2 * under.bottom(); ++y)
        for (int x = 2 * under.left(); x < 2 * under.right(); ++x)
            if (qGray(screen.pixel(x, y)) / 64 != qGray(replayed.pixel(x, y)) / 64)
                ++differ;
    EXPECT_LT(differ, under.width() * under.height() / 20)
        << "of the caption's " << 4 * under.width() * under.height() << " pixels";
}

// The real window, printed with its Print command onto a PDF file in place
// of the printer the dialog would give.
class PrintWindow : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        ASSERT_TRUE(files.isValid());
    }
    // Print (Ctrl+P) onto print.pdf; during is called once the window is
    // drawn onto the page (its central part is painted), as it prints.
    void Print(RecordingForm &form, const std::function<void()> &during = {})
    {
        const QString pdf = files.filePath(QStringLiteral("print.pdf"));
        QFile::remove(pdf);
        lastPdf = pdf;
        form.PrinterAnswer = [pdf](QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        };
        // Shown, so that every visible control of it is drawn.
        form.show();
        QCoreApplication::processEvents();
        PaintWatch watch(Part(form, "PanelMain"), during);
        boxes.clear();
        Item(form, "MenuPrint")->trigger();
        EXPECT_TRUE(watch.Seen());
        EXPECT_TRUE(boxes.empty()) << "the print failed";
        EXPECT_GT(QFileInfo(pdf).size(), 0);
    }

    // Calls seen at the first paint event of a widget.
    class PaintWatch : public QObject {
    public:
        PaintWatch(QWidget *widget, std::function<void()> seen) : seen_(std::move(seen)) { widget->installEventFilter(this); }
        bool Seen() const { return done_; }

    protected:
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint && !done_) {
                done_ = true;
                if (seen_)
                    seen_();
            }
            return false;
        }

    private:
        std::function<void()> seen_;
        bool done_ = false;
    };

    QTemporaryDir files;
    QString lastPdf;
};

// Printing to a FIFO from the window: the box names the reason, the window
// goes on (it prints to a regular file next), and the FIFO stays a FIFO.
TEST_F(PrintWindow, PrintingToAFifoIsRefusedWithItsReason)
{
    auto form = Start();
    const QString fifo = files.filePath(QStringLiteral("fifo.pdf"));
    ASSERT_TRUE(testsupport::MakeFifo(fifo));
    form->PrinterAnswer = [fifo](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(fifo);
        return true;
    };
    form->show();
    QCoreApplication::processEvents();
    testsupport::FifoReaderGuard guard(fifo);
    ASSERT_TRUE(guard.Ok());
    boxes.clear();
    Item(*form, "MenuPrint")->trigger();
    EXPECT_FALSE(guard.Stop()) << "the FIFO was opened";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.contains(fifo + QStringLiteral(": it is a pipe (FIFO), not a regular file")))
        << boxes[0].text.toStdString();
    EXPECT_TRUE(IsFifo(fifo));

    Print(*form);
}

// The box of a print that failed says so in the language of the interface.
TEST_F(PrintWindow, AFailedPrintIsToldInTheLanguageShown)
{
    auto form = Start();
    const QString fifo = files.filePath(QStringLiteral("fifo.pdf"));
    ASSERT_TRUE(testsupport::MakeFifo(fifo));
    form->PrinterAnswer = [fifo](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(fifo);
        return true;
    };
    // The headline, then the file with the reason, both in that language.
    const char *texts[4][2] = {
        {"The window could not be printed.", "it is a pipe (FIFO), not a regular file"},
        {"Das Fenster konnte nicht gedruckt werden.", "es ist eine Pipe (FIFO), keine gewöhnliche Datei"},
        {"L'impression a échoué.", "c'est un tube (FIFO), pas un fichier ordinaire"},
        {"Okno se nepodařilo vytisknout.", "je to roura (FIFO), ne běžný soubor"},
    };
    for (int language = 0; language < 4; ++language) {
        form->MenuLanguageClick(language);
        boxes.clear();
        Item(*form, "MenuPrint")->trigger();
        ASSERT_EQ(boxes.size(), 1u) << language;
        EXPECT_EQ(boxes[0].text, QString::fromUtf8(texts[language][0]) + QLatin1Char('\n') + fifo
                                     + QStringLiteral(": ") + QString::fromUtf8(texts[language][1]));
    }
    form->MenuLanguageClick(LangEnglish);
}

// The program's prints go to a print system of the test's own. A queue
// that takes no jobs or is stopped, a job the system refuses and a job its
// printing stops are told with the reason, in the language shown, with the
// system's own words; a print that is taken goes without a box and without
// being held up, and is printed.
TEST_F(PrintWindow, APrintThePrintSystemDoesNotTakeIsToldWithItsReason)
{
    if (!platform::PrintSystemAsked())
        GTEST_SKIP() << "built without the print system's library";
    testsupport::PrintServer server;
    if (!server.SkipReason().isEmpty())
        GTEST_SKIP() << server.SkipReason().toStdString();
    platform::UsePrintServer(server.Socket());
    struct ServerBack {
        ~ServerBack() { platform::UsePrintServer(QString()); }
    } back;
    ASSERT_TRUE(server.AddQueue(QStringLiteral("fine")));
    ASSERT_TRUE(server.AddQueue(QStringLiteral("holding"), {QStringLiteral("-o"),
                                                             QStringLiteral("job-hold-until-default=indefinite")}));
    ASSERT_TRUE(server.AddQueue(QStringLiteral("closed")));
    ASSERT_TRUE(server.Reject(QStringLiteral("closed"), QStringLiteral("paper jam in tray 2")));
    ASSERT_TRUE(server.AddQueue(QStringLiteral("paused")));
    ASSERT_TRUE(server.Disable(QStringLiteral("paused"), QStringLiteral("out of toner")));
    // One kilobyte a day: its first print is taken, the next refused.
    ASSERT_TRUE(server.AddQueue(QStringLiteral("rationed"), {QStringLiteral("-o"), QStringLiteral("job-k-limit=1"),
                                                              QStringLiteral("-o"),
                                                              QStringLiteral("job-quota-period=86400")}));
    ASSERT_TRUE(server.AddFailingQueue(QStringLiteral("failing")));

    auto form = Start();
    form->show();
    QCoreApplication::processEvents();
    // The same window printed into a file first (the print's own setup).
    Print(*form);

    struct Case {
        const char *queue;
        // The box's text after the headline and the queue's name; empty: no
        // box.
        const char *reason;
        // Taken and printed (a held job waits).
        bool printed;
    };
    const Case cases[] = {
        {"fine", "", true},
        {"holding", "", false},
        {"closed", "the printer takes no jobs now (the print system says: paper jam in tray 2)", false},
        {"paused", "the printer is stopped (the print system says: out of toner)", false},
        {"rationed", "", true},
        {"rationed", "the print system did not take the print (the print system says: Quota limit reached.)", false},
        {"failing", "the print system stopped the print", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.queue);
        const QString queue = QString::fromLatin1(c.queue);
        form->PrinterAnswer = [queue](QPrinter &printer) {
            printer.setPrinterName(queue);
            return printer.outputFormat() == QPrinter::NativeFormat && printer.printerName() == queue;
        };
        const int doneBefore = server.CompletedJobs(queue);
        boxes.clear();
        Item(*form, "MenuPrint")->trigger();
        if (!*c.reason) {
            EXPECT_TRUE(boxes.empty()) << boxes[0].text.toStdString();
            if (c.printed) {
                EXPECT_TRUE(testsupport::WaitUntil("the job printed",
                                                   [&] { return server.CompletedJobs(queue) == doneBefore + 1; }));
            } else {
                // Back with its job still held: the print does not wait for
                // its job to be printed.
                EXPECT_EQ(server.CompletedJobs(queue), doneBefore) << "the held job was printed";
            }
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u);
        const QString head = QStringLiteral("The window could not be printed.\n") + queue + QStringLiteral(": ");
        EXPECT_TRUE(boxes[0].text.startsWith(head + QString::fromLatin1(c.reason))) << boxes[0].text.toStdString();
    }

    // In the language shown, with the system's words as it gives them.
    const char *texts[4][3] = {
        {"The window could not be printed.", "the printer is stopped", "the print system says"},
        {"Das Fenster konnte nicht gedruckt werden.", "der Drucker ist angehalten", "das Drucksystem meldet"},
        {"L'impression a échoué.", "l'imprimante est suspendue", "le service d'impression indique "},
        {"Okno se nepodařilo vytisknout.", "tiskárna je zastavená", "tiskový systém hlásí"},
    };
    form->PrinterAnswer = [](QPrinter &printer) {
        printer.setPrinterName(QStringLiteral("paused"));
        return true;
    };
    for (int language = 0; language < 4; ++language) {
        form->MenuLanguageClick(language);
        boxes.clear();
        Item(*form, "MenuPrint")->trigger();
        ASSERT_EQ(boxes.size(), 1u) << language;
        EXPECT_EQ(boxes[0].text, QString::fromUtf8(texts[language][0]) + QStringLiteral("\npaused: ")
                                     + QString::fromUtf8(texts[language][1]) + QStringLiteral(" (")
                                     + QString::fromUtf8(texts[language][2]) + QStringLiteral(": out of toner)"));
    }
    form->MenuLanguageClick(LangEnglish);
}

// The N2O page's tab, hidden while the Power out page does not ask for it,
// stays hidden after a print, and the other tabs come back.
TEST_F(PrintWindow, PrintingKeepsTheTabsThePagesHide)
{
    auto form = Start();
    auto *tabs = Part<QTabWidget>(*form, "PageControl1");
    QWidget *n2o = PageSheet(*form, PgN2O);
    ASSERT_NE(n2o, nullptr);
    // A set with power out 2 set to anything but the N2O mode.
    OpenFile(*form, WriteFileWith(*form, files.filePath(QStringLiteral("no-n2o.vrt")), {{1361, 0}}));
    ASSERT_EQ(form->State().Params.Record.PowerOut[1].OutMode, 0);
    ASSERT_EQ(PageTabIndex(*tabs, n2o), PgN2O);
    ASSERT_FALSE(tabs->isTabVisible(PageTabIndex(*tabs, n2o)));
    std::vector<bool> before;
    for (int i = 0; i < tabs->count(); ++i)
        before.push_back(tabs->isTabVisible(i));

    Print(*form);

    std::vector<bool> after;
    for (int i = 0; i < tabs->count(); ++i)
        after.push_back(tabs->isTabVisible(i));
    EXPECT_EQ(after, before);
    EXPECT_FALSE(tabs->isTabVisible(PageTabIndex(*tabs, n2o)));
}

// The printed window leaves out the spinners, the TPS buttons and the live
// gauges along with the tool bar and the status bar, and shows each again
// afterwards as it was.
TEST_F(PrintWindow, PrintModeHidesTheSpinnersAndGauges)
{
    auto form = Start();
    std::vector<QWidget *> left;
    for (const char *name :
         {"UpDownStartJet", "UpDownTps0", "UpDownTps100", "ButtonTps0", "ButtonTps100", "UpDownAkcelPrah",
          "UpDownFan1", "UpDownFan2", "UpDownGas1", "UpDownRetardT", "CGaugeRpm", "CGaugeTps", "CGaugeLambda1",
          "CGaugeVoda", "StatusBar1", "ToolBar1"}) {
        const auto widgets = form->findChildren<QWidget *>(QString::fromLatin1(name));
        EXPECT_FALSE(widgets.isEmpty()) << name;
        for (QWidget *w : widgets)
            left.push_back(w);
    }
    ASSERT_GT(left.size(), 0u);

    std::vector<bool> before;
    for (QWidget *w : left)
        before.push_back(w->isHidden());
    std::vector<bool> printed;
    Print(*form, [&] {
        for (QWidget *w : left)
            printed.push_back(w->isHidden());
    });
    ASSERT_EQ(printed.size(), left.size());
    for (size_t i = 0; i < left.size(); ++i) {
        EXPECT_TRUE(printed[i]) << left[i]->objectName().toStdString();
        EXPECT_EQ(left[i]->isHidden(), before[i]) << left[i]->objectName().toStdString();
    }
}

// The page prints on white, as the window is painted for the print: the
// room no control takes, the empty room of a map editor around its table,
// and the Servo page while the servo is off (its map shows its first line
// alone then).
// Back on the screen a map editor has the page's face again.
TEST_F(PrintWindow, EveryPagePrintsOnWhite)
{
    auto form = Start();
    auto *tabs = Part<QTabWidget>(*form, "PageControl1");
    struct Case {
        const char *what;
        int page;
        int servo; // the servo enable of the set, -1: the start's
    };
    const Case cases[] = {
        {"Advance", PgAdvance, -1}, {"Servo off", PgServo, 0}, {"Servo on", PgServo, 1}, {"Gear", PgGear, -1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.servo >= 0)
            OpenFile(*form, WriteFileWith(*form, files.filePath(QStringLiteral("servo.vrt")),
                                          {{1242, uint8_t(c.servo)}}));
        tabs->setCurrentIndex(c.page);
        QCoreApplication::processEvents();
        QWidget *sheet = PageSheet(*form, c.page);
        ASSERT_NE(sheet, nullptr);
        QImage printed;
        Print(*form, [&] { printed = sheet->grab().toImage(); });
        ASSERT_FALSE(printed.isNull());

        // Points on a grid that no control covers, and the corner of each
        // map editor's picture, outside its table.
        std::vector<QPoint> empty;
        std::vector<TTab *> maps;
        const QRect room = printed.rect() & QRect(0, 0, kSheetClientWidth, kSheetClientHeight);
        for (int y = room.top() + 2; y < room.bottom(); y += 10)
            for (int x = room.left() + 2; x < room.right(); x += 10) {
                bool covered = false;
                for (QObject *o : sheet->children())
                    if (auto *w = qobject_cast<QWidget *>(o); w && w->isVisible() && w->geometry().contains(x, y))
                        covered = true;
                if (!covered)
                    empty.emplace_back(x, y);
            }
        for (TTab *map : sheet->findChildren<TTab *>())
            if (map->isVisible()) {
                maps.push_back(map);
                empty.push_back(map->geometry().bottomRight() - QPoint(3, 3));
            }
        if (c.page == PgServo) {
            // Off, the map stands as its first line alone.
            ASSERT_EQ(maps.size(), 1u);
            EXPECT_EQ(c.servo == 0, maps[0]->height() < maps[0]->Height());
        }
        int grey = 0;
        QPoint first;
        for (const QPoint &p : empty)
            if (printed.pixelColor(p) != QColor(Qt::white) && grey++ == 0)
                first = p;
        EXPECT_EQ(grey, 0) << "of " << empty.size() << " empty points, the first at " << first.x() << ","
                           << first.y() << " is " << printed.pixelColor(first).name().toStdString();

        QCoreApplication::processEvents();
        for (TTab *map : maps) {
            const QImage &shown = map->OffScreen();
            EXPECT_EQ(QColor(shown.pixel(shown.width() - 3, shown.height() - 3)),
                      map->palette().color(QPalette::Window));
        }
    }
}

// A label that shows no colour of its own prints on the page's white (or a
// group box's face over it): the live values above the pages, and the
// captions and live labels of a page, those inside group boxes among them.
// Around its text no pixel of it keeps the window's screen colour.
TEST_F(PrintWindow, LabelsWithoutAColourOfTheirOwnPrintOnWhite)
{
    // Linked to a unit whose live frames set the labels' colours.
    testsupport::SimUnit sim;
    ASSERT_TRUE(sim.Start());
    ASSERT_TRUE(sim.LinkAs(InitAppFolders().DataFolder, 1));
    auto form = Start();
    MainLoopTimer(*form)->stop();
    ASSERT_TRUE(TickUntilLiveFrames(*form, sim));
    form->show();
    const QColor screenFace = form->palette().color(QPalette::Window);
    ASSERT_NE(screenFace, QColor(Qt::white));
    auto *tabs = Part<QTabWidget>(*form, "PageControl1");
    for (const int page : {PgAdvance, PgRace, PgIdle, PgMonitor}) {
        SCOPED_TRACE(testing::Message() << "page " << page);
        tabs->setCurrentIndex(page);
        TickWindowWithUnit(*form, sim);
        QCoreApplication::processEvents();
        QWidget *const roots[] = {Part(*form, "PanelLive"), PageSheet(*form, page)};
        struct Printed {
            QLabel *label;
            QImage picture;
            QRect area, text; // in the picture
        };
        std::vector<Printed> printed;
        Print(*form, [&] {
            for (QWidget *root : roots) {
                const QImage picture = root->grab().toImage();
                for (QLabel *l : root->findChildren<QLabel *>()) {
                    const TColor colour = ControlColour(l);
                    if (!l->isVisible() || (colour != tc::clNone && colour != tc::clBtnFace))
                        continue;
                    const QRect area(l->mapTo(root, QPoint(0, 0)), l->size());
                    const QRect text = l->text().isEmpty()
                                           ? QRect()
                                           : l->fontMetrics()
                                                 .boundingRect(l->contentsRect(), int(l->alignment()), l->text())
                                                 .translated(area.topLeft())
                                                 .adjusted(-2, -2, 2, 2);
                    printed.push_back({l, picture, area & picture.rect(), text});
                }
            }
        });
        ASSERT_GT(printed.size(), 5u);
        for (const Printed &p : printed) {
            int grey = 0;
            QPoint first;
            for (int y = p.area.top(); y <= p.area.bottom(); ++y)
                for (int x = p.area.left(); x <= p.area.right(); ++x) {
                    const QColor c = p.picture.pixelColor(x, y);
                    if (!p.text.contains(x, y) && c == screenFace && grey++ == 0)
                        first = QPoint(x, y);
                }
            EXPECT_EQ(grey, 0) << p.label->objectName().toStdString() << ": " << grey
                               << " pixels around its text have the window's screen colour "
                               << screenFace.name().toStdString() << ", the first at " << first.x() << ","
                               << first.y();
        }
    }
}

// A map prints at the page's detail: on a page of three pixels for each of
// the window's its picture is the map drawn at three pixels for each of its
// own, not its screen's picture enlarged, on a screen of every scale; the
// screen's picture stays as it is. The PDF holds the window's picture as it
// is drawn, without lossy compression, so that lines and texts print sharp.
TEST_F(PrintWindow, AMapPrintsAtThePagesDetailOnEveryScreen)
{
    testsupport::AlsoOnScaledScreens();
    auto form = Start();
    Part<QTabWidget>(*form, "PageControl1")->setCurrentIndex(PgAdvance);
    form->show();
    QCoreApplication::processEvents();
    TTab *map = form->TabAdvance();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(map->isVisible());
    map->Render();
    const double ratio = std::max(1.0, qApp->devicePixelRatio());
    ASSERT_EQ(map->PictureRatio(), ratio);
    const QImage screen = map->OffScreen().copy();

    const QRect area = PrintedArea(form.get());
    QImage page(area.size() * 3, QImage::Format_RGB32);
    page.fill(Qt::green);
    {
        QPainter painter(&page);
        RenderFormToFit(form.get(), painter, page.rect());
    }
    const QRect visible = map->visibleRegion().boundingRect();
    ASSERT_GT(visible.width(), 100);
    ASSERT_GT(visible.height(), 100);
    const QPoint corner = map->mapTo(form.get(), visible.topLeft()) - area.topLeft();
    const QRect printed(corner * 3, visible.size() * 3);
    const QImage three = map->PictureAt(3.0).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(page.copy(printed), three.copy(QRect(visible.topLeft() * 3, visible.size() * 3)));
    EXPECT_EQ(map->PictureRatio(), ratio);
    EXPECT_EQ(map->OffScreen(), screen);

    Print(*form);
    QFile pdf(files.filePath(QStringLiteral("print.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.contains("/Subtype /Image")) << "the window's picture";
    EXPECT_FALSE(bytes.contains("/DCTDecode")) << "no picture of the page compressed as a photograph";
}

// Calls a function at every paint event of a widget.
class EveryPaint : public QObject {
public:
    EveryPaint(QWidget *widget, std::function<void()> paint) : paint_(std::move(paint)) { widget->installEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            paint_();
        return false;
    }

private:
    std::function<void()> paint_;
};

// The picture of the window that a print put on its page, read back from
// the PDF file (the one image there: 8-bit RGB, Flate-coded as the print
// puts it, or JPEG-coded); null when none is found.
QImage PrintedPicture(const QString &pdf)
{
    QFile file(pdf);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    const qsizetype image = bytes.indexOf("/Subtype /Image");
    if (image < 0)
        return {};
    qsizetype start = bytes.indexOf("stream", image);
    if (start < 0)
        return {};
    const QByteArray dictionary = bytes.mid(image, start - image);
    start += 6;
    while (start < bytes.size() && (bytes[start] == '\r' || bytes[start] == '\n'))
        ++start;
    const qsizetype end = bytes.indexOf("endstream", start);
    if (end < 0)
        return {};
    const QByteArray data = bytes.mid(start, end - start);
    if (dictionary.contains("/DCTDecode"))
        return QImage::fromData(data, "JPG");
    const auto number = [&](const char *key) {
        const QRegularExpressionMatch m =
            QRegularExpression(QLatin1String(key) + QLatin1String(R"(\s+(\d+))")).match(QString::fromLatin1(dictionary));
        return m.hasMatch() ? m.captured(1).toInt() : 0;
    };
    const int width = number("/Width");
    const int height = number("/Height");
    if (!dictionary.contains("/FlateDecode") || !dictionary.contains("/DeviceRGB") || number("/BitsPerComponent") != 8
        || width <= 0 || height <= 0)
        return {};
    // qUncompress takes the length it expects ahead of the zlib stream.
    const qsizetype size = qsizetype(width) * height * 3;
    QByteArray framed(4, '\0');
    for (int i = 0; i < 4; ++i)
        framed[i] = char((quint32(size) >> (24 - 8 * i)) & 0xff);
    const QByteArray pixels = qUncompress(framed + data);
    if (pixels.size() != size)
        return {};
    return QImage(reinterpret_cast<const uchar *>(pixels.constData()), width, height, width * 3,
                  QImage::Format_RGB888)
        .copy();
}

// On a dark desktop palette the print is dark on white all the same: every
// caption, live value, edit and the print stamp shows a dark text on a light
// ground (white, a group box's face or a mark's colour), and once printed
// the window has the desktop's dark face again.
TEST_F(PrintWindow, ADarkPalettePrintsDarkTextsOnWhite)
{
    const testsupport::PaletteScope dark(testsupport::DarkPalette());
    testsupport::SimUnit sim;
    ASSERT_TRUE(sim.Start());
    ASSERT_TRUE(sim.LinkAs(InitAppFolders().DataFolder, 1));
    auto form = Start();
    MainLoopTimer(*form)->stop();
    ASSERT_TRUE(TickUntilLiveFrames(*form, sim));
    form->show();
    auto *tabs = Part<QTabWidget>(*form, "PageControl1");
    for (const int page : {PgBike, PgAdvance, PgMonitor}) {
        SCOPED_TRACE(testing::Message() << "page " << page);
        tabs->setCurrentIndex(page);
        TickWindowWithUnit(*form, sim);
        QCoreApplication::processEvents();
        // Where each text stands on the printed window, taken as it prints.
        struct Shown {
            QString name;
            bool ownColour;
            bool enabled; // a disabled control's text is meant to stand back
            QRect area;
        };
        struct Take {
            QRect printed;
            std::vector<Shown> shown;
        };
        std::vector<Take> takes;
        // The window is painted more than once as it prints (it grows to its
        // layout's size first, and is painted at its own size again after):
        // the last paint at the size printed is the one printed.
        const auto take = [&] {
            Take t;
            t.printed = PrintedArea(form.get());
            for (QWidget *w : Part(*form, "PanelMain")->findChildren<QWidget *>()) {
                const QString text = ShownText(w);
                if (text.trimmed().isEmpty() || !w->isVisible() || w->width() < 8 || w->height() < 8)
                    continue;
                const TColor colour = ControlColour(w);
                const bool own = colour != tc::clNone && colour != tc::clBtnFace && colour != tc::clWindow;
                t.shown.push_back({w->objectName().isEmpty() ? text : w->objectName(), own, w->isEnabled(),
                                   QRect(w->mapTo(form.get(), QPoint(0, 0)) - t.printed.topLeft(), w->size())});
            }
            takes.push_back(std::move(t));
        };
        EveryPaint paints(Part(*form, "PanelMain"), take);
        Print(*form);
        const QImage picture = PrintedPicture(lastPdf);
        ASSERT_FALSE(picture.isNull());
        const auto printedTake = std::find_if(takes.rbegin(), takes.rend(), [&](const Take &t) {
            return std::abs(double(picture.width()) / picture.height() - double(t.printed.width()) / t.printed.height()) <
                   0.005;
        });
        ASSERT_NE(printedTake, takes.rend());
        const QRect printed = printedTake->printed;
        const std::vector<Shown> &shown = printedTake->shown;
        ASSERT_GT(shown.size(), 10u);
        const double scale = double(picture.width()) / printed.width();
        for (const Shown &s : shown) {
            const QRect area(QPoint(int(std::ceil(s.area.left() * scale)), int(std::ceil(s.area.top() * scale))),
                             QPoint(int(s.area.right() * scale), int(s.area.bottom() * scale)));
            const testsupport::DrawnText look = testsupport::LookAt(picture, area.adjusted(2, 2, -2, -2));
            EXPECT_GE(look.textContrast, s.enabled ? 4.5 : 2.5)
                << s.name.toStdString() << " on " << look.ground.name().toStdString();
            if (!s.ownColour) {
                EXPECT_GT(testsupport::Luminance(look.ground), 0.8)
                    << s.name.toStdString() << " prints on " << look.ground.name().toStdString();
            }
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(form->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Window));
    }
}

// A window made smaller than its page (a laptop's screen, where the page
// scrolls) prints the whole page, and is as small as before afterwards.
TEST_F(PrintWindow, AWindowSmallerThanItsPagePrintsTheWholePage)
{
    auto form = Start();
    form->show();
    form->resize(form->width(), 480);
    QCoreApplication::processEvents();
    const QSize small = form->size();
    QWidget *sheet = PageSheet(*form, form->State().Params.CurrentPage);
    ASSERT_NE(sheet, nullptr);
    const auto shownHeight = [&] {
        // The part of the sheet inside every widget up to the window.
        QRect r = sheet->rect();
        QPoint offset;
        for (const QWidget *w = sheet; w && !w->isWindow(); w = w->parentWidget()) {
            r &= QRect(-offset, w->size());
            offset += w->pos();
        }
        return r.height();
    };
    // Where the page's lowest control ends.
    int controlsEnd = 0;
    for (QObject *o : sheet->children())
        if (auto *w = qobject_cast<QWidget *>(o); w && !w->isWindow() && !w->isHidden())
            controlsEnd = std::max(controlsEnd, w->geometry().bottom() + 1);
    ASSERT_LT(shownHeight(), controlsEnd);

    int heightPrinted = 0;
    Print(*form, [&] { heightPrinted = shownHeight(); });
    EXPECT_GE(heightPrinted, controlsEnd);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->size(), small);
}

} // namespace
