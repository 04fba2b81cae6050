// A built set of real pages on a page control, with a window stand-in that
// counts commits and a map editor host that turns a map's change report into
// the owning page's map-changed step and a commit, as the window does.
#pragma once

#include "mapeditor/core/tab_host.h"
#include "mapeditor/tab.h"
#include "pages/page_base.h"
#include "pages/pages.h"
#include "params/defaults.h"
#include "params/param_convert.h"
#include "params/param_set.h"
#include "params/validate.h"
#include "platform/messages.h"
#include "texts/lngstr.h"
#include "texts/message_slots.h"
#include "page_test_fixture.h"

#include <QTabWidget>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace builtpages {

struct WindowStandIn : PagesHost {
    int Commits = 0;
    int LanguageSwitches = 0;
    int TabsChanged = -1;
    void UndoRecord() override { ++Commits; }
    void ApplyLanguage() override { ++LanguageSwitches; }
    void SetTabsChanged(int v) override { TabsChanged = v; }
};

struct MapHostStandIn : TabHost {
    TPages *Pages = nullptr;
    int Changes = 0;
    void TabChanged(TTabCore *core) override
    {
        ++Changes;
        auto *tab = dynamic_cast<TTab *>(core);
        Pages->MapChanged(tab);
        Pages->CommitEditNow();
    }
    void TabSelected(TTabCore *) override {}
};

class BuiltPagesFixture : public ::testing::Test, protected pagetest::PagesParts {
protected:
    void SetUp() override
    {
        control = std::make_unique<QTabWidget>();
        pages = MakePages(control.get(), host);
        pages->BuildPages();
        NewParams(params, -1);
        ValidateParams(params);
        ImageToRecord(params);
        pages->RecordToPages(-1);
        host.Commits = 0;
        mapHost.Pages = pages.get();
        for (int page = 0; page < PageCount; ++page)
            for (TTab *tab : pages->TabsOfPage(page))
                tab->SetHost(&mapHost);
        previousHandler = platform::SetMessageHandler([this](const platform::MessageRequest &r) {
            messages.push_back(r);
            return answer;
        });
    }
    void TearDown() override
    {
        platform::SetMessageHandler(previousHandler);
        pages.reset();
        control.reset();
        LanguageIndex = LangEnglish;
    }

    template <class T> T &Page(int index) { return *dynamic_cast<T *>(pages->Page(index)); }
    // A control of the pages by its name (see pagetest::Find).
    template <class W = QWidget> W *Ctl(const QString &name) const { return pagetest::Find<W>(*pages, name); }
    template <class W = QWidget> W *Ctl(const char *stem, int n) const { return pagetest::Find<W>(*pages, stem, n); }

    // Shows a page as the user would.
    void Show(int page) { pages->ShowPage(page); }
    // The image and the record after a commit of the active page.
    void Commit() { pages->CommitEditNow(); }

    WindowStandIn host;
    MapHostStandIn mapHost;
    std::unique_ptr<QTabWidget> control;
    std::unique_ptr<TPages> pages;
    std::vector<platform::MessageRequest> messages;
    platform::MsgResult answer = platform::MsgResult::Ok;
    platform::MessageHandler previousHandler;
};

} // namespace builtpages
