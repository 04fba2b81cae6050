// Every text and value of the main window and its pages is readable in each of the four languages: each visible
// text fits its control, each page edit holds the widest value of its range,
// no two visible controls on one parent overlap and none runs past its parent
// (nor a page control past the page's sheet) or over the frame line or title
// of the group box it sits in. The live values are shown at
// their widest: largest numbers, error texts, the detailed representation.
// Every offender is reported by object name, language and pixels. Each page
// is saved as a PNG in the build folder (texts_fit/) so that a person can
// look at them. The external monitor's dialogs are checked the same way in
// the monitor's tests.
#include "../support/texts_fit_report.h"
#include "link/live.h"
#include "mainwindow/about_window.h"
#include "mainwindow/status_bar.h"
#include "mainwindow/window_place.h"
#include "mapeditor/tab.h"
#include "pages/page_controls.h"
#include "pages/page_injection.h"
#include "params/param_convert.h"
#include "support/desktop_look.h"
#include "support/lib/child_test_run.h"
#include "support/lib/sim_unit.h"
#include "support/lib/wait_until.h"
#include "test_menus_rig.h"

#include <QAction>
#include <QCoreApplication>
#include <QCheckBox>
#include <QFile>
#include <QProcessEnvironment>
#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>

#include <array>
#include <functional>
#include <vector>

