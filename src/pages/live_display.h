// The live display: every good live frame is shown at once on the main
// window and its pages (live labels above the page control, the Monitor
// page's inputs and outputs, the live corrections, the learned gear ratios,
// the idle servo position, the programming count, the test values).
//
// ComputeLiveDisplay works out, without touching a widget, what each control
// shows: its text, background colour, visibility, or a gauge's progress and
// fore colour. LiveDisplay applies that to the controls it finds by their
// object names under a root widget (the main window); a name that is not
// there is skipped. The controls keep what the last frame showed. With the
// page control given, a frame goes only to what can be seen (the controls
// outside the pages and those on the page shown); a page shown later takes
// the kept frame before it is painted.
#pragma once

#include "platform/tcolor.h"
#include "texts/message_slots.h"

#include <QFont>
#include <QHash>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QProgressBar;
class QTabWidget;
struct DeviceImage;
struct LiveMembers;

// What the display reads besides the frame and the live members.
struct LiveDisplayInputs {
    // The message slots of the current language.
    const std::array<QString, MessageSlotCount> *Slots = nullptr;
    // "Extended Monitor" ticked: the sensor voltages are added to the texts.
    bool ExtMonitor = false;
    // The rev limit (AdrbLimiterIgnition) and the lambda bar bounds (the first
    // and the last byte at AdrbLambda1Bar).
    const DeviceImage *Image = nullptr;
};

// The controls a frame is worked out for, by name; empty: every one.
using LiveControlFilter = std::function<bool(QLatin1StringView name)>;

// What one control shows after a frame; fields left empty are not touched.
struct LiveControlUpdate {
    QLatin1StringView Name; // the control's object name, a literal
    std::optional<QString> Text;
    std::optional<TColor> Colour;      // background
    std::optional<bool> Visible;
    std::optional<int> Progress;       // gauges; held inside 0..100 when shown
    std::optional<TColor> ForeColour;  // gauges
};

struct LiveDisplayFrame {
    std::vector<LiveControlUpdate> Updates;
    // The gauge under whose top the three lambda band labels go (17 pixels
    // below it); empty: they stay where they are.
    QString BandLabelsUnder;

    const LiveControlUpdate *Find(const QString &name) const;
    // name: a literal (the record keeps a view of it).
    LiveControlUpdate &At(const char *name);
};

// The most controls one frame has records for.
inline constexpr size_t kLiveControlsMost = 128;

// Progress of an air-fuel value (x 10) on a lambda gauge between the bar
// bounds: 0 below the first, 100 above the last, linear between. With equal
// (or reversed) bounds a value at the bound shows 0.
int LambdaProgress(int afr10, int first, int last);

// frame: one live frame of 152 bytes, already checked. Only the controls
// `wanted` names get a record.
LiveDisplayFrame ComputeLiveDisplay(const uint8_t *frame, const LiveMembers &live,
                                    const LiveDisplayInputs &inputs, const LiveControlFilter &wanted = {});

// The background colour of a control (0x00BBGGRR or a system colour), kept
// as a TColor for the control while it lives so it can be read back; the
// colour it already has is not set again. An edit takes it as its base
// colour, a label as its window colour, any other control as its window and
// button colours, each with the text colour that reads on it
// (platform::SetGroundColour). All but an edit fill their background with
// it, except with the button face: a control of the window's face shows
// what lies under it (a group box's face, the white of a printed page).
void SetControlColour(QWidget *control, TColor colour);
// The TColor last set by SetControlColour; clNone when none was.
TColor ControlColour(const QWidget *control);
// A gauge's fore colour, the same way.
void SetGaugeForeColour(QWidget *gauge, TColor colour);
TColor GaugeForeColour(const QWidget *gauge);

// The part of a gauge whose picture differs between two of its values: in
// the style the program draws with by default, where the bar's picture
// changes only at the end of its filled part, the columns that end moves
// over; the whole gauge in any other style or shape.
QRect GaugeChangeArea(const QProgressBar &gauge, int from, int to);
// Sets a gauge's value (held inside its range). The gauge is painted again
// with the window's next repaint, and only where its picture changes.
void SetGaugeValue(QProgressBar *gauge, int value);

// A text measured in a font, kept for the next measure of the same.
struct TextWidthMemo {
    QString Text;
    QFont Font;
    int Width = -1;
};

// The part of a label whose picture differs between two of its texts: for a
// plain one-line text read from the left, from the last character the texts
// share at their start (the next may kern against it or reach into it) to
// the label's right end; the whole label for any other text or label; an
// empty area for equal texts. memo, if given, keeps the width of the shared
// start.
QRect LabelChangeArea(const QLabel &label, const QString &from, const QString &to, TextWidthMemo *memo = nullptr);
// Sets a label's text. The label is painted again with the window's next
// repaint, and only where its picture changes.
void SetLabelText(QLabel *label, const QString &text, TextWidthMemo *memo = nullptr);

class LiveDisplay {
public:
    explicit LiveDisplay(QWidget *root);
    ~LiveDisplay();
    LiveDisplay(const LiveDisplay &) = delete;
    LiveDisplay &operator=(const LiveDisplay &) = delete;

    // The page control whose pages hold controls of the display. A frame is
    // then worked out and shown only for the controls that are there and can
    // be seen: those outside the page control and those on its current page.
    // The frame is kept; a page shown later gets it through ShowPage.
    void SetPages(QTabWidget *pages);

    // Computes and shows one frame.
    void ShowLiveFrame(const uint8_t *frame, const LiveMembers &live, const LiveDisplayInputs &inputs);
    void Apply(const LiveDisplayFrame &frame);

    // The page of that index is being shown: its controls get the last
    // frame now, unless they have it already.
    void ShowPage(int index);
    // Every control that missed the last frame gets it now: before
    // something else writes the controls or what the frame was shown with
    // changes (the language's texts).
    void ShowOnEveryPage();

    // The control of a name under the root (looked up once, then kept).
    QWidget *Control(const QString &name);
    QWidget *Control(QLatin1StringView name);
    // Forgets the looked-up controls (after controls were added).
    void ResetCache() { cache_.clear(); }

private:
    struct CachedControl {
        QPointer<QWidget> Control;
        bool Found = false;          // a control was found (it may have gone since)
        QPointer<QWidget> Page;      // the page of the page control it is on
        QByteArray Name;             // what the key views
        TextWidthMemo Shared;        // a label's start its texts share
    };
    struct KeptFrame;
    CachedControl *Cached(QLatin1StringView name);
    // Works the kept frame out for the controls on the pages `behind` says
    // missed it, and shows it there.
    void CatchUp(const std::function<bool(const QWidget *page)> &behind);

    QPointer<QWidget> root_;
    QPointer<QTabWidget> pages_;
    QHash<QLatin1StringView, CachedControl> cache_;
    std::unique_ptr<KeptFrame> kept_;
    // The pages that have the kept frame.
    QList<const QWidget *> caughtUp_;
};
