// The main window against the simulated unit: start-up opens the port (the
// unit linked as ports/COM1 in a temporary data folder) and listens for the
// loader, the function keys start the transfers, the loader borrows and
// gives back the port over the real socket, and message boxes raised by a
// tick never run the tick inside itself.
#include "mainwindow/core/settings.h"
#include "mainwindow/hlav.h"
#include "mainwindow/status_bar.h"
#include "mapeditor/tab.h"
#include "pages/page_controls.h"
#include "pages/pages.h"
#include "platform/loader_socket.h"
#include "platform/messages.h"
#include "platform/serial_port.h"
#include "support/lib/sim_unit.h"
#include "support/lib/wait_until.h"
#include "window_sim_step.h"
#include "texts/lngstr.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QCheckBox>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <functional>
#include <memory>

using testsupport::SimUnit;

namespace {

struct Box {
    QString text;
    bool duringTick;
    uint8_t mode;
    bool formCreated;
};

class LinkWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        qputenv("XDG_DATA_HOME", dir.path().toLocal8Bit());
        runtimeDir = qgetenv("XDG_RUNTIME_DIR");
        qunsetenv("XDG_RUNTIME_DIR");  // the loader's socket goes into the data folder
        LanguageIndex = LangEnglish;
        ASSERT_TRUE(sim.Start());
        previous = platform::SetMessageHandler([this](const platform::MessageRequest &r) {
            boxes.push_back(Box{r.text, form && form->InTick(), form ? form->State().Comms.Link.TransferMode : uint8_t(0),
                                form && form->State().FormCreated});
            if (onBox)
                onBox();
            return answer;
        });
    }
    void TearDown() override
    {
        form.reset();
        platform::SetMessageHandler(previous);
        qunsetenv("XDG_DATA_HOME");
        if (!runtimeDir.isEmpty())
            qputenv("XDG_RUNTIME_DIR", runtimeDir);
    }

    // Creates the form with the unit as COM1 (or without it) and stops its
    // timer: the test steps the loop itself.
    template <class Form = AnsweringForm>
    void Start(bool linked = true)
    {
        form = std::make_unique<Form>();
        if (linked) {
            ASSERT_TRUE(sim.LinkAs(form->State().Folders.DataFolder, 1));
        }
        form->SetArguments({});
        form->FormCreate();
        MainLoopTimer(*form)->stop();
    }
    void Tick() { TickWindowWithUnit(*form, sim); }
    // Ticks until what is named holds.
    testing::AssertionResult TickUntil(std::string_view what, const std::function<bool()> &done)
    {
        return testsupport::WaitUntil(what, done, [this] { Tick(); });
    }
    // Ticks until the unit has answered the identification of a start.
    testing::AssertionResult TickUntilIdentified()
    {
        return TickUntil("the unit identified", [this] {
            return form->State().Comms.Link.Connected == 1 && !form->State().Comms.Ident.UnitTypeText.isEmpty();
        });
    }
    // Every byte of the unit 0x33, the window started and shown, and the
    // unit identified.
    testing::AssertionResult StartShownWithAFilledUnit()
    {
        for (auto &b : sim.Memory())
            b = 0x33;
        Start();
        form->show();
        return TickUntilIdentified();
    }
    // Ticks until the link lost is up again (the unit answers).
    testing::AssertionResult TickUntilLinked()
    {
        return TickUntil("the link up", [this] { return form->State().Comms.Link.Connected == 1; });
    }
    // Ticks until the unit has taken the write of a block (of blocks 1 to
    // 13, or of block n) since the call.
    testing::AssertionResult TickUntilBlockIsIn(uint8_t n = 0)
    {
        const size_t from = sim.Commands().size();
        const std::string what = n ? "block " + std::to_string(n) + " in the unit" : std::string("a block in the unit");
        return TickUntil(what, [this, n, from] {
            const auto &c = sim.Commands();
            return std::any_of(c.begin() + std::ptrdiff_t(std::min(from, c.size())), c.end(),
                               [n](uint8_t x) { return n ? x == n : x >= 1 && x <= 13; });
        });
    }
    // The user shows a page by its tab.
    void ShowPage(int page)
    {
        Part<QTabWidget>(*form, "PageControl1")->setCurrentIndex(page);
        QCoreApplication::processEvents();
        ASSERT_EQ(form->State().Params.CurrentPage, page);
    }
    void RunTransfer()
    {
        EXPECT_TRUE(TickUntil("the transfer over", [this] { return form->State().Comms.Link.TransferMode == kTransferIdle; }));
    }
    // Sends loader records over the socket and lets the event loop take them.
    void SendLoader(std::initializer_list<platform::LoaderRecord> records, const std::function<bool()> &done)
    {
        const std::vector<platform::LoaderRecord> v(records);
        ASSERT_TRUE(platform::SendLoaderRecords(form->State().Comms.Loader.Path(), v.data(), int(v.size())));
        ASSERT_TRUE(testsupport::WaitUntil("the loader's records taken", done));
    }

    // A loader that reads its answers: connects to the common socket and
    // writes the records (then shuts down its writing side).
    int LoaderSends(std::initializer_list<platform::LoaderRecord> records)
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un a {};
        a.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(form->State().Comms.Loader.Path());
        std::memcpy(a.sun_path, path.constData(), size_t(path.size()));
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&a), sizeof a) != 0) {
            ADD_FAILURE() << "connect: " << std::strerror(errno);
            ::close(fd);
            return -1;
        }
        for (const platform::LoaderRecord &r : records) {
            uint8_t bytes[12];
            const uint32_t v[3] = {r.msg, uint32_t(r.wparam), uint32_t(r.lparam)};
            for (int f = 0; f < 3; ++f)
                for (int b = 0; b < 4; ++b)
                    bytes[f * 4 + b] = uint8_t(v[f] >> (8 * b));
            EXPECT_EQ(::send(fd, bytes, sizeof bytes, MSG_NOSIGNAL), ssize_t(sizeof bytes));
        }
        ::shutdown(fd, SHUT_WR);
        return fd;
    }
    // Its answers, read while the window's event loop runs until the window
    // closes the connection, and the close.
    std::vector<int32_t> LoaderAnswers(int fd)
    {
        std::vector<uint8_t> bytes;
        bool closed = false;
        EXPECT_TRUE(testsupport::WaitUntil("the loader's answers and the close of its connection", [&] {
            for (;;) {
                uint8_t chunk[64];
                const ssize_t r = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
                if (r > 0) {
                    bytes.insert(bytes.end(), chunk, chunk + r);
                    continue;
                }
                closed = r == 0 || (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
                return closed;
            }
        }));
        ::close(fd);
        std::vector<int32_t> out;
        for (size_t at = 0; at + 4 <= bytes.size(); at += 4)
            out.push_back(int32_t(uint32_t(bytes[at]) | (uint32_t(bytes[at + 1]) << 8)
                                  | (uint32_t(bytes[at + 2]) << 16) | (uint32_t(bytes[at + 3]) << 24)));
        return out;
    }

    QTemporaryDir dir;
    QByteArray runtimeDir;
    SimUnit sim;
    std::unique_ptr<AnsweringForm> form;
    std::vector<Box> boxes;
    std::function<void()> onBox;
    platform::MsgResult answer = platform::MsgResult::Ok;
    platform::MessageHandler previous;
};

} // namespace

