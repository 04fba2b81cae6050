// The ranges of the pages' up-downs against the clamps of the set: each end
// of an up-down's range is a value that a commit keeps, so that a tuner who
// steps or types up to an end never sees it snap back.
#include "test_page_monitor_fixture.h"

#include <string>
#include <vector>

namespace windowpages {
namespace {

class UpDownRanges : public WindowPagesFixture {
protected:
    // The default set in the record and on every page.
    void FreshSet()
    {
        NewParams(params, -1);
        // Power output 2 in the N2O mode, so that its page shows.
        params.Record.PowerOut[1].OutMode = 3;
        RecordToImage(params);
        ValidateParams(params);
        ImageToRecord(params);
        pages->RecordToPages(-1);
    }
};

// Every up-down of a page at the low end of its range, then every one at
// the high end: the values that stand in an order (the points of a run, a
// final value not below an initial one) are all at their ends together, so
// that an end that moves is one that no set can hold.
TEST_F(UpDownRanges, EachEndOfARangeIsKeptByTheCommit)
{
    std::vector<std::string> snapped;
    for (int page = 0; page < PageCount; ++page) {
        const QList<TUpDown *> upDowns = pages->Sheet(page)->findChildren<TUpDown *>();
        for (const bool high : {false, true}) {
            FreshSet();
            pages->ShowPage(page);
            for (TUpDown *ud : upDowns)
                if (ud->Associate())
                    ud->Associate()->setText(QString::number(high ? ud->Max() : ud->Min()));
            pages->CommitEditNow();
            const std::string where = "page " + std::to_string(page) + (high ? " high" : " low");
            for (TUpDown *ud : upDowns) {
                const int end = high ? ud->Max() : ud->Min();
                if (ud->Associate() && ud->StoredPosition() != end)
                    snapped.push_back(where + " " + ud->objectName().toStdString() + ": " + std::to_string(end)
                                      + " comes back as " + std::to_string(ud->StoredPosition()));
            }
            // What the page shows then is what the set holds: no value the
            // clamps gave lies outside the range its up-down shows.
            const DeviceImage held = params.Image;
            ImageToRecord(params);
            RecordToImage(params);
            const DeviceImage asRead = params.Image;
            params.Image = held;
            ImageToRecord(params);
            pages->ActivePageToRecord();
            RecordToImage(params);
            for (int i = 0; i < DeviceImage::kSize; ++i)
                if (params.Image.Byte(i) != asRead.Byte(i))
                    snapped.push_back(where + ": byte " + std::to_string(i) + " holds "
                                      + std::to_string(asRead.Byte(i)) + ", the page shows "
                                      + std::to_string(params.Image.Byte(i)));
        }
    }
    for (const std::string &s : snapped)
        ADD_FAILURE() << s;
}

} // namespace
} // namespace windowpages
