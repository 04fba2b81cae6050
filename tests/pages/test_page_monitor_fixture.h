// Real pages on a page control inside a window stand-in, for the Test, N2O,
// Monitor, Gear, Race, Power out and Idle pages and the live display.
#pragma once

#include "link/link_state.h"
#include "link/live.h"
#include "link/unit_ident.h"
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

#include <QTabWidget>
#include <gtest/gtest.h>

#include <memory>

namespace pagesc {

struct WindowStandIn : PagesHost {
    int Commits = 0;
    void UndoRecord() override { ++Commits; }
};

class PagesCFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        LanguageIndex = 0;
        FillMessageSlots(lang);
        window = std::make_unique<QWidget>();
        window->resize(900, 600);
        control = new QTabWidget(window.get());
        control->setGeometry(0, 0, 900, 600);
        pages = std::make_unique<TPages>(control, PagesContext{params, lang, link, live, ident, host});
        params.Host = &pages->ParamHost;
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
        LanguageIndex = 0;
    }

    template <class P> P *Page(int index) { return dynamic_cast<P *>(pages->Page(index)); }

    // Sets an up-down (and its edit) as the user would type it.
    static void Type(TUpDown *upDown, int value)
    {
        ASSERT_NE(upDown, nullptr);
        upDown->Associate()->setText(QString::number(value));
    }

    ParamSet params;
    LanguageState lang;
    LinkState link;
    LiveMembers live;
    UnitIdentState ident;
    WindowStandIn host;
    std::unique_ptr<QWidget> window;
    QTabWidget *control = nullptr;
    std::unique_ptr<TPages> pages;
};

} // namespace pagesc