TEST_F(LinkWindow, StartUpOpensThePortAndListensShutDownUndoesBoth)
{
    Start();
    EXPECT_TRUE(form->State().Comms.Port.PortHandle.IsOpen());
    EXPECT_EQ(form->State().Comms.Link.LinkWatchdog, 18);
    EXPECT_EQ(form->State().Comms.Link.PortErrorShown, 0);
    EXPECT_EQ(Part<QLabel>(*form, "LabelCom")->text(), "COM= COM1");
    EXPECT_FALSE(form->State().Comms.Link.Display.LabelVisible);
    EXPECT_FALSE(form->State().Comms.Link.Display.GaugeVisible);
    EXPECT_EQ(form->State().Comms.Link.Display.Maximum, 14);
    EXPECT_FALSE(form->State().States.UndoEnabled);
    ASSERT_TRUE(form->State().Comms.Loader.IsListening());
    const QString socket = form->State().Comms.Loader.Path();
    EXPECT_EQ(socket, form->State().Folders.DataFolder + "loader.sock");
    EXPECT_TRUE(QFileInfo::exists(socket));

    // The first idle step asks for the identification; the link comes up.
    ASSERT_TRUE(TickUntilIdentified());
    ASSERT_FALSE(sim.Commands().empty());
    EXPECT_EQ(sim.Commands().front(), 0x40);
    EXPECT_TRUE(form->State().Comms.Labels.LabelVersionVisible);
    EXPECT_TRUE(boxes.empty());

    form->FormClose();
    EXPECT_FALSE(form->State().Comms.Port.PortHandle.IsOpen());
    EXPECT_EQ(form->State().Comms.Link.Connected, 0);
    EXPECT_FALSE(QFileInfo::exists(socket));
}

TEST_F(LinkWindow, AFixedPortThatFailsAtStartIsReportedOnceAfterStartUp)
{
    Start(false);
    EXPECT_FALSE(form->State().Comms.Port.PortHandle.IsOpen());
    EXPECT_TRUE(boxes.empty());  // not from inside the start-up
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes.size(), 1u);
    // The second line names what was tried (no link in the data folder: the
    // numbering rule's device).
    EXPECT_EQ(boxes[0].text, "Com opening error!\nPort tried: COM1 (/dev/ttyUSB0)");
    EXPECT_TRUE(boxes[0].formCreated);
    // Later re-opens stay silent.
    for (int i = 0; i < 70; ++i)
        Tick();
    EXPECT_EQ(form->State().Comms.Link.PortErrorShown, 1);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(form->State().Comms.Labels.LabelSpojeniVisible);
    ExpectControlsShow(*form, "link lost");
    EXPECT_FALSE(Part<QLabel>(*form, "LabelSpojeni")->isHidden());
}

// The box of the port that fails at start speaks the language the program
// starts in, both lines.
TEST_F(LinkWindow, TheOpeningErrorAtStartSpeaksTheLanguage)
{
    struct Case {
        const char *word;
        const char *box;
    };
    const Case cases[] = {
        {"ENGLISH", "Com opening error!\nPort tried: COM1 (/dev/ttyUSB0)"},
        {"DEUTSCH", "Fehler beim Öffnen des COM-Ports!\nVersuchter Anschluss: COM1 (/dev/ttyUSB0)"},
        {"FRENCH", "Erreur d'ouverture du port COM!\nPort essayé : COM1 (/dev/ttyUSB0)"},
        {"CESKY", "Chyba při otevírání portu COM!\nZkoušený port: COM1 (/dev/ttyUSB0)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        boxes.clear();
        form = std::make_unique<AnsweringForm>();
        form->SetArguments({QString::fromLatin1(c.word)});
        form->FormCreate();
        MainLoopTimer(*form)->stop();
        QCoreApplication::processEvents();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, QString::fromUtf8(c.box));
        form.reset();
    }
    LanguageIndex = LangEnglish;
}

TEST_F(LinkWindow, TheBikePageNamesTheUnitAsSoonAsItIsIdentified)
{
    Start();
    auto *type = form->findChild<QLabel *>(QStringLiteral("LabelVerze1"));
    auto *date = form->findChild<QLabel *>(QStringLiteral("LabelVerze2"));
    ASSERT_NE(type, nullptr);
    ASSERT_NE(date, nullptr);
    const QString before = type->text();
    ASSERT_TRUE(TickUntil("the unit identified", [this] { return !form->State().Comms.Ident.UnitTypeText.isEmpty(); }));
    // No page was filled since the start: the identification itself shows it.
    ASSERT_NE(form->State().Comms.Ident.UnitTypeText, before);
    EXPECT_EQ(type->text(), form->State().Comms.Ident.UnitTypeText);
    EXPECT_EQ(date->text(), form->State().Comms.Ident.UnitDateText);
    // A file saved now names the unit that answered.
    EXPECT_EQ(form->State().Params.LabelVerze1, form->State().Comms.Ident.UnitTypeText);
    EXPECT_EQ(form->State().Params.LabelVerze2, form->State().Comms.Ident.UnitDateText);
    EXPECT_EQ(form->State().Params.LabelVerze3, form->State().Comms.Ident.UnitTimeText);
}

// The name a unit gives is shown as the characters it holds, in the Bike
// page's label and in the status bar: markup in it sizes nothing and loads
// nothing.
TEST_F(LinkWindow, AUnitsNameIsShownAsTheCharactersItHolds)
{
    const QByteArray name = "<img width=4000 height=4000>";
    ASSERT_LE(name.size(), 30);
    std::copy(name.begin(), name.end(), sim.Ident().begin() + 16);
    Start();
    form->resize(1200, 700);
    form->show();
    QCoreApplication::processEvents();
    const QSize shown = form->size();
    auto *type = form->findChild<QLabel *>(QStringLiteral("LabelVerze1"));
    ASSERT_NE(type, nullptr);
    auto *bar = form->findChild<TStatusBar1 *>();
    ASSERT_NE(bar, nullptr);
    for (int i = 0; i < 200 && !bar->PanelText(TStatusBar1::PanelStatus).startsWith(QLatin1String(name)); ++i)
        Tick();
    QCoreApplication::processEvents();
    EXPECT_EQ(type->text(), QLatin1String(name));
    ASSERT_TRUE(bar->PanelText(TStatusBar1::PanelStatus).startsWith(QLatin1String(name)))
        << bar->PanelText(TStatusBar1::PanelStatus).toStdString();
    for (QLabel *label : {type, bar->PanelLabel(TStatusBar1::PanelStatus)}) {
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        EXPECT_LT(label->sizeHint().width(), 1000);
        EXPECT_LT(label->sizeHint().height(), 100);
    }
    EXPECT_EQ(form->size(), shown);
}

