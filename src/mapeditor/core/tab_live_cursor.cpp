// The live cursor: which cell of the current table the live engine values
// fall on.
#include "mapdata/sheet.h"
#include "mapeditor/core/tab_core_face.h"
#include "mapeditor/core/tab_live_cursor.h"
#include "mapeditor/core/tab_graph.h"
#include "mapeditor/core/tab_table.h"
#include "mapeditor/core/tab_zones.h"

#include <cmath>
#include <limits>

namespace {

// Live value / scale + 0.5, truncated toward zero; false when the scale
// gives no number.
bool ScaleLive(int32_t live, double scale, int &out)
{
    if (scale == 0.0 || !std::isfinite(scale))
        return false;
    const double v = double(live) / scale + 0.5;
    if (!std::isfinite(v) || v >= double(std::numeric_limits<int>::max())
        || v <= double(std::numeric_limits<int>::min()))
        return false;
    out = int(v);
    return true;
}

// 0 when the first point is at or above t; else the first point whose
// midpoint with the next one exceeds t; the last point when none does.
int RowForValue(const CAxe &axis, int t)
{
    const int n = axis.UsableCount();
    if (n <= 0)
        return 0;
    if (axis.Values()[0] >= t)
        return 0;
    for (int i = 0; i + 1 < n; ++i) {
        const int64_t mid = (int64_t(axis.Values()[size_t(i)]) + axis.Values()[size_t(i + 1)]) / 2;
        if (mid > t)
            return i;
    }
    return n - 1;
}

} // namespace

int TabLiveCursor::LiveAxisIndex(CAxe *axis)
{
    if (!axis)
        return -2;
    const QString &code = axis->Code();
    bool found = false;
    int value = 0;
    const bool isRpm = code == QLatin1String("RPM");
    if (isRpm)
        found = ScaleLive(live_.Rpm, axis->Scale(), value);
    else if (code == QLatin1String("TPS"))
        found = !(live_.Missing & livemissing::Tps) && ScaleLive(live_.Tps, axis->Scale(), value);
    else if (code == QLatin1String("IAP"))
        found = !(live_.Missing & livemissing::Iap) && ScaleLive(live_.Iap, axis->Scale(), value);
    else if (code == QLatin1String("TA"))
        found = ScaleLive(live_.AirTemp, axis->Scale(), value);
    else if (code == QLatin1String("TW"))
        found = ScaleLive(live_.CoolantTemp, axis->Scale(), value);
    else if (code == QLatin1String("Tst"))
        found = ScaleLive(live_.SinceStart, axis->Scale(), value);
    else if (code == QLatin1String("AFR")) {
        value = live_.Lambda;
        found = true;
    }

    if (isRpm && (core_.ShownViews() & TabView::Graph2D) && core_.Graph().HorizontalAxis() == axis &&
        live_.Rpm != live_.PrevRpm)
        core_.RequestRedraw(RedrawFlag::Picture);

    if ((live_.Missing & livemissing::All) || !found)
        return -2;
    const int n = axis->UsableCount();
    if (n <= 0)
        return -2;

    const auto v = axis->Values();
    if (value >= v[0]) {
        if (code == QLatin1String("Tst")) {
            for (int i = 1; i < n; ++i)
                if (v[size_t(i)] > value)
                    return i - 1;
        }
        for (int i = 0; i + 1 < n; ++i) {
            const int64_t mid = (int64_t(v[size_t(i)]) + v[size_t(i + 1)]) / 2;
            if (mid > value)
                return i;
        }
        return n - 1;
    }
    if (core_.Current() && (core_.Current()->Flags() & SheetFlag::BaseAdvanceLine) && isRpm)
        return -1;
    return 0;
}

