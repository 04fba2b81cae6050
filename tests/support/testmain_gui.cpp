#include <QApplication>
#include <QDialog>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// A modal window still open after this long is one that a test did not
// answer (its answer came too soon, or not at all): it is closed with a
// failure that names it, so the run goes on at once instead of waiting on
// it for CTest's limit. Longer than any wait of a test for what it needs.
constexpr std::chrono::seconds kModalLimit {90};

void CloseForgottenModals()
{
    static QPointer<QWidget> seen;
    static std::chrono::steady_clock::time_point since;
    auto *timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [] {
        QWidget *modal = QApplication::activeModalWidget();
        const auto now = std::chrono::steady_clock::now();
        if (modal != seen.data()) {
            seen = modal;
            since = now;
            return;
        }
        if (!modal || now - since < kModalLimit)
            return;
        std::string what = modal->metaObject()->className();
        what += " \"" + modal->windowTitle().toStdString() + "\"";
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            what += ": " + box->text().toStdString();
        ADD_FAILURE() << "a modal window was left open for " << kModalLimit.count() << " s and is closed: " << what;
        seen = nullptr;
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    });
    timer->start(1000);
}

} // namespace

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
    CloseForgottenModals();
    return RUN_ALL_TESTS();
}