TEST_F(LinkWindow, FunctionKeysStartReadVerifyAndProgram)
{
    Start();
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));

    for (auto &b : sim.Memory())
        b = 0x33;
    QTest::keyClick(form.get(), Qt::Key_F9);
    EXPECT_EQ(form->State().Comms.Link.TransferMode, kTransferProgram);
    for (int i = 0; i < 3; ++i)
        Tick();
    // The window shows the run's progress as its state has it.
    ExpectControlsShow(*form, "while programming");
    EXPECT_FALSE(Part<QProgressBar>(*form, "CGaugeProgram")->isHidden());
    RunTransfer();
    EXPECT_EQ(sim.Memory(), form->State().Params.Image.Bytes);
    // The run as a whole reports the programming, from the first idle tick
    // after the last reply (which may have been taken between ticks).
    Tick();
    EXPECT_EQ(form->State().Comms.Link.Display.Text, "Program device: OK");
    ExpectControlsShow(*form, "programmed");
    EXPECT_EQ(Part<QLabel>(*form, "LabelHlaseni")->text(), "Program device: OK");

    QTest::keyClick(form.get(), Qt::Key_F8);
    EXPECT_EQ(form->State().Comms.Link.TransferMode, kTransferVerify);
    RunTransfer();
    EXPECT_EQ(form->State().Comms.Link.Display.Text, "Verify: OK");

    // A file saved: the caption names it, until the unit's set is read.
    const QString saved = dir.filePath(QStringLiteral("bike.vrt"));
    form->SaveAnswer = [&](const QString &, int) { return std::optional<QString>(saved); };
    Item(*form, "MenuSave")->trigger();
    ASSERT_TRUE(form->windowTitle().endsWith(saved));
    sim.Memory()[5] ^= 0x01;
    QTest::keyClick(form.get(), Qt::Key_F7);
    EXPECT_EQ(form->State().Comms.Link.TransferMode, kTransferRead);
    EXPECT_EQ(form->windowTitle(), "  Torvik       ");
    RunTransfer();
    EXPECT_EQ(form->State().Comms.Link.Display.Text, "Verify: OK");
    EXPECT_EQ(form->State().Params.Image.Bytes[5], sim.Memory()[5]);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(LinkWindow, BlocksAFailedProgramLeftAreSaidAndGoOutWhenProgrammingAfterChangeIsTicked)
{
    Start();
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    ASSERT_TRUE(TickUntilIdentified());
    for (auto &b : sim.Memory())
        b = 0x33;
    // The unit stops answering once it has taken block 3.
    QTest::keyClick(form.get(), Qt::Key_F9);
    ASSERT_TRUE(TickUntilBlockIsIn(3));
    sim.SetFault(SimUnit::Fault::NoAnswer);
    RunTransfer();
    ASSERT_EQ(form->State().Comms.Link.Display.Text, "Program error!");

    const char *const texts[4] = {
        "Not yet in the ignition: blocks 4–13",
        "Noch nicht in der Zündung: Blöcke 4–13",
        "Pas encore dans le boîtier d'allumage : blocs 4–13",
        "Dosud není v zapalování: bloky 4–13",
    };
    for (uint8_t language = 0; language < 4; ++language) {
        LanguageIndex = language;
        Tick();
        EXPECT_EQ(Part<TStatusBar1>(*form, "StatusBar1")->PanelText(TStatusBar1::PanelStatus),
                  QString::fromUtf8(texts[language]));
    }
    LanguageIndex = LangEnglish;

    // The unit is back; ticking the box sends what waits, and the note goes.
    sim.SetFault(SimUnit::Fault::None);
    ASSERT_TRUE(TickUntilLinked());
    Part<QCheckBox>(*form, "CheckBoxProgHned")->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(form->State().Comms.Link.TransferMode, kTransferProgram);
    RunTransfer();
    EXPECT_EQ(sim.Memory(), form->State().Params.Image.Bytes);
    for (int i = 0; i < 10; ++i)
        Tick();
    EXPECT_EQ(form->State().Comms.Labels.StatusPanel4, form->State().Status.StatusText);
    EXPECT_FALSE(form->State().Comms.Labels.StatusPanel4.startsWith("Not yet"));
}

namespace {

// The close question, while it is open: a box of the window's own.
QMessageBox *CloseQuestion(const QWidget &form)
{
    for (QMessageBox *box : form.findChildren<QMessageBox *>(QStringLiteral("CloseQuestion")))
        if (box->isVisible())
            return box;
    return nullptr;
}

} // namespace

// A close while the unit is being programmed (the window's close button,
// Alt+F4 and File > Exit all come here) asks first: Yes lets the programming
// finish and then closes, No stays. A run that fails after Yes asks again,
// with its failure and the blocks it left: the unit is never left
// half-programmed without a word. The box runs no event loop of its own:
// the loop's ticks go on as always while it is open.
TEST_F(LinkWindow, AClosingWindowAsksWhileTheUnitIsBeingProgrammed)
{
    struct Case {
        const char *name;
        QMessageBox::StandardButton answer;
        bool unitGoesSilent;
        bool closes;
    };
    const Case cases[] = {
        {"stay", QMessageBox::No, false, false},
        {"finish, then close", QMessageBox::Yes, false, true},
        {"finish, but the unit goes silent", QMessageBox::Yes, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        form.reset();
        sim.SetFault(SimUnit::Fault::None);
        ASSERT_TRUE(StartShownWithAFilledUnit());
        boxes.clear();
        form->MenuProgramClick();
        ASSERT_TRUE(TickUntilBlockIsIn());
        ASSERT_EQ(form->State().Comms.Link.TransferMode, kTransferProgram);
        EXPECT_FALSE(form->close());
        QMessageBox *box = CloseQuestion(*form);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), TranslateText(1, lng1::kCloseWhileProgramming, 0));
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Yes));
        EXPECT_FALSE(form->close()) << "a second close waits for the answer";
        EXPECT_EQ(form->findChildren<QMessageBox *>(QStringLiteral("CloseQuestion")).size(), 1);
        box->button(c.answer)->click();
        EXPECT_EQ(CloseQuestion(*form), nullptr);
        EXPECT_TRUE(form->isVisible());
        if (c.unitGoesSilent)
            sim.SetFault(SimUnit::Fault::NoAnswer);
        EXPECT_TRUE(TickUntil("the programming over or the window closed", [this] {
            return !form->isVisible() || form->State().Comms.Link.TransferMode != kTransferProgram;
        }));
        Tick();
        EXPECT_EQ(form->State().Closed, c.closes);
        EXPECT_EQ(!form->isVisible(), c.closes);
        if (c.unitGoesSilent) {
            EXPECT_EQ(form->State().Comms.Link.Display.Text, "Program error!");
            box = CloseQuestion(*form);
            ASSERT_NE(box, nullptr) << "the failed run is told";
            EXPECT_TRUE(box->text().startsWith("Program error!\nNot yet in the ignition: blocks "))
                << box->text().toStdString();
            box->button(QMessageBox::No)->click();
            Tick();
            EXPECT_TRUE(form->isVisible());
        } else {
            EXPECT_EQ(sim.Memory(), form->State().Params.Image.Bytes) << "the whole set is in the unit";
        }
        EXPECT_TRUE(boxes.empty());
    }

    // With nothing being programmed the window closes at once.
    form.reset();
    sim.SetFault(SimUnit::Fault::None);
    Start();
    form->show();
    EXPECT_TRUE(form->close());
    EXPECT_EQ(CloseQuestion(*form), nullptr);
    EXPECT_TRUE(boxes.empty());
}

// The question follows the run it asks about while it waits for an answer:
// once the programming has finished nothing holds the close, which goes on;
// when the run fails, the box tells so and asks about the blocks it left.
TEST_F(LinkWindow, TheCloseQuestionFollowsTheRunItAsksAbout)
{
    for (bool unitGoesSilent : {false, true}) {
        SCOPED_TRACE(unitGoesSilent ? "the unit goes silent" : "the run finishes");
        form.reset();
        sim.SetFault(SimUnit::Fault::None);
        ASSERT_TRUE(StartShownWithAFilledUnit());
        form->MenuProgramClick();
        ASSERT_TRUE(TickUntilBlockIsIn());
        EXPECT_FALSE(form->close());
        ASSERT_NE(CloseQuestion(*form), nullptr);
        if (unitGoesSilent)
            sim.SetFault(SimUnit::Fault::NoAnswer);
        EXPECT_TRUE(TickUntil("the programming over or the window closed", [this] {
            return !form->isVisible() || form->State().Comms.Link.TransferMode != kTransferProgram;
        }));
        Tick();
        if (!unitGoesSilent) {
            EXPECT_EQ(CloseQuestion(*form), nullptr);
            EXPECT_TRUE(form->State().Closed) << "closed without waiting for an answer that no longer matters";
            EXPECT_EQ(sim.Memory(), form->State().Params.Image.Bytes);
            continue;
        }
        QMessageBox *box = CloseQuestion(*form);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->text().startsWith("Program error!\nNot yet in the ignition: blocks "))
            << box->text().toStdString();
        EXPECT_TRUE(box->text().endsWith(TranslateText(1, lng1::kCloseWithBlocksMissing, 0)));
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No)) << "Enter stays";
        box->button(QMessageBox::Yes)->click();
        EXPECT_TRUE(form->State().Closed);
    }
}

