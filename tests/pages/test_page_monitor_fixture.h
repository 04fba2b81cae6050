// Real pages on a page control inside a window stand-in, for the Test, N2O,
// Monitor, Gear, Race, Power out and Idle pages and the live display.
#pragma once

#include "mapeditor/core/tab_host.h"
#include "mapeditor/tab.h"
#include "pages/page_base.h"
#include "pages/page_controls.h"
#include "pages/pages.h"
#include "params/defaults.h"
#include "params/param_convert.h"
#include "params/param_set.h"
#include "params/validate.h"
#include "texts/lngstr.h"
#include "texts/message_slots.h"
#include "page_test_fixture.h"

#include <QTabWidget>
#include <gtest/gtest.h>

#include <memory>

namespace windowpages {

struct WindowStandIn : PagesHost {
    int Commits = 0;
    bool Lost = false;
    void UndoRecord() override { ++Commits; }
    bool LinkLost() const override { return Lost; }
};

class WindowPagesFixture : public ::testing::Test, protected pagetest::PagesParts {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(900, 600);
        control = new QTabWidget(window.get());
        control->setGeometry(0, 0, 900, 600);
        pages = MakePages(control, host);
        pages->BuildPages();
        NewParams(params, -1);
        ValidateParams(params);
        ImageToRecord(params);
        pages->ApplyLanguageCaptions();
        pages->RecordToPages(-1);
        host.Commits = 0;
    }
    void TearDown() override
    {
        pages.reset();
        window.reset();
        LanguageIndex = LangEnglish;
    }

    template <class P> P *Page(int index) { return dynamic_cast<P *>(pages->Page(index)); }
    // A control of the pages by its name (see pagetest::Find).
    template <class W = QWidget> W *Ctl(const QString &name) const { return pagetest::Find<W>(*pages, name); }
    template <class W = QWidget> W *Ctl(const char *stem, int n) const { return pagetest::Find<W>(*pages, stem, n); }

    // Sets an up-down (and its edit) as the user would type it.
    static void Type(TUpDown *upDown, int value)
    {
        ASSERT_NE(upDown, nullptr);
        upDown->Associate()->setText(QString::number(value));
    }

    WindowStandIn host;
    std::unique_ptr<QWidget> window;
    QTabWidget *control = nullptr;
    std::unique_ptr<TPages> pages;
};

} // namespace windowpages
