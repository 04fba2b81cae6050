#include "mapeditor/tab.h"

#include "mapeditor/core/sheet_text.h"
#include "mapeditor/core/tab_key.h"
#include "mapeditor/draw_prims.h"
#include "mapeditor/graph_draw.h"
#include "mapeditor/tab_popup.h"
#include "mapeditor/zone_draw.h"
#include "platform/gui/key_modifiers.h"
#include "platform/gui/tab_clipboard.h"
#include "platform/key_codes.h"
#include "platform/pointer.h"
#include "platform/tcanvas.h"
#include "texts/lngstr.h"

#include <QFocusEvent>
#include <QGroupBox>
#include <QImage>
#include <QShowEvent>
#include <QStatusTipEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

TTab::TTab(int width, int height, TabCreateFlags createFlags, QWidget *owner, int ppi)
    : QWidget(owner), TTabCore(width, height, createFlags, ppi)
{
    setFixedSize(std::max(1, width), std::max(1, height));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    SetColor(PageColour());
    PopupMenu = new QMenu(this);
    InstallTabClipboard();
    SetTextMeasure([this](const QString &text, int fontSize) {
        return MeasureStyledWidth(text, fontSize, false);
    });
    SetFocused(hasFocus() ? 1 : 0);
}

TTab::~TTab() = default;

void TTab::SetClientSize(int width, int height)
{
    if (width == Width() && height == Height())
        return;
    TTabCore::SetClientSize(width, height);
    drawn_ = false;
    tableTexts_.clear();
    setFixedSize(std::max(1, width), std::max(1, height));
    // In sight it shows the new picture at once, not a blank one until
    // the next tick.
    if (isVisible() && Rendering() == 0 && Current())
        Render();
    else
        update();
}

int TTab::KeyStateFrom(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    int state = 0;
    if (modifiers & Qt::ShiftModifier)
        state |= KeyShift;
    if (modifiers & Qt::ControlModifier)
        state |= KeyCtrl;
    if (buttons & Qt::LeftButton)
        state |= KeyLButton;
    if (buttons & Qt::RightButton)
        state |= KeyRButton;
    return state;
}

void TTab::TakeModifiers(Qt::KeyboardModifiers modifiers)
{
    SetKeyState((KeyState() & (KeyLButton | KeyRButton)) |
                (KeyStateFrom(modifiers, Qt::NoButton) & (KeyShift | KeyCtrl)));
}

void TTab::TakeModifiers(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    SetKeyState(KeyStateFrom(modifiers, buttons));
}

int TTab::ShortCutKey(int virtualKey, Qt::KeyboardModifiers modifiers)
{
    TakeModifiers(modifiers);
    return KeyDown(virtualKey, 0);
}

void TTab::FocusControl()
{
    setFocus(Qt::MouseFocusReason);
    SetFocused(1);
}

void TTab::PaintNow()
{
    if (isVisible())
        repaint();
}

bool TTab::OnScreen() const
{
    // Hidden by itself or by a page between it and its window. The window's
    // own state does not count: a window not (yet) shown still gets the
    // pictures of its current page.
    for (const QWidget *w = this; w && !w->isWindow(); w = w->parentWidget())
        if (w->isHidden())
            return false;
    return true;
}

bool TTab::PageShown() const
{
    for (const QWidget *w = parentWidget(); w && !w->isWindow(); w = w->parentWidget())
        if (w->isHidden())
            return false;
    return true;
}

void TTab::ApplyCursor()
{
    switch (CursorId()) {
    case TabCursor::IBeam:
        setCursor(Qt::IBeamCursor);
        break;
    case TabCursor::SizeAll:
        setCursor(Qt::SizeAllCursor);
        break;
    case TabCursor::Cross:
        setCursor(Qt::CrossCursor);
        break;
    default:
        setCursor(Qt::ArrowCursor);
        break;
    }
}

void TTab::ApplyHint()
{
    // A hint "short|long": the short part is the tool tip, the long part the
    // status line's (the status tip); a hint without "|" is both.
    const QString hint = ShowHint() ? Hint() : QString();
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    const QString statusHint = bar < 0 ? hint : hint.mid(bar + 1);
    setToolTip(bar < 0 ? hint : hint.left(bar));
    if (statusHint == statusTip())
        return;
    setStatusTip(statusHint);
    // The window's status line follows the hint of the control under the
    // mouse.
    if (underMouse()) {
        QStatusTipEvent tip(statusHint);
        QCoreApplication::sendEvent(this, &tip);
    }
}