namespace {

const char *const kLanguageWords[4] = {"ENGLISH", "DEUTSCH", "FRENCH", "CESKY"};
// Set in the child run on a large screen.
constexpr char kLargeScreenChild[] = "MARV_TEXTS_FIT_LARGE_SCREEN";
const char *const kLanguageTags[4] = {"EN", "DE", "FR", "CZ"};

// A live frame of the unit, its check byte made right.
struct Frame {
    std::array<uint8_t, 152> b{};
    Frame(uint8_t fill)
    {
        b.fill(fill);
        b[0] = 0xB0;
        b[150] = 90;
    }
    Frame &Word(int i, int v)
    {
        b[size_t(2 * i)] = uint8_t(v & 0xFF);
        b[size_t(2 * i + 1)] = uint8_t(v >> 8);
        return *this;
    }
    Frame &Byte(int i, int v)
    {
        b[size_t(i)] = uint8_t(v);
        return *this;
    }
    Frame &Bit(int byte, int bit, bool on)
    {
        if (on)
            b[size_t(byte)] |= uint8_t(1u << bit);
        else
            b[size_t(byte)] &= uint8_t(~(1u << bit));
        return *this;
    }
    const uint8_t *Sealed()
    {
        uint8_t x = 0xFF;
        for (size_t i = 0; i < 151; ++i)
            x ^= b[i];
        b[151] = x;
        return b.data();
    }
};

// The frames whose texts are the widest the live display shows: every value
// at its largest, at its most negative, the sensor errors, the base advance
// and a unit of another protocol. Each frame is given twice, as the duty
// reads the rpm of the frame before.
std::vector<std::pair<QString, Frame>> WidestFrames()
{
    std::vector<std::pair<QString, Frame>> frames;
    // Everything at its top; no sensor errors, one lambda sensor with its
    // voltage, the tuning messages at their longest codes.
    Frame high(0xFF);
    high.Bit(142, 5, false).Bit(143, 6, false).Bit(144, 1, false).Bit(144, 2, false).Bit(144, 7, false);
    high.Byte(136, 1).Word(7, 65534).Byte(131, 12).Byte(137, 13).Byte(130, 1);
    frames.emplace_back(QStringLiteral("high values"), high);
    // The signed values at their most negative, the temperatures below zero,
    // two lambda sensors, every state the other way round.
    Frame low(0x00);
    low.Word(24, 0).Word(25, 0).Word(26, 0).Word(37, 0).Byte(127, 1).Byte(128, 1).Byte(136, 2);
    low.Byte(132, 255).Byte(133, 255).Byte(131, 13).Byte(137, 12).Byte(130, 2).Bit(144, 0, true);
    for (int w : {1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 16, 18, 28, 40, 42})
        low.Word(w, 65535);
    frames.emplace_back(QStringLiteral("low values"), low);
    // The sensor errors, the lambda switched off, the pressure over CAN.
    Frame errors(0xFF);
    errors.Bit(143, 6, false).Byte(127, 0).Byte(128, 0).Byte(136, 1).Word(7, 65534).Bit(142, 5, true);
    errors.Byte(131, 3).Byte(137, 10);
    frames.emplace_back(QStringLiteral("sensor errors"), errors);
    Frame noCan(0xFF);
    noCan.Bit(144, 2, true).Bit(144, 7, false).Bit(143, 6, true).Byte(136, 1).Word(7, 65535);
    frames.emplace_back(QStringLiteral("base advance"), noCan);
    Frame other(0xFF);
    other.Byte(150, 255);
    frames.emplace_back(QStringLiteral("other protocol"), other);
    return frames;
}

// Runs the event loop until the window has taken the size its layout asks
// for: a wider status text widens it through rounds of layout and of the
// window system.
void Settle(QWidget &window)
{
    auto *bar = window.findChild<QWidget *>(QStringLiteral("StatusBar1"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(testsupport::WaitUntil("the window and its status bar as wide as their layouts ask", [&] {
        return window.width() >= window.minimumSizeHint().width()
               && (!bar || bar->width() >= bar->minimumSizeHint().width());
    }));
    QCoreApplication::processEvents();
}

// The window is linked to a unit that answers nothing: the test sends the
// live frames itself, each taken by the next tick of the main loop.
class TextsFit : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        ASSERT_TRUE(sim.Start());
        ASSERT_TRUE(sim.LinkAs(InitAppFolders().DataFolder, 1));
        sim.SetFault(testsupport::SimUnit::Fault::NoAnswer);
    }

    std::unique_ptr<RecordingForm> StartIn(int language)
    {
        auto form = std::make_unique<RecordingForm>();
        form->SetArguments({QString::fromLatin1(kLanguageWords[language])});
        form->FormCreate();
        // The test ticks the loop itself.
        MainLoopTimer(*form)->stop();
        form->show();
        QCoreApplication::processEvents();
        return form;
    }

    // Whether the test runs on a screen with room for the whole window (a
    // smaller one makes the window fit it, and its pages scroll): in the
    // child run this starts on such a screen; the parent's result is the
    // child's.
    static bool OnALargeScreen()
    {
        if (qEnvironmentVariableIsSet(kLargeScreenChild))
            return true;
        QTemporaryDir screens;
        EXPECT_TRUE(screens.isValid());
        const QString config = screens.filePath(QStringLiteral("screens.json"));
        QFile f(config);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"({"screens": [
            {"name": "large", "x": 0, "y": 0, "width": 2560, "height": 1600, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}
        ]})");
        f.close();
        QProcessEnvironment env = testsupport::ChildTestEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
        EXPECT_TRUE(testsupport::RunThisTestInAChild(env, kLargeScreenChild, nullptr, 600000));
        return false;
    }

    // One tick of the main loop; with a frame, the unit sends it first.
    void Tick(TFormHlav &form, const Frame *frame)
    {
        if (frame) {
            Frame f = *frame;
            const uint8_t *sealed = f.Sealed();
            sim.SendRaw(QByteArray(reinterpret_cast<const char *>(sealed), int(f.b.size())));
        }
        sim.Pump();
        form.Timer1Timer();
        QCoreApplication::processEvents();
    }

    // The window with each page in turn, each shown for a tick (with the
    // frame given, the unit sends it for the tick); PNGs when tag is not
    // empty.
    void CheckPages(TFormHlav &form, const QString &where, const Frame *frame, const QString &tag = QString())
    {
        for (int page = 0; page < PageCount; ++page) {
            Part<QTabWidget>(form, "PageControl1")->setCurrentIndex(page);
            Tick(form, frame);
            Settle(form);
            QWidget *sheet = PageSheet(form, page);
            report.Check(&form, where + QStringLiteral(" page %1").arg(page), sheet,
                         sheetBounds.isValid() ? sheetBounds : sheet->size());
            // Every up-down sits against the edit it steps.
            for (const TUpDown *ud : sheet->findChildren<TUpDown *>()) {
                const QWidget *e = ud->Associate();
                if (!e || !ud->isVisible())
                    continue;
                EXPECT_TRUE(ud->x() == e->geometry().right() + 1 && ud->y() == e->y())
                    << where.toStdString() << " page " << page << ": " << ud->objectName().toStdString() << " at "
                    << ud->x() << "," << ud->y() << ", its edit ends at " << e->geometry().right() << "," << e->y();
            }
            if (!tag.isEmpty())
                textsfit::SaveShot(&form, QStringLiteral("%1_page%2").arg(tag).arg(page, 2, 10, QLatin1Char('0')));
        }
    }

    // An edit of an up-down holds every value of the up-down's range.
    static QStringList RangeTexts(QLineEdit *e)
    {
        QStringList texts;
        for (auto *ud : e->parentWidget()->findChildren<TUpDown *>(Qt::FindDirectChildrenOnly))
            if (ud->Associate() == e)
                texts << ud->FormatPosition(ud->Min()) << ud->FormatPosition(ud->Max());
        return texts;
    }

    textsfit::FitReport report{RangeTexts};
    testsupport::SimUnit sim;
    // The room a page's controls stay in: the layout's; empty: the sheet's
    // own, which grows for them.
    QSize sheetBounds{kSheetClientWidth, kSheetClientHeight};
};

