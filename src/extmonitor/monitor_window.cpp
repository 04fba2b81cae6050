/*
 * The external monitor's window: a top-level widget that holds a TMonImg picture and leaves its
 * placement and sizing to the geometry member, which reaches the window system only through the
 * nested WindowSystem adapter. Qt's mouse, wheel and key events become calls on the image, with
 * positions first mapped into image pixels by ToImage. While the window is shown, a 100 ms timer
 * follows the pin and edit buttons, draws what changed, steps the caption and refreshes the size
 * hints. In edit mode the window shows a scrolled part of the Place above a strip kept at the
 * bottom; in read-only mode the picture is drawn from the top-left corner. Popup commands come
 * back through RunCommand.
 */
#include "extmonitor/monitor_window.h"

#include "extmonitor/live_value_picker.h"
#include "extmonitor/core/mon_export.h"
#include "extmonitor/core/mon_file.h"
#include "extmonitor/mon_dialogs.h"
#include "platform/gui/files_by_name.h"
#include "platform/gui/first_exposure.h"
#include "platform/gui/key_modifiers.h"
#include "platform/key_codes.h"
#include "platform/messages.h"
#include "platform/pointer.h"
#include "platform/tcanvas.h"
#include "platform/window_state.h"
#include "texts/lngstr.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>

// What the geometry asks of the window system, through the widget.
class TFormEM::WindowSystem final : public MonWindowSystem {
public:
    // Each call forwards to the form's widget, window handle or timers at the moment it is made;
    // the adapter keeps no state but the form reference.
    explicit WindowSystem(TFormEM &form) : form_(form) {}

    // A top-level widget's geometry is its client area, frame excluded; FrameMargins gives the
    // frame separately.
    QRect ClientRect() const override { return form_.geometry(); }
    bool Shown() const override { return form_.isVisible(); }
    bool Exposed() const override
    {
        // The native window may not exist yet, as before the first showing: then the window counts
        // as not exposed and the margins are zero.
        const QWindow *handle = form_.windowHandle();
        return handle && handle->isExposed();
    }
    QMargins FrameMargins() const override
    {
        const QWindow *handle = form_.windowHandle();
        return handle ? handle->frameMargins() : QMargins();
    }
    bool Maximized() const override { return form_.Maximized(); }
    QRect AvailableArea() const override { return form_.AvailableArea(); }
    // The maximum size that OnFormCreate set and that SetLargestSize may change later.
    QSize LargestSize() const override { return form_.maximumSize(); }
    void SetLargestSize(QSize size) override { form_.setMaximumSize(size); }
    void Resize(QSize client) override { form_.resize(client); }
    void MoveFrame(QPoint frame) override { form_.move(frame); }
    void SetClientRect(QRect client) override { form_.setGeometry(client); }
    // OnResize places the edit-mode scroll bars and then lays the image out.
    void LayOut() override { form_.OnResize(); }
    int ScrollBarExtent() const override { return form_.ScrollBarExtent(); }
    std::optional<bool> ButtonHeld() const override { return platform::PointerButtonHeld(); }
    bool KeyboardHeld() const override { return platform::KeyboardHeldElsewhere(form_.windowHandle()); }
    // A restart of the single-shot timer: calls that come in quick succession push Settle back, so
    // only the last call's delay runs to its end.
    void SettleAfter(int ms) override { form_.settleTimer_->start(ms); }
    void TakeFrameAfter(int ms) override
    {
        // The form is the context object, so the shot is dropped if the form is destroyed before
        // it fires.
        QTimer::singleShot(ms, &form_, [this] { form_.geometry_.TakeFrame(); });
    }

private:
    TFormEM &form_;
};

