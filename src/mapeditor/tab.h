// The map editor control as a widget: it turns Qt's input into the core's
// handlers, keeps the window state the handlers read (focus, keys, buttons),
// renders the whole picture off screen and copies it when painted.
#pragma once

#include "mapeditor/core/tab_core.h"

#include <QFontMetrics>
#include <QHash>
#include <QRegion>
#include <QWidget>

#include <map>

class QMenu;
class TCanvas;

class TTab : public QWidget, public TTabCore {
    Q_OBJECT
public:
    // width x height is the client size (SetClientSize changes it); ppi
    // the owner form's pixels per inch.
    TTab(int width, int height, TabCreateFlags createFlags, QWidget *owner = nullptr,
         int ppi = 96);
    ~TTab() override;

    // The popup menu the commands fill before each showing.
    QMenu *PopupMenu = nullptr;

    // Rebuilds the picture in OffScreen and shows it: the whole picture, or
    // where only areas of the table view changed, those areas. The picture
    // has the resolution of the screen the control is on.
    void Render() override;
    // The whole picture drawn again at a device pixel ratio, as for a print
    // of that resolution; OffScreen stays the screen's.
    QImage PictureAt(double ratio);
    // The device pixel ratio of the control's screen, at least 1.
    double ScreenRatio() const;
    // The frame around the +/- zones, then every hot zone.
    void DrawHotZones(TCanvas &canvas);
    // The in-table + and - buttons.
    void DrawSpinButtons(TCanvas &canvas);

    // The widget takes the new client size as its fixed size.
    void SetClientSize(int width, int height) override;

    // Hooks of the core.
    void FocusControl() override;
    void PaintNow() override;
    bool OnScreen() const override;
    bool PageShown() const override;
    void ApplyCursor() override;
    void ApplyHint() override;
    void ShowPopupMenu(int x, int y) override;
    int ProbeClipboardFormats() override;
    int MeasureStyledWidth(const QString &text, int fontSize, bool bold, bool italic = false) override;
    int MeasureStyledHeight(int fontSize, bool bold) override;
    bool MovePointerTo(int clientX, int clientY) override;

    // Keyboard state of the modifier keys and mouse buttons as the core
    // reads it.
    static int KeyStateFrom(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
    // A Qt key press as the control's key dispatch takes it: a virtual key
    // (navigation, Tab, Enter, Space) or a character, each key once. With
    // Ctrl or Alt held a key types no character.
    static void MapKey(int key, Qt::KeyboardModifiers modifiers, const QString &text,
                       int &virtualKey, int &character);
    // A virtual key that the window's key filter hands over before its own
    // handling, with the modifiers of its key event; 1 when the control
    // used it.
    int ShortCutKey(int virtualKey, Qt::KeyboardModifiers modifiers);

protected:
    bool event(QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // The face of the page the control sits on (its palette's window
    // colour, or the face of the group box it sits in; on a dark palette
    // the light palette's), the colour it fills its picture with.
    TColor PageColour() const;
    // Takes that face when it changed, and draws with it.
    void TakePageColour();
    // The one place where input reaches the core's key state: Shift and
    // Ctrl of the event being handled and, for a mouse or wheel event, its
    // buttons (a key event leaves the buttons the last mouse event gave).
    void TakeModifiers(Qt::KeyboardModifiers modifiers);
    void TakeModifiers(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
    // Render's work; show: the picture goes to the screen at once.
    void RenderPicture(bool show);
    // Draws the picture into picture (at its device pixel ratio), or only
    // the area of it.
    void DrawPicture(QImage &picture, const QRegion *area);
    void DrawSheetTabs(TCanvas &canvas);
    void DrawTitleLine(TCanvas &canvas);
    // The canvas font's metrics by size, bold and italic.
    const QFontMetrics &Metrics(int fontSize, bool bold, bool italic);
    int wheelRemainder_ = 0; // wheel delta not yet worth a whole notch
    bool drawn_ = false;     // OffScreen holds a whole picture
    // The table's texts of the picture drawn last: only the live marks
    // change between it and a redraw of areas, so such a redraw draws
    // these again instead of laying the table's texts out anew.
    std::vector<TabText> tableTexts_;
    std::map<int, QFontMetrics> metrics_;
    std::map<int, QHash<QString, int>> widths_; // measured text widths by font
};

// The texts of the table view of the current sheet, laid out for the
// picture about to be drawn (with the interpolation preview while it shows).
std::vector<TabText> TablePictureTexts(TTabCore &tab);
// Paints the table view of the current sheet with those texts (the
// control's render calls it).
void DrawTable(TTabCore &tab, TCanvas &canvas, const std::vector<TabText> &texts);
// The part of the picture to draw again for areas of it that changed: they
// and what the values' and heads' texts reaching into them take in, on a
// picture of that device pixel ratio.
QRegion TableAreaToDraw(const std::vector<TabText> &texts, QRegion area, double ratio = 1.0);
