#include "sim_unit.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace testsupport {

namespace {

using Frame = std::array<uint8_t, SimUnit::kFrameSize>;

uint8_t XorOf(const uint8_t *p, int n)
{
    uint8_t x = 0;
    for (int i = 0; i < n; ++i)
        x ^= p[i];
    return x;
}

void Seal(Frame &f)
{
    f[SimUnit::kFrameSize - 1] = uint8_t(0xFF ^ XorOf(f.data(), SimUnit::kFrameSize - 1));
}

} // namespace

SimUnit::SimUnit()
{
    // A plausible identification: type "SIM" 07, built 3 March 2018 at 14:05.
    ident_[0] = 'S';
    ident_[1] = 'I';
    ident_[2] = 'M';
    ident_[3] = 7;
    ident_[4] = 3;
    ident_[5] = 32; // month code of March
    ident_[6] = 18;
    ident_[7] = 14;
    ident_[8] = 5;
    ident_[10] = protocol_;
    // Live values of an engine at idle.
    SetLiveWord(1, 1200); // rpm
    SetLiveWord(3, 25);   // throttle 2.5 %
    SetLiveWord(6, 350);  // 35.0 kPa
    SetLiveWord(11, 13800); // battery mV
    SetLiveByte(127, 180); // coolant 80 degrees
    SetLiveByte(128, 125); // air 25 degrees
    SetLiveByte(136, 1);   // one lambda sensor
}

bool SimUnit::Start()
{
    in_.clear();
    arrivals_.clear();
    out_.clear();
    return pty_.Open();
}

bool SimUnit::LinkAs(const QString &dataFolder, int n) const
{
    linkFolder_ = dataFolder;
    linkPort_ = n;
    return LinkComPort(dataFolder, n, pty_.SlavePath());
}

bool SimUnit::Reconnect()
{
    if (!Start())
        return false;
    return linkFolder_.isEmpty() || LinkAs(linkFolder_, linkPort_);
}

void SimUnit::SetProtocol(uint8_t protocol)
{
    protocol_ = protocol;
    ident_[10] = protocol;
}

void SimUnit::SetLiveWord(int i, uint16_t value)
{
    if (i < 1 || 2 * i + 1 >= kFrameSize - 2)
        return;
    live_[size_t(2 * i)] = uint8_t(value);
    live_[size_t(2 * i + 1)] = uint8_t(value >> 8);
}

void SimUnit::SetLiveByte(int i, uint8_t value)
{
    if (i >= 1 && i < kFrameSize - 2)
        live_[size_t(i)] = value;
}

void SimUnit::SetFault(Fault fault, int count)
{
    fault_ = fault;
    faultCount_ = count;
}

void SimUnit::SetPacing(bool on)
{
    pacing_ = on;
    paceFrom_ = std::chrono::steady_clock::now();
    paceCredit_ = 0;
}

void SimUnit::SendRaw(const QByteArray &bytes)
{
    out_.append(bytes);
}

void SimUnit::Disconnect()
{
    pty_.CloseMaster();
    out_.clear();
}

int SimUnit::Pump()
{
    return Step(0, 0);
}

int SimUnit::PumpExpecting(int frames, int timeoutMs)
{
    return Step(frames, timeoutMs);
}

int SimUnit::Step(int wantFrames, int timeoutMs)
{
    if (!Connected())
        return 0;
    ReadInput(wantFrames, timeoutMs);
    int answered = 0;
    int used = 0;
    size_t taken = 0;
    const auto now = std::chrono::steady_clock::now();
    while (in_.size() - used >= kFrameSize) {
        if (taken < arrivals_.size() && arrivals_[taken] + replyDelay_ > now)
            break; // still "on the wire"
        ++taken;
        const auto *f = reinterpret_cast<const uint8_t *>(in_.constData()) + used;
        used += kFrameSize;
        if (XorOf(f, kFrameSize) != 0xFF) {
            ++badFrames_;
            continue;
        }
        commands_.push_back(f[0]);
        const size_t before = size_t(out_.size());
        Answer(f);
        if (size_t(out_.size()) > before)
            ++answered;
    }
    in_.remove(0, used);
    arrivals_.erase(arrivals_.begin(), arrivals_.begin() + std::ptrdiff_t(std::min(taken, arrivals_.size())));
    Flush();
    return answered;
}