void TTab::ShowPopupMenu(int x, int y)
{
    if (PopupMenu)
        FillPopupMenu(*PopupMenu, *this);
    if (PopupMenu && !PopupMenu->isEmpty())
        PopupMenu->popup(mapToGlobal(QPoint(x, y)));
}

int TTab::ProbeClipboardFormats()
{
    return ClipboardProbeFormats(ClipboardFormat());
}

const QFontMetrics &TTab::Metrics(int fontSize, bool bold, bool italic)
{
    fontSize = std::max(1, fontSize);
    const int key = fontSize * 4 + (bold ? 2 : 0) + (italic ? 1 : 0);
    auto it = metrics_.find(key);
    if (it == metrics_.end())
        it = metrics_.emplace(key, QFontMetrics(CanvasFont(fontSize, bold, italic))).first;
    return it->second;
}

int TTab::MeasureStyledWidth(const QString &text, int fontSize, bool bold, bool italic)
{
    // Every picture lays out the same few hundred texts again: a width once
    // measured is kept (a bounded store, emptied when full).
    constexpr qsizetype kMaxKeptWidths = 8192;
    fontSize = std::max(1, fontSize);
    QHash<QString, int> &kept = widths_[fontSize * 4 + (bold ? 2 : 0) + (italic ? 1 : 0)];
    const auto it = kept.constFind(text);
    if (it != kept.constEnd())
        return it.value();
    if (kept.size() >= kMaxKeptWidths)
        kept.clear();
    const int w = Metrics(fontSize, bold, italic).horizontalAdvance(text);
    kept.insert(text, w);
    return w;
}

int TTab::MeasureStyledHeight(int fontSize, bool bold)
{
    return Metrics(fontSize, bold, false).height();
}

bool TTab::MovePointerTo(int clientX, int clientY)
{
    return platform::MovePointer(mapToGlobal(QPoint(clientX, clientY)));
}

// ---- input ----

bool TTab::event(QEvent *e)
{
    // On a screen of another scale the picture is drawn anew for it.
    if (e->type() == QEvent::ScreenChangeInternal && std::abs(ScreenRatio() - PictureRatio()) > 1e-6 &&
        Rendering() == 0 && Current()) {
        RequestRedraw(RedrawFlag::Picture);
        Render();
    }
    // Tab and Shift+Tab go to the control before the focus chain sees them;
    // only a key the control does not use moves the focus on.
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            TakeModifiers(k->modifiers() | (k->key() == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier));
            if (KeyDown(KeyNumber(Key::Tab), 0)) {
                e->accept();
                return true;
            }
        }
    }
    return QWidget::event(e);
}

bool TTab::focusNextPrevChild(bool next)
{
    return QWidget::focusNextPrevChild(next);
}

double TTab::ScreenRatio() const
{
    return std::max(1.0, devicePixelRatioF());
}

void TTab::paintEvent(QPaintEvent *e)
{
    QPainter p(this);
    // The pixels the painter paints for each of the control's: the screen's,
    // or those of a picture the control is drawn into (a print).
    const QTransform &t = p.deviceTransform();
    const double target = std::max(1.0, std::hypot(t.m11(), t.m12()));
    const bool screen = std::abs(target - ScreenRatio()) < 1e-6;
    if (!Rendering() && !OffScreen().isNull()) {
        // A window just moved to a screen of another scale draws its picture
        // anew for it before it shows it.
        if (screen && std::abs(PictureRatio() - target) > 1e-6 && Current()) {
            RequestRedraw(RedrawFlag::Picture);
            RenderPicture(false);
        }
        if (std::abs(PictureRatio() - target) <= 1e-6) {
            // Part by part, pixel for pixel: a copy of a few rows goes
            // straight, where one of a ragged area would be handed to
            // helper threads.
            for (const QRect &r : e->region())
                DrawPicturePart(p, r.topLeft(), OffScreen(), r);
        } else {
            // Drawn into a picture of another resolution than the screen's
            // (a print): the picture is drawn at that resolution for it.
            const QImage picture = PictureAt(target);
            p.save();
            p.setClipRegion(e->region());
            p.drawImage(QRectF(0, 0, TTabCore::Width(), TTabCore::Height()), picture, QRectF(picture.rect()));
            p.restore();
        }
    }
    if (Focused() && Editor().EditOpen() && Editor().BlinkPhase() < 8) {
        // The caret follows the canvas's pen rule: wider than one pixel it
        // has round ends. Its pixels start at CaretX, the end of the text
        // before it, so that it never covers the last character drawn.
        QPen pen(platform::ToQColor(Editor().CaretColour()));
        pen.setWidth(std::max(1, Editor().CaretWidth()));
        pen.setCapStyle(Editor().CaretWidth() > 1 ? Qt::RoundCap : Qt::FlatCap);
        p.setPen(pen);
        const int x = Editor().CaretX() + std::max(1, Editor().CaretWidth()) / 2;
        p.drawLine(x, Editor().CaretY(), x, Editor().CaretY() + Editor().CaretHeight());
    }
}

