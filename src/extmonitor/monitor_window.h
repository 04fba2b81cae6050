// The external monitor window: one drawing surface (TMonImg) over the whole
// client area, with the layout above and the control strip below; its
// 100 ms timer applies the pin and the edit button, draws what is dirty and
// keeps the caption in line with the link state. Closing only hides it.
#pragma once

#include "extmonitor/core/mon_builtin.h"
#include "extmonitor/core/mon_window_img.h"
#include "platform/language.h"

#include <QMargins>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMenu;
class QScrollBar;
class TFormCIDList;
class QTimer;

class TFormEM : public QWidget, public MonWindowHost {
    Q_OBJECT
public:
    // monitor: what the window shares with the main window (not owned).
    explicit TFormEM(MonitorMembers &monitor, QWidget *parent = nullptr);
    ~TFormEM() override;

    // The drawing surface over the whole client area.
    TMonImg &Img() { return *img_; }
    const TMonImg &Img() const { return *img_; }
    // The main window's link-lost label (its visibility) the caption follows;
    // null until the window is opened through OpenExternalMonitor.
    const bool *LinkLabel() const { return linkLabel_; }
    void SetLinkLabel(const bool *label) { linkLabel_ = label; }
    // The picker that "Add watch" shows (handed over by the program; none:
    // "Add watch" does nothing).
    TFormCIDList *Picker() const { return picker_; }
    void SetPicker(TFormCIDList *picker) { picker_ = picker; }

    // The window is kept on top of others (the strip's pin, taken over by
    // each tick).
    int StayOnTop() const { return stayOnTop_; }
    // A wheel step was passed on since the last tick (one a tick at most).
    int WheelTaken() const { return wheelTaken_; }
    // The caption set last: -1 none yet, 0 the no-connection caption, 1 the
    // connected one; and the language it was set in.
    int CaptionState() const { return captionState_; }
    int CaptionLanguage() const { return captionLanguage_; }

    void OnFormCreate();
    // The image takes the client size and is laid out.
    void OnResize();
    // The resize limits: adjusts the requested outer size; false refuses it.
    bool OnCanResize(int &width, int &height);
    // The same against a given outer size before the request.
    bool CanResizeFrom(QSize current, int &width, int &height);
    // The request the resize limits take, for a window of that outer size
    // and of the Place, image and items it has now.
    MonResizeRequest ResizeRequest(QSize current) const;
    void OnKeyDown(int key);
    void OnKeyUp();
    void OnMouseWheel(int delta);
    void OnTimer();
    // Read-only: a window that has not the shape of its layout (a stored
    // set whose Place needs more than the largest size or the screen has)
    // takes the largest of that shape within its present size; then its
    // frame is brought onto the screen's available area.
    void HoldLayoutShape();

    // The available area (the screen less its panels) of the screen the
    // window is on; empty when there is no screen.
    virtual QRect AvailableArea() const;
    // The largest client area the available area leaves the window, its
    // frame taken off; empty when there is no screen.
    QSize ClientRoom() const;
    // The largest Place the available area leaves the window, its frame and
    // the strip taken off; empty when there is no screen.
    QSize PlaceRoom() const;
    // The frame around the client area, across and down: the window
    // manager's once the window has been on the screen, the default frame
    // (kMonDefaultFrameWidth x kMonDefaultFrameHeight) before.
    QSize FrameSize() const;
    // The window has been on the screen, so its frame is known: the bounds
    // the program set before, counted with the default frame, are set again
    // with this frame (the place always; the outer size outside edit mode).
    // Runs by itself at the first exposure; once only.
    void TakeFrame();
    // Maximized (also along one side only) or full screen: the window
    // manager sizes the window.
    bool Maximized() const;
    // The client size the program's sizing counts with: in edit mode the
    // Place and the strip, however much of them the window shows; the size
    // set last where the window system still reports one set before.
    QSize SizingClient() const;
    // Moves the window so that its frame lies on the available area, as far
    // as it fits.
    void KeepFrameInArea();
    // A resize of the read-only window that the program did not make, once
    // the sizes have stopped changing and no mouse button is held: the
    // window takes the layout's shape, the side the resize changed leading
    // (MonFrameDragAnswer), with its frame on the available area; a window
    // manager that keeps its own size meanwhile (a resize by keys) is asked
    // again a while later (MonSettleResize).
    void SettleResize();
    // A resize the program did not make waits for its answer.
    bool ResizeSettling() const;
    // The largest size the window manager is told: in read-only mode the
    // largest window of the layout's shape on the screen, else the limits.
    void RefreshSizeHints();

