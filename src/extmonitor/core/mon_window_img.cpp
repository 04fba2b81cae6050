/*
 * Draws the external monitor's image and handles its input: a Place group holding the layout's
 * items, and below it a strip with a pin toggle, an Edit toggle and a status text. After SetSize,
 * LayoutAndScale places both groups at the client size and calls Redraw, which makes or grows the
 * canvas picture (EnsureCanvas), draws the Place clipped and then the strip, and asks the host to
 * present; DrawDirty later redraws only dirty parts. Mouse and key events pass through the Route
 * methods to the groups, and the last right-click point is where new text, picture and live-value
 * items go. Every call to the host is skipped when there is none.
 */
#include "extmonitor/core/mon_window_img.h"

#include "extmonitor/core/cidlist_model.h"
#include "extmonitor/core/mon_file.h"
#include "extmonitor/core/mon_indicator.h"
#include "extmonitor/core/mon_items.h"
#include "link/live_values.h"
#include "platform/key_codes.h"
#include "platform/read_file.h"
#include "texts/box_texts.h"
#include "texts/lngstr.h"
#include "texts/reasons.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>

// Does nothing while no Place is registered, for instance after the image that registered it is
// destroyed.
void MarkMonitorData(MonitorMembers &monitor)
{
    if (monitor.MonitorPlace == nullptr)
        return;
    monitor.MonitorDataArrived = 1;
    monitor.MonitorPlace->Invalidate(DirtyItem);
}

namespace {

// Gives the dictionary entry itself, which the strip's items keep through SetS. MonitorText
// instead gives the text translated at the present LanguageIndex, and the popup entries use that.
const CLngStr *MonitorDictEntry(const char *english)
{
    return FindCLngStr(2, english);
}

QString MonitorText(const char *english)
{
    return TranslateText(2, english, LanguageIndex);
}

} // namespace

// Registers the Place with the monitor, which is how MarkMonitorData reaches it. The strip items
// are inserted in the order pin, Edit, status. The raw pointers kept in pin_, editButton_ and
// statusItem_ are taken before release() hands each item to the strip.
TMonImg::TMonImg(MonitorMembers &monitor, MonWindowHost *host) : monitor_(monitor), host_(host)
{
    monitor_.MonitorPlace = &place_;
    place_.SetMonitor(&monitor_);
    strip_.SetMonitor(&monitor_);
    strip_.SetSizeGrip(1);

    auto pin = std::make_unique<CMyPin>();
    pin->SetMode(CMyButt::Toggle);
    pin_ = pin.get();
    strip_.Insert(pin.release());

    auto edit = std::make_unique<CMyButt>();
    edit->SetMode(CMyButt::Toggle);
    edit->SetS(MonitorDictEntry(lng2::kEdit));
    editButton_ = edit.get();
    strip_.Insert(edit.release());

    auto status = std::make_unique<CMyButt>();
    status->SetMode(CMyButt::Passive);
    status->SetAlignV(-1);
    status->SetTextColor(0xC0C0C0);
    status->SetS(MonitorDictEntry(lng2::kReadOnly));
    statusItem_ = status.get();
    strip_.Insert(status.release());
}

// Clears the monitor's Place only while it is still this image's, so a Place registered later by
// another image is left alone.
TMonImg::~TMonImg()
{
    if (monitor_.MonitorPlace == &place_)
        monitor_.MonitorPlace = nullptr;
    // The groups draw into the canvas until they go; drop it from them first.
    place_.SetCanvas(nullptr);
    strip_.SetCanvas(nullptr);
}

// Negative sizes count as 0.
void TMonImg::SetSize(int width, int height)
{
    width_ = std::max(0, width);
    height_ = std::max(0, height);
}

// At least 1, and 1 when there is no host.
double TMonImg::ScreenRatio() const
{
    return host_ ? std::max(1.0, host_->ScreenRatio()) : 1.0;
}

