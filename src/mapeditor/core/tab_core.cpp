// Construction of the control's state and the host's operations on its
// tables: adding, naming, dimensioning, selecting and clamping them.
#include "mapeditor/core/tab_core.h"

#include "mapeditor/core/tab_host.h"
#include "platform/tcanvas.h"
#include "texts/lngstr.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QtMath>

#include <algorithm>

namespace {

// The control's eleven colours, copied whole into colours_ by the constructor.
constexpr std::array<TColor, 11> kColours = {0xFFFFFF, 0xC0C0C0, 0xE4D6D4, 0xF4EEEC,
                                             0xFF8844, 0xC0C0C0, 0x808080, 0x88F444,
                                             0x00AAAA, 0x44F444, 0x44F4F4};

// The first characters of a text, as much as its fixed-size field held.
QString Cut(const QString &text, int maxChars)
{
    // Texts at or under the limit come back unchanged. For example, Cut("abcd", 2) gives "ab", and
    // Cut("ab", 5) gives "ab".
    return text.size() > maxChars ? text.left(maxChars) : text;
}

} // namespace

TTabCore::TTabCore(int width, int height, TabCreateFlags createFlags, int ppi)
{
    // A ppi of zero or below falls back to 96. The layout sizes below scale from this value.
    ppi_ = ppi > 0 ? ppi : 96;
    // Negative sizes become 0. A picture is made only when both sizes are positive; otherwise
    // offScreen_ stays a null image.
    width_ = width > 0 ? width : 0;
    height_ = height > 0 ? height : 0;
    createFlags_ = createFlags;

    if (width_ > 0 && height_ > 0) {
        offScreen_ = QImage(width_, height_, QImage::Format_RGB32);
        offScreen_.fill(Qt::white);
    }

    colours_ = kColours;
    glyphs_.fill(nullptr);

    sheetCount_ = 0;
    currentIndex_ = -1;
    previousIndex_ = 0;
    viewMode_ = TabView::Table;
    shownViews_ = TabView::Table;
    autoscroll_ = nullptr;
    // Hot zones exist only when the control is created with CreateFlag::HotZones; otherwise the
    // zone count is 0.
    zones_.SetZoneCount((createFlags_ & CreateFlag::HotZones) ? kZoneCount : 0);

    zones_.Update3DPresetFlags();

    workBuffer_.assign(size_t(kWorkBufferSize), 0);

    TabTableLayout layout = table_.Layout();
    // Sizes given at 96 ppi are scaled with integer division. At 144 ppi, BandSize is 144*15/96 =
    // 22 and HeadColumnWidth is 144*65/96 = 97.
    layout.BandSize = ppi_ * 15 / 96;
    layout.HeadColumnWidth = ppi_ * 65 / 96;
    table_.SetLayout(layout);
    table_.SetVisibleCells(15, 10);
}

TTabCore::~TTabCore()
{
    // Frees the data of the first sheetCount_ sheets, never more than kMaxSheets.
    for (int i = 0; i < sheetCount_ && i < kMaxSheets; ++i)
        sheets_[size_t(i)].FreeData();
}

void TTabCore::SetPictureRatio(double ratio)
{
    // A ratio below 1, such as 0.5, is taken as 1. An equal ratio returns early, so the existing
    // picture is kept.
    ratio = ratio > 1.0 ? ratio : 1.0;
    if (ratio == pictureRatio_)
        return;
    pictureRatio_ = ratio;
    // With no client area, only the ratio is stored; a whole-picture redraw is still requested.
    if (width_ > 0 && height_ > 0)
        offScreen_ = MakeCanvasPicture(width_, height_, ratio);
    RequestRedraw(RedrawFlag::Picture);
}

void TTabCore::SetClientSize(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == width_ && height == height_)
        return;
    width_ = width;
    height_ = height;
    // A new picture keeps the format of the current one, or uses RGB32 when none exists yet. A
    // zero width or height leaves a null image.
    if (width_ > 0 && height_ > 0)
        offScreen_ = MakeCanvasPicture(width_, height_, pictureRatio_,
                                       offScreen_.isNull() ? QImage::Format_RGB32 : offScreen_.format());
    else
        offScreen_ = QImage();
    // The layout is redone for the new size before the picture and scales are requested.
    LayoutControls();
    RequestRedraw(RedrawFlag::Picture | RedrawFlag::Scales);
}

