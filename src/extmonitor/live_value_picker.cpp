#include "extmonitor/live_value_picker.h"

#include "platform/gui/fit_controls.h"
#include "platform/key_codes.h"
#include "platform/tcanvas.h"
#include "texts/image_cache.h"
#include "texts/lngkeys.h"
#include "texts/lngstr.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

// ---------------------------------------------------------------- TCIDList

TCIDList::TCIDList(QWidget *owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("CIDList"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TCIDList::~TCIDList() = default;

void TCIDList::SetBounds(int left, int top, int width, int height)
{
    SetListSize(width, height);
    setGeometry(left, top, Width(), Height());
}

void TCIDList::ListKeyDown(Key &key)
{
    HandleKey(key);
    key = Key::None;
}

void TCIDList::SetScrollBarWidget(QScrollBar *bar)
{
    if (bar_ != nullptr)
        disconnect(bar_, nullptr, this, nullptr);
    bar_ = bar;
    if (bar_ == nullptr)
        return;
    // The user's moves of the bar: the list follows at the next tick.
    connect(bar_, &QScrollBar::valueChanged, this, [this](int value) {
        if (!syncing_)
            ScrollBarMoved(value);
    });
    ScrollBarChanged();
}

bool TCIDList::HasInputFocus() const
{
    return hasFocus();
}

void TCIDList::TakeFocus()
{
    if (!hasFocus() && isEnabled() && isVisible() && focusPolicy() != Qt::NoFocus)
        setFocus(Qt::OtherFocusReason);
}

void TCIDList::ScrollBarChanged()
{
    if (bar_ == nullptr)
        return;
    syncing_ = true;
    {
        const QSignalBlocker block(bar_);
        const CIDScrollBarState &state = ScrollBar();
        bar_->setMinimum(state.Min());
        bar_->setMaximum(std::max(state.Min(), state.Max()));
        bar_->setSingleStep(state.SmallChange());
        bar_->setPageStep(state.PageSize() > 0 ? state.PageSize() : state.LargeChange());
        bar_->setValue(state.Position());
        bar_->setEnabled(state.Enabled());
    }
    syncing_ = false;
}

void TCIDList::Present()
{
    update();
}

double TCIDList::ScreenRatio() const
{
    return std::max(1.0, devicePixelRatioF());
}

bool TCIDList::event(QEvent *event)
{
    // On a screen of another scale the list is drawn anew for it.
    if (event->type() == QEvent::ScreenChangeInternal && ScreenRatio() != PictureRatio())
        Redraw();
    return QWidget::event(event);
}

void TCIDList::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (ScreenRatio() != PictureRatio())
        DrawPicture();
    DrawPicturePart(p, QPoint(0, 0), OffScreen(), QRect(0, 0, Width(), Height()));
}

void TCIDList::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    HandleMouse(CIDMouseMessage::Move, pos.x(), pos.y());
    event->accept();
}

void TCIDList::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    HandleMouse(CIDMouseMessage::LeftDown, pos.x(), pos.y());
    event->accept();
}

void TCIDList::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    HandleMouse(CIDMouseMessage::LeftUp, pos.x(), pos.y());
    event->accept();
}

void TCIDList::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    HandleMouse(CIDMouseMessage::LeftDouble, pos.x(), pos.y());
    event->accept();
}

void TCIDList::wheelEvent(QWheelEvent *event)
{
    const int delta = event->angleDelta().y();
    if (delta == 0) {
        // A sideways wheel is no wheel message of the list.
        QWidget::wheelEvent(event);
        return;
    }
    const bool held = (event->buttons() & (Qt::LeftButton | Qt::RightButton)) != 0;
    const QPoint pos = event->position().toPoint();
    HandleMouse(CIDMouseMessage::Wheel, pos.x(), pos.y(), delta, held);
    event->accept();
}

void TCIDList::keyPressEvent(QKeyEvent *event)
{
    Key key = platform::KeyFromQt(event->key());
    if (!IsListKey(key)) {
        // Enter, Escape and the rest go on to the dialog.
        QWidget::keyPressEvent(event);
        return;
    }
    ListKeyDown(key);
    event->accept();
}

void TCIDList::focusInEvent(QFocusEvent *event)
{
    MarkDirty(); // the focused row's bar changes colour
    QWidget::focusInEvent(event);
}

void TCIDList::focusOutEvent(QFocusEvent *event)
{
    MarkDirty();
    QWidget::focusOutEvent(event);
}

// ------------------------------------------------------------ TFormCIDList

namespace {

// The buttons' width in the layout.
constexpr int kButtonWidth = 75;

} // namespace

TFormCIDList::TFormCIDList(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormCIDList"));
    QFont face(QStringLiteral("Tahoma"));
    face.setPixelSize(14);
    setFont(face);
    resize(557, 282);
    OnFormCreate();
    ApplyLanguage(LanguageIndex);

    // The timer runs while the dialog is shown (see setVisible): hidden,
    // the list has nothing to follow, and a timer that fired all the same
    // would wake the program ten times a second for nothing.
    TimerCIDList = new QTimer(this);
    TimerCIDList->setInterval(100);
    connect(TimerCIDList, &QTimer::timeout, this, &TFormCIDList::OnTimer);
    OnTimer();
}

