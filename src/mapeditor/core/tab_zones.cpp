/*
 * Lays out and drives the clickable zones drawn in the control. These are the copy, copy-table and
 * paste buttons, the + and - step buttons, the toggles that choose which axes are used, the table,
 * 2-D and 3-D view toggles, the three 3-D angle presets and the beginning, centre and end position
 * buttons; the scroll bars share their colour. All of them live in one array at fixed slots: 0 to
 * 4 for the corner buttons, 5 to 7 for the views, 13 to 15 for the axis toggles, 16 to 18 for the
 * presets and 20 to 22 for the position buttons. LayoutZones places them and shrinks the captions,
 * UpdateCornerButtons re-enables the buttons from the selection, the live cursor and the
 * clipboard, and the Sync and Update methods keep the down states in line with the control.
 * HoverAt, PressHoveredZone and ReleasePressed track the pointer, but only over the first
 * zoneCount_ zones.
 */
#include "mapeditor/core/tab_zones.h"

#include "mapdata/sheet.h"
#include "mapeditor/core/tab_celleditor.h"
#include "mapeditor/core/tab_core_face.h"
#include "mapeditor/core/tab_graph.h"
#include "mapeditor/core/tab_live_cursor.h"
#include "mapeditor/core/tab_table.h"
#include "mapeditor/core/tab_value_steps.h"
#include "texts/lngkeys.h"
#include "texts/lngstr.h"

namespace {

// Slots of the three 3-D angle preset zones, which are handled as one consecutive group.
constexpr int kZoneTop = 16;
constexpr int kZoneIso1 = 17;
constexpr int kZoneIso2 = 18;

QString Tr(const char *key)
{
    return TranslateText(3, key);
}

QString Tr(const QString &key)
{
    return TranslateText(3, key, LanguageIndex);
}

// The angles must match exactly on all three; near values do not count as a preset.
bool AnglesAre(const TTabGraph &g, const TTabGraph::AnglePreset &p)
{
    return g.AngleX() == p.AngleX && g.AngleXY() == p.AngleXY && g.AngleXYZ() == p.AngleXYZ;
}

} // namespace

// If either axis has option 2, no toggles are used; otherwise the result counts the axes with
// option 1. For example, X 1 and Y 0 gives 1, while X 1 and Y 2 gives 0.
int UseOptionCount(const CSheet &s)
{
    if (s.X().UseOption() == 2 || s.Y().UseOption() == 2)
        return 0;
    return (s.X().UseOption() == 1 ? 1 : 0) + (s.Y().UseOption() == 1 ? 1 : 0);
}

void TabZones::TakeBackColour(TColor colour)
{
    hScroll_.SetBackColour(colour);
    vScroll_.SetBackColour(colour);
    for (HotZone &z : zones_)
        z.SetBackColour(colour);
}

