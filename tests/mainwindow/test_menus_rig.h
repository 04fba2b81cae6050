// A main window started in its own empty data folder, with message boxes
// collected instead of shown.
#pragma once

#include "hlav_test_access.h"
#include "mainwindow/hlav.h"
#include "platform/messages.h"
#include "texts/lngstr.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// Records the hooks that belong to the external monitor and the injection
// page, so that the commands that call them can be checked.
class RecordingForm : public TFormHlav {
public:
    std::vector<int> MonitorModes;
    std::vector<const char *> InjectionSteps;
    int Stored = 0;
    void OpenExternalMonitor(int mode) override { MonitorModes.push_back(mode); }
    void CopyInjection1To2() override { InjectionSteps.push_back("copy"); }
    void ResampleInjectionMap() override { InjectionSteps.push_back("resample"); }
    void StoreExternalMonitor() override { ++Stored; }
};

class MainFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        qputenv("XDG_DATA_HOME", dir.path().toLocal8Bit());
        LanguageIndex = 0;
        previous = platform::SetMessageHandler([this](const platform::MessageRequest &r) {
            boxes.push_back(r);
            return platform::MsgResult::Ok;
        });
    }
    void TearDown() override
    {
        platform::SetMessageHandler(previous);
        qunsetenv("XDG_DATA_HOME");
        LanguageIndex = 0;
    }

    std::unique_ptr<RecordingForm> Start()
    {
        auto form = std::make_unique<RecordingForm>();
        HlavTestAccess::Arguments(*form) = {};
        form->Params.ComPort = -2;
        form->FormCreate();
        return form;
    }

    QTemporaryDir dir;
    std::vector<platform::MessageRequest> boxes;
    platform::MessageHandler previous;
};
