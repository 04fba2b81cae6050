#include "hlav_test_access.h"
#include "extmonitor/CIDList.h"
#include "extmonitor/ExtMon.h"
#include "extmonitor/IndiProp.h"
#include "mainwindow/About.h"
#include "mainwindow/app.h"
#include "mainwindow/hlav.h"
#include "platform/messages.h"
#include "texts/lngstr.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace {

// Every start-up test runs with its own empty data folder.
class StartUp : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        qputenv("XDG_DATA_HOME", dir.path().toLocal8Bit());
        LanguageIndex = 0;
    }
    void TearDown() override { qunsetenv("XDG_DATA_HOME"); }

    std::unique_ptr<TFormHlav> Start(const QStringList &args)
    {
        auto form = std::make_unique<TFormHlav>();
        HlavTestAccess::Arguments(*form) = args;
        form->FormCreate();
        return form;
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(StartUp, CaptionAndDataFolderOfAFreshStart)
{
    auto form = Start({});
    EXPECT_EQ(form->windowTitle(), QStringLiteral("  Torvik       "));
    EXPECT_EQ(HlavTestAccess::Folders(*form).DataFolder, dir.path() + QStringLiteral("/Marvolen/Torvik/90/"));
    EXPECT_TRUE(HlavTestAccess::DefaultFileName(*form).endsWith(QStringLiteral("/data.vrt")));
    EXPECT_EQ(form->Params.ComPort, 1);
    EXPECT_EQ(form->Params.Image.Byte(950), 0);
}

TEST_F(StartUp, CommandLineWordChoosesTheLanguageExactly)
{
    struct Case {
        const char *word;
        int language;
    };
    // The settings gave Czech; only an exact word overrides it.
    for (const Case &c : {Case{"DEUTSCH", 1}, Case{"FRENCH", 2}, Case{"ENGLISH", 0},
                          Case{"deutsch", 3}, Case{"Cesky", 3}}) {
        LanguageIndex = 3;
        auto form = Start({QString::fromLatin1(c.word)});
        EXPECT_EQ(LanguageIndex, c.language) << c.word;
        EXPECT_EQ(HlavTestAccess::Lang(*form).MessageSlots[msg::Manual],
                  QString::fromLatin1(std::array{"Torvik_en.pdf", "Torvik_de.pdf", "Torvik_fr.pdf",
                                                 "Torvik_cz.pdf"}[size_t(c.language)]))
            << c.word;
    }
}

TEST_F(StartUp, TheFirstTickComesOnlyFromTheEventLoop)
{
    auto form = Start({});
    EXPECT_EQ(HlavTestAccess::Link(*form).TickCount, 0);
    EXPECT_TRUE(HlavTestAccess::Timer1(*form)->isActive());
    EXPECT_EQ(HlavTestAccess::Timer1(*form)->interval(), 55);
    QElapsedTimer t;
    t.start();
    while (HlavTestAccess::Link(*form).TickCount == 0 && t.elapsed() < 5000)
        QTest::qWait(20);
    EXPECT_GE(HlavTestAccess::Link(*form).TickCount, 1);
}

TEST_F(StartUp, FormsAreCreatedInTheirOrder)
{
    AppForms forms = CreateForms();
    const std::vector<QWidget *> order = forms.Order();
    ASSERT_EQ(order.size(), 5u);
    EXPECT_NE(dynamic_cast<TFormHlav *>(order[0]), nullptr);
    EXPECT_NE(dynamic_cast<TFormAbout *>(order[1]), nullptr);
    EXPECT_NE(dynamic_cast<TFormEM *>(order[2]), nullptr);
    EXPECT_NE(dynamic_cast<TFormCIDList *>(order[3]), nullptr);
    EXPECT_NE(dynamic_cast<TTFormIndiProp *>(order[4]), nullptr);
    // The main form's start-up has run before the other forms exist; then
    // it is handed the monitor and the About box, the monitor the picker.
    EXPECT_TRUE(HlavTestAccess::FormCreated(*forms.FormHlav));
    EXPECT_EQ(forms.FormHlav->ExtMon.FormEM, forms.FormEM);
    EXPECT_EQ(forms.FormHlav->FormAbout, forms.FormAbout);
    EXPECT_EQ(forms.FormEM->FormCIDList, forms.FormCIDList);
    DestroyForms(forms);
    EXPECT_EQ(forms.FormHlav, nullptr);
}

TEST(Application, AnEscapingExceptionIsShownAndTheProgramGoesOn)
{
    std::vector<platform::MessageRequest> shown;
    auto old = platform::SetMessageHandler([&](const platform::MessageRequest &r) {
        shown.push_back(r);
        return platform::MsgResult::Ok;
    });
    EXPECT_FALSE(TApplication::CallGuarded([]() -> bool { throw std::runtime_error("boom"); }));
    EXPECT_TRUE(TApplication::CallGuarded([] { return true; }));
    platform::SetMessageHandler(old);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QStringLiteral("boom"));
    EXPECT_EQ(shown[0].caption, QStringLiteral("Torvik"));
    EXPECT_EQ(shown[0].icon, platform::MsgIcon::Error);
}