void TabZones::LayoutZones(int hx, int y0)
{
    const TabCoreFace &t = tab_;
    TakeBackColour(t.Color());
    hScroll_.SetEnabled(1);
    vScroll_.SetEnabled(1);

    // All styles and the zone count are cleared first, so a zone left unplaced by this layout
    // keeps style 0.
    for (HotZone &z : zones_)
        z.SetStyle(0);
    zoneCount_ = 0;

    const int greyed = HotZone::StyleGreyed, toggle = HotZone::StyleToggle;
    // zoneCount_ is set only in this branch; without this flag the pointer methods see no zones at
    // all.
    if (t.CreateFlags() & CreateFlag::HotZones) {
        HotZone *z = zones_.data();
        // The copy, copy-table and paste buttons are 24 pixels square and 30 apart. The + and -
        // buttons at hx+100 are stacked, 12 and 11 pixels high.
        z[0].Place(hx, y0, hx + 24, y0 + 24);
        z[0].SetStyle(greyed);
        z[0].SetGlyph(t.Glyphs()[0]);
        z[0].SetGreyGlyph(t.Glyphs()[2]);
        z[0].SetHintKey(lng3::kCopy);
        z[1].Place(hx + 30, y0, hx + 54, y0 + 24);
        z[1].SetStyle(greyed);
        z[1].SetGlyph(t.Glyphs()[4]);
        z[1].SetGreyGlyph(t.Glyphs()[2]);
        z[1].SetHintKey(lng3::kCopyTable);
        z[1].SetEnabled(1);
        z[2].Place(hx + 60, y0, hx + 84, y0 + 24);
        z[2].SetStyle(greyed);
        // A glyph already set, such as the one UpdateCornerButtons swaps in, is kept; only an
        // empty zone receives the default glyph.
        if (!z[2].Glyph())
            z[2].SetGlyph(t.Glyphs()[1]);
        z[2].SetGreyGlyph(t.Glyphs()[3]);
        z[2].SetHintKey(lng3::kPaste);
        z[3].Place(hx + 100, y0, hx + 112, y0 + 12);
        z[3].SetStyle(greyed);
        z[3].SetCaption(QStringLiteral("+"));
        z[3].SetHintKey(lng3::kIncrementSelection);
        z[4].Place(hx + 100, y0 + 13, hx + 112, y0 + 24);
        z[4].SetStyle(greyed);
        z[4].SetCaption(QStringLiteral("-"));
        z[4].SetHintKey(lng3::kDecrementSelection);

        // The axis toggles start at hx+128 and are 70 pixels wide with a 75-pixel pitch. The first
        // two are placed only for an axis whose option is 1.
        int x = hx + 128;
        for (int i = 13; i <= 15; ++i) {
            z[i].SetEnabled(0);
            z[i].SetStyle(toggle);
        }
        if (t.Current() && UseOptionCount(*t.Current()) != 0) {
            const CSheet &s = *t.Current();
            const QString xName = Tr(s.X().Name()), yName = Tr(s.Y().Name());
            zoneCaptions_[0] = QStringLiteral("%1 %2").arg(Tr(lng3::kOnly), xName);
            zoneCaptions_[1] = QStringLiteral("%1 %2").arg(Tr(lng3::kOnly), yName);
            zoneCaptions_[2] = QStringLiteral("%1 %2 %3").arg(xName, Tr(lng3::kAnd), yName);
            for (int i = 0; i < 3; ++i)
                z[13 + i].SetCaption(zoneCaptions_[std::size_t(i)]);
            z[13].SetHintKey(lng3::kUseOnlyThisParameter);
            z[14].SetHintKey(lng3::kUseOnlyThisParameter);
            z[15].SetHintKey(lng3::kUseBothParameters);
            if (s.Y().UseOption() == 1) {
                z[13].Place(x, y0 + 6, x + 70, y0 + 24);
                z[13].SetEnabled(1);
                x += 75;
            }
            if (s.X().UseOption() == 1) {
                z[14].Place(x, y0 + 6, x + 70, y0 + 24);
                z[14].SetEnabled(1);
                x += 75;
            }
            z[15].Place(x, y0 + 6, x + 70, y0 + 24);
            z[15].SetEnabled(1);
            // The down state follows the collapse: with neither axis collapsed, slot 15 is down;
            // with Y collapsed, 13; with X collapsed, 14. With both collapsed, the states stay
            // unchanged.
            const bool xc = s.X().Collapsed() != 0, yc = s.Y().Collapsed() != 0;
            if (!xc && !yc)
                SetDown(13, 0, 0, 1);
            else if (yc && !xc)
                SetDown(13, 1, 0, 0);
            else if (xc && !yc)
                SetDown(13, 0, 1, 0);
        }
        const int views = t.AllowedViewCount();
        // The view toggles are 58 pixels wide with a 63-pixel pitch, right-aligned to the margin.
        // At a width of 600, a margin of 10 and 3 views, x = 406, and the last toggle ends at 590.
        x = t.Width() - t.Table().Layout().MarginRight - 63 * views + 5;
        const CreateFlag viewFlags[3] = {CreateFlag::TableView, CreateFlag::Graph2D, CreateFlag::Graph3D};
        const char *viewHints[3] = {lng3::kViewAsTable, lng3::kViewAsGraph2D, lng3::kViewAsGraph3D};
        for (int i = 0; i < 3; ++i) {
            HotZone &v = z[5 + i];
            v.SetStyle(toggle);
            v.SetGlyph(t.Glyphs()[std::size_t(6 + i)]);
            v.SetHintKey(viewHints[i]);
            v.SetEnabled(0);
            // A view is placed only if its create flag is set and at least two views are allowed;
            // otherwise it stays disabled at its old place.
            if ((t.CreateFlags() & viewFlags[i]) && views >= 2) {
                v.Place(x, y0, x + 58, y0 + 24);
                v.SetEnabled(1);
                x += 63;
            }
        }
        zoneCount_ = kTabZoneCount;
    }

    // The presets receive their captions and a default place whether or not hot zones are enabled;
    // PlacePresets moves them later.
    const char *presetCaptions[3] = {lng3::kTOP, lng3::kISO1, lng3::kISO2};
    const char *presetHints[3] = {lng3::kViewGraphFormTop, lng3::kViewGraphAsISO1, lng3::kViewGraphAsISO2};
    for (int i = 0; i < 3; ++i) {
        HotZone &p = zones_[std::size_t(kZoneTop + i)];
        p.SetStyle(toggle);
        p.SetCaption(Tr(presetCaptions[i]));
        p.SetHintKey(presetHints[i]);
    }
    zones_[kZoneTop].Place(10, 25, 55, 41);
    zones_[kZoneIso1].Place(60, 25, 95, 41);
    zones_[kZoneIso2].Place(100, 25, 135, 41);

    if (t.CreateFlags() & CreateFlag::PositionButtons) {
        // The start is scaled from 220 pixels at 96 ppi, so 144 ppi gives 330. The buttons are 80
        // pixels wide with an 85-pixel pitch.
        const int X0 = t.Ppi() * 220 / 96;
        const char *captions[3] = {lng3::kBeginning, lng3::kCentre, lng3::kEnd};
        const char *hints[3] = {lng3::kPositionOfBeginning, lng3::kPositionOfCentre, lng3::kPositionOfEnd};
        for (int i = 0; i < 3; ++i) {
            HotZone &p = zones_[std::size_t(20 + i)];
            p.Place(X0 + 85 * i, y0 + 2, X0 + 85 * i + 80, y0 + 22);
            p.SetStyle(toggle);
            p.SetEnabled(1);
            p.SetCaption(Tr(captions[i]));
            p.SetHintKey(hints[i]);
        }
    }

    // Captions that do not fit their buttons get a smaller font.
    for (HotZone &z : zones_) {
        // Clearing the size first makes every layout start again from the base font.
        z.SetCaptionSize(0);
        if (z.Caption().isEmpty() || z.Caption() == QLatin1String("+") ||
            z.Caption() == QLatin1String("-"))
            continue;
        int size = t.BaseFontSize();
        QString caption = z.Caption();
        // FitWord may shrink the size and change the caption so that it fits the width less 4
        // pixels and the full height. A size is stored only when it differs from the base size.
        tab_.FitWord(caption, size, false, z.Right() - z.Left() - 4, z.Bottom() - z.Top());
        z.SetCaption(caption);
        if (size != t.BaseFontSize())
            z.SetCaptionSize(size);
    }
}