// A close while the unit holds only part of the set shown (a run that
// stopped after block 10, or that a Verify took the place of) asks first,
// naming the blocks that are not in it; No stays, Yes closes. Once the
// window holds the unit's set again (a Read) the close is as quick as ever.
TEST_F(LinkWindow, ACloseAfterAProgramThatStoppedAsksFirstNamingTheBlocks)
{
    // A window started afresh against the unit, linked.
    const auto startLinked = [this] {
        form.reset();
        sim.SetFault(SimUnit::Fault::None);
        sim.ClearCommands();
        Start();
        form->show();
        EXPECT_TRUE(TickUntilIdentified());
    };
    // A Program run until it has sent block 10.
    const auto programToBlock10 = [this] {
        form->MenuProgramClick();
        EXPECT_TRUE(TickUntilBlockIsIn(10));
    };
    enum class Stop { UnitSilent, VerifyTakesOver };
    for (Stop stop : {Stop::UnitSilent, Stop::VerifyTakesOver}) {
        SCOPED_TRACE(stop == Stop::UnitSilent ? "the unit went silent" : "a Verify took over");
        for (auto &b : sim.Memory())
            b = 0x33;
        startLinked();
        programToBlock10();
        ASSERT_EQ(form->State().Comms.Link.TransferMode, kTransferProgram);
        if (stop == Stop::UnitSilent)
            sim.SetFault(SimUnit::Fault::NoAnswer);
        else
            form->MenuVerifyClick();
        RunTransfer();
        const char *error = stop == Stop::UnitSilent ? "Program error!" : "Verify error!";
        ASSERT_EQ(form->State().Comms.Link.Display.Text, error);
        Tick();
        EXPECT_EQ(Part<TStatusBar1>(*form, "StatusBar1")->PanelText(TStatusBar1::PanelStatus).toStdString(),
                  "Not yet in the ignition: blocks 11–13");

        EXPECT_FALSE(form->close());
        QMessageBox *box = CloseQuestion(*form);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text().toStdString(),
                  (QString::fromUtf8(error) + QStringLiteral("\nNot yet in the ignition: blocks 11–13\n\n")
                   + TranslateText(1, lng1::kCloseWithBlocksMissing, 0))
                      .toStdString());
        box->button(QMessageBox::No)->click();
        EXPECT_FALSE(form->State().Closed);
        EXPECT_TRUE(form->isVisible());

        // Later, the transfer line gone: the blocks are still named.
        for (int i = 0; i < 210; ++i)
            Tick();
        EXPECT_FALSE(form->close());
        box = CloseQuestion(*form);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->text().startsWith("Not yet in the ignition: blocks 11–13\n\n")) << box->text().toStdString();
        box->button(QMessageBox::Yes)->click();
        EXPECT_TRUE(form->State().Closed);
        EXPECT_FALSE(form->isVisible());
    }

    startLinked();
    programToBlock10();
    sim.SetFault(SimUnit::Fault::NoAnswer);
    RunTransfer();
    sim.SetFault(SimUnit::Fault::None);
    form->MenuReadClick();
    RunTransfer();
    ASSERT_EQ(form->State().Comms.Link.ProgramUnfinished, 0) << "the window holds the unit's set";
    EXPECT_TRUE(form->close());
    EXPECT_EQ(CloseQuestion(*form), nullptr);
    EXPECT_TRUE(boxes.empty());

    // A Program that the unit never answered wrote nothing: the unit holds
    // its own set whole, and the close does not ask.
    startLinked();
    sim.SetFault(SimUnit::Fault::NoAnswer);
    form->MenuProgramClick();
    RunTransfer();
    ASSERT_EQ(form->State().Comms.Link.Display.Text, "Program error!");
    ASSERT_EQ(form->State().Comms.Link.ProgramUnfinished, 1);
    EXPECT_TRUE(form->close());
    EXPECT_EQ(CloseQuestion(*form), nullptr);
    sim.SetFault(SimUnit::Fault::None);
}

// Whether a message box's text shows whole in its label: wrapped within the
// label's height, or each line within its width.
static bool ShowsItsTextWhole(const QMessageBox &box)
{
    const auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    if (!label)
        return false;
    if (label->wordWrap())
        return label->heightForWidth(label->width()) <= label->height();
    const QFontMetrics fm(label->font());
    const int room = label->contentsRect().width();
    const QStringList lines = label->text().split(QLatin1Char('\n'));
    return std::all_of(lines.begin(), lines.end(), [&](const QString &line) { return fm.horizontalAdvance(line) <= room; });
}

// The close question keeps its size and its buttons where they are while it
// is open: when the transfer line's failure goes (200 ticks after "Program
// error!"), the text changes, and a click aimed at "No" still hits "No".
// The text shows whole before and after.
TEST_F(LinkWindow, TheCloseQuestionKeepsItsSizeAndButtonsWhileItsTextChanges)
{
    ASSERT_TRUE(StartShownWithAFilledUnit());
    form->MenuProgramClick();
    ASSERT_TRUE(TickUntilBlockIsIn(10));
    sim.SetFault(SimUnit::Fault::NoAnswer);
    RunTransfer();
    ASSERT_EQ(form->State().Comms.Link.Display.Text, "Program error!");
    EXPECT_FALSE(form->close());
    QMessageBox *box = CloseQuestion(*form);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
    QCoreApplication::processEvents();
    const QString first = box->text();
    ASSERT_TRUE(first.startsWith("Program error!\n")) << first.toStdString();
    EXPECT_TRUE(ShowsItsTextWhole(*box)) << first.toStdString();
    const QRect frame = box->geometry();
    const QRect no = box->button(QMessageBox::No)->geometry();
    const QRect yes = box->button(QMessageBox::Yes)->geometry();
    for (int i = 0; i < 260; ++i)
        Tick();
    QCoreApplication::processEvents();
    ASSERT_EQ(CloseQuestion(*form), box);
    EXPECT_NE(box->text(), first) << "the failure line has gone from the transfer line";
    EXPECT_TRUE(box->text().startsWith("Not yet in the ignition: blocks 11–13")) << box->text().toStdString();
    EXPECT_TRUE(ShowsItsTextWhole(*box)) << box->text().toStdString();
    EXPECT_EQ(box->geometry(), frame);
    EXPECT_EQ(box->button(QMessageBox::No)->geometry(), no);
    EXPECT_EQ(box->button(QMessageBox::Yes)->geometry(), yes);
    // The click where "No" was.
    QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton, Qt::NoModifier, no.center() - no.topLeft());
    QCoreApplication::processEvents();
    EXPECT_EQ(CloseQuestion(*form), nullptr);
    EXPECT_FALSE(form->State().Closed);
    sim.SetFault(SimUnit::Fault::None);
}

