/*
 * Writes the bike's default injection maps into the base arrays of both injection sheets and
 * resamples them onto each sheet's own axes.
 */
#include "pages/core/injection_maps.h"

#include "mapdata/sheet.h"
#include "params/defaults.h"
#include "params/param_set.h"

namespace {

bool HasBase(const CSheet *s)
{
    // A sheet counts only when all four base arrays hold at least a full sheet's cells, columns or
    // rows.
    return s && s->BaseValues().size() >= std::size_t(kMaxCells) &&
           s->BaseX().size() >= std::size_t(kMaxColumns) && s->BaseY().size() >= std::size_t(kMaxRows) &&
           s->BaseOnAxes().size() >= std::size_t(kMaxCells);
}

} // namespace

void LoadInjectionMapsForBike(ParamSet &set)
{
    MakeDefaultInjMaps(set);
    // The map builders always leave 10 rpm columns (DefaultMapsWide clear).
    constexpr int kBaseColumns = 10;
    constexpr int kBaseRows = 10;
    for (int k = 0; k < 2; ++k) {
        CSheet *s = set.Record.InjTables[k];
        if (!HasBase(s))
            continue;
        // Each default rpm point is divided by the X axis scale and truncated, so 3000 rpm at a
        // scale of 10 becomes 300; a scale of zero or less counts as 1.
        const double scale = s->X().Scale() > 0.0 ? s->X().Scale() : 1.0;
        s->SetBaseYCount(kBaseRows);
        for (int r = 0; r < kBaseRows; ++r)
            s->BaseY()[r] = defaults::kThrottlePoints[r];
        s->SetBaseXCount(kBaseColumns);
        for (int c = 0; c < kBaseColumns; ++c)
            s->BaseX()[c] = static_cast<int>(defaults::kInjMapRpm[c] / scale);
        for (int r = 0; r < kBaseRows; ++r)
            for (int c = 0; c < kBaseColumns; ++c)
                s->BaseValues()[r * kRowStride + c] = int(set.DefaultInjMaps[k][10 * r + c]) * 100;
        s->ResampleBase();
    }
}