TRect TabZones::StepButtonsBox() const
{
    // The ring's box reaches 7 pixels left and right of the zones and 5 up
    // and down; the frame's corner handle 3 past its right and bottom edges,
    // which lie 5 and 3 out; a pixel more for the wide pens' ends.
    const HotZone &plus = zones_[3], &minus = zones_[4];
    return TRect{plus.Left() - 8, plus.Top() - 6, plus.Right() + 10, minus.Bottom() + 8};
}

void TabZones::UpdateCornerButtons(int force)
{
    TabCoreFace &t = tab_;
    if (!t.Current())
        return;
    // Bit 2 of the tick count refreshes the selection-dependent buttons and bit 8 refreshes the
    // paste button; force refreshes both.
    const bool bit1 = (t.TickCount() & 2) != 0;
    const bool bit3 = (t.TickCount() & 8) != 0;
    int count = 0, editable = 0;
    t.ValueSteps().SelectionKind(&count, &editable);
    auto setEnabled = [&t](HotZone &z, int on) {
        if (z.Enabled() != on) {
            z.SetEnabled(on);
            t.RequestRedraw(RedrawFlag::Picture);
        }
    };
    // The step zones follow the live state as well: switched by it, they
    // change nothing of the picture but their box.
    auto setStepsEnabled = [this, &t](int on) {
        if (zones_[3].Enabled() == on && zones_[4].Enabled() == on)
            return;
        zones_[3].SetEnabled(on);
        zones_[4].SetEnabled(on);
        t.RequestRedrawOf(StepButtonsBox());
    };
    if (bit1 || force) {
        const int steps = editable != 0 ? 1 : 0;
        if (steps != stepsSelection_) {
            stepsSelection_ = steps;
            t.RequestRedraw(RedrawFlag::Picture);
        }
        // The + and - buttons are live when the selection holds editable values, or when an active
        // live cursor gives StepValue a target.
        const int on = (editable != 0 ||
                        ((t.Current()->Flags() & SheetFlag::LiveCursor) && t.Current()->LiveState() > 0))
                           ? 1
                           : 0;
        setStepsEnabled(on);
    }
    if (bit3 || force) {
        int p = t.ProbeClipboardFormats();
        // A probe result of 1 counts only with an editable selection, and bit 2 needs at least one
        // editable dimension; bit 2 also selects glyph 5 over glyph 1.
        if (p == 1 && editable == 0)
            p = 0;
        if ((p & 2) && !t.Current()->X().Editable() && !t.Current()->Y().Editable() && !t.Current()->Data().Editable())
            p = 0;
        setEnabled(zones_[2], p != 0 ? 1 : 0);
        QImage *glyph = (p & 2) ? t.Glyphs()[5] : t.Glyphs()[1];
        if (zones_[2].Glyph() != glyph) {
            zones_[2].SetGlyph(glyph);
            t.RequestRedraw(RedrawFlag::Picture);
        }
    }
    if (bit1 || force) {
        int on;
        const TabCellEditor &e = t.Editor();
        // While the cell editor is open, copy follows the editor's own selection; otherwise it
        // follows the count of selected values. Copy-table stays enabled.
        if (e.EditOpen())
            on = e.HasSelection() ? 1 : 0;
        else
            on = count != 0 ? 1 : 0;
        setEnabled(zones_[0], on);
        setEnabled(zones_[1], 1);
    }
}

