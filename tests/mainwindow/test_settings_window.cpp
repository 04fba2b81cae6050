#include "test_menus_rig.h"

#include <QFile>
#include <QTabWidget>

namespace {

using SettingsWindow = MainFormTest;

} // namespace

TEST_F(SettingsWindow, StoredAtCloseAndReadAtTheNextStart)
{
    QString dataFolder;
    {
        auto form = Start();
        dataFolder = form->Folders.DataFolder;
        form->MenuLanguageClick(3);
        form->Params.ComPort = 4;
        form->Settings.Recent = RecentFileList{};
        AddRecentFile(form->Settings.Recent, QStringLiteral("/tmp/one.vrt"));
        AddRecentFile(form->Settings.Recent, QStringLiteral("/tmp/two.vrt"));
        // The close takes the page into the image from the record.
        form->Params.Record.AdvanceBase = 9;
        form->Params.Image.SetByte(AdrbBaseAdvance, 9);
        form->FormClose();
    }
    EXPECT_TRUE(QFile::exists(dataFolder + QStringLiteral("application.ini")));
    EXPECT_TRUE(QFile::exists(dataFolder + QStringLiteral("default.ini")));

    LanguageIndex = 0;
    auto form = Start();
    EXPECT_EQ(LanguageIndex, 3);
    EXPECT_EQ(form->Params.ComPort, 4);
    EXPECT_EQ(form->Settings.Recent.MenuHistoryFiles[0], "/tmp/two.vrt");
    EXPECT_EQ(form->Settings.Recent.MenuHistoryFiles[1], "/tmp/one.vrt");
    // The recent-file item shows the older file.
    EXPECT_TRUE(form->Menus.MenuHistory[1]->isVisible());
    EXPECT_TRUE(form->Menus.MenuHistory[1]->text().contains(QStringLiteral("one")));
    EXPECT_FALSE(form->Menus.MenuHistory[2]->isVisible());
    EXPECT_EQ(form->Params.Image.Byte(AdrbBaseAdvance), 9);
    // The menus came up in the stored language.
    EXPECT_EQ(form->Menus.MenuRead->text(), QString::fromUtf8("Cí&st"));
}

TEST_F(SettingsWindow, TestModeMarkerIsReadAtStart)
{
    {
        auto probe = Start();
        QFile marker(DiagnosticMarkerPath(probe->Folders));
        ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
        marker.write("x DIAG_UNLOCK y");
    }
    auto form = Start();
    EXPECT_EQ(form->Settings.DiagnosticMode, 1);
}