void TTab::mousePressEvent(QMouseEvent *e)
{
    TakeModifiers(e->modifiers(), e->buttons());
    const QPoint pos = e->position().toPoint();
    SetMousePos(pos.x(), pos.y());
    TakeFocus();
    if (e->button() == Qt::LeftButton)
        LButtonDown();
    else if (e->button() == Qt::RightButton)
        RButtonDown();
    e->accept();
}

void TTab::mouseReleaseEvent(QMouseEvent *e)
{
    TakeModifiers(e->modifiers(), e->buttons());
    const QPoint pos = e->position().toPoint();
    SetMousePos(pos.x(), pos.y());
    if (e->button() == Qt::LeftButton)
        LButtonUp();
    else if (e->button() == Qt::RightButton)
        RButtonUp();
    e->accept();
}

void TTab::mouseDoubleClickEvent(QMouseEvent *e)
{
    TakeModifiers(e->modifiers(), e->buttons());
    const QPoint pos = e->position().toPoint();
    SetMousePos(pos.x(), pos.y());
    if (e->button() == Qt::LeftButton)
        LButtonDblClk();
    else if (e->button() == Qt::RightButton) {
        TakeFocus();
        RButtonDown();
    }
    e->accept();
}

void TTab::mouseMoveEvent(QMouseEvent *e)
{
    TakeModifiers(e->modifiers(), e->buttons());
    const QPoint pos = e->position().toPoint();
    SetMousePos(pos.x(), pos.y());
}

void TTab::wheelEvent(QWheelEvent *e)
{
    TakeModifiers(e->modifiers(), e->buttons());
    e->accept();
    if (KeyState() & (KeyLButton | KeyRButton)) {
        wheelRemainder_ = 0;
        return;
    }
    const QPoint pos = e->position().toPoint();
    SetMousePos(pos.x(), pos.y());
    // Touchpads send many small deltas: they are summed to whole notches.
    wheelRemainder_ += e->angleDelta().y();
    while (wheelRemainder_ >= 120 || wheelRemainder_ <= -120) {
        const int notch = wheelRemainder_ > 0 ? 120 : -120;
        wheelRemainder_ -= notch;
        MouseWheelMessage(notch);
    }
}

void TTab::MapKey(int key, Qt::KeyboardModifiers modifiers, const QString &text,
                  int &virtualKey, int &character)
{
    virtualKey = 0;
    character = 0;
    const Key k = platform::KeyFromQt(key, modifiers);
    if (IsNavigationKey(KeyNumber(k)) || k == Key::Tab || k == Key::Enter || k == Key::Space)
        virtualKey = KeyNumber(k);
    else if (k == Key::Backspace || k == Key::Escape || k == Key::CtrlC || k == Key::CtrlV)
        character = KeyNumber(k);
    else if (!(modifiers & (Qt::ControlModifier | Qt::AltModifier)) && !text.isEmpty() &&
             text.at(0).unicode() >= 32)
        character = text.at(0).unicode();
}

void TTab::keyPressEvent(QKeyEvent *e)
{
    // Tab and Shift+Tab were offered to the control in event() already; one
    // that it did not use is not offered a second time.
    if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) {
        QWidget::keyPressEvent(e);
        return;
    }
    TakeModifiers(platform::ModifiersAfter(*e));
    int vk = 0, ch = 0;
    MapKey(e->key(), e->modifiers(), e->text(), vk, ch);
    if (KeyDown(vk, ch))
        e->accept();
    else
        QWidget::keyPressEvent(e);
}

void TTab::keyReleaseEvent(QKeyEvent *e)
{
    TakeModifiers(platform::ModifiersAfter(*e));
    QWidget::keyReleaseEvent(e);
}