void TabZones::SyncPositionButtons()
{
    const int ref = tab_.PositionRef();
    // The highest slot that is down decides which position is shown, and the zones change only
    // when it differs from the control's reference.
    int shown = -1;
    if (zones_[22].Down())
        shown = 2;
    else if (zones_[21].Down())
        shown = 1;
    else if (zones_[20].Down())
        shown = 0;
    if (shown == ref)
        return;
    SetDown(20, 0, 0, 0);
    // A reference outside 0 to 2 leaves all three buttons up.
    if (ref >= 0 && ref <= 2)
        zones_[size_t(20 + ref)].SetDown(1);
    tab_.RequestRedraw(RedrawFlag::Picture);
}

void TabZones::Update3DPresetFlags()
{
    const TTabGraph &g = tab_.Graph();
    // All three presets are cleared first, so angles that match no preset leave none down.
    SetDown(kZoneTop, 0, 0, 0);
    if (AnglesAre(g, TTabGraph::kPresetTop))
        zones_[kZoneTop].SetDown(1);
    else if (AnglesAre(g, TTabGraph::kPresetIso1))
        zones_[kZoneIso1].SetDown(1);
    else if (AnglesAre(g, TTabGraph::kPresetIso2))
        zones_[kZoneIso2].SetDown(1);
}

void TabZones::ShowViews(TabViews shown)
{
    // The table, 2-D and 3-D toggles are three consecutive slots that start at the slot of the
    // ViewTable command.
    SetDown(int(TabCommand::ViewTable), (shown & TabView::Table) ? 1 : 0, (shown & TabView::Graph2D) ? 1 : 0,
            (shown & TabView::Graph3D) ? 1 : 0);
}

void TabZones::PlacePresets(bool shown, int left, int top)
{
    if (shown) {
        // The group is moved by the offset of the TOP zone, so the three zones keep their spacing.
        const int dx = left - zones_[kZoneTop].Left(), dy = top - zones_[kZoneTop].Top();
        for (int z = kZoneTop; z <= kZoneIso2; ++z) {
            zones_[std::size_t(z)].SetEnabled(1);
            zones_[std::size_t(z)].MoveBy(dx, dy);
        }
    } else {
        for (int z = kZoneTop; z <= kZoneIso2; ++z)
            zones_[std::size_t(z)].SetEnabled(0);
    }
}

