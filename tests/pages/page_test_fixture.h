// What the page tests share: the parts a page control is made over, a page
// control that builds only one real page, and cell access to a map table.
#pragma once

#include "link/link_state.h"
#include "link/live.h"
#include "link/unit_ident.h"
#include "mapdata/sheet.h"
#include "pages/page_base.h"
#include "pages/pages.h"
#include "params/defaults.h"
#include "params/param_convert.h"
#include "params/param_set.h"
#include "texts/lngstr.h"
#include "texts/message_slots.h"

#include <QTabWidget>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace pagetest {

// The control of a name in the pages' window, as a W. A test that asks for
// a name that is not there (or names a control of another class) ends with
// the name in its failure.
template <class W = QWidget> W *Find(const TPages &pages, const QString &name)
{
    if (auto *w = dynamic_cast<W *>(pages.FindControl(name)))
        return w;
    throw std::runtime_error("no control " + name.toStdString() + " of class " + typeid(W).name());
}
// The control of a numbered name: stem and n ("EditGearRatio", 3).
template <class W = QWidget> W *Find(const TPages &pages, const char *stem, int n)
{
    return Find<W>(pages, QString::fromLatin1(stem) + QString::number(n));
}

// The state a page control works on. MakePages starts from English with
// the message slots filled; the parameter set reports to the pages.
struct PagesParts {
    ParamSet params;
    LanguageState lang;
    LinkState link;
    LiveMembers live;
    UnitIdentState ident;

    std::unique_ptr<TPages> MakePages(QTabWidget *control, PagesHost &host)
    {
        LanguageIndex = LangEnglish;
        FillMessageSlots(lang);
        return std::make_unique<TPages>(control, PagesContext{params, lang, link, live, ident, host});
    }
};

// A window stand-in that counts the undo steps.
struct RecordingHost : PagesHost {
    int undoSteps = 0;
    void UndoRecord() override { ++undoSteps; }
};

// A page control with only page Index of its own (the other indices get
// empty pages), filled from a default parameter set; prepare, when given,
// changes the image before it is loaded into the record.
template <class Page, int Index> struct SinglePageEnv {
    std::unique_ptr<ParamSet> params = std::make_unique<ParamSet>();
    LanguageState lang;
    LinkState link;
    LiveMembers live;
    UnitIdentState ident;
    RecordingHost host;
    QTabWidget tabs;
    std::unique_ptr<TPages> pages;

    explicit SinglePageEnv(const std::function<void(ParamSet &)> &prepare = {})
    {
        pages = std::make_unique<TPages>(&tabs, PagesContext{*params, lang, link, live, ident, host});
        pages->SetPageFactory([](int index, TPages &p) -> std::unique_ptr<PageBase> {
            if (index == Index)
                return std::make_unique<Page>(p);
            return std::make_unique<PageBase>(p, index);
        });
        pages->BuildPages();
        NewParams(*params, -1);
        if (prepare)
            prepare(*params);
        ImageToRecord(*params);
        pages->ShowPage(Index);
    }
    ~SinglePageEnv() { LanguageIndex = LangEnglish; }
    SinglePageEnv(const SinglePageEnv &) = delete;
    SinglePageEnv &operator=(const SinglePageEnv &) = delete;

    Page &page() { return *static_cast<Page *>(pages->Page(Index)); }
    template <class W = QWidget> W *Ctl(const QString &name) const { return Find<W>(*pages, name); }
    template <class W = QWidget> W *Ctl(const char *stem, int n) const { return Find<W>(*pages, stem, n); }
    ParamRecord &rec() { return params->Record; }
    DeviceImage &image() { return params->Image; }
};

// A value row case: the value typed into the row named name, the image byte
// it lands in and what that byte then holds.
struct RowByteCase {
    const char *name;
    int value;
    int byte;
    int stored;
};

// The data cell at column c, row r of a table.
inline int &Cell(CSheet &s, int c, int r) { return s.Data().Values()[size_t(s.CellIndex(c, r))]; }

} // namespace pagetest