// The picture must be at least 1x1 and as wide as the strip. It is kept while it is at least that
// large and was made at the present screen ratio. Example: a picture of 800x600 stays for a
// 700x500 window, but a 900x500 window gets a new picture of 900x600, because expandedTo keeps the
// larger side. The groups are detached from the canvas before it is reset.
void TMonImg::EnsureCanvas()
{
    const QSize needed(std::max({1, width_, StripWidth()}), std::max(1, height_));
    const double ratio = ScreenRatio();
    if (canvas_ && pictureSize_.width() >= needed.width() && pictureSize_.height() >= needed.height() &&
        ratio == PictureRatio())
        return;
    QSize size = needed;
    if (canvas_) {
        // A window larger than the picture (maximized by a window manager
        // past the largest size it was told): the picture grows, so that
        // the strip is drawn at the window's bottom. On a screen of another
        // scale it is made anew at the same size.
        size = size.expandedTo(pictureSize_);
        place_.SetCanvas(nullptr);
        strip_.SetCanvas(nullptr);
        canvas_.reset();
    } else {
        // Only the first picture sets firstPicture_, and ReadOnlyScale caps the layout's scale at
        // its size.
        firstPicture_ = size;
    }
    // The new picture starts filled with the background colour color_.
    picture_ = MakeCanvasPicture(size.width(), size.height(), ratio, QImage::Format_RGB32,
                                 platform::ToQColor(color_));
    pictureSize_ = size;
    canvas_ = std::make_unique<MonCanvas>(picture_);
}

// Scales by the width against the reference width; without a reference width it is the Place width
// itself. Example: with a reference of 400x300 and a Place of 800x500 the width gives 2, but
// 300*2=600 exceeds 501, so the scale becomes 500/300≈1.67. If firstPicture_ is 820x616 with a
// 16-pixel strip, the cap is min(2.05, 2). The last test also replaces NaN with 0.1, since a
// comparison with NaN is false.
float TMonImg::ReadOnlyScale() const
{
    float scale = place_.origWidth() > 0 ? float(place_.Width()) / float(place_.origWidth())
                                      : float(place_.Width());
    // A window that has not (or not yet) the layout's shape shows the
    // whole layout: scaled to the height where the width would take it
    // below the Place.
    if (place_.origWidth() > 0 && place_.origHeight() > 0 &&
        float(place_.origHeight()) * scale > float(place_.Height()) + 1.0f)
        scale = float(std::max(place_.Height(), 0)) / float(place_.origHeight());
    // A window larger than the picture was made for (maximized by a window
    // manager that gives it more than the largest size it was told) shows
    // the layout no larger than that.
    if (!firstPicture_.isEmpty() && place_.origWidth() > 0 && place_.origHeight() > 0)
        scale = std::min({scale, float(firstPicture_.width()) / float(place_.origWidth()),
                          float(firstPicture_.height() - stripHeight_) / float(place_.origHeight())});
    if (!(scale >= 0.1f))
        scale = 0.1f;
    return scale;
}

// The Place fills the client area above the strip. In edit mode the reference size follows the
// Place at every layout. Read-only, the reference is taken from the Place only while it is 0 and
// then stays. In the Resizing mode neither the reference nor the scale is touched.
void TMonImg::LayoutAndScale()
{
    const int W = width_;
    const int H = height_;
    place_.SetLeft(0);
    place_.SetTop(0);
    place_.SetWidth(W);
    place_.SetHeight(H - stripHeight_);
    place_.SetColor(color_);
    if (mode_ == MonMode::Edit) {
        place_.SetOrigWidth(place_.Width());
        place_.SetOrigHeight(place_.Height());
    } else if (mode_ == MonMode::ReadOnly) {
        if (place_.origWidth() == 0)
            place_.SetOrigWidth(place_.Width());
        if (place_.origHeight() == 0)
            place_.SetOrigHeight(place_.Height());
        place_.SetScale(ReadOnlyScale());
    }
    // The strip is 16 high; its top H-15 matches the pin's top. The status item fills the rest of
    // the strip: its left is 13+1+40+1=55, so a strip 300 wide leaves it 244.
    const int SW = StripWidth();
    strip_.SetLeft(0);
    strip_.SetTop(H - 16 + 1);
    strip_.SetWidth(SW);
    strip_.SetHeight(16);
    strip_.SetColor(color_);

    pin_->SetLeft(0);
    pin_->SetTop(H - 15);
    pin_->SetWidth(13);
    pin_->SetHeight(16);
    editButton_->SetLeft(pin_->Left() + pin_->Width() + 1);
    editButton_->SetTop(pin_->Top());
    editButton_->SetWidth(40);
    editButton_->SetHeight(16);
    statusItem_->SetLeft(editButton_->Left() + editButton_->Width() + 1);
    statusItem_->SetTop(pin_->Top());
    statusItem_->SetWidth(SW - statusItem_->Left() - 1);
    statusItem_->SetHeight(16);
    Redraw();
}

