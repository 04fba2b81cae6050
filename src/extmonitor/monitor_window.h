// The external monitor window: one drawing surface (TMonImg) over the whole
// client area, with the layout above and the control strip below; its
// 100 ms timer applies the pin and the edit button, draws what is dirty and
// keeps the caption in line with the link state. Closing only hides it. Its
// place and size follow the rules of MonWindowGeometry, which the window
// tells what the window system reports; its opening is in
// monitor_opening.h.
#pragma once

#include "extmonitor/core/mon_window_geometry.h"
#include "extmonitor/core/mon_window_img.h"
#include "extmonitor/monitor_opening.h"
#include "platform/language.h"

#include <QString>
#include <QWidget>

#include <memory>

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
    // The image takes the client size and is laid out, the scroll bars of
    // edit mode shown as far as the Place needs them.
    void OnResize();
    void OnKeyDown(int key);
    void OnKeyUp();
    void OnMouseWheel(int delta);
    void OnTimer();
    // Enters (on != 0) or leaves edit mode.
    void SetMonitorEditMode(int on);

    // The window's place and size, and the rules they follow.
    MonWindowGeometry &Geometry() { return geometry_; }
    const MonWindowGeometry &Geometry() const { return geometry_; }
    // The available area (the screen less its panels) of the screen the
    // window is on; empty when there is no screen.
    virtual QRect AvailableArea() const;
    // Maximized (also along one side only) or full screen: the window
    // manager sizes the window.
    bool Maximized() const;
    // A resize the program did not make waits for its answer.
    bool ResizeSettling() const { return geometry_.Settling(); }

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
    // What the window system reports of the window, and its requests, for
    // the geometry.
    class WindowSystem;

    // Shift and Ctrl as the input event being handled carries them.
    void TakeModifiers(Qt::KeyboardModifiers modifiers);

    // Edit mode (entering it included).
    bool Editing() const { return geometry_.Editing(); }
    // Shows or hides the scroll bars for the client size the window has.
    void UpdateEditView();
    // A point of the window as the image has it (the Place scrolled, the
    // strip at the image's bottom); (-1, -1) for the corner between the
    // scroll bars.
    QPoint ToImage(QPoint point) const;
    int ScrollBarExtent() const;

    void SetStayOnTopStyle(bool on);
    // The caption step of the timer: the caption follows the link state.
    void UpdateCaption();

    MonitorMembers &monitor_;
    std::unique_ptr<TMonImg> img_;
    std::unique_ptr<WindowSystem> system_;
    MonWindowGeometry geometry_;
    const bool *linkLabel_ = nullptr;
    TFormCIDList *picker_ = nullptr;
    int stayOnTop_ = 0;
    int wheelTaken_ = 0;
    Qt::KeyboardModifiers inputModifiers_;
    int captionState_ = -1;
    int captionLanguage_ = LangEnglish;
    QTimer *timer_ = nullptr;
    QMenu *popupMenu_ = nullptr;
    // The first exposure is watched for, to take the window's frame.
    bool watchingExposure_ = false;
    // The scroll bars that show an edit-mode Place larger than the window,
    // and how far it is scrolled.
    QScrollBar *hBar_ = nullptr;
    QScrollBar *vBar_ = nullptr;
    QPoint scroll_;
    // A press on the Place: the pointer stays in the Place's coordinates
    // until the release, wherever it goes.
    bool pressOnPlace_ = false;
    // Runs out when a resize the program did not make is looked at again
    // (MonWindowGeometry::Settle).
    QTimer *settleTimer_ = nullptr;
};
