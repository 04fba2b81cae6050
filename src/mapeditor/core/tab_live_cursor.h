// The live cursor of the map editor control: the live engine values the
// main window hands over before each tick, and the cell of the current table
// they fall on. Built with its control, whose current table it marks.
#pragma once

#include <cstdint>

class CAxe;
class TabCoreFace;

// Live engine values, written by the main window before each tick.
struct TabLiveValues {
    int32_t Rpm = 0;
    int32_t PrevRpm = 0;
    int32_t Tps = 0;
    int32_t Iap = 0;
    int32_t TpsShare = 0;
    int32_t AirTemp = 0;
    int32_t PrevAirTemp = 0;
    int32_t CoolantTemp = 0;
    int32_t PrevCoolantTemp = 0;
    int32_t SinceStart = 0;
    int32_t Lambda = 0;
    int32_t Missing = 0; // 0x2 Tps not valid, 0x4 Iap not valid, 0x100 no live values
};

namespace livemissing {
constexpr int Tps = 0x2;
constexpr int Iap = 0x4;
constexpr int All = 0x100;
} // namespace livemissing

class TabLiveCursor {
public:
    explicit TabLiveCursor(TabCoreFace &core) : core_(core) {}
    TabLiveCursor(const TabLiveCursor &) = delete;
    TabLiveCursor &operator=(const TabLiveCursor &) = delete;

    const TabLiveValues &Live() const { return live_; }
    void SetLive(const TabLiveValues &live) { live_ = live; }

    // The live point on an axis: -2 none, -1 below the first point.
    int LiveAxisIndex(CAxe *axis);
    // Moves the current table's live cursor (or its live temperature rows)
    // to the live values and asks for a redraw when it moved.
    void UpdateLivePosition();

private:
    TabCoreFace &core_;
    TabLiveValues live_;
};