void TTabCore::RequestRedrawOf(const TRect &area)
{
    // A control out of sight gathers the areas of many ticks: past a few
    // the whole picture is drawn instead.
    constexpr std::size_t kMaxAreas = 32;
    // Empty areas are dropped. Once the whole picture is requested, single areas add nothing.
    if (area.IsEmpty() || (redrawRequest_ & RedrawFlag::Picture))
        return;
    // The 33rd area turns into a whole-picture request. The collected list stays until
    // ClearRedrawRequest.
    if (redrawAreas_.size() >= kMaxAreas) {
        redrawRequest_ |= RedrawFlag::Picture;
        return;
    }
    redrawAreas_.push_back(area);
    redrawRequest_ |= RedrawFlag::Areas;
}

int TTabCore::TextWidth(const QString &text, int fontSize) const
{
    // An installed measurer takes precedence over both the font and the estimate.
    if (measureText_)
        return measureText_(text, fontSize);
    // Fonts are measured only when a QGuiApplication exists; a plain core application falls
    // through to the estimate.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        QFont font;
        font.setPointSize(fontSize > 0 ? fontSize : 1);
        // Measuring against the picture makes the font use that paint device's resolution.
        if (!offScreen_.isNull())
            return QFontMetrics(font, &offScreen_).horizontalAdvance(text);
        return QFontMetrics(font).horizontalAdvance(text);
    }
    // Without fonts: an average character is about half an em wide.
    return int(text.size()) * std::max(fontSize, 1) * ppi_ / 144;
}

int TTabCore::AddTable(const QString &title, const QString &xName, const QString &yName,
                       const QString &dataName, int xCount, int yCount, SheetFlags sheetFlags)
{
    // With every slot in use, nothing is changed and -1 is returned.
    if (sheetCount_ >= kMaxSheets)
        return -1;
    // The count rises before SetTableTitle runs, because that call ignores any index not below
    // sheetCount_.
    const int index = sheetCount_++;
    CSheet &sheet = sheets_[size_t(index)];
    sheet.SetFlags(sheetFlags);
    sheet.AllocData();
    SetTableTitle(index, title);
    sheet.X().SetName(Cut(xName, 31));
    sheet.Y().SetName(Cut(yName, 31));
    sheet.Data().SetName(Cut(dataName, 31));
    sheet.X().SetShowUnit(1);
    sheet.Y().SetShowUnit(1);
    sheet.Data().SetShowUnit(0);
    // Counts are capped at kMaxColumns and kMaxRows. The capped count also becomes the maximum, so
    // SetDimension can never grow an axis past it.
    sheet.X().SetCount(std::min(xCount, kMaxColumns));
    sheet.X().SetMaxCount(sheet.X().Count());
    sheet.Y().SetCount(std::min(yCount, kMaxRows));
    sheet.Y().SetMaxCount(sheet.Y().Count());
    // All three dimensions are validated, so the host lines and data values start inside their
    // ranges.
    ValidateSheet(&sheet, DimFlag::All);
    return index;
}

void TTabCore::SetTableTitle(int index, const QString &title)
{
    if (index < 0 || index >= sheetCount_)
        return;
    CSheet &sheet = sheets_[size_t(index)];
    sheet.SetTitle(Cut(title, 47));
    int widest = 0;
    // The tab is as wide as the title's widest translation at 9 points, plus 15 pixels. A widest
    // width of 60 gives a tab of 75.
    for (unsigned language = 0; language < kLanguageCount; ++language)
        widest = std::max(widest, TextWidth(TranslateText(3, sheet.Title(), language), 9));
    sheet.SetTabWidth(widest + 15);
}

void TTabCore::SetDimension(int index, DimMask mask, const Dimension &d)
{
    if (index < 0 || index >= sheetCount_)
        return;
    CSheet &sheet = sheets_[size_t(index)];
    // Mask bit 1 selects X, bit 2 selects Y and bit 4 selects data, matching the order of this
    // array.
    CAxe *const dims[3] = {&sheet.X(), &sheet.Y(), &sheet.Data()};
    for (int k = 0; k < 3; ++k) {
        if (!(mask & (1 << k)))
            continue;
        CAxe &a = *dims[k];
        const bool isAxis = k < 2;
        // A null Code or Unit keeps the text already there; a given one is cut to 7 characters.
        if (d.Code)
            a.SetCode(Cut(QString::fromUtf8(d.Code), 7));
        if (d.Unit)
            a.SetUnit(Cut(QString::fromUtf8(d.Unit), 7));
        a.SetMin(d.Min);
        a.SetMax(d.Max);
        a.SetScale(d.Scale);
        a.SetEditable(d.Editable);
        a.SetFullRange3D(d.FullRange3D ? 1 : 0);
        a.SetScaleGroup(d.ScaleGroup);
        a.SetColour(d.Colour);
        a.SetBackground(d.Background);
        if (isAxis) {
            a.SetMinGap(d.MinGap);
            a.SetNumericAxis(d.NumericAxis ? 1 : 0);
            // MinCount is clamped into 1..MaxCount, then Count into MinCount..MaxCount. With
            // MaxCount 16, MinCount 0 becomes 1 and Count 20 becomes 16.
            a.SetMinCount(std::min(std::max(d.MinCount, 1), a.MaxCount()));
            a.SetCount(std::min(std::max(d.Count, a.MinCount()), a.MaxCount()));
            a.SetUseOption(d.UseOption);
            a.SetCollapsed(d.Collapsed);
            a.SetResizable(d.Resizable);
            a.SetCursorStart(d.CursorStart);
        } else {
            a.SetNumericAxis(1);
        }
        a.SetStepTable(d.StepTable);
    }
}

