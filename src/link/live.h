// The unit's live frame (its answer to a poll) and what the program keeps of
// it: the live members the pages, the map editors and the main loop read,
// the derived values of the live-value table, and the version label.
#pragma once

#include "platform/tcolor.h"

#include <QString>
#include <array>
#include <cstdint>

struct LinkContext;

// The values worked out from the live frame (LiveMembers::LiveDerived).
constexpr int kLiveDerivedCount = 23;

enum LiveDerivedIndex : int {
    LdInjectorDuty = 8,
    LdInjTimeA = 10,
    LdAdvanceMean = 20,
    LdAdvance1 = 21,
    LdAdvance2 = 22,
};

struct LiveMembers {
    uint16_t LiveRpm = 0;
    uint16_t LiveTpsMv = 0;
    uint16_t LiveTps10 = 0;
    uint16_t LiveAp10 = 0;
    uint16_t LiveLambda1Mv = 0;
    uint16_t LiveTimeSinceStart = 0;
    uint16_t LiveRpmSpeedRatio = 0;
    // Coolant temperature in degrees C + 100. A reading of 0 (sensor error)
    // becomes 180 (80 degrees C) once the frame has been shown.
    uint16_t LiveCoolantTemp = 0;
    uint16_t LiveAirTemp = 0;   // degrees C + 100; 0 = sensor error, kept 0
    uint16_t LiveGear = 0;
    uint16_t LiveAfr1 = 0;
    uint16_t LiveAfr2 = 0;
    uint16_t LambdaCount = 0;   // 1 or 2 after the first good frame
    std::array<uint8_t, 2> EditionBits{};
    uint8_t TestRunning = 0;
    uint8_t IgnLimiterActive = 0;
    uint8_t JetLimiterActive = 0;
    uint8_t RetardLimiterActive = 0;
    uint8_t BaseAdvanceActive = 0;
    uint8_t TpsSensorError = 0;
    uint8_t ApSensorError = 0;
    // 1 after a frame of another protocol, 2 after a matching one.
    int StatusState = 0;

    // Values worked out from the live frame (indices 0 to 22), the source of
    // the live-value rows of source kind 2.
    std::array<double, kLiveDerivedCount> LiveDerived{};

    // LabelVersion: the edition text, or the protocol-mismatch text in red.
    QString VersionCaption;
    TColor VersionColour = tc::clBtnFace;
};

// Frame accessors: word i is bytes 2i and 2i+1, little-endian, unsigned.
// No range check: callers ask only for the positions of the frame's fields
// (link/live_frame.h names them).
uint16_t GetMonw(const uint8_t *frame, int i);
uint8_t GetMonb(const uint8_t *frame, int i);
int GetMonBit141(const uint8_t *frame, int n);
int GetMonBit142(const uint8_t *frame, int n);
int GetMonBit143(const uint8_t *frame, int n);
int GetMonBit144(const uint8_t *frame, int n);
int GetMonBit145(const uint8_t *frame, int n);

// The LabelVersion text of the unit's edition (bit 0 and bit 1 of byte 141).
QString EditionText(uint8_t bit0, uint8_t bit1);

// The protocol-mismatch suffix "  PC-90, VRT-<unit>".
QString ProtocolMismatchText(int unitProtocol);

// Checks one live frame (152 bytes) and takes it in: live members, derived
// values, version label, the changed-blocks mask and bytes left to save,
// then the live display and the live-value table. A frame that is not a live
// frame or fails its check changes nothing.
void DecodeMonitorFrame(LinkContext &ctx, const uint8_t *frame);