// geometry_ is handed *system_ here, so system_ has to be declared before geometry_ in the class,
// or the reference would be taken from an empty pointer.
TFormEM::TFormEM(MonitorMembers &monitor, QWidget *parent)
    : QWidget(parent, Qt::Window), monitor_(monitor), system_(std::make_unique<WindowSystem>(*this)),
      geometry_(*system_)
{
    setObjectName(QStringLiteral("FormEM"));
    setWindowTitle(QStringLiteral("External Monitor"));
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(14);
    setFont(f);
    resize(592, 408);
    setFocusPolicy(Qt::StrongFocus);
    // Tracking delivers mouseMoveEvent without a button held, so the image can change the cursor
    // as the pointer passes over items.
    setMouseTracking(true);
    // paintEvent covers every pixel itself, in both modes, so Qt need not clear the background
    // before each paint.
    setAttribute(Qt::WA_OpaquePaintEvent);

    popupMenu_ = new QMenu(this);
    popupMenu_->setObjectName(QStringLiteral("PopupMenu1"));
    // Two placeholders; every right-click builds the menu anew.
    popupMenu_->addAction(QStringLiteral("Item1"));
    popupMenu_->addAction(QStringLiteral("Item2"));

    // Edit mode shows a Place larger than the screen in part.
    hBar_ = new QScrollBar(Qt::Horizontal, this);
    vBar_ = new QScrollBar(Qt::Vertical, this);
    for (QScrollBar *bar : {hBar_, vBar_}) {
        bar->hide();
        // Arrows move the view by 20 pixels; the page step is set to the shown extent in
        // UpdateEditView.
        bar->setSingleStep(20);
        // The bars take no focus, so keys keep reaching the form and Tab keeps walking the items.
        bar->setFocusPolicy(Qt::NoFocus);
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            // A hidden bar counts as 0 even if it keeps an old value, so the view never stays
            // scrolled along an axis that has no bar.
            scroll_ = QPoint(hBar_->isHidden() ? 0 : hBar_->value(), vBar_->isHidden() ? 0 : vBar_->value());
            update();
        });
    }

    // A resize by keys ends when the window manager lets the keyboard go.
    platform::FollowKeyboardHolds();
    settleTimer_ = new QTimer(this);
    settleTimer_->setSingleShot(true);
    connect(settleTimer_, &QTimer::timeout, this, [this] { geometry_.Settle(); });

    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("TimerMonitor"));
    timer_->setInterval(100);
    connect(timer_, &QTimer::timeout, this, &TFormEM::OnTimer);

    // OnFormCreate needs monitor_ and the geometry member, both set in the initializer list, and
    // the size set above.
    OnFormCreate();
    // The timer runs while the window is shown (see showEvent).
}

TFormEM::~TFormEM() = default;

void TFormEM::OnFormCreate()
{
    // stayOnTop_ starts at 0 to match the flag cleared below; OnTimer compares it with the pin
    // button.
    stayOnTop_ = 0;
    SetStayOnTopStyle(false);
    img_ = std::make_unique<TMonImg>(monitor_, this);
    img_->SetColor(tc::clBtnFace);
    // The Place may grow up to the larger of the limit and the window's current size on each axis,
    // so the initial 592 x 408 window always fits.
    geometry_.Attach(*img_, QSize(200, 35),
                     QSize(std::max(kMonMaxPlaceWidth, width()), std::max(kMonMaxPlaceHeight, height())));
    const QSize largest = geometry_.MaxPlace() + QSize(0, img_->StripHeight());
    // The window manager's maximize and size hints stay within what the
    // limits allow.
    setMaximumSize(largest);
    // The picture is made at the first drawing and keeps its size: make it
    // at the largest size the window can reach, the strip below the largest
    // Place included.
    img_->SetSize(largest.width(), largest.height());
    img_->Redraw();
    // After the first drawing at the largest size, the image takes the window's real size and is
    // laid out and scaled to it.
    img_->SetSize(width(), height());
    img_->LayoutAndScale();
    // -1 is the start state handed to MonCaptionStep, so the first UpdateCaption finds a caption
    // to set.
    captionState_ = -1;
}

void TFormEM::OnResize()
{
    // The bars are placed from the geometry's edit view first; in read-only mode both are hidden
    // and scroll_ becomes (0, 0).
    UpdateEditView();
    geometry_.LayOutImage();
}

QRect TFormEM::AvailableArea() const
{
    const QScreen *s = screen();
    // No screen yet gives an empty rectangle.
    return s ? s->availableGeometry() : QRect();
}

bool TFormEM::Maximized() const
{
    // Full screen and a window maximized along one side alone also count as maximized.
    return (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) ||
           platform::MaximizedAlongOneSide(windowHandle());
}

