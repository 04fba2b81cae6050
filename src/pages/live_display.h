// The live display: every good live frame is shown at once on the main
// window and its pages (live labels above the page control, the Monitor
// page's inputs and outputs, the live corrections, the learned gear ratios,
// the idle servo position, the programming count, the test values).
//
// ComputeLiveDisplay works out, without touching a widget, what each control
// shows: its text, background colour, visibility, or a gauge's progress and
// fore colour. LiveDisplay applies that to the controls it finds by their
// object names under a root widget (the main window); a name that is not
// there is skipped. The controls keep what the last frame showed.
#pragma once

#include "platform/tcolor.h"
#include "texts/message_slots.h"

#include <QHash>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class QProgressBar;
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

// What one control shows after a frame; fields left empty are not touched.
struct LiveControlUpdate {
    QString Name;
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
    LiveControlUpdate &At(const char *name);
};

// Progress of an air-fuel value (x 10) on a lambda gauge between the bar
// bounds: 0 below the first, 100 above the last, linear between. With equal
// (or reversed) bounds a value at the bound shows 0.
int LambdaProgress(int afr10, int first, int last);

// frame: one live frame of 152 bytes, already checked.
LiveDisplayFrame ComputeLiveDisplay(const uint8_t *frame, const LiveMembers &live,
                                    const LiveDisplayInputs &inputs);

// How a control shows the button face colour: filled like any other
// colour, or unfilled, so that what lies under it shows through.
enum class FaceFill { Fill, ShowParent };
// The background colour of a control (0x00BBGGRR or a system colour), kept
// as a TColor for the control while it lives so it can be read back; the
// colour it already has is not set again. An edit takes it as its base
// colour, a label as its window colour, any other control as its window and
// button colours; all but an edit fill their background with it.
void SetControlColour(QWidget *control, TColor colour, FaceFill face = FaceFill::Fill);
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

class LiveDisplay {
public:
    explicit LiveDisplay(QWidget *root) : root_(root) {}

    // Computes and shows one frame.
    void ShowLiveFrame(const uint8_t *frame, const LiveMembers &live, const LiveDisplayInputs &inputs);
    void Apply(const LiveDisplayFrame &frame);

    // The control of a name under the root (looked up once, then kept).
    QWidget *Control(const QString &name);
    // Forgets the looked-up controls (after controls were added).
    void ResetCache() { cache_.clear(); }

private:
    struct CachedControl {
        QPointer<QWidget> Control;
        bool Found = false; // a control was found (it may have gone since)
    };
    QPointer<QWidget> root_;
    QHash<QString, CachedControl> cache_;
};