void SimUnit::ReadInput(int wantFrames, int timeoutMs)
{
    // The pseudo-terminal hands bytes over asynchronously, so a frame the
    // program has just written may need a moment to arrive. Wait a little
    // for the first byte, for the rest of a frame begun, and for as many
    // frames as the caller expects.
    using Clock = std::chrono::steady_clock;
    const size_t want = size_t(std::max(wantFrames, 0)) * kFrameSize;
    const auto giveUp = Clock::now() + std::chrono::milliseconds(want > 0 ? timeoutMs : 200);
    int waitMs = settleMs_;
    for (;;) {
        pollfd p {pty_.MasterFd(), POLLIN, 0};
        const int r = ::poll(&p, 1, waitMs);
        if (r > 0 && (p.revents & POLLIN)) {
            char buf[4096];
            const ssize_t n = ::read(pty_.MasterFd(), buf, sizeof buf);
            if (n > 0) {
                const auto now = Clock::now();
                // A frame left unfinished for longer than a unit waits for
                // its rest (the line was cut or flushed while the unit was
                // stopped) is dropped: the first byte after the pause starts
                // a frame, so the unit finds the frames again.
                if (in_.size() % kFrameSize != 0 && now - lastInput_ > kFrameTimeout)
                    in_.chop(int(in_.size() % kFrameSize));
                lastInput_ = now;
                const int whole = int(in_.size()) / kFrameSize;
                in_.append(buf, int(n));
                for (int k = whole; k < int(in_.size()) / kFrameSize; ++k)
                    arrivals_.push_back(now);
                waitMs = 1;
                continue;
            }
        }
        if (r > 0 && (p.revents & (POLLHUP | POLLERR)))
            return;
        const bool incomplete = size_t(in_.size()) < want || in_.size() % kFrameSize != 0;
        if (incomplete && Clock::now() < giveUp) {
            waitMs = 5;
            continue;
        }
        return;
    }
}

void SimUnit::Answer(const uint8_t *f)
{
    const uint8_t command = f[0];
    Frame reply {};
    reply[0] = uint8_t(command ^ 0x80);

    if (command == 0x30) {
        reply = live_;
        reply[0] = 0xB0;
        reply[82] = uint8_t(changedBlocks_);
        reply[83] = uint8_t(changedBlocks_ >> 8);
        reply[86] = uint8_t(bytesLeft_);
        reply[87] = uint8_t(bytesLeft_ >> 8);
        reply[150] = protocol_;
        Queue(reply);
        return;
    }
    if (command & 0x80)
        return; // not a command the unit knows
    const int block = command & 0x3F;
    const bool read = (command & 0x40) != 0;
    if (block > 13)
        return;

    if (block == 0) {
        if (!read) {
            // Data bytes are numbered from 1, as frame bytes 1 to 150.
            marker_[0] = f[13];
            marker_[1] = f[14];
        }
        std::copy(ident_.begin(), ident_.end(), reply.begin() + 1);
        Queue(reply);
        return;
    }
    uint8_t *mem = memory_.data() + (block - 1) * kBlockSize;
    if (read)
        changedBlocks_ = uint16_t(changedBlocks_ & ~(1u << (block - 1)));
    else
        std::memcpy(mem, f + 1, kBlockSize);
    std::memcpy(reply.data() + 1, mem, kBlockSize);
    Queue(reply);
}

void SimUnit::Queue(Frame reply)
{
    if (pacing_ && out_.isEmpty()) {
        // The line was idle: this answer starts now.
        paceFrom_ = std::chrono::steady_clock::now();
        paceCredit_ = 0;
    }
    Fault fault = Fault::None;
    if (faultCount_ != 0) {
        fault = fault_;
        if (faultCount_ > 0 && --faultCount_ == 0)
            fault_ = Fault::None;
    }
    switch (fault) {
    case Fault::NoAnswer:
        return;
    case Fault::WrongEcho:
        reply[0] ^= 0x01;
        break;
    case Fault::WrongData:
        reply[75] ^= 0x10;
        break;
    case Fault::Garbage:
        out_.append("\x11\x22\x33\x44\x55", 5);
        break;
    default:
        break;
    }
    Seal(reply);
    if (fault == Fault::BadCheck)
        reply[kFrameSize - 1] ^= 0x04;
    out_.append(reinterpret_cast<const char *>(reply.data()), kFrameSize);
}