// Fills the whole picture area with the background first. It attaches the canvas to groups that
// EnsureCanvas detached (or that never had one), then draws the Place clipped, then the strip,
// then presents.
void TMonImg::Redraw()
{
    EnsureCanvas();
    canvas_->SetPenStyle(MonCanvas::PenStyle::Solid);
    canvas_->SetPenColour(color_);
    canvas_->SetBrushStyle(MonCanvas::BrushStyle::Solid);
    canvas_->SetBrushColour(color_);
    canvas_->Rectangle(0, 0, std::max(width_, StripWidth()), height_);
    if (place_.canvas() == nullptr)
        place_.SetCanvas(canvas_.get());
    if (strip_.canvas() == nullptr)
        strip_.SetCanvas(canvas_.get());
    DrawPlace([this] { place_.Draw(); });
    strip_.Draw();
    if (host_)
        host_->Present();
}

// The clip reaches one pixel past the Place's width and height, and a negative height is taken as
// 0.
void TMonImg::DrawPlace(const std::function<void()> &draw)
{
    // Items that reach beyond the Place (a layout read from a file) stop at
    // its edges: the strip below stays as it is drawn.
    canvas_->SetClip(QRect(place_.Left(), place_.Top(), place_.Width() + 1, std::max(place_.Height() + 1, 0)));
    draw();
    canvas_->ClearClip();
}

// Whether anything is dirty is read before drawing. Without a canvas, or after a change of screen
// scale, the whole picture is redrawn, but only if something is dirty. The host presents only when
// something was dirty.
void TMonImg::DrawDirty()
{
    const bool any = place_.dirty() != 0 || strip_.dirty() != 0;
    // On a screen of another scale than the picture's the whole picture is
    // drawn anew.
    if (place_.canvas() == nullptr || strip_.canvas() == nullptr || ScreenRatio() != PictureRatio()) {
        if (any)
            Redraw();
        return;
    }
    DrawPlace([this] { place_.DrawIfDirty(); });
    strip_.DrawIfDirty();
    if (any && host_)
        host_->Present();
}

// Both keys count as up when there is no host.
void TMonImg::UpdateShiftCtrl()
{
    shiftDown_ = host_ && host_->ShiftKeyDown() ? 1 : 0;
    ctrlDown_ = host_ && host_->CtrlKeyDown() ? 1 : 0;
}

// While the host resizes the window, mode_ is Resizing, so a layout during that resize keeps the
// reference size and the scale. The mode then becomes Edit, and if the window stayed smaller than
// the reference, one more layout makes the reference follow the Place. Edit mode draws at scale 1.
// Leaving edit mode asks the host for no size here.
void TMonImg::SetEditMode(int on)
{
    if (on) {
        editButton_->SetTextColor(255);
        editButton_->SetState(1);
        editButton_->SetDown(1);
        statusItem_->SetS(MonitorDictEntry(lng::kEmpty));
        mode_ = MonMode::Resizing;
        if (host_)
            host_->SetClientSize(place_.origWidth(), place_.origHeight() + stripHeight_);
        mode_ = MonMode::Edit;
        // A window held below the reference size: the reference follows it,
        // as at every layout in edit mode.
        if (place_.Width() != place_.origWidth() || place_.Height() != place_.origHeight())
            LayoutAndScale();
        place_.SetEditMode(1);
        place_.SelectItem(nullptr);
        place_.SetScale(1.0f);
        strip_.Invalidate(DirtyItem);
        place_.Invalidate(DirtyItem);
    } else {
        editButton_->SetTextColor(0);
        editButton_->SetState(0);
        editButton_->SetDown(0);
        statusItem_->SetS(MonitorDictEntry(lng2::kReadOnly));
        mode_ = MonMode::ReadOnly;
        place_.SetEditMode(0);
        place_.ClearSelection();
        place_.SelectItem(nullptr);
        strip_.Invalidate(DirtyItem);
        place_.Invalidate(DirtyItem);
    }
    statusItem_->Invalidate(DirtyItem);
    editButton_->Invalidate(DirtyItem);
}

// ---- input ----