// A file dropped (or opened) while the unit is being programmed or read is
// refused with the reason: the Program sends every block from the set it
// started with, and the unit holds that set whole; after a Read the window
// shows the unit's set and its caption names no file, also when the set
// shown before it was saved while the Read ran. Once the transfer is over
// the file opens as ever.
TEST_F(LinkWindow, AFileOpenedDuringATransferIsRefusedAndUnitWindowAndCaptionAgree)
{
    ASSERT_TRUE(StartShownWithAFilledUnit());
    // Two sets that differ in the advance map (block 11) and in the first
    // injection map (blocks 2 and 3), so that a unit holding blocks of
    // both holds neither.
    const auto setWith = [this](const char *name, uint8_t advance, uint8_t cell) {
        return WriteSet(*form, dir.filePath(QString::fromLatin1(name)), [&](ParamSet &set) {
            set.Image.SetByte(AdrbBaseAdvance, advance);
            for (int i = 1500; i < 1650; ++i)
                set.Image.SetByte(i, cell);
            for (int w = 75; w < 225; ++w)
                set.Image.SetWord(w, uint16_t(100 * cell));
        });
    };
    const QString first = setWith("first.vrt", 9, 20);
    const QString other = setWith("other.vrt", 11, 25);
    ASSERT_TRUE(form->DropFiles({first}));
    ASSERT_TRUE(form->windowTitle().endsWith(first));

    struct Case {
        const char *name;
        std::function<void()> start;
        const char *refusal;
    };
    const Case cases[] = {
        {"Program", [this] { form->MenuProgramClick(); }, "the ignition is being programmed."},
        {"Read", [this] { form->MenuReadClick(); }, "the ignition's set is being read."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        const QString captionBefore = form->windowTitle();
        sim.ClearCommands();
        c.start();
        // Blocks up to 5 have gone (or come) when the file is dropped.
        ASSERT_TRUE(TickUntil("block 5 written or read", [this] {
            const auto &sent = sim.Commands();
            return std::count(sent.begin(), sent.end(), uint8_t(5)) > 0
                   || std::count(sent.begin(), sent.end(), uint8_t(0x45)) > 0;
        }));
        ASSERT_NE(form->State().Comms.Link.TransferMode, kTransferIdle);
        EXPECT_TRUE(form->DropFiles({other}));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(boxes[0].text.contains(QString::fromUtf8(c.refusal))) << boxes[0].text.toStdString();
        EXPECT_TRUE(boxes[0].text.contains(QDir::toNativeSeparators(other))) << boxes[0].text.toStdString();
        RunTransfer();
        ASSERT_EQ(form->State().Comms.Link.TransferMode, kTransferIdle);
        EXPECT_EQ(form->State().Comms.Link.Display.Text.right(3), QStringLiteral(" OK"))
            << form->State().Comms.Link.Display.Text.toStdString();
        EXPECT_EQ(sim.Memory(), form->State().Params.Image.Bytes) << "the unit and the window hold one set";
        EXPECT_EQ(form->State().Params.Image.Byte(AdrbBaseAdvance), 9);
        if (std::string(c.name) == "Program") {
            EXPECT_EQ(form->windowTitle(), captionBefore);
        } else {
            EXPECT_EQ(form->windowTitle(), QStringLiteral("  Torvik       ")) << "the unit's set is no file's";
        }
        EXPECT_NE(form->State().Settings.SaveDialogFileName, other);
    }

    // A save while the Read runs names the set before the Read; once the
    // unit's set is shown, the caption names no file.
    const QString saved = dir.filePath(QStringLiteral("saved.vrt"));
    form->MenuReadClick();
    const size_t readFrom = sim.Commands().size();
    ASSERT_TRUE(TickUntil("a block of the read asked for", [&] {
        const auto &sent = sim.Commands();
        return std::any_of(sent.begin() + std::ptrdiff_t(std::min(readFrom, sent.size())), sent.end(),
                           [](uint8_t x) { return x >= 0x41 && x <= 0x4D; });
    }));
    ASSERT_EQ(form->State().Comms.Link.TransferMode, kTransferRead);
    SaveFile(*form, saved);
    EXPECT_TRUE(form->windowTitle().endsWith(saved));
    RunTransfer();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("  Torvik       "));

    // Idle again: the file opens.
    boxes.clear();
    EXPECT_TRUE(form->DropFiles({other}));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(form->State().Params.Image.Byte(AdrbBaseAdvance), 11);
    EXPECT_TRUE(form->windowTitle().endsWith(other));
}

// A run that fails is shown in the transfer line however long it took: a
// slow unit (only every fifth frame answered) drags the programming past
// the line's 200 ticks, and the unit going silent after block 10 still
// shows "Program error!".
TEST_F(LinkWindow, AFailedRunIsShownHoweverLongItTook)
{
    ASSERT_TRUE(StartShownWithAFilledUnit());
    form->MenuProgramClick();
    int ticks = 0;
    ASSERT_TRUE(testsupport::WaitUntil(
        "block 10 in the unit", [this] { return std::count(sim.Commands().begin(), sim.Commands().end(), uint8_t(10)) > 0; },
        [&] {
            sim.SetFault(FramesWritten(*form) % 5 == 0 ? SimUnit::Fault::None : SimUnit::Fault::NoAnswer);
            Tick();
            ++ticks;
        }));
    ASSERT_GT(ticks, 200) << "the run outlasts the transfer line's time";
    ASSERT_EQ(form->State().Comms.Link.TransferMode, kTransferProgram);
    sim.SetFault(SimUnit::Fault::NoAnswer);
    RunTransfer();
    EXPECT_EQ(form->State().Comms.Link.Display.Text, "Program error!");
    auto *line = Part<QLabel>(*form, "LabelHlaseni");
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->text(), "Program error!");
}

// The question in the user's language.
TEST_F(LinkWindow, TheCloseQuestionSpeaksTheLanguage)
{
    LanguageIndex = LangGerman;
    Start();
    form->show();
    form->MenuProgramClick();
    form->close();
    QMessageBox *box = CloseQuestion(*form);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->text().startsWith(QString::fromUtf8("Die Zündung wird gerade programmiert.")));
    box->button(QMessageBox::No)->click();
    LanguageIndex = LangEnglish;
}

// Ended by the desktop session while the unit is being programmed and the
// close question is open: nothing is asked, the port is closed (the run
// ends as a close ends it) and the settings and the set are stored.
TEST_F(LinkWindow, TheEndOfTheSessionDuringAProgramEndsItAsACloseDoes)
{
    Start();
    form->show();
    ASSERT_TRUE(TickUntilIdentified());
    form->MenuProgramClick();
    ASSERT_TRUE(TickUntilBlockIsIn());
    EXPECT_FALSE(form->close());
    ASSERT_NE(CloseQuestion(*form), nullptr);
    const DeviceImage image = form->State().Params.Image;
    form->EndSession();
    EXPECT_TRUE(form->State().Closed);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(CloseQuestion(*form), nullptr);
    EXPECT_FALSE(form->State().Comms.Port.PortHandle.IsOpen());
    EXPECT_TRUE(boxes.empty());
    DeviceImage stored;
    ExtraStoredBytesArray extra{};
    ASSERT_TRUE(LoadDefaultIni(form->State().Folders.DefaultIniPath, stored, extra));
    EXPECT_EQ(stored, image);
}

// The transfer line above the pages keeps its height whether its message
// and gauge show or not: the tab row and the page never move.
TEST_F(LinkWindow, TheTransferMessageAndGaugeMoveNothing)
{
    Start(false);
    QCoreApplication::processEvents();  // the box about the missing port
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    auto *pages = Part<QTabWidget>(*form, "PageControl1");
    const auto pagesTop = [&] {
        QCoreApplication::processEvents();
        return pages->mapTo(form.get(), QPoint(0, 0)).y();
    };
    const int top = pagesTop();
    form->MenuProgramClick();
    ASSERT_FALSE(Part<QLabel>(*form, "LabelHlaseni")->isHidden());
    ASSERT_FALSE(Part<QProgressBar>(*form, "CGaugeProgram")->isHidden());
    EXPECT_EQ(pagesTop(), top) << "while programming";
    RunTransfer();
    ASSERT_EQ(form->State().Comms.Link.Display.Text, "Program error!");
    EXPECT_EQ(pagesTop(), top) << "the red error";
    for (int i = 0; i < 210; ++i)
        Tick();
    ASSERT_TRUE(Part<QLabel>(*form, "LabelHlaseni")->isHidden());
    EXPECT_EQ(pagesTop(), top) << "hidden again";
}