// ---- edit mode's view ----

int TFormEM::ScrollBarExtent() const
{
    // The bars' thickness as the style gives it, the same for both bars.
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, vBar_);
}

void TFormEM::UpdateEditView()
{
    const MonEditView view = geometry_.EditView();
    const QSize place = geometry_.EditPlace();
    const int b = ScrollBarExtent();
    if (view.down) {
        // Example: a Place 1000 high shown 600 high gives a range of 0 to 400 with a page step of
        // 600.
        vBar_->setGeometry(width() - b, 0, b, view.shownHeight);
        vBar_->setPageStep(view.shownHeight);
        vBar_->setRange(0, place.height() - view.shownHeight);
    }
    if (view.across) {
        hBar_->setGeometry(0, view.shownHeight, view.shownWidth, b);
        hBar_->setPageStep(view.shownWidth);
        hBar_->setRange(0, place.width() - view.shownWidth);
    }
    hBar_->setVisible(view.across);
    vBar_->setVisible(view.down);
    // A bar that is shown keeps its value across layouts; only the visible bars add to scroll_.
    scroll_ = QPoint(view.across ? hBar_->value() : 0, view.down ? vBar_->value() : 0);
}

QPoint TFormEM::ToImage(QPoint p) const
{
    // In read-only mode window and image pixels are the same.
    if (!Editing())
        return p;
    // While a press that began on the Place is held, the point is only shifted by the scroll, not
    // clipped, so a drag past the bars or over the strip still gives Place coordinates.
    if (pressOnPlace_)
        return p + scroll_;
    const int strip = img_->StripHeight();
    const int top = height() - strip;
    // The strip is drawn at the window's bottom but lives at the image's bottom: with a window 400
    // high and a strip of 35, window y 370 maps to image y 5 + Height() - 35.
    if (p.y() >= top)
        return QPoint(p.x(), p.y() - top + img_->Height() - strip);
    const int b = ScrollBarExtent();
    const int shownWidth = width() - (vBar_->isHidden() ? 0 : b);
    const int shownHeight = top - (hBar_->isHidden() ? 0 : b);
    const QPoint q = p + scroll_;
    // Between the scroll bars, or beyond a Place smaller than the window.
    if (p.x() >= shownWidth || p.y() >= shownHeight || q.x() > img_->Width() ||
        q.y() > img_->Height() - strip)
        return {-1, -1};
    return q;
}

// A key of 0, which KeyCodeOf gives for every key the image does not take, still updates Shift and
// Ctrl.
void TFormEM::OnKeyDown(int key)
{
    img_->UpdateShiftCtrl();
    if (key != 0)
        img_->RouteKeyDown(key);
}

void TFormEM::OnKeyUp()
{
    img_->UpdateShiftCtrl();
}

void TFormEM::OnMouseWheel(int delta)
{
    // At most one wheel event per timer tick reaches the image; OnTimer clears the flag, so the
    // rest of a fast scroll within 100 ms is dropped.
    if (wheelTaken_ != 0)
        return;
    wheelTaken_ = 1;
    img_->RouteMouseWheel(delta);
}

void TFormEM::SetStayOnTopStyle(bool on)
{
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    // Changing the window's flags hides it.
    if (shown)
        show();
}

void TFormEM::OnTimer()
{
    TMonImg &img = *img_;
    wheelTaken_ = 0;
    // The geometry learns each tick whether the left button is down.
    geometry_.Tick(QGuiApplication::mouseButtons() & Qt::LeftButton);
    img.UpdateShiftCtrl();
    // stayOnTop_ keeps the flag from being set again on every tick; each change of the flag hides
    // and reshows a visible window.
    if (img.Pin()->state() && stayOnTop_ == 0) {
        stayOnTop_ = 1;
        SetStayOnTopStyle(true);
    } else if (!img.Pin()->state() && stayOnTop_ == 1) {
        stayOnTop_ = 0;
        SetStayOnTopStyle(false);
    }
    // While a layout loads (a file dialog's loop runs this tick too) or the
    // window is sized for edit mode, the mode is the loader's to set.
    if (img.EditButton()->state() && img.Mode() == MonMode::ReadOnly)
        SetMonitorEditMode(1);
    else if (!img.EditButton()->state() && img.Mode() == MonMode::Edit)
        SetMonitorEditMode(0);
    // Changes made since the last tick are drawn only here and in showEvent.
    img.DrawDirty();
    UpdateCaption();
    // Follows the mode and the screen the window is on.
    geometry_.RefreshSizeHints();
}

