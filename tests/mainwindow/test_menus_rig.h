// A main window started in its own empty data folder, with message boxes
// collected instead of shown.
#pragma once

#include "mainwindow/core/app_folders.h"
#include "mainwindow/hlav.h"
#include "window_parts.h"
#include "platform/messages.h"
#include "support/lib/test_data_home.h"
#include "texts/lngstr.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// Records the hooks that belong to the external monitor and the injection
// page, so that the commands that call them can be checked.
class RecordingForm : public AnsweringForm {
public:
    std::vector<int> MonitorModes;
    std::vector<const char *> InjectionSteps;
    int Stored = 0;
    // The monitor's window (handed over with SetExternalMonitor) is opened
    // for real too.
    bool OpensTheMonitor = false;

protected:
    void OpenExternalMonitor(int mode) override
    {
        MonitorModes.push_back(mode);
        if (OpensTheMonitor)
            TFormHlav::OpenExternalMonitor(mode);
    }
    void CopyInjection1To2() override { InjectionSteps.push_back("copy"); }
    void ResampleInjectionMap() override { InjectionSteps.push_back("resample"); }
    void StoreExternalMonitor() override { ++Stored; }
};

class MainFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        dir.Enter();
        LanguageIndex = LangEnglish;
        previous = platform::SetMessageHandler([this](const platform::MessageRequest &r) {
            boxes.push_back(r);
            return platform::MsgResult::Ok;
        });
    }
    void TearDown() override
    {
        platform::SetMessageHandler(previous);
        dir.Leave();
        LanguageIndex = LangEnglish;
    }

    std::unique_ptr<RecordingForm> Start()
    {
        auto form = std::make_unique<RecordingForm>();
        form->SetArguments({});
        form->FormCreate();
        return form;
    }

    // Writes the settings file the next start reads: the [BASIC] section
    // with the given lines.
    static void WriteSettings(const QByteArray &lines)
    {
        QFile ini(InitAppFolders().ApplicationIniPath);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write("[BASIC]\r\n" + lines);
    }

    testsupport::TestDataHome dir;
    std::vector<platform::MessageRequest> boxes;
    platform::MessageHandler previous;
};
