#include <QApplication>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    // What Qt keeps of its own dialogs between runs (the file dialog's
    // places, columns and folders) stays in a folder of the run, so that no
    // test reads what another left and none writes the user's settings.
    QTemporaryDir qtSettings;
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, qtSettings.path());
    // Numbers are written as in the C locale whatever the desktop running
    // the tests is set to; a test of another locale sets it itself.
    QLocale::setDefault(QLocale::c());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
