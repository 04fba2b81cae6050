// The external monitor's item dialogs are readable in each of the four
// languages: every visible text fits its control, no two controls overlap,
// none runs past the dialog. Offenders are reported by object name,
// language and pixels; each dialog is saved as a PNG in the build folder
// (texts_fit/).
#include "../support/texts_fit_report.h"
#include "test_monwindow_support.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

using namespace montest;

namespace {

// Runs action on each modal dialog that opens, then closes it.
class ModalLook {
public:
    explicit ModalLook(std::function<void(QDialog &)> action) : action_(std::move(action))
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!d || d == last_.data())
                return;
            last_ = d;
            ++count_;
            action_(*d);
            d->reject();
        });
        timer_.start();
    }
    int Count() const { return count_; }

private:
    std::function<void(QDialog &)> action_;
    QTimer timer_;
    QPointer<QDialog> last_;
    int count_ = 0;
};

const char *const kLanguageTags[4] = {"EN", "DE", "FR", "CZ"};

} // namespace

TEST(MonitorDialogsFit, EveryItemDialogInEveryLanguage)
{
    MonitorTestState g;
    textsfit::FitReport report;
    for (int language = 0; language < 4; ++language) {
        LanguageIndex = uint8_t(language);
        const QString tag = QString::fromLatin1(kLanguageTags[language]);
        TFormEM form(g.Monitor);
        TMonImg &img = form.Img();
        ModalLook look([&](QDialog &d) {
            QCoreApplication::processEvents();
            report.Check(&d, tag + QLatin1Char(' ') + d.objectName());
            textsfit::SaveShot(&d, tag + QLatin1Char('_') + d.objectName());
        });
        // The throttle position: a live value with units, shown as a bar.
        for (CMyComponent *item : std::initializer_list<CMyComponent *>{
                 AddItem<CMyLabel>(img, 1020, 10, 10, 80, 30), AddItem<CMyValue>(img, 1020, 10, 50, 80, 30),
                 AddItem<CMyIndicator>(img, 1020, 10, 90, 80, 30)}) {
            img.Place().SelectItem(item);
            ShowMonitorItemProperties(img, &form);
        }
        QString text;
        RunTextDialog(&form, TranslateText(2, lng2::kInsertText, language), QStringLiteral("Text"), text);
        EXPECT_EQ(look.Count(), 4) << tag.toStdString();
    }
    for (const std::string &line : report.Offences())
        ADD_FAILURE() << line;
}