void TTabCore::SelectTable(int index)
{
    if (index < 0 || index >= sheetCount_)
        return;
    // The editor is closed while the previous sheet is still current.
    editor_.CloseCellEditor();
    // The outgoing index is remembered before MakeCurrent replaces it.
    previousIndex_ = currentIndex_;
    MakeCurrent(index);
    // A graph point hovered on the previous sheet names nothing on this one.
    graph_.ForgetHover();
    LayoutControls();
    redrawRequest_ |= RedrawFlag::Scales;
    SetViewMode(TabView::None);
    liveCursor_.UpdateLivePosition();
    // The host hears of the selection only after layout and view mode are updated.
    NotifyTabSelected(this);
}

void TTabCore::ValidateSheet(CSheet *sheet, DimMask mask)
{
    if (!sheet)
        return;
    // Host lines are clamped only for a table whose X axis is named exactly "RPM".
    const bool rpmTable = sheet->X().Name() == QLatin1String("RPM");
    // Clamps into lo..hi with lo tested first, so when lo > hi the result is hi. For example, lo
    // 10, hi 5 and v 3 give 5.
    auto clampLine = [](int32_t &v, int lo, int hi) {
        if (v < lo)
            v = lo;
        if (v > hi)
            v = hi;
    };
    // The base advance line is kept within the data range; the two limiter lines are kept within
    // the X range.
    if ((sheet->Flags() & SheetFlag::BaseAdvanceLine) && rpmTable)
        clampLine(hostLines_.BaseAdvance, sheet->Data().Min(), sheet->Data().Max());
    if ((sheet->Flags() & SheetFlag::LimiterLine) && rpmTable)
        clampLine(hostLines_.Limiter, sheet->X().Min(), sheet->X().Max());
    if ((sheet->Flags() & SheetFlag::StartLimiterLine) && rpmTable)
        clampLine(hostLines_.StartLimiter, sheet->X().Min(), sheet->X().Max());
    if (mask & DimFlag::X) {
        if (mask & DimFlag::AllPoints)
            sheet->X().SetMovedPoint(-3);
        sheet->X().EnforceSpacing();
    }
    if (mask & DimFlag::Y) {
        if (mask & DimFlag::AllPoints)
            sheet->Y().SetMovedPoint(-3);
        sheet->Y().EnforceSpacing();
    }
    // Data values are clamped over the X count by Y count cells.
    if (mask & DimFlag::Data)
        CSheet::ClampValues(sheet->Data(), sheet->X().Count(), sheet->Y().Count());
}


void TTabCore::ShowFirstSheets(int count)
{
    // Only a count of 1 changes the current sheet. Any other count leaves the selection as it was.
    if (count == 1) {
        previousIndex_ = 0;
        MakeCurrent(0);
    }
    sheetCount_ = count;
}

void TTabCore::MakeCurrent(int index)
{
    currentIndex_ = index;
    // An index outside 0..kMaxSheets-1, such as -1, leaves no current sheet.
    current_ = index >= 0 && index < kMaxSheets ? &sheets_[size_t(index)] : nullptr;
}

bool TTabCore::ItemEditable(int column, int row) const
{
    if (!current_)
        return false;
    // Row -1 is tested first, so the item (-1, -1) is answered by the X axis.
    if (row == -1)
        return current_->X().Editable() != 0;
    if (column == -1)
        return current_->Y().Editable() != 0;
    return current_->Data().Editable() != 0;
}

bool TTabCore::MovePointerTo(int clientX, int clientY)
{
    (void)clientX;
    (void)clientY;
    // The core has no system pointer, so it never reports a move.
    return false;
}

bool TabCoreFace::PercentDisplay(const CSheet *sheet)
{
    // Percents show only when the sheet has the Percent flag, a nonzero mode and base values to
    // compare against.
    return sheet != nullptr && (sheet->Flags() & SheetFlag::Percent) != 0 && sheet->Mode() != 0 &&
           !sheet->BaseValues().empty();
}