    // The popup's commands.
    void RunCommand(MonCommand command);
    // "Load monitor set": the dialog and the reader; a layout read is then
    // shown as the opening shows it (placed on a display, read-only).
    void LoadMonitorSetCommand();
    void InsertText();
    void AddImage();
    void StoreSource();

    // MonWindowHost
    QRect WindowBounds() const override;
    void SetWindowLeft(int left) override;
    void SetWindowTop(int top) override;
    void SetWindowWidth(int width) override;
    void SetWindowHeight(int height) override;
    void SetWindowSize(int width, int height) override;
    QSize ClientSize() const override;
    QSize MaxPlaceSize() const override;
    void SetClientSize(int width, int height) override;
    void RunResize() override;
    void SetCursorShape(int code) override;
    void Present() override;
    double ScreenRatio() const override;
    bool ShiftKeyDown() const override;
    bool CtrlKeyDown() const override;
    bool RunOpenDialog(const QString &filter, QString &path) override;
    bool RunSaveDialog(const QString &filter, const QString &defaultExt, QString &path) override;
    void AddWatch() override;
    void ShowItemProperties() override;
    void BuildPopupMenu() override;

    // The key code the monitor knows for a Qt key (Tab, Insert, Delete, the
    // arrows, Shift and Ctrl), 0 for any other key.
    static int KeyCodeOf(int qtKey);
    // A file dialog filter "Name|*.a;*.b|..." in the form Qt's dialogs take.
    static QString DialogFilter(const QString &filter);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // Shift and Ctrl as the input event being handled carries them.
    void TakeModifiers(Qt::KeyboardModifiers modifiers);
    // Applies an outer size that the limits have passed.
    void ApplyOuterSize(int width, int height);
    // Gives the window a client size that the limits have passed. In edit
    // mode that is the Place and the strip, and the window shows them
    // within the screen's available area (EditWindowFor).
    void ShowClient(QSize client);
    // Sets the client size: the largest size the window manager is told
    // stands back while the program sizes the window.
    void ResizeClient(QSize size);
    // Puts the frame's top left corner there.
    void MoveFrameTo(QPoint frame);

    // Edit mode (entering it included): the Place is edited at its own
    // size, and a window that would pass the screen's available area shows
    // it in part, with scroll bars.
    bool Editing() const;
    // The client size that shows an edit-mode Place of that size: the Place
    // and the strip, with a scroll bar's room where the available area cuts
    // the window.
    QSize EditWindowFor(QSize place) const;
    // Shows or hides the scroll bars for the client size the window has.
    void UpdateEditView();
    // A point of the window as the image has it (the Place scrolled, the
    // strip at the image's bottom); (-1, -1) for the corner between the
    // scroll bars.
    QPoint ToImage(QPoint point) const;
    int ScrollBarExtent() const;
    // Leaving edit mode: the window takes back the size it had when edit
    // mode began, in the layout's shape.
    void RestoreReadOnlySize();
    friend void SetMonitorEditMode(TFormEM *form, int on);

    void SetStayOnTopStyle(bool on);
    // The caption step of the timer: the caption follows the link state.
    void UpdateCaption();

