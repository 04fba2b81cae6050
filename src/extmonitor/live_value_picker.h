// The live-value picker: a dialog with the tree of live values, each row
// with the tick boxes "Label", "Value" and "Indicator", behind the external
// monitor's "Add watch". Made once at program start; the tree, its ticks,
// expanded groups and the focused row persist between showings.
#pragma once

#include "extmonitor/cidlist_core.h"

#include <QDialog>
#include <QWidget>

#include <functional>
#include <vector>

class QPushButton;
class QScrollBar;
class QTimer;

// The tree control: the widget over CIDListCore. It draws nothing itself:
// the dialog's timer redraws the off-screen picture, paintEvent copies it.
class TCIDList : public QWidget, public CIDListCore {
    Q_OBJECT
public:
    explicit TCIDList(QWidget *owner);
    ~TCIDList() override;

    // Places the control and gives the list its size (held to the
    // off-screen picture's size).
    void SetBounds(int left, int top, int width, int height);
    // The list's key handler: acts on the key, then the key is used up.
    void ListKeyDown(Key &key);
    // The bar beside the list; the list follows its position and sets its
    // range. Not owned.
    void SetScrollBarWidget(QScrollBar *bar);
    QScrollBar *ScrollBarWidget() const { return bar_; }

    bool HasInputFocus() const override;
    void TakeFocus() override;
    void ScrollBarChanged() override;
    void Present() override;
    double ScreenRatio() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QScrollBar *bar_ = nullptr;
    bool syncing_ = false;
};

// What one showing of the picker gave its caller.
struct CIDPickResult {
    bool shown = false; // false: the tree is empty or the picker is open already
    int result = 0;     // the modal result when shown
    // When closed with OK: the visible rows whose ticks changed.
    std::vector<CIDTickChange> changes;
};

class TFormCIDList : public QDialog {
    Q_OBJECT
public:
    // The modal results: OK gives 6, Cancel and the close box 2.
    static constexpr int kResultOk = 6;
    static constexpr int kResultCancel = 2;

    explicit TFormCIDList(QWidget *parent = nullptr);
    ~TFormCIDList() override;

    // Shows the dialog modally; its timer runs meanwhile.
    int ShowModal();
    // One "Add watch" showing: the outer size 600 x 400, the touched flags
    // cleared; with an empty tree nothing more happens. Otherwise the rows
    // are named in language, beforeTicks runs (the caller clears its
    // selection there), every visible row takes its ticks from kindsOfId
    // (the item kinds the layout holds for a live value's id), and the
    // dialog is shown modally. Refused while the picker is open already.
    CIDPickResult Pick(const std::function<int(int defId)> &kindsOfId, int language,
                       const std::function<void()> &beforeTicks = {});
    // The outer size of the window, frame included where it has one.
    void SetOuterSize(int width, int height);

    void OnFormCreate();
    void LayoutControls();
    void OnTimer();
    // The arrow keys (Key::Left to Key::Down) go to the list when it has
    // the focus and never move the focus between the controls: true for
    // them.
    bool ShortCut(Key key);

    // Its timer runs while the dialog is shown; each showing and hiding
    // ticks the list once at once.
    void setVisible(bool visible) override;

public slots:
    void accept() override;
    void reject() override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The title and the buttons' captions in language (the buttons' from
    // dictionary 1, as in the monitor's other dialogs), each button as wide
    // as its caption needs and at least as the layout has it.
    void ApplyLanguage(int language);

    int MinClientWidth = 200;
    int MinClientHeight = 160;
    int MaxClientWidth = 640;
    int MaxClientHeight = 520;
    // The controls, found by the user (and the tests) by their object names:
    // "CIDList", "OkButton", "CancelButton", "ScrollBar".
    TCIDList *List = nullptr;
    QPushButton *OkButton = nullptr;
    QPushButton *CancelButton = nullptr;
    QScrollBar *ScrollBar = nullptr;
    QTimer *TimerCIDList = nullptr;
};