void TTab::focusInEvent(QFocusEvent *e)
{
    FocusIn();
    setFocusPolicy(Qt::StrongFocus);
    QWidget::focusInEvent(e);
}

void TTab::focusOutEvent(QFocusEvent *e)
{
    // A popup menu of the control takes the focus for a moment only.
    if (e->reason() != Qt::PopupFocusReason) {
        FocusOut();
        // Without a selection to work on the focus chain passes the control by.
        setFocusPolicy(TabStop() ? Qt::StrongFocus : Qt::ClickFocus);
    }
    QWidget::focusOutEvent(e);
}

void TTab::leaveEvent(QEvent *e)
{
    SetMousePos(0, 0);
    QWidget::leaveEvent(e);
}

TColor TTab::PageColour() const
{
    // The map's own colours and its black texts were chosen for a light
    // face: on a dark palette it keeps a light one.
    const QPalette &pal = palette();
    if (!platform::IsLightPalette(pal))
        return platform::FromQColor(platform::LightPalette().color(QPalette::Window));
    QColor face = pal.color(QPalette::Window);
    // Inside a group box it has the box's face, as the style paints it
    // there (a shade of the window's colour).
    if (auto *box = qobject_cast<QGroupBox *>(parentWidget())) {
        QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
        probe.fill(face);
        const QPoint at = geometry().center();
        box->render(&probe, QPoint(), QRegion(at.x(), at.y(), 1, 1), QWidget::RenderFlags());
        face = probe.pixelColor(0, 0);
    }
    return platform::FromQColor(face);
}

void TTab::TakePageColour()
{
    const TColor colour = PageColour();
    if (colour == Color())
        return;
    SetColor(colour);
    Zones().TakeBackColour(colour);
    RequestRedraw(RedrawFlag::Picture);
    // A control in sight shows its new face at once (a print draws it next);
    // one out of sight is drawn when it is shown.
    if (Rendering() == 0 && Current() && OnScreen())
        Render();
}

void TTab::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    if (e->type() != QEvent::PaletteChange)
        return;
    // The control has the face of the page it sits on, whatever paints it:
    // a window painted white for a print shows the map's empty room white.
    TakePageColour();
}

void TTab::showEvent(QShowEvent *e)
{
    // What the ticks left as it was while the control was out of sight, and
    // a picture asked for meanwhile, are brought up to date before it is
    // first painted again.
    QWidget::showEvent(e);
    // Placed on its page by now: the face under it is known.
    TakePageColour();
    CatchUpOutOfSight();
    if (RedrawRequest() != 0 && Rendering() == 0 && Current())
        Render();
}

// ---- rendering ----

void TTab::DrawHotZones(TCanvas &canvas)
{
    if (!(CreateFlags() & CreateFlag::HotZones))
        return;
    const HotZone &z3 = Zones().Zone(3), &z4 = Zones().Zone(4);
    if (z3.Enabled()) {
        if (Zones().StepsSelection()) {
            const int l = z3.Left() - 5, t = z3.Top() - 3, r = z3.Right() + 5, b = z4.Bottom() + 3;
            canvas.SetPenColour(0x000000);
            canvas.SetPenWidth(3);
            canvas.MoveTo(l, t);
            canvas.LineTo(r, t);
            canvas.LineTo(r, b);
            canvas.LineTo(l, b);
            canvas.LineTo(l, t);
            canvas.SetPenWidth(1);
            canvas.SetPenColour(0xFFFFFF);
            canvas.MoveTo(r - 3, b - 1);
            canvas.LineTo(r - 3, b + 2);
            canvas.MoveTo(r - 1, b - 3);
            canvas.LineTo(r + 2, b - 3);
            DrawSolidRect(canvas, r - 2, b - 2, 5, 5, 0x000000);
        } else {
            TColor ring = 0x000000;
            if (Current() && Current()->LiveState() == 1)
                ring = Colours()[9];
            else if (Current() && Current()->LiveState() == 2)
                ring = Colours()[10];
            DrawShadeFrame(canvas, z3.Left() - 7, z3.Top() - 5, z3.Right() + 7 - (z3.Left() - 7),
                           z4.Bottom() + 5 - (z3.Top() - 5), ring);
        }
    }
    for (int i = 0; i < Zones().ZoneCount() && i < kZoneCount; ++i)
        DrawHotZone(Zones().Zone(i), canvas);
}