void TFormEM::UpdateCaption()
{
    // Without a link label the caption is never changed; MonCaptionStep returns true only when
    // there is a caption to set.
    if (linkLabel_) {
        QString caption;
        if (MonCaptionStep(captionState_, captionLanguage_, *linkLabel_, LanguageIndex, caption))
            setWindowTitle(caption);
    }
}

void TFormEM::SetMonitorEditMode(int on)
{
    geometry_.SetEditMode(on);
}

// ---- commands ----

void TFormEM::RunCommand(MonCommand command)
{
    TMonImg &img = *img_;
    // Each popup command maps to one call; Separator does nothing.
    switch (command) {
    case MonCommand::Separator:
        break;
    case MonCommand::StoreSource:
        StoreSource();
        break;
    case MonCommand::TogglePin:
        img.TogglePin();
        break;
    case MonCommand::ToggleEditMode:
        img.ToggleEditMode();
        break;
    case MonCommand::LoadMonitorSet:
        LoadMonitorSetCommand();
        break;
    case MonCommand::StoreMonitorSet:
        StoreMonitorSet(img);
        break;
    case MonCommand::InsertText:
        InsertText();
        break;
    case MonCommand::AddImage:
        AddImage();
        break;
    case MonCommand::AddWatch:
        AddWatch();
        break;
    case MonCommand::Delete:
        img.DeleteSelectedItems();
        break;
    case MonCommand::Backwards:
        img.SendItemsBackwards();
        break;
    case MonCommand::Properties:
        ShowItemProperties();
        break;
    }
}

void TFormEM::LoadMonitorSetCommand()
{
    // Read as the opening reads a layout, whatever mode the popup was in.
    // The command keeps that mode.
    MonMode saved = MonMode::ReadOnly;
    // saved receives the mode in force before the read, which picks the way the loaded layout is
    // shown.
    if (!LoadMonitorSetWhileLoading(*img_, &saved))
        return;
    if (saved == MonMode::Edit)
        ShowLoadedLayoutForEditing(*this);
    else
        ShowLoadedLayout(*this);
}

void TFormEM::BuildPopupMenu()
{
    // clear drops the actions of the previous menu, connections included, so no command runs
    // twice.
    popupMenu_->clear();
    for (const MonPopupEntry &e : img_->PopupEntries()) {
        if (e.command == MonCommand::Separator) {
            popupMenu_->addSeparator();
            continue;
        }
        // The command is captured by value, so each action runs its own entry even after the loop
        // moves on.
        const MonCommand c = e.command;
        QAction *a = popupMenu_->addAction(e.caption);
        connect(a, &QAction::triggered, this, [this, c] { RunCommand(c); });
    }
}

void TFormEM::InsertText()
{
    QString text;
    // Only OK inserts; the text goes in as edited, an empty one included.
    if (RunTextDialog(this, TranslateText(2, lng2::kInsertText), QString(), text) ==
        kTextDialogOk)
        img_->InsertTextItem(text);
}

void TFormEM::AddImage()
{
    // Images are added only while the edit button is down.
    if (!img_->EditButton()->state())
        return;
    QString path;
    if (!RunOpenDialog(QStringLiteral("Image files|*.JPG;*JPEG;*.BMP"), path))
        return;
    QString why;
    // A null picture means the file was refused; why then holds the reason shown in the message.
    const QImage picture = TMonImg::LoadImageFile(path, &why);
    if (picture.isNull()) {
        platform::ShowMessage(TMonImg::PictureRefusedText(path, why),
                              TranslateText(1, lng1::kError, LanguageIndex),
                              platform::MsgIcon::Error, platform::MsgButtons::Ok);
        return;
    }
    // A readable picture is still refused when the image has no room for it; nothing is added in
    // either case.
    if (!img_->PictureFits(picture)) {
        platform::ShowMessage(TMonImg::PicturesFullText(path),
                              TranslateText(1, lng1::kError, LanguageIndex),
                              platform::MsgIcon::Error, platform::MsgButtons::Ok);
        return;
    }
    img_->AddImageItem(picture);
}

