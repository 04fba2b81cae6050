// The frames the program sends to the unit (152 bytes: command, 150 data
// bytes, check byte) and the three senders: the block frame of the current
// command, the live poll and the idle read-back of changed blocks.
#pragma once

#include "link/link_state.h"

#include <array>
#include <cstdint>

struct DeviceImage;
struct LinkContext;

using HostFrame = std::array<uint8_t, kLinkFrameSize>;

constexpr uint8_t kCommandPoll = 0x30;   // '0'
constexpr uint8_t kCommandRead = 0x40;   // + block: read block n
constexpr uint8_t kReplyBit = 0x80;      // a reply echoes the command XOR this
constexpr uint8_t kMonitorFrameKind = 0xB0;

// The two bytes that, in data bytes 13 and 14 of a block-0 frame during the
// port hand-over, ask the unit's firmware to hand the line over to its loader.
constexpr uint8_t kHandOverMarker0 = 0xA5;
constexpr uint8_t kHandOverMarker1 = 0x5A;

// XOR of 0xFF and bytes 0 to 150: the byte that makes the XOR of all 152
// bytes equal to 0xFF.
uint8_t FrameCheckByte(const uint8_t *frame);
// True when the XOR of 0xFF and all 152 bytes is 0.
bool FrameCheckOk(const uint8_t *frame);

// The block frame of `command` (block = command AND 63). The data are the
// image block for blocks 1 to 13 unless `transferMode` is read; zeros for
// block 0, which in the hand-over mode carries the marker.
HostFrame BuildBlockFrame(uint8_t command, uint8_t transferMode, const DeviceImage &image);

// The poll frame with the live-tuning settings and the four test requests.
HostFrame BuildPollFrame(const DeviceImage &image, bool tuningOn, int tuningSource,
                         const std::array<uint8_t, 4> &testRequest);

// Senders. None writes anything while the port is not enabled.
void SendBlockFrame(LinkContext &ctx);
void SendPollFrame(LinkContext &ctx);
void SendNextFrame(LinkContext &ctx);
