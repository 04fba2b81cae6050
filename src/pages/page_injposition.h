// The Injection position page: the angle (0 to 720 degrees) at which
// injection A takes place over rpm, and whether that angle refers to the
// beginning, the centre or the end of the injection. The page holds only a
// map editor with a one-row table and the editor's three reference buttons.
#pragma once

#include "pages/page_base.h"

class InjPositionPage : public PageBase {
public:
    explicit InjPositionPage(TPages &pages);

    void Build() override;
    // Nothing to read: the table points into the record already and the
    // reference is taken when the map reports a change.
    void PageToRecord() override {}
    void RecordToPage() override;
    void MapChanged(TTab *tab) override;
};