// With "Programming after change" ticked, the unit is to hold what the
// window shows: a change typed while it was silent reaches it once it
// answers again, and the note of what is missing goes.
TEST_F(LinkWindow, AChangeTypedWhileTheUnitIsSilentReachesItWhenItAnswersAgain)
{
    Start();
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    ASSERT_TRUE(TickUntilIdentified());
    Part<QCheckBox>(*form, "CheckBoxProgHned")->click();
    RunTransfer();
    ShowPage(PgBike);
    ASSERT_NE(form->State().Params.Image.Byte(954), 25);

    sim.Disconnect();  // the unit hears nothing
    auto *dwell = Part<TEdit>(*form, "EditDwellTime");
    dwell->setFocus(Qt::MouseFocusReason);
    dwell->selectAll();
    QTest::keyClicks(dwell, QStringLiteral("2500"));
    QTest::keyClick(dwell, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(form->State().Params.Image.Byte(954), 25);
    EXPECT_EQ(form->State().Comms.Link.TransferMode, kTransferProgram);
    RunTransfer();
    ASSERT_EQ(form->State().Comms.Link.Display.Text, "Program error!");
    const auto panel = [this] { return Part<TStatusBar1>(*form, "StatusBar1")->PanelText(TStatusBar1::PanelStatus); };
    Tick();
    EXPECT_EQ(panel(), "Not yet in the ignition: block 7");
    // A close asks about the block that could not be sent.
    EXPECT_FALSE(form->close());
    ASSERT_NE(CloseQuestion(*form), nullptr);
    EXPECT_TRUE(CloseQuestion(*form)->text().startsWith("Program error!\nNot yet in the ignition: block 7\n\n"));
    CloseQuestion(*form)->button(QMessageBox::No)->click();
    for (int i = 0; i < 40; ++i)
        Tick();
    EXPECT_NE(sim.Memory()[954], 25);

    ASSERT_TRUE(sim.Reconnect());
    int inUnitAfter = 0;
    ASSERT_TRUE(testsupport::WaitUntil("the change in the unit", [this] { return sim.Memory()[954] == 25; }, [&] {
        Tick();
        ++inUnitAfter;
    }));
    EXPECT_LE(inUnitAfter, 20) << "about a second after the unit is back";
    RunTransfer();
    Tick();
    EXPECT_EQ(panel(), form->State().Status.StatusText);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(LinkWindow, UndoAndRedoProgramTheirBlocksAfterAChange)
{
    Start();
    ASSERT_TRUE(TickUntilIdentified());
    Part<QCheckBox>(*form, "CheckBoxProgHned")->click();
    RunTransfer();
    sim.Memory() = form->State().Params.Image.Bytes;
    const auto original = form->State().Params.Image.Bytes;
    // A command's change: another injection mode.
    if (form->State().Params.Image.Byte(AdrbInjectionMode) == 2)
        form->Menu_Jet123NormalClick();
    else
        form->Menu_Jet123StejnyClick();
    const auto changed = form->State().Params.Image.Bytes;
    ASSERT_NE(changed, original);
    // The write commands of the blocks the change touched, in order.
    std::vector<uint8_t> writesOfChange;
    for (int block = 1; block < kLinkBlockCount; ++block)
        for (int i = (block - 1) * kLinkBlockSize; i < block * kLinkBlockSize; ++i)
            if (original[size_t(i)] != changed[size_t(i)]) {
                writesOfChange.push_back(uint8_t(block));
                break;
            }
    EXPECT_TRUE(form->State().States.UndoEnabled);
    RunTransfer();
    EXPECT_EQ(sim.Memory(), changed);

    sim.ClearCommands();
    form->SpeedButtonZpetClick();
    EXPECT_FALSE(form->State().States.UndoEnabled);
    EXPECT_TRUE(form->State().States.RedoEnabled);
    RunTransfer();
    EXPECT_EQ(sim.Memory(), original);
    std::vector<uint8_t> sentWrites;
    for (uint8_t c : sim.Commands())
        if (c < 0x30)
            sentWrites.push_back(c);
    EXPECT_EQ(sentWrites, writesOfChange);

    form->SpeedButtonZnovuClick();
    RunTransfer();
    EXPECT_EQ(sim.Memory(), changed);
    EXPECT_FALSE(form->State().States.RedoEnabled);
}

TEST_F(LinkWindow, LoaderBorrowsAndGivesBackThePortOverTheSocket)
{
    Start();
    ASSERT_TRUE(TickUntilIdentified());
    const QString caption = form->windowTitle();

    // A message for another port changes nothing.
    SendLoader({{platform::kMsgPortControl, 2, platform::kPortHandOverFresh},
                {platform::kMsgMonitorChar, 'W', 0}},
               [&] { return form->State().Comms.MonitorLine.MonitorLineBuffer == "W"; });
    EXPECT_EQ(form->State().Comms.Link.TransferMode, kTransferIdle);

    sim.ClearCommands();
    SendLoader({{platform::kMsgPortControl, 1, platform::kPortHandOverFresh}},
               [&] { return form->State().Comms.Link.TransferMode == kTransferHandOver; });
    Tick();  // the marked block-0 frame goes out at once
    EXPECT_EQ(sim.Commands(), std::vector<uint8_t>{0x00});
    EXPECT_EQ(sim.LastHandOverMarker(), (std::array<uint8_t, 2>{0xA5, 0x5A}));
    Tick();  // the unit's identification: the port is released
    EXPECT_EQ(form->State().Comms.Link.TransferMode, kTransferIdle);
    EXPECT_EQ(form->State().Comms.Link.PortEnabled, 0);
    EXPECT_FALSE(form->State().Comms.Port.PortHandle.IsOpen());
    EXPECT_EQ(form->State().Comms.Lent.LentPort, 1);
    EXPECT_EQ(form->windowTitle(), caption + "     (Disconnected by bootloader)");
    for (int i = 0; i < 40; ++i)
        Tick();
    EXPECT_FALSE(form->State().Comms.Labels.LabelSpojeniVisible);
    EXPECT_TRUE(form->State().Comms.Labels.LabelVersionVisible);

    // The port is given back: opened again, the caption loses the note, the
    // link comes back.
    SendLoader({{platform::kMsgPortControl, 1, platform::kPortGivenBack}},
               [&] { return form->State().Comms.Link.PortEnabled == 1; });
    EXPECT_TRUE(form->State().Comms.Port.PortHandle.IsOpen());
    EXPECT_EQ(form->windowTitle(), caption);
    EXPECT_TRUE(TickUntilLinked());

    // The monitor lines come the same way (the newline ends the "W" above).
    QByteArray line = "\nWMMON=ON\n";
    std::vector<platform::LoaderRecord> chars;
    for (char c : line)
        chars.push_back({platform::kMsgMonitorChar, c, 0});
    ASSERT_TRUE(platform::SendLoaderRecords(form->State().Comms.Loader.Path(), chars.data(), int(chars.size())));
    EXPECT_TRUE(testsupport::WaitUntil("the monitor line taken",
                                       [this] { return form->State().Comms.MonitorLine.MonitorFlag != 0; }));
    EXPECT_EQ(form->State().Comms.MonitorLine.MonitorFlag, 1);
    EXPECT_TRUE(boxes.empty());
}

// Two loaders ask for the port at the same moment: one is told that it gets
// it, the other that it is busy. The one that got it gives it back while it
// still holds it: the answer comes at once, no box opens, the caption loses
// its note, and the link comes back as soon as the port is free.
TEST_F(LinkWindow, LoadersAreAnsweredTrulyAndAGiveBackNeverWaitsForABox)
{
    Start();
    ASSERT_TRUE(TickUntilIdentified());
    const QString caption = form->windowTitle();
    const int first = LoaderSends({{platform::kMsgPortControl, 1, platform::kPortHandOverFresh}});
    const int second = LoaderSends({{platform::kMsgPortControl, 1, platform::kPortHandOverFresh}});
    EXPECT_EQ(LoaderAnswers(first), std::vector<int32_t> {1});
    EXPECT_EQ(LoaderAnswers(second), std::vector<int32_t> {platform::kLoaderAnswerBusy});
    RunTransfer();
    ASSERT_EQ(form->State().Comms.Link.PortEnabled, 0);
    EXPECT_EQ(form->windowTitle(), caption + "     (Disconnected by bootloader)");

    platform::SerialPort loader;
    ASSERT_TRUE(loader.Open(sim.SlavePath()));
    EXPECT_EQ(LoaderAnswers(LoaderSends({{platform::kMsgPortControl, 1, platform::kPortGivenBack}})),
              std::vector<int32_t> {1});
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(form->windowTitle(), caption);
    EXPECT_FALSE(form->State().Comms.Port.PortHandle.IsOpen());
    for (int i = 0; i < 20; ++i)
        Tick();
    EXPECT_FALSE(form->State().Comms.Port.PortHandle.IsOpen());

    loader.Close();
    EXPECT_TRUE(TickUntilLinked());
    EXPECT_TRUE(form->State().Comms.Port.PortHandle.IsOpen());
    EXPECT_EQ(form->State().Comms.Link.Connected, 1);
    EXPECT_EQ(form->windowTitle(), caption);
    QCoreApplication::processEvents();
    EXPECT_TRUE(boxes.empty());
}

// A copy that starts listens at its own socket before it holds its port, so
// that a loader's record sent on to it by another copy reaches it whenever
// it holds the port.
TEST_F(LinkWindow, TheWindowListensBeforeItHoldsItsPort)
{
    form = std::make_unique<AnsweringForm>();
    const QByteArray folder = QFile::encodeName(form->State().Folders.DataFolder);
    ASSERT_TRUE(sim.LinkAs(form->State().Folders.DataFolder, 1));
    const QByteArray slave = QFile::encodeName(sim.SlavePath());
    // The descriptors of this process on the unit's device: the unit's own,
    // and then the window's port.
    const auto onTheDevice = [slave] {
        std::vector<int> fds;
        if (DIR *d = ::opendir("/proc/self/fd")) {
            while (const dirent *e = ::readdir(d)) {
                char target[4096];
                const QByteArray link = QByteArray("/proc/self/fd/") + e->d_name;
                const ssize_t n = ::readlink(link.constData(), target, sizeof target);
                if (n > 0 && QByteArray(target, int(n)) == slave)
                    fds.push_back(std::atoi(e->d_name));
            }
            ::closedir(d);
        }
        return fds;
    };
    const std::vector<int> before = onTheDevice();
    const auto listening = [folder] {
        bool found = false;
        if (DIR *d = ::opendir(folder.constData())) {
            while (const dirent *e = ::readdir(d)) {
                const QByteArray name(e->d_name);
                found = found || (name.startsWith("loader-") && name.endsWith(".sock"));
            }
            ::closedir(d);
        }
        return found;
    };
    std::atomic<bool> stop {false};
    std::atomic<int> seen {0};  // 1: the socket was there when the port was held; 2: it was not
    std::thread watcher([&] {
        while (!stop) {
            for (int fd : onTheDevice())
                if (std::find(before.begin(), before.end(), fd) == before.end()) {
                    seen = listening() ? 1 : 2;
                    return;
                }
        }
    });
    form->SetArguments({});
    form->FormCreate();
    MainLoopTimer(*form)->stop();
    EXPECT_TRUE(testsupport::WaitUntil("the watcher seeing the port held", [&] { return seen != 0; },
                                       [] { QThread::msleep(1); }));
    stop = true;
    watcher.join();
    ASSERT_TRUE(form->State().Comms.Port.PortHandle.IsOpen());
    EXPECT_EQ(seen, 1) << (seen == 0 ? "the port was never seen held" : "the port was held before the socket listened");
}

// A file of another kind where the loader's socket belongs: the window
// comes up and tells that loaders cannot reach it, and why.
TEST_F(LinkWindow, AStartThatCannotMakeTheLoaderSocketSaysSo)
{
    form = std::make_unique<AnsweringForm>();
    const QString socketPath = form->State().Folders.DataFolder + "loader.sock";
    {
        QFile f(socketPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a socket");
    }
    ASSERT_TRUE(sim.LinkAs(form->State().Folders.DataFolder, 1));
    form->SetArguments({});
    form->FormCreate();
    MainLoopTimer(*form)->stop();
    ASSERT_TRUE(testsupport::WaitUntil("the box about the loader's socket", [this] { return !boxes.empty(); }));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].formCreated);
    EXPECT_TRUE(boxes[0].text.contains(socketPath)) << boxes[0].text.toStdString();
    EXPECT_TRUE(boxes[0].text.contains("another file of that name is in the way")) << boxes[0].text.toStdString();
    EXPECT_TRUE(boxes[0].text.contains("COM offline")) << boxes[0].text.toStdString();
    // The rest of the start is as usual: the port is open.
    EXPECT_TRUE(form->State().Comms.Port.PortHandle.IsOpen());
}

TEST_F(LinkWindow, AMessageBoxOfATickIsShownAfterTheTickHasReturned)
{
    Start();
    sim.SetProtocol(89);
    // The box's own event loop keeps the timer firing: stand in for it.
    int nestedTicks = 0;
    onBox = [&] {
        for (int i = 0; i < 3; ++i) {
            const int before = form->State().Comms.Link.TickCount;
            form->Timer1Timer();
            nestedTicks += form->State().Comms.Link.TickCount - before;
        }
    };
    form->MenuProgramClick();
    ASSERT_TRUE(TickUntil("the box about the protocol", [this] { return !boxes.empty(); }));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.endsWith("  PC-90, VRT-89"));
    EXPECT_FALSE(boxes[0].duringTick);
    EXPECT_EQ(boxes[0].mode, kTransferIdle);  // the transfer had ended cleanly
    EXPECT_EQ(nestedTicks, 3);                // the loop goes on while the box shows
    EXPECT_EQ(form->State().Comms.Link.TransferMode, kTransferIdle);
    EXPECT_EQ(sim.Commands(), std::vector<uint8_t>{0x00});
}