void TabLiveCursor::UpdateLivePosition()
{
    CSheet *s = core_.Current();
    if (!s)
        return;
    const int oldState = s->LiveState();
    const int oldColumn = s->LiveColumn();
    const int oldRow = s->LiveRow();
    // The rings as drawn now: where the marks move from.
    const std::vector<TabLiveRing> oldRings = core_.Table().LiveRings();
    bool moved = false;
    // A moved mark changes the picture at its rings, the old and the new
    // ones, and the ring round the +/- buttons takes the live state's
    // colour: only those areas are drawn again where the table is all that
    // is shown (a graph shows the live point too).
    const auto redrawMoved = [&] {
        if (!moved)
            return;
        if (core_.ShownViews() != TabView::Table) {
            core_.RequestRedraw(RedrawFlag::Picture);
            return;
        }
        // The rings' shaded outlines reach a pixel or two past their boxes.
        const auto around = [](const TRect &r) { return TRect{r.Left - 3, r.Top - 3, r.Right + 3, r.Bottom + 3}; };
        for (const TabLiveRing &ring : oldRings)
            core_.RequestRedrawOf(around(ring.Box));
        for (const TabLiveRing &ring : core_.Table().LiveRings())
            core_.RequestRedrawOf(around(ring.Box));
        if (s->LiveState() != oldState)
            core_.RequestRedrawOf(core_.Zones().StepButtonsBox());
    };

    if (s->X().TextIds()) {
        // A temperature table: one live row per column (coolant, inlet air).
        auto track = [&](int32_t temp, int32_t prevTemp, int liveRow) {
            int t = 0;
            int row = ScaleLive(temp, s->X().Scale(), t) ? RowForValue(s->Y(), t) : 0;
            if (live_.Missing & livemissing::All)
                row = -1;
            if (row != liveRow)
                moved = true;
            if ((core_.ShownViews() & TabView::Graph2D) && temp != prevTemp)
                core_.RequestRedraw(RedrawFlag::Picture);
            return row;
        };
        if (s->X().Values().size() >= 1 && s->X().Values()[0] == 10010)
            s->SetLiveRowCoolant(track(live_.CoolantTemp, live_.PrevCoolantTemp, s->LiveRowCoolant()));
        if (s->X().Values().size() >= 2 && s->X().Values()[1] == 10020)
            s->SetLiveRowAir(track(live_.AirTemp, live_.PrevAirTemp, s->LiveRowAir()));
        live_.PrevCoolantTemp = live_.CoolantTemp;
        live_.PrevAirTemp = live_.AirTemp;
        redrawMoved();
        return;
    }

    s->SetLiveState(0);
    s->SetLiveColumn(-2);
    s->SetLiveRow(-2);
    if (!(s->Flags() & SheetFlag::LiveCursor)) {
        moved = oldState != 0;
        redrawMoved();
        return;
    }

    s->SetLiveColumn(LiveAxisIndex(&s->X()));
    s->SetLiveRow(LiveAxisIndex(&s->Y()));
    live_.PrevRpm = live_.Rpm;
    s->SetLiveState(1);
    if ((s->LiveColumn() == -2 && !s->X().Collapsed()) || (s->LiveRow() == -2 && !s->Y().Collapsed()))
        s->SetLiveState(0);
    if (s->LiveState() == 0) {
        moved = oldState != 0;
        redrawMoved();
        return;
    }

    if (s->X().Collapsed())
        s->SetLiveColumn(s->X().CursorIndex());
    if (s->Y().Collapsed())
        s->SetLiveRow(s->Y().CursorIndex());

    if (s->Data().Code() == QLatin1String("INJ")) {
        if (s->Y().Code() == QLatin1String("TPS")) {
            if (live_.TpsShare == 0)
                s->SetLiveState(-1);
            if (live_.TpsShare > 0)
                s->SetLiveState(2);
            if (live_.TpsShare == 100)
                s->SetLiveState(1);
        } else if (s->Y().Code() == QLatin1String("IAP")) {
            if (live_.TpsShare == 100)
                s->SetLiveState(-1);
            if (live_.TpsShare < 100)
                s->SetLiveState(2);
            if (live_.TpsShare == 0)
                s->SetLiveState(1);
        }
    }

    if (s->X().Code() == QLatin1String("RPM") && live_.Rpm == 0)
        s->SetLiveState(0);

    if (s->LiveState() == oldState && s->LiveColumn() == oldColumn && s->LiveRow() == oldRow)
        return;
    // Scrolling the live cell into view redraws the whole picture.
    if (core_.Autoscroll() && *core_.Autoscroll())
        core_.Table().EnsureVisible(s->LiveColumn(), s->LiveRow());
    moved = true;
    redrawMoved();
}
