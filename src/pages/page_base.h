// One parameter page: the five steps the page framework calls on it. A page
// that has nothing for a step keeps the default, which does nothing. The
// framework makes every page's sheet before its Build runs (the sheets of
// the pages built at run time are inserted at their index then), so Sheet()
// is valid in every step.
#pragma once

#include "pages/pages.h"

class QWidget;
class TTab;
struct ParamRecord;

struct PageBase {
    PageBase(TPages &pages, int index) : Pages(pages), index_(index) {}
    virtual ~PageBase() = default;
    PageBase(const PageBase &) = delete;
    PageBase &operator=(const PageBase &) = delete;

    // The page's PageIndex.
    int Index() const { return index_; }
    // The page's sheet in the page control.
    QWidget *Sheet() const { return Pages.Sheet(index_); }
    ParamSet &Params() const { return Pages.Params(); }
    ParamRecord &Record() const;

    // Once at start: the page's run-time controls and map editors.
    virtual void Build() {}
    // The page's controls into ParamRecord.
    virtual void PageToRecord() {}
    // ParamRecord into the page's controls (under an UpdatingGuard).
    virtual void RecordToPage() {}
    // Each tick while the page is active.
    virtual void ShowLive() {}
    // One of the page's map editors ended a change (before the commit).
    virtual void MapChanged(TTab * /*tab*/) {}
    // The map tables were reloaded from the image (the idle read-back of a
    // block): what the page remembers of them is taken again.
    virtual void MapsReloaded() {}
    // After the shared captions were set: texts the page sets itself
    // (run-time controls, texts that depend on the record).
    virtual void ApplyCaptions() {}

protected:
    TPages &Pages;

private:
    const int index_;
};

// The page of an index: the page's own class, or an empty page for an index
// that has none. Every index 0..14 gives a page.
std::unique_ptr<PageBase> CreatePage(int pageIndex, TPages &pages);