void TabZones::SetDown(int first, int a, int b, int c)
{
    zones_[std::size_t(first)].SetDown(a);
    zones_[std::size_t(first + 1)].SetDown(b);
    zones_[std::size_t(first + 2)].SetDown(c);
}

bool TabZones::PressHoveredZone()
{
    // The first hovered, enabled zone wins. A toggle flips and fires its command at once; any
    // other zone only goes down, and ReleasePressed reports it later.
    for (int i = 0; i < zoneCount_ && i < kTabZoneCount; ++i) {
        HotZone &z = zones_[std::size_t(i)];
        if (!z.Hover() || !z.Enabled())
            continue;
        if (z.Style() & HotZone::StyleToggle) {
            z.SetDown(z.Down() ? 0 : 1);
            tab_.DoCommand(TabCommand(i)); // zone n fires command n
        } else {
            z.SetDown(1);
        }
        tab_.RequestRedraw(RedrawFlag::Picture);
        return true;
    }
    return false;
}

bool TabZones::HoverAt(int x, int y)
{
    // Hover is cleared over the whole array but set only within zoneCount_, and only on the first
    // enabled zone under the point.
    for (HotZone &z : zones_)
        z.SetHover(0);
    for (int i = 0; i < zoneCount_ && i < kTabZoneCount; ++i) {
        HotZone &z = zones_[std::size_t(i)];
        if (z.Enabled() && z.Contains(x, y)) {
            z.SetHover(1);
            break;
        }
    }
    bool released = false;
    // A pressed non-toggle zone that the pointer has left pops up. The result tells the caller
    // whether any did.
    for (int i = 0; i < zoneCount_ && i < kTabZoneCount; ++i) {
        HotZone &z = zones_[std::size_t(i)];
        if (!(z.Style() & HotZone::StyleToggle) && z.Down() && !z.Hover()) {
            z.SetDown(0);
            released = true;
        }
    }
    return released;
}

int TabZones::ReleasePressed()
{
    // Only the first pressed non-toggle zone is released, and its index is returned; -1 means none
    // was pressed.
    for (int i = 0; i < zoneCount_ && i < kTabZoneCount; ++i) {
        HotZone &z = zones_[std::size_t(i)];
        if (!(z.Style() & HotZone::StyleToggle) && z.Down()) {
            z.SetDown(0);
            return i;
        }
    }
    return -1;
}

int TabZones::HoveredZone() const
{
    // The scan covers the whole array from the top, without the zoneCount_ limit.
    for (int i = kTabZoneCount - 1; i >= 0; --i)
        if (zones_[std::size_t(i)].Hover())
            return i;
    return -1;
}

std::vector<TabText> TabZones::CaptionTexts()
{
    std::vector<TabText> out;
    for (int i = 0; i < zoneCount_ && i < kTabZoneCount; ++i) {
        const HotZone &z = zones_[std::size_t(i)];
        // Disabled zones are kept only if greyed. Glyph buttons, empty captions and the + and -
        // signs produce no text record.
        if ((!z.Enabled() && !(z.Style() & HotZone::StyleGreyed)) || z.Glyph() || z.Caption().isEmpty() ||
            z.Caption() == QLatin1String("+") || z.Caption() == QLatin1String("-"))
            continue;
        TabText t;
        t.Kind = tabtext::Kind::ZoneCaption;
        t.Column = i;
        t.Text = z.Caption();
        t.FontSize = z.CaptionSize() > 0 ? z.CaptionSize() : tab_.BaseFontSize();
        // The room is inset one pixel on the left and right from the zone's box.
        t.Room = tabtext::Rect(z.Left() + 1, z.Top(), z.Right() - 1, z.Bottom());
        const int w = tab_.MeasureStyledWidth(t.Text, t.FontSize, false);
        const int h = tab_.MeasureStyledHeight(t.FontSize, false);
        const int o = z.Down() ? 1 : 0;
        // The caption is centred in its zone and shifted one pixel right and down while the zone
        // is pressed. A zone from 100 to 170 with a text width of 50 gives x = 110.
        tabtext::PlaceAt(t, (z.Left() + z.Right() - w) / 2 + o, (z.Top() + z.Bottom() - h) / 2 + o, w, h);
        out.push_back(t);
    }
    return out;
}