    MonitorMembers &monitor_;
    std::unique_ptr<TMonImg> img_;
    const bool *linkLabel_ = nullptr;
    TFormCIDList *picker_ = nullptr;
    // The smallest and largest Place the resize limits allow.
    int minWidth_ = 200;
    int minHeight_ = 35;
    int maxWidth_ = 1280;
    int maxHeight_ = 1024;
    int stayOnTop_ = 0;
    int wheelTaken_ = 0;
    Qt::KeyboardModifiers inputModifiers_;
    int captionState_ = -1;
    int captionLanguage_ = LangEnglish;
    // The outer size, sampled by each tick while the left button is up.
    int lastWidth_ = 0;
    int lastHeight_ = 0;
    QTimer *timer_ = nullptr;
    QMenu *popupMenu_ = nullptr;
    QSize expectedSize_;
    // The last client sizes the program set, as long as the window system
    // may still report them.
    std::vector<QSize> requestedSizes_;
    bool fixingSize_ = false;
    // The window's frame: known once the window has been on the screen,
    // kept as last seen while the window is hidden.
    bool frameKnown_ = false;
    bool watchingExposure_ = false;
    mutable QMargins frame_;
    // How often and how long the first exposure waits for the frame.
    static constexpr int kFrameWaits = 20;
    static constexpr int kFrameWaitMs = 50;
    int frameWaits_ = 0;
    // Where the program put the frame's top left corner, and the outer size
    // it gave the window (counted with the default frame), before the frame
    // was known.
    std::optional<QPoint> wantedFrame_;
    std::optional<QSize> wantedOuter_;
    // Where the program last put the frame of the window on the screen, as
    // long as the window system has not reported it, and the places it set
    // before that it may still report.
    std::optional<QPoint> movedFrame_;
    std::vector<QPoint> movedFrames_;
    // Edit mode: the Place's size, the scroll bars that show a Place larger
    // than the window, and the client size read-only mode had before.
    QSize editPlace_;
    QScrollBar *hBar_ = nullptr;
    QScrollBar *vBar_ = nullptr;
    QPoint scroll_;
    QSize readOnlySize_;
    // A press on the Place: the pointer stays in the Place's coordinates
    // until the release, wherever it goes.
    bool pressOnPlace_ = false;
    // Where the client area was put last (a move is reported after the
    // resize that makes it).
    QPoint clientPos_;
    // A resize the program did not make in read-only mode, until the window
    // has the layout's shape (SettleResize, when settleTimer_ runs out).
    std::optional<MonResizeSettle> settling_;
    QTimer *settleTimer_ = nullptr;
};

// Enters (on != 0) or leaves edit mode.
void SetMonitorEditMode(TFormEM *form, int on);

// What opening the monitor needs of the main window.
struct ExtMonOpenContext {
    // The monitor is to be shown at start; cleared by every opening.
    int &ExtMonVisible;
    // A layout has been loaded or built in this run.
    int &MonitorLayoutLoaded;
    // The data folder's "monitor.ini".
    QString MonitorIniPath;
    // The main window's link-lost label's visibility; the caption follows it.
    const bool *LabelSpojeniVisible = nullptr;
    // Enables the main menu's "store monitor" item.
    std::function<void()> EnableMenuMonitorStore;
};

// What OpenExternalMonitor brings on screen. A built-in layout's mode is its
// number (LoadBuiltInMonitorSet) negated.
enum MonitorOpening : int {
    MonOpenLastLayout = 0, // the last layout (read from "monitor.ini" once per run)
    MonOpenLoadDialog = 1, // the layout chosen in the load dialog
    MonOpenBuiltIn1 = -1,  // the built-in layouts
    MonOpenBuiltIn2 = -2,
    MonOpenBuiltIn3 = -3,
    MonOpenEmptyLayout = -kEmptyMonitorSet, // the empty layout, in edit mode
};

// Brings the monitor on screen as mode (a MonitorOpening) says; other modes
// only take the label and the logo.
void OpenExternalMonitor(TFormEM &form, ExtMonOpenContext &ctx, int mode);

// Moves a rectangle {left, top, left + width, top + height} onto the display
// that needs the least movement; form is not used.
void PlaceRectOnScreen(QWidget *form, QRect &rect);
// The same for a window's outer bounds, applied as Left, Width, Top, Height.
void FitFormToScreen(QWidget *form);
// The full bounds of each display, in the system's order.
std::vector<QRect> DisplayBounds();