namespace {

// A window whose map-editor step asks for a tick, as a nested event loop
// inside the tick would.
struct NestingForm : AnsweringForm {
    int nestedTickCounts = 0;
    bool nestedSeenInTick = false;
    void PushLiveValues() override
    {
        // The start-up's own pushes (from the record's refresh) run before
        // any tick; only the ticks' pushes ask for a nested tick.
        if (!State().FormCreated) {
            TFormHlav::PushLiveValues();
            return;
        }
        nestedSeenInTick = InTick();
        const int before = this->State().Comms.Link.TickCount;
        Timer1Timer();
        nestedTickCounts += this->State().Comms.Link.TickCount - before;
    }
};

} // namespace

TEST_F(LinkWindow, ATickAskedForInsideATickIsSkipped)
{
    Start<NestingForm>();
    auto *f = static_cast<NestingForm *>(form.get());
    for (int i = 0; i < 10; ++i)
        Tick();
    EXPECT_EQ(f->State().Comms.Link.TickCount, 10);
    EXPECT_TRUE(f->nestedSeenInTick);
    EXPECT_EQ(f->nestedTickCounts, 0);
    EXPECT_FALSE(f->InTick());
}

namespace {

// Ticks until the unit's changed blocks have been read back and the window
// has taken the last of them.
void ReadBackChangedBlocks(TFormHlav &form, SimUnit &sim)
{
    EXPECT_TRUE(testsupport::WaitUntil("the changed blocks asked for", [&] { return sim.ChangedBlocks() == 0; },
                                       [&] { TickWindowWithUnit(form, sim); }));
    for (int i = 0; i < 4; ++i)
        TickWindowWithUnit(form, sim);
}

} // namespace