void TFormEM::AddWatch()
{
    TFormCIDList *picker = picker_;
    // Without a picker the command does nothing.
    if (picker == nullptr)
        return;
    TMonImg &img = *img_;
    const CIDPickResult r = picker->Pick([&img](int id) { return img.KindsOfId(id); },
                                         LanguageIndex, [&img] { img.Place().ClearSelection(); });
    // When the picker was not shown nothing changes; otherwise the changes are applied with
    // whether the result was OK.
    if (!r.shown)
        return;
    img.ApplyWatchChanges(r.result == TFormCIDList::kResultOk, r.changes);
}

void TFormEM::ShowItemProperties()
{
    ShowMonitorItemProperties(*img_, this);
}

void TFormEM::StoreSource()
{
    StoreMonitorSource(*img_);
}

// ---- window host ----

QRect TFormEM::WindowBounds() const
{
    return geometry_.WindowBounds();
}

// These setters hand the value to the geometry member, which applies it to the window.
void TFormEM::SetWindowLeft(int left)
{
    geometry_.SetWindowLeft(left);
}

void TFormEM::SetWindowTop(int top)
{
    geometry_.SetWindowTop(top);
}

void TFormEM::SetWindowWidth(int w)
{
    geometry_.SetWindowWidth(w);
}

void TFormEM::SetWindowHeight(int h)
{
    geometry_.SetWindowHeight(h);
}

void TFormEM::SetWindowSize(int w, int h)
{
    geometry_.SetWindowSize(w, h);
}

QSize TFormEM::ClientSize() const
{
    // The widget's size, frame excluded.
    return size();
}

QSize TFormEM::MaxPlaceSize() const
{
    return geometry_.MaxPlace();
}

void TFormEM::SetClientSize(int w, int h)
{
    geometry_.SetClientSize(w, h);
}

void TFormEM::RunResize()
{
    OnResize();
}

void TFormEM::SetCursorShape(int code)
{
    // Codes this switch does not know give the arrow.
    Qt::CursorShape shape = Qt::ArrowCursor;
    switch (code) {
    case moncursor::Cross: shape = Qt::CrossCursor; break;
    case moncursor::SizeAll: shape = Qt::SizeAllCursor; break;
    case moncursor::SizeNS: shape = Qt::SizeVerCursor; break;
    case moncursor::SizeWE: shape = Qt::SizeHorCursor; break;
    case moncursor::SizeNESW: shape = Qt::SizeBDiagCursor; break;
    case moncursor::SizeNWSE: shape = Qt::SizeFDiagCursor; break;
    default: break;
    }
    // Default drops the widget's own cursor, so the inherited one shows.
    if (code == moncursor::Default)
        unsetCursor();
    else
        setCursor(shape);
}

void TFormEM::Present()
{
    // Only schedules a repaint; the drawing happens in paintEvent.
    update();
}

double TFormEM::ScreenRatio() const
{
    // Never below 1.0, whatever the screen reports.
    return std::max(1.0, devicePixelRatioF());
}

// The keys as the last input event of the window carried them.
bool TFormEM::ShiftKeyDown() const
{
    // inputModifiers_ is set only by TakeModifiers, from the last mouse, wheel or key event, and
    // cleared when the window stops being active.
    return inputModifiers_ & Qt::ShiftModifier;
}

bool TFormEM::CtrlKeyDown() const
{
    return inputModifiers_ & Qt::ControlModifier;
}

