// The main window's status bar: five fixed panels (the hint, "EXE", the
// version line, "HEX", the unit's connection text), and the route that
// brings the application's hints into the first panel.
#pragma once

#include <QLabel>
#include <QObject>
#include <QStatusBar>
#include <array>
#include <functional>

class TStatusBar1 : public QStatusBar {
    Q_OBJECT
public:
    static constexpr int kPanelCount = 5;
    enum Panel : int {
        PanelHint = 0,
        PanelExe = 1,
        PanelVersion = 2,
        PanelHex = 3,
        PanelStatus = 4,
    };

    explicit TStatusBar1(QWidget *parent = nullptr);

    // A panel's text; an index outside 0..4 is ignored (or reads empty).
    // The hint and the unit's status are given whole, also where their
    // panels show them cut (PanelLabel has the line shown).
    void SetPanelText(int index, const QString &text);
    QString PanelText(int index) const;
    QLabel *PanelLabel(int index) const;

    // Panel 0 = the application's current hint (empty when there is none).
    // It keeps to its panel, one line high, and leaves the other panels as
    // they are: line breaks show as blanks, what does not fit is cut with an
    // ellipsis, and the panel's tool tip holds the whole hint.
    void OnHint(const QString &hint);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The hint panel and the unit's status show their texts cut to their
    // widths.
    static bool IsCutToWidth(int index);
    // A panel's text as one line that fits its width; its tool tip holds
    // the whole text when the line is cut.
    void ShowCutLine(int index);
    // A panel's width: its layout's, or what its text needs.
    void FitPanel(int index);
    std::array<QLabel *, kPanelCount> Panels{};
    std::array<QString, kPanelCount> WholeTexts{}; // of the panels cut to their widths
};

// Watches the whole application for hints: when the mouse enters a widget,
// onHint gets the long hint of that widget or, when it has none, of its
// nearest parent in the same window that has one (its status tip, else the
// long part of its tool tip); when the mouse leaves a widget, the hint of
// the parent it is now over; leaving a window gives the empty hint. A menu
// item's status tip is its hint while it is highlighted, and goes when the
// last menu closes (the widget under the mouse gives the hint then); an item
// without one has the hint of its menu (the status tip of the title or item
// that opens it, else that of the menu it sits in), which also stands while
// the mouse is in the menu off its items; while a menu is open, the widgets
// outside the menus and the menu bar give no hints. A widget under the mouse whose
// hint changes sends itself a status-tip event: its hint is reported anew.
// Status-tip events are taken here, so that no status bar paints them over
// its panels.
class HintRoute : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const QString &)>;
    // Installs itself as an event filter of the application; removed when
    // destroyed (it is a child of parent).
    HintRoute(QObject *parent, Handler onHint);
    ~HintRoute() override;

    // The hint text of a widget as the route takes it.
    static QString HintOf(const QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A widget of the status bar, which shows the hints.
    static bool IsHintDisplay(const QObject *watched);
    void Report(const QString &hint);
    Handler OnHint;
    QString Last;
    bool Reported = false;
};