TFormCIDList::~TFormCIDList() = default;

void TFormCIDList::OnFormCreate()
{
    List = new TCIDList(this);
    List->move(10, 10);
    List->SetTickBitmaps(LoadBitmapResource("BTCHK"), LoadBitmapResource("BTCHKSOME"));

    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->resize(kButtonWidth, 20);
    CancelButton->setAutoDefault(false);
    connect(CancelButton, &QPushButton::clicked, this, [this] { done(kResultCancel); });

    OkButton = new QPushButton(QStringLiteral("OK"), this);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    OkButton->resize(kButtonWidth, 20);
    OkButton->setDefault(true);
    connect(OkButton, &QPushButton::clicked, this, [this] { done(kResultOk); });

    ScrollBar = new QScrollBar(Qt::Vertical, this);
    ScrollBar->setObjectName(QStringLiteral("ScrollBar"));
    List->SetScrollBarWidget(ScrollBar);

    MaxClientWidth = std::max(MaxClientWidth, width());
    MaxClientHeight = std::max(MaxClientHeight, height());
    setMinimumSize(MinClientWidth, MinClientHeight);
    setMaximumSize(MaxClientWidth, MaxClientHeight);

    for (QObject *o : {static_cast<QObject *>(this), static_cast<QObject *>(List),
                       static_cast<QObject *>(OkButton), static_cast<QObject *>(CancelButton),
                       static_cast<QObject *>(ScrollBar)})
        o->installEventFilter(this);

    LayoutControls();
}

void TFormCIDList::LayoutControls()
{
    if (List == nullptr)
        return;
    const int cw = width();
    const int ch = height();
    const int lw = std::min(cw - 40, int(CIDListCore::kOffScreenWidth));
    const int lh = std::min(ch - 58, int(CIDListCore::kOffScreenHeight));
    List->SetBounds(10, 10, lw, lh);
    const int left = List->x();
    const int top = List->y();
    ScrollBar->setGeometry(left + List->Width(), top + 1, 18, std::max(0, List->Height() - 1));
    List->UpdateScrollBar();
    CancelButton->move(10, ch - 30);
    OkButton->move(std::max(100, CancelButton->geometry().right() + 16), ch - 30);
}

void TFormCIDList::ApplyLanguage(int language)
{
    setWindowTitle(TranslateText(2, lng2::kWatchedValues, unsigned(language)));
    for (const auto &[button, english] : {std::pair{CancelButton, lng1::kCancel}, std::pair{OkButton, lng1::kOK}}) {
        button->setText(TranslateText(1, english, unsigned(language)));
        button->resize(kButtonWidth, button->height());
        button->resize(std::max(kButtonWidth, platform::TextRoom(button).width()), button->height());
    }
    LayoutControls();
}

void TFormCIDList::OnTimer()
{
    if (List != nullptr)
        List->Tick();
}

void TFormCIDList::setVisible(bool visible)
{
    // What was changed for this showing is drawn before the dialog is first
    // painted (a platform may paint it while it is being shown).
    if (visible && List != nullptr && List->Dirty())
        List->Redraw();
    QDialog::setVisible(visible);
    // The tick a running timer would give next comes at once: shown, a
    // list moved meanwhile follows its bar and takes the focus, and the
    // focus the showing gave is drawn, as at any tick; hidden, what the
    // closing changed is taken while the list cannot take the focus. Then
    // the timer runs while the dialog is shown and rests while it is hidden.
    OnTimer();
    if (isVisible()) {
        if (!TimerCIDList->isActive())
            TimerCIDList->start();
    } else {
        TimerCIDList->stop();
    }
}

bool TFormCIDList::ShortCut(Key key)
{
    if (key < Key::Left || key > Key::Down)
        return false;
    if (List != nullptr && List->HasInputFocus())
        List->HandleKey(key);
    return true;
}

int TFormCIDList::ShowModal()
{
    return exec();
}

CIDPickResult TFormCIDList::Pick(const std::function<int(int defId)> &kindsOfId, int language,
                                 const std::function<void()> &beforeTicks)
{
    CIDPickResult out;
    // The timers keep running in the modal loop: never open it twice.
    if (isVisible())
        return out;
    SetOuterSize(600, 400);
    List->Root().ClearTouched();
    if (List->Root().ChildCount() == 0)
        return out;
    List->Root().SetNames(language);
    ApplyLanguage(language);
    if (beforeTicks)
        beforeTicks();
    InitRowTicks(List->Root(), kindsOfId);
    List->MarkDirty();
    out.shown = true;
    out.result = ShowModal();
    if (out.result == kResultOk)
        out.changes = CollectTickChanges(List->Root());
    return out;
}

void TFormCIDList::SetOuterSize(int width, int height)
{
    const QSize frame = frameGeometry().size() - geometry().size();
    resize(width - frame.width(), height - frame.height());
}

void TFormCIDList::accept()
{
    done(kResultOk);
}

void TFormCIDList::reject()
{
    done(kResultCancel);
}

void TFormCIDList::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    LayoutControls();
}

bool TFormCIDList::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (ShortCut(platform::KeyFromQt(key->key())))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}