TEST_F(LinkWindow, ACoupledMapReadBackIsNoEditOfIt)
{
    Start();
    ASSERT_TRUE(TickUntilIdentified());
    form->Menu_Jet123CoupledClick();
    ShowPage(PgInjection);
    TTab *tab = form->TabInjection();
    ASSERT_NE(tab, nullptr);
    tab->SelectTable(0);
    const DeviceImage before = form->State().Params.Image;
    const int k = 15 * 1 + 3;  // row 1, column 3: block 2
    sim.Memory() = before.Bytes;
    const uint16_t inj1 = before.Word(75 + k);
    ASSERT_GT(inj1, 0);
    // The unit doubled the cell itself.
    sim.Memory()[size_t(2 * (75 + k))] = uint8_t((2 * inj1) & 0xFF);
    sim.Memory()[size_t(2 * (75 + k) + 1)] = uint8_t((2 * inj1) >> 8);
    sim.SetChangedBlocks(1u << 1);
    ReadBackChangedBlocks(*form, sim);
    ASSERT_EQ(form->State().Params.Image.Word(75 + k), 2 * inj1);
    CSheet &inj2 = tab->Sheet(1);
    const int32_t inj2Cell = inj2.Data().Values()[size_t(inj2.CellIndex(3, 1))];
    EXPECT_EQ(inj2Cell, int32_t(before.Word(225 + k)) * 10);

    // Choosing a table is no edit of "Inj. 1" either.
    for (int table : {2, 0}) {
        tab->SelectTable(table);
        EXPECT_EQ(inj2.Data().Values()[size_t(inj2.CellIndex(3, 1))], inj2Cell) << table;
        EXPECT_EQ(form->State().Params.Image.Word(225 + k), before.Word(225 + k)) << table;
    }
    for (int i = 0; i < 10; ++i)
        Tick();
    EXPECT_EQ(form->State().Params.Image.Word(225 + k), before.Word(225 + k));
    EXPECT_EQ(form->State().Comms.Link.TransferMode, kTransferIdle) << "nothing to program";
}

TEST_F(LinkWindow, MapStepsWaitingWhenABlockIsReadBackAreKept)
{
    Start();
    ASSERT_TRUE(TickUntilIdentified());
    ShowPage(PgAdvance);
    TTab *map = form->TabAdvance();
    ASSERT_NE(map, nullptr);
    map->Table().MoveCursorCell(10000 + 2, 10000 + 2, 0);
    const int32_t start = map->Current()->Data().Values()[size_t(map->Current()->CellIndex(2, 2))];
    const DeviceImage before = form->State().Params.Image;
    sim.Memory() = before.Bytes;
    // The unit changed a byte of block 2 (the first injection map) and the
    // window has asked for the block; the steps come before its answer.
    sim.Memory()[300 - 1] ^= 0x01;
    sim.SetChangedBlocks(1u << 1);
    sim.ClearCommands();
    const auto asked = [this] {
        for (uint8_t c : sim.Commands())
            if (c == 0x42)
                return true;
        return false;
    };
    // The unit answers at once; the window takes the answer only after the
    // steps (no events are run between the ask and the steps).
    ASSERT_TRUE(testsupport::WaitUntil("block 2 asked for", asked, [this] {
        const int sent = FramesWritten(*form);
        form->Timer1Timer();
        if (FramesWritten(*form) > sent)
            sim.PumpExpecting(FramesWritten(*form) - sent);
        else
            sim.Pump();
    }));
    map->KeyDown(0, '+');
    map->KeyDown(0, '+');
    const int32_t stepped = map->Current()->Data().Values()[size_t(map->Current()->CellIndex(2, 2))];
    ASSERT_NE(stepped, start);
    Tick();
    EXPECT_EQ(sim.ChangedBlocks(), 0) << "the answer came in before the steps were reported";
    ReadBackChangedBlocks(*form, sim);
    EXPECT_EQ(form->State().Params.Image.Bytes[300 - 1], sim.Memory()[300 - 1]) << "the block was read";
    EXPECT_EQ(map->Current()->Data().Values()[size_t(map->Current()->CellIndex(2, 2))], stepped);
    EXPECT_EQ(form->State().Params.Image.Signed(1500 + 15 * 2 + 2), stepped);
    // Undo goes back over the read-back first, then over the steps.
    form->SpeedButtonZpetClick();
    EXPECT_EQ(form->State().Params.Image.Bytes[300 - 1], before.Bytes[300 - 1]);
    EXPECT_EQ(form->State().Params.Image.Signed(1500 + 15 * 2 + 2), stepped);
    form->SpeedButtonZpetClick();
    EXPECT_EQ(form->State().Params.Image.Signed(1500 + 15 * 2 + 2), start);
}

namespace {

// A window whose map-editor step runs a nested event loop inside the tick,
// as a box opened there would.
struct NestedEventsForm : AnsweringForm {
    bool nest = false;
    std::function<void()> whileNested;  // runs as the nested loop begins
    int commandAfterNesting = -1;
    void PushLiveValues() override
    {
        TFormHlav::PushLiveValues();
        if (!nest || !State().FormCreated)
            return;
        if (whileNested)
            whileNested();
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        commandAfterNesting = this->State().Comms.Link.CommandByte;
    }
};

} // namespace

TEST_F(LinkWindow, RepliesAreTakenBetweenTicksButNeverInsideOne)
{
    Start<NestedEventsForm>();
    auto *f = static_cast<NestedEventsForm *>(form.get());
    ASSERT_TRUE(TickUntilIdentified());
    ASSERT_TRUE(form->State().Comms.Port.PortHandle.Watching());

    // Between ticks: the identification that starts the programming run is
    // taken at once, and the window shows the run's progress without a tick.
    form->MenuProgramClick();
    sim.ClearCommands();
    ASSERT_TRUE(TickUntil("the programming run's first frame", [this] { return !sim.Commands().empty(); }));
    ASSERT_EQ(sim.Commands().back(), 0x00);
    EXPECT_EQ(form->State().Comms.Link.CommandByte, 1);  // block 1 went out after the reply
    EXPECT_EQ(Part<QProgressBar>(*form, "CGaugeProgram")->value(), 1);

    // Inside a tick: the reply to block 1 comes in while a nested loop runs
    // (after the tick's own receive step). It waits through the loop and
    // after it, and the next tick's receive step takes it.
    f->nest = true;
    f->whileNested = [this] { sim.PumpExpecting(1); };
    form->Timer1Timer();
    f->nest = false;
    EXPECT_EQ(f->commandAfterNesting, 1);
    EXPECT_EQ(form->State().Comms.Link.CommandByte, 1);
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    EXPECT_EQ(form->State().Comms.Link.CommandByte, 1);
    const int before = FramesWritten(*form);
    form->Timer1Timer();
    EXPECT_EQ(form->State().Comms.Link.CommandByte, 2);
    EXPECT_EQ(FramesWritten(*form), before + 1);
    EXPECT_FALSE(form->State().Comms.Port.PortHandle.WatchPaused());
    RunTransfer();
    EXPECT_EQ(sim.Memory(), form->State().Params.Image.Bytes);
}