void TMonImg::ImageMouseMove(int x, int y)
{
    // The inside test includes both edges. The groups are told only when the position changed.
    mouseInside_ = (x >= 0 && x <= std::max(width_, StripWidth()) && y >= 0 && y <= height_) ? 1 : 0;
    if (x != mouseX_ || y != mouseY_) {
        mouseX_ = x;
        mouseY_ = y;
        RouteMouseMove();
    }
}

// Button 1 is the left button and 2 the right; other buttons only move the pointer.
void TMonImg::ImageMouseDown(int button, int x, int y)
{
    ImageMouseMove(x, y);
    if (button == 1)
        RouteLeftDown();
    else if (button == 2)
        RouteRightDown();
}

void TMonImg::ImageMouseUp(int button, int x, int y)
{
    ImageMouseMove(x, y);
    if (button == 1)
        RouteLeftUp();
}

void TMonImg::ImageDblClick()
{
    RouteDblClick();
}

// Counts the right and bottom edges as part of the group.
bool TMonImg::OverGroup(const CMyGroup &g) const
{
    return mouseInside_ && mouseX_ >= g.Left() && mouseX_ <= g.Left() + g.Width() && mouseY_ >= g.Top() &&
           mouseY_ <= g.Top() + g.Height();
}

void TMonImg::PrepareGroup(CMyGroup &g) const
{
    g.TakeKeys(shiftDown_, ctrlDown_);
    g.TakePointer(mouseX_, mouseY_);
}

// The strip takes presses whenever it is hot; the Place takes them only in edit mode, so read-only
// presses never reach its items.
bool TMonImg::PressTarget(const CMyGroup &g) const
{
    return (&g == &strip_ || g.editMode()) && g.hot();
}

// Two passes: every group learns whether the pointer is over it or left it before any group gets
// MouseMove.
void TMonImg::RouteMouseMove()
{
    for (CMyGroup *g : {&place_, &strip_}) {
        PrepareGroup(*g);
        if (!OverGroup(*g))
            g->PointerLeaves();
        else
            g->PointerOver(mouseX_, mouseY_);
    }
    for (CMyGroup *g : {&place_, &strip_}) {
        PrepareGroup(*g);
        g->MouseMove();
    }
    UpdateCursorAndReadout();
}

// After a double click the next left press is swallowed, but leftDown_ is still set, so the
// release that follows reaches the groups.
void TMonImg::RouteLeftDown()
{
    leftDown_ = 1;
    if (skipLeftDown_) {
        skipLeftDown_ = 0;
        return;
    }
    for (CMyGroup *g : {&place_, &strip_}) {
        if (!PressTarget(*g))
            continue;
        PrepareGroup(*g);
        g->Press(1);
    }
    UpdateCursorAndReadout();
}

// The release goes to hot groups, and to all groups while the left button was counted down.
void TMonImg::RouteLeftUp()
{
    for (CMyGroup *g : {&place_, &strip_}) {
        if (!(g->hot() || leftDown_))
            continue;
        PrepareGroup(*g);
        g->MouseUp();
    }
    leftDown_ = 0;
    UpdateCursorAndReadout();
}

// The right-click point is kept for InsertTextItem, AddImageItem and ApplyWatchChanges. The popup
// is built after the groups had the press.
void TMonImg::RouteRightDown()
{
    rightX_ = mouseX_;
    rightY_ = mouseY_;
    for (CMyGroup *g : {&place_, &strip_}) {
        if (!PressTarget(*g))
            continue;
        PrepareGroup(*g);
        g->Press(2);
    }
    UpdateCursorAndReadout();
    if (host_)
        host_->BuildPopupMenu();
}

// The groups get the double click only with the pointer over the Place. Item properties open if
// the Place has a focused item afterwards.
void TMonImg::RouteDblClick()
{
    if (OverGroup(place_)) {
        for (CMyGroup *g : {&place_, &strip_}) {
            PrepareGroup(*g);
            g->DblClick();
        }
    }
    UpdateCursorAndReadout();
    if (place_.focused() && host_)
        host_->ShowItemProperties();
    skipLeftDown_ = 1;
}

void TMonImg::RouteMouseWheel(int delta)
{
    for (CMyGroup *g : {&place_, &strip_}) {
        if (!g->hot())
            continue;
        PrepareGroup(*g);
        g->MouseWheel(delta);
    }
}