QString TFormEM::DialogFilter(const QString &filter)
{
    // The filter alternates names and patterns: "A|*.x;*.y|B|*.z" gives "A (*.x *.y);;B (*.z)". A
    // trailing name without patterns is dropped.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

bool TFormEM::RunOpenDialog(const QString &filter, QString &path)
{
    QFileDialog dialog(this);
    // A Qt dialog, not the native one, so ListFilesByName can act on it.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    platform::ListFilesByName(&dialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(DialogFilter(filter));
    // Cancel, or no file selected, leaves path untouched.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    path = dialog.selectedFiles().first();
    return true;
}

bool TFormEM::RunSaveDialog(const QString &filter, const QString &defaultExt, QString &path)
{
    QFileDialog dialog(this);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    platform::ListFilesByName(&dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(DialogFilter(filter));
    QString ext = defaultExt;
    // "*.ini" becomes "ini", which the dialog appends to a name typed without a suffix.
    ext.remove(QStringLiteral("*."));
    dialog.setDefaultSuffix(ext);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    path = dialog.selectedFiles().first();
    return true;
}

// ---- events ----

int TFormEM::KeyCodeOf(int qtKey)
{
    // Shift+Tab steps through nothing: only Tab walks the items.
    if (qtKey == Qt::Key_Backtab)
        return 0;
    // Only these keys reach the image; every other key gives 0.
    switch (const Key key = platform::KeyFromQt(qtKey)) {
    case Key::Tab:
    case Key::Insert:
    case Key::Delete:
    case Key::Left:
    case Key::Up:
    case Key::Right:
    case Key::Down:
    case Key::Shift:
    case Key::Ctrl: return KeyNumber(key);
    default: return 0;
    }
}

void TFormEM::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // A window just moved to a screen of another scale draws its picture
    // anew for it before it shows it.
    if (!img_->Picture().isNull() && img_->ScreenRatio() != img_->PictureRatio())
        img_->Redraw();
    // The picture's parts pixel for pixel, in the image's pixels.
    const QImage &pic = img_->Picture();
    const QRect picRect(QPoint(0, 0), img_->PictureSize());
    if (Editing()) {
        // The part of the Place the window shows, and the strip at the
        // window's bottom.
        p.fillRect(rect(), platform::ToQColor(img_->Color()));
        const int strip = img_->StripHeight();
        const int b = ScrollBarExtent();
        const QSize shown(width() - (vBar_->isHidden() ? 0 : b),
                          height() - strip - (hBar_->isHidden() ? 0 : b));
        // Example: scroll (100, 50) and a shown area of 500 x 300 take image x 100 to 600 and y 50
        // to 350, clipped to the Place and the picture, and draw them at the window's top-left
        // corner.
        const QRect place = QRect(scroll_, shown)
                                .intersected(QRect(0, 0, img_->Width(), img_->Height() - strip))
                                .intersected(picRect);
        DrawPicturePart(p, place.topLeft() - scroll_, pic, place);
        // The strip is taken from the image's bottom and drawn at the window's bottom, unscrolled.
        const QRect stripPart =
            QRect(0, img_->Height() - strip, img_->StripWidth(), strip).intersected(picRect);
        DrawPicturePart(p, QPoint(0, height() - strip), pic, stripPart);
        return;
    }
    // In read-only mode the picture is drawn unscaled from the top-left corner, as far as it
    // reaches within the window.
    DrawPicturePart(p, QPoint(0, 0), pic,
                    QRect(0, 0, std::min(width(), picRect.width()), std::min(height(), picRect.height())));
    // Right and bottom margins beyond the picture are filled with the face colour; the corner
    // where they overlap is filled twice.
    if (width() > picRect.width() || height() > picRect.height()) {
        const QColor face = platform::ToQColor(img_->Color());
        p.fillRect(QRect(picRect.width(), 0, width() - picRect.width(), height()), face);
        p.fillRect(QRect(0, picRect.height(), width(), height() - picRect.height()), face);
    }
}

void TFormEM::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // spontaneous() is true when the move comes from the window system rather than from the
    // program.
    geometry_.Moved(event->spontaneous());
}

void TFormEM::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The geometry sees the old size before OnResize lays the image out at the new one.
    geometry_.Resized(event->oldSize(), event->spontaneous());
    OnResize();
}

void TFormEM::TakeModifiers(Qt::KeyboardModifiers modifiers)
{
    inputModifiers_ = modifiers;
    // The image reads Shift and Ctrl back through ShiftKeyDown and CtrlKeyDown.
    img_->UpdateShiftCtrl();
}