// The settings under which the pages show the most controls; some exclude
// each other, so there are three.
struct PageState {
    const char *Name;
    std::function<void(ParamRecord &)> Set;
    int InjectionTable;
};

std::vector<PageState> PageStates()
{
    return {
    {"state A",
     [](ParamRecord &r) {
         r.BikeCode = 8;
         r.InjectionMode = 1;
         r.GearSystem = 0;
         r.GearCount = 6;
         r.IdleMode = 1;
         r.IdleAdvance[0] = 1;
         r.PowerOut[0].OutMode = 2;
         r.PowerOut[1].OutMode = 2;
         r.Potentiometer[0] = 1;
         r.Tps3ptOn = 1;
     },
     InjectionPage::kComp},
    {"state B",
     [](ParamRecord &r) {
         r.InjectionMode = 2;
         r.GearSystem = 1;
         r.GearCount = 6;
         r.IdleMode = 2;
         r.IdleAdvance[0] = 1;
         r.PowerOut[1].OutMode = 3;
         r.Potentiometer[0] = 3;
         r.Tps3ptOn = 0;
     },
     InjectionPage::kInj1},
    {"state C",
     [](ParamRecord &r) {
         r.GearSystem = 2;
         r.IdleMode = 0;
         r.IdleAdvance[0] = 0;
     },
     InjectionPage::kInj1},
    };
}

// A set with the page state opened, and the Injection page's table chosen.
void ApplyPageState(RecordingForm &form, const PageState &state, const QString &folder)
{
    OpenFile(form, WriteSet(form, folder + QStringLiteral("/state.vrt"), [&](ParamSet &set) {
                 state.Set(set.Record);
                 RecordToImage(set);
                 ImageToRecord(set);
             }));
    if (TTab *tab = form.TabInjection())
        tab->SelectTable(state.InjectionTable);
}

} // namespace