void SimUnit::Flush()
{
    if (out_.isEmpty() || !Connected())
        return;
    int n = int(out_.size());
    if (split_ > 0)
        n = std::min(n, split_);
    if (pacing_) {
        const auto now = std::chrono::steady_clock::now();
        paceCredit_ += std::chrono::duration<double>(now - paceFrom_).count() * 5760.0;
        paceFrom_ = now;
        paceCredit_ = std::min(paceCredit_, double(kFrameSize)); // no bursts after a pause
        n = std::min(n, int(paceCredit_));
        if (n <= 0)
            return;
    }
    const int before = pty_.SlaveQueued();
    int written = 0;
    while (written < n) {
        const ssize_t w = ::write(pty_.MasterFd(), out_.constData() + written, size_t(n - written));
        if (w > 0) {
            written += int(w);
        } else if (w < 0 && errno == EINTR) {
            continue;
        } else {
            break; // full: the rest goes at the next Pump
        }
    }
    out_.remove(0, written);
    if (pacing_)
        paceCredit_ -= written;
    // Wait until the program's side can see every byte written.
    // The line's input queue holds a few kilobytes only; when it stops
    // growing for a while, what is missing waits in the line for the reader.
    // The kernel hands the bytes over on a thread of its own, which a busy
    // machine may leave waiting for far longer than the bytes take: "a
    // while" is long, and costs nothing where the bytes come.
    if (!readsOnItsOwn_ && before >= 0 && written > 0) {
        using Clock = std::chrono::steady_clock;
        const auto giveUp = Clock::now() + std::chrono::seconds(5);
        auto lastGrowth = Clock::now();
        int seen = pty_.SlaveQueued();
        while (seen >= 0 && seen < before + written && Clock::now() < giveUp
               && Clock::now() - lastGrowth < std::chrono::milliseconds(500)) {
            std::this_thread::sleep_for(std::chrono::microseconds(100));
            const int now = pty_.SlaveQueued();
            if (now < seen)
                break; // the program is reading: it sees the bytes
            if (now > seen)
                lastGrowth = Clock::now();
            seen = now;
        }
    }
}

void MoveLiveValues(SimUnit &sim, double t)
{
    const double wave = 0.5 + 0.5 * std::sin(t / 3.0);
    sim.SetLiveWord(1, uint16_t(1200 + 8000 * wave));   // rpm
    sim.SetLiveWord(2, uint16_t(500 + 3500 * wave));    // throttle sensor mV
    sim.SetLiveWord(3, uint16_t(1000 * wave));          // throttle 0.1 %
    sim.SetLiveWord(6, uint16_t(400 + 600 * wave));     // pressure 0.1 kPa
    sim.SetLiveWord(7, uint16_t(200 + 600 * wave));     // lambda mV
    sim.SetLiveWord(9, 1800);                           // coolant sensor mV
    sim.SetLiveWord(10, 2500);                          // air sensor mV
    sim.SetLiveWord(11, 13800);                         // battery mV
    sim.SetLiveWord(17, uint16_t(t));                   // seconds since start
    sim.SetLiveWord(28, uint16_t(120 * wave));          // speed
    sim.SetLiveByte(121, uint8_t(20 + 40 * wave));      // advance 1
    sim.SetLiveByte(122, uint8_t(20 + 40 * wave));      // advance 2
    sim.SetLiveByte(123, uint8_t(20 + 60 * wave));      // injection 1
    sim.SetLiveByte(124, uint8_t(20 + 60 * wave));      // injection 2
    sim.SetLiveByte(127, 190);                          // coolant, 100 + degrees C
    sim.SetLiveByte(128, 125);                          // inlet air, 100 + degrees C
    sim.SetLiveByte(129, uint8_t(1 + int(5 * wave)));   // gear
}

} // namespace testsupport