void TFormEM::mouseMoveEvent(QMouseEvent *event)
{
    TakeModifiers(event->modifiers());
    const QPoint p = ToImage(event->position().toPoint());
    img_->ImageMouseMove(p.x(), p.y());
}

void TFormEM::mousePressEvent(QMouseEvent *event)
{
    TakeModifiers(event->modifiers());
    const QPoint at = event->position().toPoint();
    const QPoint p = ToImage(at);
    // A press starts a Place drag only in edit mode, above the strip, and where ToImage, still
    // clipping here, found a point on the Place.
    if (event->button() == Qt::LeftButton && Editing() && at.y() < height() - img_->StripHeight() &&
        p.x() >= 0)
        pressOnPlace_ = true;
    if (event->button() == Qt::LeftButton) {
        img_->ImageMouseDown(1, p.x(), p.y());
    } else if (event->button() == Qt::RightButton) {
        img_->ImageMouseDown(2, p.x(), p.y());
        // The image sees the right press before the menu shows.
        if (!popupMenu_->actions().isEmpty())
            popupMenu_->popup(event->globalPosition().toPoint());
    }
}

void TFormEM::mouseReleaseEvent(QMouseEvent *event)
{
    TakeModifiers(event->modifiers());
    const QPoint p = ToImage(event->position().toPoint());
    // p was mapped while the flag still held, so a release outside the shown part still gets
    // scrolled Place coordinates.
    if (event->button() == Qt::LeftButton)
        pressOnPlace_ = false;
    if (event->button() == Qt::LeftButton)
        img_->ImageMouseUp(1, p.x(), p.y());
    else if (event->button() == Qt::RightButton)
        img_->ImageMouseUp(2, p.x(), p.y());
}

void TFormEM::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    TakeModifiers(event->modifiers());
    const QPoint p = ToImage(event->position().toPoint());
    // The second press of a double click comes as this event: the double
    // click first, then the press, which the double click asks to skip.
    img_->ImageDblClick();
    img_->ImageMouseDown(1, p.x(), p.y());
}

void TFormEM::wheelEvent(QWheelEvent *event)
{
    TakeModifiers(event->modifiers());
    // Only the vertical angle delta is passed on; horizontal wheels are ignored.
    OnMouseWheel(event->angleDelta().y());
}

void TFormEM::keyPressEvent(QKeyEvent *event)
{
    // The modifiers as they stand after this key, so a Shift press already counts as Shift held.
    TakeModifiers(platform::ModifiersAfter(*event));
    OnKeyDown(KeyCodeOf(event->key()));
}

void TFormEM::keyReleaseEvent(QKeyEvent *event)
{
    TakeModifiers(platform::ModifiersAfter(*event));
    OnKeyUp();
}

void TFormEM::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Keys pressed for another window are none of this one's.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        TakeModifiers(Qt::NoModifier);
}

void TFormEM::showEvent(QShowEvent *event)
{
    // Hidden, the window draws nothing: what changed meanwhile is drawn
    // and the caption follows the link before the window is painted; then
    // the timer takes over again.
    QWidget::showEvent(event);
    // FrameKnown tells whether the frame still has to be learnt once the window is on the screen.
    geometry_.Shown();
    if (!geometry_.FrameKnown() && !watchingExposure_) {
        // The flag keeps repeated showings before the first exposure from queuing more than one
        // callback.
        watchingExposure_ = true;
        platform::RunWhenFirstExposed(this, [this] {
            watchingExposure_ = false;
            geometry_.TakeFrame();
        });
    }
    img_->DrawDirty();
    UpdateCaption();
    // The timer is started only if it is not running, so repeated showings do not restart it.
    if (!timer_->isActive())
        timer_->start();
}

void TFormEM::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Stopping both timers means no tick and no Settle runs while the window is hidden.
    timer_->stop();
    settleTimer_->stop();
    geometry_.Hidden();
}

// Returning false keeps Tab from moving the focus between widgets, so the key event reaches
// keyPressEvent and the image.
bool TFormEM::focusNextPrevChild(bool)
{
    // Tab moves the focus between the layout's items, not between widgets.
    return false;
}
