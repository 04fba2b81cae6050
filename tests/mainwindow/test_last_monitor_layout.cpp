// The external monitor's last layout ("monitor.ini") from one run of the
// program to the next: written at close, read at the next opening, and kept
// byte for byte when it cannot be read whole.
#include "mainwindow/core/main_state.h"
#include "window_parts.h"
#include "extmonitor/monitor_window.h"
#include "extmonitor/core/mon_file.h"
#include "mainwindow/app.h"
#include "mainwindow/hlav.h"
#include "platform/messages.h"
#include "support/lib/special_files.h"
#include "support/lib/test_data_home.h"
#include "texts/lngstr.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class LastMonitorLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        dir.Enter();
        LanguageIndex = LangEnglish;
        previous = platform::SetMessageHandler([this](const platform::MessageRequest &r) {
            boxes << r.text;
            return platform::MsgResult::Ok;
        });
    }
    void TearDown() override
    {
        DestroyForms(forms);
        platform::SetMessageHandler(previous);
        dir.Leave();
    }

    // One run of the program: the forms made as at start (the main loop's
    // timer stopped), what the user does, then the main window closed.
    void Run(const std::function<void()> &user)
    {
        boxes.clear();
        forms = CreateForms();
        MainLoopTimer(*forms.FormHlav)->stop();
        monitorIni = forms.FormHlav->State().Folders.MonitorIniPath;
        user();
        forms.FormHlav->close();
        DestroyForms(forms);
    }

    testsupport::TestDataHome dir;
    AppForms forms;
    QString monitorIni;
    QStringList boxes;
    platform::MessageHandler previous;
};

TEST_F(LastMonitorLayout, ADamagedLayoutIsReportedAndKeptUntilAnotherIsChosen)
{
    // The third built-in layout, 35 items with the logo, stored at close.
    Run([this] { Item(*forms.FormHlav, "MenuMonitorSet3")->trigger(); });
    const QByteArray stored = ReadAll(monitorIni);
    ASSERT_GT(stored.size(), 35 * 108);
    {
        CMyGroup place;
        MonitorSetLayout layout;
        ASSERT_EQ(DecodeMonitorSet(stored, place, layout), MonSetOk);
        ASSERT_EQ(place.count(), 35);
    }

    // Ten bytes cut off its last picture.
    const QByteArray damaged = stored.chopped(10);
    {
        QFile f(monitorIni);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(damaged), damaged.size());
    }

    // Opening the monitor says so and shows what was read whole; closing the
    // program leaves the file as it is, in this run and the next.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        Run([this] {
            Item(*forms.FormHlav, "MenuMonitorView")->trigger();
            ASSERT_TRUE(forms.FormEM->isVisible());
            ASSERT_EQ(boxes.size(), 1);
            EXPECT_TRUE(boxes[0].startsWith("Invalid picture storage...")) << boxes[0].toStdString();
            EXPECT_TRUE(boxes[0].contains("34 of 35 items")) << boxes[0].toStdString();
            EXPECT_EQ(forms.FormEM->Img().Place().count(), 34);
            EXPECT_EQ(forms.FormHlav->State().MonitorLayoutLoaded, 1);
        });
        EXPECT_EQ(ReadAll(monitorIni), damaged);
    }

    // A layout chosen afterwards is stored at close again.
    Run([this] {
        Item(*forms.FormHlav, "MenuMonitorView")->trigger();
        Item(*forms.FormHlav, "MenuMonitorSet1")->trigger();
    });
    CMyGroup place;
    MonitorSetLayout layout;
    ASSERT_EQ(DecodeMonitorSet(ReadAll(monitorIni), place, layout), MonSetOk);
    EXPECT_EQ(place.count(), 13);
}

TEST_F(LastMonitorLayout, ALastLayoutThatIsAFifoIsToldAndLeftInPlace)
{
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        Run([this] {
            if (!QFileInfo::exists(monitorIni)) {
                ASSERT_TRUE(testsupport::MakeFifo(monitorIni));
            }
            testsupport::FifoWatch watch(monitorIni);
            Item(*forms.FormHlav, "MenuMonitorView")->trigger();
            EXPECT_FALSE(watch.Stop()) << "the monitor waited for a writer";
            ASSERT_TRUE(forms.FormEM->isVisible());
            ASSERT_EQ(boxes.size(), 1);
            EXPECT_TRUE(boxes[0].startsWith("Open file error...\n" + monitorIni +
                                            ": it is a pipe (FIFO), not a regular file"))
                << boxes[0].toStdString();
        });
        EXPECT_TRUE(QFileInfo::exists(monitorIni));
        EXPECT_FALSE(QFileInfo(monitorIni).isFile()) << "the FIFO stays as it is";
        EXPECT_TRUE(boxes.size() == 1) << boxes.join('|').toStdString() << ": nothing more at close";
    }
}

} // namespace