void TTab::DrawSpinButtons(TCanvas &canvas)
{
    if (!Spin().SpinShown())
        return;
    const auto one = [&](const TRect &r, int held, bool plus) {
        DrawBevelBox(canvas, r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top, held, Color(),
                     Colours()[1], Colours()[0]);
        canvas.SetPenColour(0x808080);
        canvas.SetBrushColour(0x808080);
        const double L = r.Left + (held ? 1 : 0), R = r.Right + (held ? 1 : 0), T = r.Top,
                     B = r.Bottom;
        const auto pt = [](double x, double y) { return QPoint(int(x + 0.5), int(y + 0.5)); };
        if (plus) {
            canvas.Polygon({pt(0.5 * L + 0.5 * R, 0.9 * T + 0.1 * B),
                            pt(0.1 * L + 0.9 * R, 0.5 * T + 0.5 * B),
                            pt(0.9 * L + 0.1 * R, 0.5 * T + 0.5 * B)});
            const QPoint a = pt(0.7 * L + 0.3 * R + 1, 0.5 * T + 0.5 * B);
            const QPoint b = pt(0.3 * L + 0.7 * R + 1, 0.1 * T + 0.9 * B);
            canvas.Rectangle(a.x(), a.y(), b.x(), b.y());
        } else {
            canvas.Polygon({pt(0.1 * L + 0.9 * R, 0.5 * T + 0.5 * B),
                            pt(0.9 * L + 0.1 * R, 0.5 * T + 0.5 * B),
                            pt(0.5 * L + 0.5 * R, 0.1 * T + 0.9 * B)});
            const QPoint a = pt(0.7 * L + 0.3 * R + 1, 0.9 * T + 0.1 * B);
            const QPoint b = pt(0.3 * L + 0.7 * R + 1, 0.5 * T + 0.5 * B);
            canvas.Rectangle(a.x(), a.y(), b.x(), b.y());
        }
    };
    one(Spin().SpinPlusRect(), Spin().SpinPlusHeld(), true);
    one(Spin().SpinMinusRect(), Spin().SpinMinusHeld(), false);
}

void TTab::DrawSheetTabs(TCanvas &canvas)
{
    if (SheetCount() <= 1)
        return;
    const int w = TTabCore::Width();
    canvas.SetFontSize(9);
    canvas.SetFontColour(0x000000);
    canvas.SetBrushStyle(TCanvas::BrushStyle::Clear);
    canvas.SetPenColour(0x000000);
    canvas.MoveTo(0, 0);
    canvas.LineTo(w, 0);
    int prev = -1, next = -1;
    for (int i = 0; i < CurrentIndex(); ++i)
        if (!Sheet(std::size_t(i)).Hidden())
            prev = i;
    for (int i = CurrentIndex() + 1; i < SheetCount(); ++i)
        if (!Sheet(std::size_t(i)).Hidden()) {
            next = i;
            break;
        }
    for (const SheetTabBox &b : SheetTabBoxes(*this)) {
        const int i = b.Index, left = b.Left, right = b.Right, bottom = b.Bottom;
        const bool current = b.Current;
        if (i != next) {
            canvas.SetPenColour(0xFFFFFF);
            canvas.MoveTo(left, current ? 0 : 1);
            canvas.LineTo(left, bottom - 2);
            canvas.SetPenColour(0x000000);
            canvas.LineTo(left + 2, bottom);
        }
        canvas.SetPenColour(0x000000);
        canvas.MoveTo(left + 2, bottom);
        canvas.LineTo(right - 2, bottom);
        if (i != prev) {
            canvas.LineTo(right, bottom - 2);
            canvas.LineTo(right, 0);
            canvas.SetPenColour(0x808080);
            canvas.MoveTo(right - 1, 1);
            canvas.LineTo(right - 1, bottom - 1);
        }
        if (current) {
            canvas.SetPenColour(Color());
            canvas.MoveTo(left + 1, 0);
            canvas.LineTo(right, 0);
        }
    }
    for (const TabText &t : SheetTabTexts()) {
        canvas.SetFontSize(t.FontSize);
        canvas.SetFontColour(t.Colour);
        canvas.SetFontItalic(t.Italic);
        canvas.TextOut(t.X, t.Y, t.Text);
        canvas.SetFontColour(0x000000);
        canvas.SetFontItalic(false);
    }
    canvas.SetFontSize(BaseFontSize());
    canvas.SetBrushStyle(TCanvas::BrushStyle::Solid);
}