void TMonImg::RouteKeyDown(int key)
{
    // Insert adds live values in either mode; Delete deletes the selection,
    // which only edit mode has.
    if (key == KeyNumber(Key::Insert)) {
        if (host_)
            host_->AddWatch();
    } else if (place_.editMode() && key == KeyNumber(Key::Delete)) {
        DeleteSelectedItems();
    }
    for (CMyGroup *g : {&place_, &strip_}) {
        PrepareGroup(*g);
        g->KeyDown(key);
    }
    if (editButton_->state())
        DrawReadout();
}

// Clears the box from W-120 to W-15 over the bottom 14 rows, then writes the focused item's place
// and size there. The box is cleared even when no item is focused.
void TMonImg::DrawReadout()
{
    if (!canvas_)
        return;
    // At the right end of the strip.
    const int W = StripWidth(), H = height_;
    canvas_->SetPenStyle(MonCanvas::PenStyle::Solid);
    canvas_->SetPenColour(color_);
    canvas_->SetBrushStyle(MonCanvas::BrushStyle::Solid);
    canvas_->SetBrushColour(color_);
    canvas_->SetFontColour(0);
    canvas_->Rectangle(W - 120, H - 14, W - 15, H);
    if (const CMyComponent *f = place_.focused()) {
        canvas_->SetFontSize(8);
        canvas_->TextOut(W - 120, H - 14, ReadoutText(*f));
    }
    if (host_)
        host_->Present();
}

// Example: an item at (10,20) of 100x35 reads " 10, 20 100x 35". Four ints with the separators fit
// the 64-byte buffer.
QString TMonImg::ReadoutText(const CMyComponent &item)
{
    char text[64];
    std::snprintf(text, sizeof text, "%3i,%3i %3ix%3i", item.Left(), item.Top(), item.Width(),
                  item.Height());
    return QString::fromLatin1(text);
}

// The host is told only when the cursor changes. Away from the Place the cursor goes back to the
// default.
void TMonImg::UpdateCursorAndReadout()
{
    if (OverGroup(place_)) {
        if (cursor_ != place_.cursor()) {
            cursor_ = place_.cursor();
            if (host_)
                host_->SetCursorShape(cursor_);
        }
        if (editButton_->state())
            DrawReadout();
    } else if (cursor_ != moncursor::Default) {
        cursor_ = moncursor::Default;
        if (host_)
            host_->SetCursorShape(cursor_);
    }
}

// ---- popup and commands ----

std::vector<MonPopupEntry> TMonImg::PopupEntries() const
{
    // A separator is an entry with empty text. The load, store, insert and add entries appear only
    // in edit mode, and the item entries only with a focused item. Properties is offered only for
    // text, label, value and indicator items.
    std::vector<MonPopupEntry> out;
    auto add = [&out](const char *english, MonCommand c) { out.push_back({MonitorText(english), c}); };
    auto separator = [&out] { out.push_back({QString(), MonCommand::Separator}); };
    if (monitor_.GlobalDiagnosticMode)
        out.push_back({QStringLiteral("***Store source***"), MonCommand::StoreSource});
    add(pin_->state() ? lng2::kNormalWindow : lng2::kAlwaysOnTheTop, MonCommand::TogglePin);
    add(editButton_->state() ? lng2::kEndEditMode : lng2::kEnterEditMode, MonCommand::ToggleEditMode);
    if (editButton_->state()) {
        separator();
        add(lng2::kLoadMonitorSet, MonCommand::LoadMonitorSet);
        add(lng2::kStoreMonitorSet, MonCommand::StoreMonitorSet);
        separator();
        add(lng2::kInsertText, MonCommand::InsertText);
        add(lng2::kAddImage, MonCommand::AddImage);
        add(lng2::kAddWatch, MonCommand::AddWatch);
        if (const CMyComponent *f = place_.focused()) {
            separator();
            add(lng2::kDelete, MonCommand::Delete);
            add(lng2::kBackwards, MonCommand::Backwards);
            if (f->kind() == monkind::Text || f->kind() == monkind::Label ||
                f->kind() == monkind::Value || f->kind() == monkind::Indicator)
                add(lng2::kProperties, MonCommand::Properties);
        }
    }
    return out;
}

void TMonImg::TogglePin()
{
    // The pin is drawn only once it has a canvas.
    pin_->SetState(pin_->state() ? 0 : 1);
    pin_->SetDown(pin_->state());
    if (pin_->canvas())
        pin_->Draw();
    if (host_)
        host_->Present();
}

