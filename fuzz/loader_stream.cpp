// The firmware loader's record stream on any bytes, in pieces of any size,
// and the window messages it carries. The records that come out are those
// of the bytes read in 12-byte steps up to the first unknown message number,
// however the bytes were cut; the monitor-line flag follows the last whole
// line "WMMON=ON" or "WMMON=OFF" (lines cut at 254 characters); the port
// control only ever starts a hand-over.
//
// A stream from another copy of the program takes the copies' own records
// as well: a relayed record (24 bytes) comes out as the record it carries.
//
// Input: byte 0 chooses the port setting (bits 0-1), the piece sizes
// (bits 2-6) and whether the stream comes from another copy (bit 7); the
// rest is the stream.
#include "fuzz_support.h"

#include "link/port.h"
#include "mainwindow/core/port_handover.h"
#include "platform/loader_socket.h"

#include <QTemporaryDir>

#include <vector>

namespace {

uint32_t Le32(const uint8_t *p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

bool Loaders(uint32_t msg)
{
    return msg == platform::kMsgMonitorChar || msg == platform::kMsgPortControl;
}

// The stream as its format reads; broken: it stopped at a record it does not
// know.
std::vector<platform::LoaderRecord> Expected(const uint8_t *p, size_t n, bool fromCopies, bool &broken)
{
    std::vector<platform::LoaderRecord> out;
    broken = false;
    size_t at = 0;
    while (at + 12 <= n) {
        uint32_t msg = Le32(p + at);
        if (fromCopies && msg == platform::kMsgRelayed) {
            if (at + 24 > n)
                break;
            at += 12;
            msg = Le32(p + at);
            if (!Loaders(msg)) {
                broken = true;
                break;
            }
        } else if (!Loaders(msg) && !(fromCopies && msg == platform::kMsgCommonFree)) {
            broken = true;
            break;
        }
        out.push_back({msg, int32_t(Le32(p + at + 4)), int32_t(Le32(p + at + 8))});
        at += 12;
    }
    return out;
}

QString g_devRoot;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::InitQt();
    static QTemporaryDir dir(fuzz::ScratchFolder());  // no devices: a port that is given back opens nothing
    g_devRoot = dir.path();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > 64 * 1024)
        return 0;
    const uint8_t mode = data[0];
    const uint8_t *stream = data + 1;
    const size_t n = size - 1;

    const bool fromCopies = (mode & 0x80) != 0;
    platform::LoaderRecordStream records(fromCopies);
    std::vector<platform::LoaderRecord> got;
    const size_t piece = 1 + ((mode >> 2) & 0x1F);
    for (size_t at = 0; at < n; at += piece) {
        records.Append(reinterpret_cast<const char *>(stream + at), qsizetype(std::min(piece, n - at)));
        platform::LoaderRecord r {};
        while (records.Next(r))
            got.push_back(r);
    }
    bool broken = false;
    const std::vector<platform::LoaderRecord> expected = Expected(stream, n, fromCopies, broken);
    FUZZ_CHECK(got.size() == expected.size());
    for (size_t i = 0; i < got.size(); ++i)
        FUZZ_CHECK(got[i].msg == expected[i].msg && got[i].wparam == expected[i].wparam &&
                   got[i].lparam == expected[i].lparam);
    FUZZ_CHECK(records.Broken() == broken);

    // The messages, as the main window takes them.
    LinkState state;
    int comPort = (mode & 3) == 0 ? -2 : (mode & 3) == 1 ? -1 : 5;
    int comPortAuto = 3;
    PortMembers members;
    members.DevRoot = g_devRoot;
    PortHost portHost;
    PortContext port{state, comPort, comPortAuto, members, portHost};
    LentPortState lent;
    HandOverHost host;
    MonitorLineState line;
    QByteArray model;  // the line so far, cut at 254
    int flag = 0;
    for (const platform::LoaderRecord &r : got) {
        if (r.msg == platform::kMsgMonitorChar) {
            MonitorCharMessage(line, r.wparam);
            const char c = char(uint32_t(r.wparam) & 0xFF);
            if (c == '\n') {
                flag = model == "WMMON=ON" ? 1 : model == "WMMON=OFF" ? 0 : flag;
                model.clear();
            } else if (model.size() < kMonitorLineMax) {
                model.append(c);
            }
            FUZZ_CHECK(line.MonitorLineBuffer == model);
            FUZZ_CHECK(line.MonitorFlag == flag);
        } else if (r.msg == platform::kMsgPortControl) {
            // No port is open here: nothing is handed over, and the answers
            // are those a loader can be told.
            const int32_t answer = PortControlMessage(port, lent, host, r.wparam, r.lparam);
            FUZZ_CHECK(answer == 0 || answer == 1 || answer == platform::kLoaderAnswerBusy);
            FUZZ_CHECK(state.TransferMode == kTransferIdle);
            FUZZ_CHECK(!members.PortHandle.IsOpen());
        }
    }
    return 0;
}