TEST_F(TextsFit, WindowAndEveryPageInEveryLanguage)
{
    if (!OnALargeScreen())
        return;
    struct Case {
        int language;
        int switchTo; // -1: stays in the start language
    };
    const Case cases[] = {{0, -1}, {1, -1}, {2, -1}, {3, -1}, {1, 0}, {0, 3}};
    for (const Case &c : cases) {
        auto form = StartIn(c.language);
        int language = c.language;
        if (c.switchTo >= 0) {
            form->MenuLanguageClick(c.switchTo);
            language = c.switchTo;
            QCoreApplication::processEvents();
        }
        QString tag = QString::fromLatin1(kLanguageTags[language]);
        if (c.switchTo >= 0)
            tag = QString::fromLatin1(kLanguageTags[c.language]) + QStringLiteral("-to-") + tag;

        // Before any frame: the live labels show their link-down texts.
        for (const char *name : {"LabelMon_Jet_A", "LabelMaxInjProcent", "LabelGear", "LabelMon_Ign", "LabelVoda",
                                 "LabelRpm", "LabelMonServo", "LabelMonSpeed"}) {
            auto *l = form->findChild<QLabel *>(QString::fromLatin1(name));
            ASSERT_NE(l, nullptr) << name;
            EXPECT_TRUE(l->text().contains(QStringLiteral("---"))) << tag.toStdString() << " " << name;
        }
        CheckPages(*form, tag + QStringLiteral(" at start"), nullptr);
        // No placeholder repeats what its caption already says ("= = ---").
        for (const QLabel *l : form->findChildren<QLabel *>()) {
            QString text = l->text();
            text.remove(QLatin1Char(' '));
            EXPECT_FALSE(text.contains(QStringLiteral("=="))) << tag.toStdString() << " "
                                                               << l->objectName().toStdString() << ": \""
                                                               << l->text().toStdString() << "\"";
        }

        // The live values at their widest, in the detailed representation,
        // with the page settings that show the most controls.
        Part<QCheckBox>(*form, "CheckBoxExtMonitor")->setChecked(true);
        bool firstState = true;
        for (const PageState &state : PageStates()) {
            ApplyPageState(*form, state, dir.path());
            const QString where = tag + QLatin1Char(' ') + QString::fromLatin1(state.Name);
            bool firstFrame = true;
            for (auto &[name, frame] : WidestFrames()) {
                if (!firstState && !firstFrame)
                    break;
                Tick(*form, &frame);
                Tick(*form, &frame);
                CheckPages(*form, where + QLatin1Char(' ') + name, &frame,
                           firstFrame ? tag + QLatin1Char('_') + QString::fromLatin1(state.Name).right(1)
                                      : QString());
                firstFrame = false;
            }
            firstState = false;
        }
        // The About window in the language.
        {
            TFormAbout about(form.get(), QStringLiteral("Aug 27 2018"), QStringLiteral("10:29:26"));
            about.show();
            QCoreApplication::processEvents();
            report.Check(&about, tag + QStringLiteral(" About"));
            textsfit::SaveShot(&about, tag + QStringLiteral("_About"));
        }
        // Every hint in the status bar, at the window's own width.
        {
            auto *bar = form->findChild<TStatusBar1 *>(QStringLiteral("StatusBar1"));
            ASSERT_NE(bar, nullptr);
            QStringList hints;
            for (const QWidget *w : form->findChildren<QWidget *>())
                hints << HintRoute::HintOf(w);
            for (const QAction *a : form->findChildren<QAction *>())
                hints << a->statusTip();
            hints.removeDuplicates();
            for (const QString &hint : hints) {
                if (hint.isEmpty())
                    continue;
                bar->OnHint(hint);
                QCoreApplication::processEvents();
                report.Check(bar, tag + QStringLiteral(" hint"));
            }
            bar->OnHint(QString());
            QCoreApplication::processEvents();
        }
        // Every tuning message.
        for (int code = 0; code <= 25; ++code) {
            Frame f(0x00);
            f.Byte(131, code).Byte(137, code);
            Tick(*form, &f);
            report.Check(form.get(), tag + QStringLiteral(" tuning message %1").arg(code));
        }
    }
    for (const std::string &line : report.Offences())
        ADD_FAILURE() << line;
}



// At a large general font on a dark palette, on a screen with room for the
// whole window, the same holds in every language: the controls move apart
// as far as their texts need, group boxes and radio groups take their
// taller titles, and the sheets grow for what no longer fits the layout. A
// font between the layout's and the large one fits alike.
TEST_F(TextsFit, ALargeFontOnADarkPaletteInEveryLanguage)
{
    if (!OnALargeScreen())
        return;
    const testsupport::PaletteScope dark(testsupport::DarkPalette());
    sheetBounds = QSize();
    struct Case {
        int points;
        std::vector<int> languages;
    };
    const Case cases[] = {{16, {0, 1, 2, 3}}, {12, {0, 1}}};
    for (const Case &c : cases) {
        const testsupport::FontScope font(c.points);
        for (int language : c.languages) {
            auto form = StartIn(language);
            // At the size its layout asks for (the start takes the size the
            // window had in the language before).
            form->resize(LayoutNeed(form.get()));
            Settle(*form);
            const QString tag = QStringLiteral("%1pt_").arg(c.points) + QString::fromLatin1(kLanguageTags[language]);
            CheckPages(*form, tag + QStringLiteral(" at start"), nullptr, tag);
            // The live values at their widest, with the settings that show
            // the most controls.
            Part<QCheckBox>(*form, "CheckBoxExtMonitor")->setChecked(true);
            ApplyPageState(*form, PageStates().front(), dir.path());
            auto frames = WidestFrames();
            Tick(*form, &frames.front().second);
            Tick(*form, &frames.front().second);
            CheckPages(*form, tag + QStringLiteral(" high values"), &frames.front().second);
            form->FormClose();
        }
    }
    for (const std::string &line : report.Offences())
        ADD_FAILURE() << line;
}