void TMonImg::ToggleEditMode()
{
    // Changes only the button's state and look; the mode itself is set by SetEditMode.
    editButton_->SetState(editButton_->state() ? 0 : 1);
    editButton_->SetDown(editButton_->state());
}

void TMonImg::SendItemsBackwards()
{
    place_.SendSelectedToBack();
    place_.CountSelection();
    place_.Invalidate(DirtyItem);
}

void TMonImg::DeleteSelectedItems()
{
    if (place_.selCount() == 0)
        return;
    // The doomed items are collected first, so the Place's item list is not changed while it is
    // walked.
    std::vector<CMyComponent *> doomed;
    for (CMyComponent *item : place_.items())
        if (item->selected())
            doomed.push_back(item);
    for (CMyComponent *item : doomed)
        place_.Delete(item);
    place_.Invalidate(DirtyItem);
}

// Moves the item left and up until its right and bottom edges fit, then clamps it at 0. Example:
// in a Place 300 wide, an item at 280 that is 50 wide moves to 250, while one 400 wide ends at 0
// and still passes the right edge.
void TMonImg::KeepInsidePlace(CMyComponent &item) const
{
    if (item.Left() + item.Width() > place_.Width())
        item.SetLeft(place_.Width() - item.Width());
    if (item.Top() + item.Height() > place_.Height())
        item.SetTop(place_.Height() - item.Height());
    item.SetLeft(std::max(item.Left(), 0));
    item.SetTop(std::max(item.Top(), 0));
}

CMyText *TMonImg::InsertTextItem(const QString &text)
{
    auto *t = new CMyText();
    place_.Insert(t);
    t->SetStr(text);
    t->SetLeft(rightX_);
    t->SetTop(rightY_);
    // Starts 35 high before FitToText sizes the item to its text.
    t->SetHeight(35);
    t->FitToText();
    KeepInsidePlace(*t);
    place_.Invalidate(DirtyItem);
    return t;
}

// Takes the text after the last dot, upper-cased, and matches its beginning: "photo.jpeg" is Jpeg,
// "a.Bmp" is Bitmap, and a name without a dot is None.
MonImageFile TMonImg::ImageFileType(const QString &name)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return MonImageFile::None;
    const QString ext = name.mid(dot + 1).toUpper();
    if (ext.startsWith(QLatin1String("BMP")))
        return MonImageFile::Bitmap;
    if (ext.startsWith(QLatin1String("JPG")) || ext.startsWith(QLatin1String("JPEG")))
        return MonImageFile::Jpeg;
    return MonImageFile::None;
}

// On refusal the reason is set and a null image returned; on success the reason is cleared. The
// size is read from the header and checked against the pixel limit before anything is decoded. A
// negative pixel count is refused as well.
QImage TMonImg::LoadImageFile(const QString &name, QString *reason)
{
    auto refuse = [&](const QString &why) {
        if (reason)
            *reason = why;
        return QImage();
    };
    const MonImageFile type = ImageFileType(name);
    if (type == MonImageFile::None)
        return refuse(ReasonText(why::kPictureName));
    // Read through the one reader of user files, so that a FIFO or a device
    // chosen as a picture is refused instead of waited on.
    QByteArray bytes;
    platform::FileError fault;
    if (platform::ReadUserFile(name, kMaxPictureFileSize, &bytes, &fault) != platform::ReadResult::Read)
        return refuse(FileErrorText(fault));
    if (bytes.isEmpty())
        return refuse(ReasonText(why::kEmptyFile));
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    // The picture is decoded as the kind its name says, never guessed from
    // its content, and only up to a bounded size.
    const char *kind = type == MonImageFile::Bitmap ? "BMP" : "JPEG";
    QImageReader reader(&file, type == MonImageFile::Bitmap ? "bmp" : "jpeg");
    reader.setAutoDetectImageFormat(false);
    // Rows stored top-down give a negative height.
    const QSize size = reader.size();
    const int width = std::abs(size.width()), height = std::abs(size.height());
    if (width < 1 || height < 1)
        return refuse(ReasonText(why::kNotAPicture).arg(QLatin1String(kind)));
    const qint64 pixels = MonPicturePixels(size);
    if (pixels < 0 || pixels > kMaxImagePixels)
        return refuse(ReasonText(why::kPictureTooLarge).arg(width).arg(height).arg(kMaxImageSide));
    QImage picture;
    if (!reader.read(&picture) || picture.isNull())
        return refuse(ReasonText(why::kNotAPicture).arg(QLatin1String(kind)));
    if (reason)
        reason->clear();
    return picture.convertToFormat(QImage::Format_RGB32);
}