void TTab::DrawTitleLine(TCanvas &canvas)
{
    TabText title;
    if (!TitleText(title))
        return;
    const CSheet &s = Sheet(0);
    const int x = (Table().VisibleColumns() * Table().Layout().ColumnWidth < 200.0) ? 0 : 10;
    const int y = 5;
    if (s.Flags() & SheetFlag::EnableBox) {
        const QImage *box = s.Enabled() ? Glyphs()[10] : Glyphs()[9];
        if (box)
            canvas.Draw(x + 3, y + 4, *box);
    }
    canvas.SetBrushStyle(TCanvas::BrushStyle::Clear);
    canvas.SetFontSize(title.FontSize);
    canvas.SetFontColour(0x000000);
    canvas.TextOut(title.X, title.Y, title.Text);
    canvas.SetFontSize(BaseFontSize());
    canvas.SetBrushStyle(TCanvas::BrushStyle::Solid);
}

void TTab::Render()
{
    RenderPicture(true);
}

void TTab::RenderPicture(bool show)
{
    // The picture is drawn at the resolution of the screen the control is on.
    SetPictureRatio(ScreenRatio());
    if (OffScreen().isNull()) {
        ClearRedrawRequest();
        return;
    }
    const bool shown = Current() && Current()->Enabled();
    // Where only areas of the table changed (the live marks moved), they are
    // drawn again, exactly as in a whole picture, and the rest is kept.
    const bool partial = drawn_ && RedrawRequest() == RedrawFlag::Areas && ShownViews() == TabView::Table;
    if (!partial)
        tableTexts_ = shown && (ShownViews() & TabView::Table) ? TablePictureTexts(*this) : std::vector<TabText>{};
    QRegion area;
    if (partial) {
        for (const TRect &r : RedrawAreas())
            area += QRect(r.Left, r.Top, r.Width(), r.Height());
        area = TableAreaToDraw(tableTexts_, area, PictureRatio()) & QRect(0, 0, TTabCore::Width(), TTabCore::Height());
    }
    SetRendering(1);
    DrawPicture(OffScreenImage(), partial ? &area : nullptr);
    SetRendering(0);
    ClearRedrawRequest();
    drawn_ = true;
    if (show && isVisible()) {
        if (partial)
            repaint(area);
        else
            repaint();
    }
}

QImage TTab::PictureAt(double ratio)
{
    // The picture as the screen's shows it, drawn again at another
    // resolution; the screen's stays as it is (brought up to date first).
    if (RedrawRequest() != 0 || !drawn_)
        RenderPicture(false);
    QImage picture = MakeCanvasPicture(TTabCore::Width(), TTabCore::Height(), ratio);
    const int rendering = Rendering();
    SetRendering(1);
    DrawPicture(picture, nullptr);
    SetRendering(rendering);
    return picture;
}

void TTab::DrawPicture(QImage &picture, const QRegion *area)
{
    const bool shown = Current() && Current()->Enabled();
    const std::vector<TabText> &tableTexts = tableTexts_;
    MakeCheckerBrush(0xFFFFFF, Color());
    {
        TCanvas canvas(picture);
        if (area)
            canvas.SetClip(*area);
        canvas.SetFontSize(BaseFontSize());
        canvas.SetPenColour(Color());
        canvas.SetBrushColour(Color());
        // The ground of an area drawn again is filled part by part, as the
        // copy to the screen goes.
        if (area) {
            for (const QRect &r : *area)
                canvas.Rectangle(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
        } else {
            canvas.Rectangle(0, 0, TTabCore::Width(), TTabCore::Height());
        }
        if (shown) {
            if (ShownViews() & TabView::Table)
                DrawTable(*this, canvas, tableTexts);
            UseSheetAxes();
            if (ShownViews() & TabView::Graph2D) {
                if (RedrawRequest() & RedrawFlag::Scales) {
                    Graph().ComputeGraphScales();
                    Graph().LayoutGraph2D();
                }
                DrawGraph2D(*this, canvas);
            }
            if (ShownViews() & TabView::Graph3D) {
                if (RedrawRequest() & RedrawFlag::Scales) {
                    Graph().ComputeGraphScales();
                    Graph().PrepareGraph3D();
                }
                DrawGraph3D(*this, canvas);
            }
        }
        DrawSheetTabs(canvas);
        DrawTitleLine(canvas);
        if (shown)
            DrawHotZones(canvas);
    }
}
