// A link without a port: a recording host with English message slots and a
// sink that keeps every frame written.
#pragma once

#include "link/host_frame.h"
#include "link/link_context.h"
#include "platform/messages.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

// Each overridden action appends its name to calls in call order, and LoadInjectionMapsFromImage
// adds its block number, so tests can check both which host actions ran and in what sequence. The
// query methods only return fields that a test sets beforehand.
struct RecordingHost : LinkHost {
    QStringList calls;
    QString caption;
    bool tuningOn = false;
    int tuningSource = 0;
    int injectionShown = 0;
    int markCount = 0;

    // Gives fixed English text for the slots the link reads. Any other slot returns "slot"
    // followed by its number (slot 3 gives "slot3"), so a lookup of an unlisted slot still shows
    // up in a captured message.
    QString MessageSlot(int slot) override
    {
        switch (slot) {
        case 0: return QStringLiteral("  Torvik");
        case 1: return QStringLiteral("data.vrt");
        case 2: return QStringLiteral("  (Disconnected by bootloader)");
        case 4: return QStringLiteral("Program error!");
        case 5: return QStringLiteral("Verify error!");
        case 6: return QStringLiteral("Read error!");
        case 7: return QStringLiteral("Program device:");
        case 8: return QStringLiteral("Unmatched version of PC and Ignition programs!");
        case 9: return QStringLiteral("Verify:");
        case 40: return QStringLiteral("Saving:");
        default: return QStringLiteral("slot%1").arg(slot);
        }
    }
    std::function<void()> onValidate;  // stands in for the clamps
    // The call is recorded before onValidate runs, so the hook sees calls that already include
    // "ValidateParams".
    void ValidateParams() override
    {
        calls << "ValidateParams";
        if (onValidate)
            onValidate();
    }
    void RefreshPages() override { calls << "RefreshPages"; }
    void RecordToPagesAll() override { calls << "RecordToPagesAll"; }
    void LoadInjectionMapsFromImage(int block) override
    {
        calls << QStringLiteral("LoadInjectionMapsFromImage(%1)").arg(block);
    }
    void UpdateBikeControls() override { calls << "UpdateBikeControls"; }
    void UndoRecord() override { calls << "UndoRecord"; }
    void ComPortDisable() override { calls << "ComPortDisable"; }
    void SetMainCaption(const QString &c) override { caption = c; }
    bool TuningSwitchOn() override { return tuningOn; }
    int TuningSourceIndex() override { return tuningSource; }
    int InjectionMapShown() override { return injectionShown; }
    void ShowLiveFrame(const uint8_t *, const LiveMembers &) override { calls << "ShowLiveFrame"; }
    void MarkMonitorData() override { ++markCount; }
};

// Captures the message boxes shown while it lives.
struct MessageCapture {
    QStringList texts;
    // Holds the handler that was active on construction; the destructor puts it back, so captures
    // can nest and stop at scope exit.
    platform::MessageHandler previous;
    MessageCapture()
    {
        previous = platform::SetMessageHandler([this](const platform::MessageRequest &r) {
            texts << r.text;
            // Every box is answered Ok, so the code under test goes on as if each message was
            // acknowledged.
            return platform::MsgResult::Ok;
        });
    }
    ~MessageCapture() { platform::SetMessageHandler(previous); }
};

// ctx holds references to the members declared above it and a lambda that captures this. A copy
// would keep pointing at the original rig, which is why copying is deleted.
struct LinkRig {
    LinkState state;
    DeviceImage image;
    int currentPage = 0;
    LiveMembers live;
    UnitIdentState ident;
    RecordingHost host;
    std::vector<HostFrame> sent;
    bool portWrites = true;
    LinkContext ctx{state, image, currentPage, live, ident, host,
                    [this](const uint8_t *d, std::size_t n) {
                        // A refused write records nothing and returns false, so the link treats
                        // the frame as not sent. Frames of any length other than kLinkFrameSize
                        // are refused the same way.
                        if (!portWrites || n != kLinkFrameSize)
                            return false;
                        HostFrame f;
                        std::copy_n(d, n, f.begin());
                        sent.push_back(f);
                        return true;
                    }};

    LinkRig()
    {
        // Byte i holds (i*7+3) mod 256, so neighbouring bytes differ and a block copied from the
        // wrong offset is detectable. For example, byte 600 is 4203 mod 256 = 0x6B.
        for (int i = 0; i < DeviceImage::kSize; ++i)
            image.Bytes[i] = uint8_t(i * 7 + 3);
    }
    LinkRig(const LinkRig &) = delete;
};

// A frame from the unit: byte 0, data bytes 1..150, check byte made right.
inline HostFrame UnitFrame(uint8_t first, const uint8_t *data = nullptr)
{
    HostFrame f{};
    f[0] = first;
    if (data)
        std::copy_n(data, 150, f.begin() + 1);
    // The check byte is computed last, over bytes 0..150 as already filled.
    f[151] = FrameCheckByte(f.data());
    return f;
}

// The unit's echo of block n of an image (reply to command c).
inline HostFrame EchoOf(uint8_t command, const DeviceImage &image)
{
    const int block = command & 63;
    // The block number comes from the low six bits, and the reply's first byte flips the top bit.
    // For 0x45 that is block 5, data from image bytes 600..749, with first byte 0xC5. Block 0 has
    // no image data, so its echo carries zeros.
    return UnitFrame(uint8_t(command ^ 0x80), block >= 1 ? image.Bytes.data() + (block - 1) * 150 : nullptr);
}

// An identification block with a protocol number.
inline HostFrame IdentReply(uint8_t command, uint8_t protocol)
{
    uint8_t data[150] = {};
    data[0] = 'T';
    data[1] = 'R';
    data[2] = 'V';
    data[3] = 7;
    // data[10] is frame byte 11, because UnitFrame places the data after the leading byte.
    data[10] = protocol;
    return UnitFrame(uint8_t(command ^ 0x80), data);
}