QString TMonImg::PictureRefusedText(const QString &name, const QString &reason)
{
    return BoxText(box::kPictureRefused).arg(reason) + QLatin1Char('\n') + BoxText(box::kPictureFormats)
           + QStringLiteral("\n\n") + QDir::toNativeSeparators(name);
}

// Pictures share one budget: kMaxImagePixels less the pixels the set's pictures already take.
bool TMonImg::PictureFits(const QImage &picture) const
{
    if (picture.isNull())
        return false;
    const qint64 pixels = qint64(picture.width()) * picture.height();
    return pixels <= kMaxImagePixels - MonitorSetPicturePixels(place_);
}

QString TMonImg::PicturesFullText(const QString &name)
{
    return BoxText(box::kPicturesFull) + QStringLiteral("\n\n") + QDir::toNativeSeparators(name);
}

// Returns null outside edit mode or when the picture exceeds the budget. Example: in a Place of
// 300x200, a 400x100 picture right-clicked at (250,150) is moved to (-100,100), clamped to
// (0,100), then cut to 300 wide, so it ends as 300x100 at (0,100). Only the new item stays
// selected.
CMyImage *TMonImg::AddImageItem(const QImage &picture)
{
    if (!editButton_->state() || !PictureFits(picture))
        return nullptr;
    auto *img = new CMyImage();
    img->SetBitmap(std::make_unique<QImage>(picture));
    img->SetLeft(rightX_);
    img->SetTop(rightY_);
    img->SetWidth(picture.width());
    img->SetHeight(picture.height());
    KeepInsidePlace(*img);
    if (img->Left() + img->Width() > place_.Width())
        img->SetWidth(place_.Width() - img->Left());
    if (img->Top() + img->Height() > place_.Height())
        img->SetHeight(place_.Height() - img->Top());
    place_.ClearSelection();
    place_.Insert(img);
    place_.SelectItem(img);
    place_.Invalidate(DirtyItem);
    return img;
}

// ORs the label, value and indicator bits of every item with that id; other kind bits are dropped.
int TMonImg::KindsOfId(int id) const
{
    int kinds = 0;
    for (const CMyComponent *item : place_.items())
        if (item->id() == id)
            kinds |= item->kind() & (monkind::Label | monkind::Value | monkind::Indicator);
    return kinds;
}

namespace {

// A new item of that kind showing the live value of that id: in front of
// the others on the Place, selected, its top left corner at (left, top).
template <class Item>
Item *InsertWatchItem(CMyGroup &place, int defId, int kind, int left, int top)
{
    auto *item = new Item();
    place.Insert(item);
    item->SetId(defId);
    item->SetKind(kind);
    item->SetSelected(1);
    item->SetLeft(left);
    item->SetTop(top);
    return item;
}

} // namespace

// Rows are placed 35 apart from the right-click point, divided by the scale. Example: at scale 2 a
// click at (300,100) starts at (150,50). In each row the value sits 10 right of the label and the
// indicator 20 right of the value and 4 lower. e tracks the widest row. No new row starts once
// r+20 reaches the room's height.
void TMonImg::ApplyWatchChanges(bool ok, const std::vector<CIDTickChange> &changes)
{
    // Read-only, the Place is drawn scaled: the new items go in at the
    // reference size, at the last right-click as it lies there, and they
    // are drawn at the Place's scale.
    const bool scaled = !place_.editMode() && place_.origWidth() > 0 && place_.origHeight() > 0;
    const float scale = scaled ? ReadOnlyScale() : 1.0f;
    const int roomW = scaled ? place_.origWidth() : place_.Width();
    const int roomH = scaled ? place_.origHeight() : place_.Height();
    int x0 = int(float(rightX_) / scale), y0 = int(float(rightY_) / scale);
    int r = 0, e = 0;
    if (ok) {
        for (const CIDTickChange &ch : changes) {
            if (ch.node == nullptr)
                continue;
            const int defId = ch.node->DefId();
            if (ch.newKinds != 0 && r + 20 < roomH) {
                const int x = 10 * ch.depth;
                int wl = 0, wv = 0;
                if (ch.newKinds & monkind::Label) {
                    auto *l = InsertWatchItem<CMyLabel>(place_, defId, monkind::Label, x0 + x, y0 + r);
                    l->SetHeight(35);
                    l->SetAlignV(-1);
                    l->FitToText();
                    wl = l->Width();
                    e = std::max(e, x + wl);
                }
                if (ch.newKinds & monkind::Value) {
                    auto *v = InsertWatchItem<CMyValue>(place_, defId, monkind::Value, x0 + x + wl + 10, y0 + r);
                    v->SetHeight(35);
                    v->FitToText();
                    wv = v->Width();
                    e = std::max(e, x + wl + wv + 10);
                }
                if (ch.newKinds & monkind::Indicator) {
                    auto *in = InsertWatchItem<CMyIndicator>(place_, defId, monkind::Indicator, x0 + x + wl + wv + 20,
                                                             y0 + r + 4);
                    in->SetWidth(80);
                    in->SetHeight(32);
                    // Non-number states: the label and value are brought to the front, and the
                    // indicator covers their joint rectangle, 10 wider on each side.
                    if (in->Def()->DisplayKind != LiveDisplayKind::Number) {
                        // A state shown as words: the indicator lies behind
                        // the live value's texts.
                        CMyComponent *texts[2] = {nullptr, nullptr};
                        for (CMyComponent *item : place_.items()) {
                            if (item->id() != defId)
                                continue;
                            if (!texts[0] && item->kind() == monkind::Label)
                                texts[0] = item;
                            if (!texts[1] && item->kind() == monkind::Value)
                                texts[1] = item;
                        }
                        QRect joint;
                        for (CMyComponent *t : texts) {
                            if (!t)
                                continue;
                            place_.BringItemToFront(t);
                            const QRect tr(t->Left(), t->Top(), t->Width(), t->Height());
                            joint = joint.isNull() ? tr : joint.united(tr);
                        }
                        if (texts[0] || texts[1]) {
                            in->SetLeft(joint.left() - 10);
                            in->SetWidth(joint.width() + 20);
                            in->SetTop(joint.top());
                            in->SetHeight(joint.height());
                        }
                    }
                    e = std::max(e, x + wl + wv + in->Width() + 20);
                }
                r += 35;
                place_.Invalidate(DirtyItem);
            }
            // Items of that id and of the cleared kinds are removed, collected first as in
            // DeleteSelectedItems.
            if (ch.clearedKinds != 0) {
                std::vector<CMyComponent *> doomed;
                for (CMyComponent *item : place_.items())
                    if (item->id() == defId && (item->kind() & ch.clearedKinds) != 0)
                        doomed.push_back(item);
                for (CMyComponent *item : doomed)
                    place_.Delete(item);
                place_.Invalidate(DirtyItem);
            }
        }
    }

    // The block is shifted back into the room. Example: with a room 400 wide, x0 350 and e 120, dx
    // is -70 and x0 becomes 280. A start before 0 is then shifted to 0. The shift moves every
    // selected item, including the new ones, which InsertWatchItem selects.
    int dx = 0, dy = 0;
    if (x0 + e > roomW) {
        dx = roomW - (x0 + e);
        x0 += dx;
    }
    if (y0 + r > roomH) {
        dy = roomH - (y0 + r);
        y0 += dy;
    }
    if (x0 < 0)
        dx -= x0;
    if (y0 < 0)
        dy -= y0;
    CMyComponent *last = nullptr;
    for (CMyComponent *item : place_.items()) {
        if (!item->selected())
            continue;
        item->SetLeft(item->Left() + dx);
        item->SetTop(item->Top() + dy);
        last = item;
    }
    place_.CountSelection();
    place_.SelectItem(last);
    // Outside edit mode nothing is selected.
    if (!place_.editMode()) {
        place_.ClearSelection();
        place_.SetScale(scale);
        place_.Invalidate(DirtyItem);
    }
}

// Returns false, leaving caption unchanged, while the link state (0 lost, 1 connected) and the
// language match the values kept by the caller. Otherwise it stores both and sets the translated
// caption.
bool MonCaptionStep(int &captionState, int &captionLanguage, bool linkLost, int language,
                    QString &caption)
{
    const int state = linkLost ? 0 : 1;
    if (captionState == state && captionLanguage == language)
        return false;
    captionState = state;
    captionLanguage = language;
    caption = TranslateText(2, linkLost ? lng2::kExtMonNoConnection : lng2::kExtMonConnected,
                            unsigned(language));
    return true;
}
