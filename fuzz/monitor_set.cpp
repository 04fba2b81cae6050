// The monitor-set reader on any bytes, then what a user does with the layout
// it gives: it is drawn, edited in edit mode (an item clicked and one of its
// eight handles dragged, then Shift and the arrow keys) and drawn again, and
// stored. A read that fails leaves the Place empty; a layout that reads
// writes and reads back the same, before and after the edit.
#include "fuzz_support.h"

#include "extmonitor/core/mon_component.h"
#include "extmonitor/core/mon_file.h"
#include "extmonitor/core/mon_group.h"
#include "extmonitor/core/mon_window_img.h"
#include "link/live_values.h"
#include "platform/key_codes.h"

#include <QFile>
#include <QImage>
#include <QRect>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// The monitor window as the drawing surface sees it: its client area follows
// the stored window size within the window's limits.
struct Window : MonWindowHost {
    TMonImg *img = nullptr;
    QRect bounds{100, 100, 592, 408};
    QSize client{592, 408};
    bool shift = false;

    static int Fit(int v, int lo, int hi) { return std::clamp(v, lo, hi); }
    QRect WindowBounds() const override { return bounds; }
    void SetWindowLeft(int v) override { bounds.moveLeft(v); }
    void SetWindowTop(int v) override { bounds.moveTop(v); }
    void SetWindowWidth(int v) override
    {
        client.setWidth(Fit(v, 120, 640));
        bounds.setWidth(client.width());
    }
    void SetWindowHeight(int v) override
    {
        client.setHeight(Fit(v, 60, 480));
        bounds.setHeight(client.height());
    }
    // The window has no frame: its outer size is its client size.
    void SetWindowSize(int w, int h) override
    {
        client = QSize(Fit(w, 120, 640), Fit(h, 60, 480));
        bounds.setSize(client);
    }
    QSize ClientSize() const override { return client; }
    void SetClientSize(int w, int h) override
    {
        client = QSize(Fit(w, 120, 640), Fit(h, 60, 480));
        bounds.setSize(client);
        RunResize();
    }
    void RunResize() override
    {
        if (img) {
            img->SetSize(client.width(), client.height());
            img->LayoutAndScale();
        }
    }
    bool ShiftKeyDown() const override { return shift; }
};

// A window with its drawing surface; the picture is made at the largest
// client size. Making one (a picture and three drawings of it) costs about
// as much as an input's reading and drawing, so the two a run needs are made
// once and put back before every input as they were made, with the pointer
// out of the window (every 64th input compares them with new ones).
struct Monitor {
    Window window;
    MonitorMembers members;
    TMonImg img{members, &window};
    // The Place's reference size as the making leaves it.
    int origWidth = 0, origHeight = 0;
    Monitor()
    {
        window.img = &img;
        img.SetSize(640, 480);
        img.LayoutAndScale();
        img.Redraw();
        window.RunResize();
        origWidth = img.Place().origWidth();
        origHeight = img.Place().origHeight();
        Reset();
    }
    void Reset()
    {
        img.SetEditMode(0);
        if (img.Pin()->state())
            img.TogglePin();
        img.ImageMouseMove(-100000, -100000);
        img.Place().FreeAll();
        img.Place().SetOrigWidth(origWidth);
        img.Place().SetOrigHeight(origHeight);
        window = Window{};
        window.img = &img;
        img.UpdateShiftCtrl();
        window.RunResize();
    }
    MonitorWindowRect Rect() const
    {
        return {window.bounds.x(), window.bounds.y(), window.bounds.width(), window.bounds.height()};
    }
    QByteArray Encoded() const { return EncodeMonitorSet(img.Place(), Rect()); }
    // What the window shows of the picture.
    QImage Shown() const { return img.Picture().copy(QRect(QPoint(0, 0), window.client)); }
};

QString g_dir;
Monitor *g_monitor = nullptr;
Monitor *g_back = nullptr;
unsigned g_inputs = 0;

void ReportDifference(const char *stage, const QByteArray &a, const QByteArray &b);

// A monitor put back shows what a new one shows.
void CheckPutBack(const Monitor &m)
{
    const Monitor made;
    if (m.Encoded() != made.Encoded())
        ReportDifference("put back", m.Encoded(), made.Encoded());
    FUZZ_CHECK(m.Encoded() == made.Encoded());
    FUZZ_CHECK(m.Shown() == made.Shown());
    FUZZ_CHECK(m.img.Mode() == made.img.Mode() && m.img.Cursor() == made.img.Cursor());
}

bool Store(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Names the first place where two monitor-set files differ, for the log of
// a failed run.
void ReportDifference(const char *stage, const QByteArray &a, const QByteArray &b)
{
    qsizetype at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    const auto word = [](const QByteArray &d, qsizetype pos) {
        int32_t v = 0;
        for (int i = 0; i < 4 && pos + i < d.size(); ++i)
            v |= int32_t(uint8_t(d[pos + i])) << (8 * i);
        return v;
    };
    const qsizetype field = at / 4 * 4;
    if (at < MonitorSetHeader::kSize)
        std::fprintf(stderr, "%s: header offset %d: %d, read back %d\n", stage, int(field), word(a, field),
                     word(b, field));
    else
        std::fprintf(stderr, "%s: record %d offset %d: %d, read back %d\n", stage,
                     int((field - MonitorSetHeader::kSize) / 108), int((field - MonitorSetHeader::kSize) % 108),
                     word(a, field), word(b, field));
}

// The layout written and read again must read back the same.
void CheckWrittenReadsBack(const char *stage, Monitor &m, const QString &path)
{
    FUZZ_CHECK(WriteMonitorSetFile(m.img, path) == MonSetOk);
    Monitor &back = *g_back;
    back.Reset();
    FUZZ_CHECK(ReadMonitorSetFile(back.img, path) == MonSetOk);
    if (back.Encoded() != m.Encoded())
        ReportDifference(stage, m.Encoded(), back.Encoded());
    FUZZ_CHECK(back.Encoded() == m.Encoded());
}

// Where the pointer takes hold of a handle of the item.
QPoint HandlePoint(const CMyComponent &it, int handle)
{
    // In 64 bits: the fields of a file may add up beyond an int.
    const int64_t l = it.Left(), t = it.Top(), r = l + it.Width(), b = t + it.Height();
    const int64_t mx = l + it.Width() / 2, my = t + it.Height() / 2;
    const auto pt = [](int64_t x, int64_t y) {
        return QPoint(int(std::clamp<int64_t>(x, -1000000, 1000000)), int(std::clamp<int64_t>(y, -1000000, 1000000)));
    };
    switch (handle) {
    case 1: return pt(mx, t);
    case 2: return pt(r, t);
    case 3: return pt(r, my);
    case 4: return pt(r, b);
    case 5: return pt(mx, b);
    case 6: return pt(l, b);
    case 7: return pt(l, my);
    default: return pt(l, t);
    }
}

// A point of the item inside the Place (at 0, 0 in edit mode), near its
// middle (the middle itself when the item shows whole).
QPoint VisiblePoint(const CMyComponent &it, int width, int height)
{
    const auto near = [](int64_t mid, int64_t lo, int64_t hi) {
        return int(std::clamp<int64_t>(mid, lo, std::max(lo, hi)));
    };
    const int64_t l = it.Left(), t = it.Top(), r = int64_t(it.Left()) + it.Width(), b = int64_t(it.Top()) + it.Height();
    return {near((l + r) / 2, std::max<int64_t>(l, 0), std::min<int64_t>(r, width - 1)),
            near((t + b) / 2, std::max<int64_t>(t, 0), std::min<int64_t>(b, height - 1))};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::InitQt();
    ResetLiveValueTable();
    static QTemporaryDir dir(fuzz::ScratchFolder());
    g_dir = dir.path();
    g_monitor = new Monitor;  // both live to the end
    g_back = new Monitor;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 1024 * 1024)
        return 0;
    const QString input = g_dir + QStringLiteral("/input.vmx");
    const QString output = g_dir + QStringLiteral("/output.vmx");
    if (!Store(input, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))))
        return 0;

    Monitor &m = *g_monitor;
    m.Reset();
    if (++g_inputs % 64 == 0) {
        CheckPutBack(m);
        g_back->Reset();
        CheckPutBack(*g_back);
    }
    const int result = ReadMonitorSetFile(m.img, input);
    FUZZ_CHECK(result >= MonSetOk && result <= MonSetBadPicture);
    if (result != MonSetOk) {
        FUZZ_CHECK(m.img.Place().count() == 0);
        return 0;
    }
    m.img.Redraw();
    CheckWrittenReadsBack("as read", m, output);

    // Edit mode: the item chosen by the last bytes is clicked, one of its
    // handles dragged, and the focused item resized with Shift and arrows.
    m.img.SetEditMode(1);
    m.img.Redraw();
    CMyGroup &place = m.img.Place();
    if (place.count() > 0 && size >= 4) {
        const auto pick = [&](size_t back) { return data[size - back]; };
        CMyComponent &it = *place.items()[size_t(pick(1) % place.count())];
        const int handle = 1 + pick(2) % 8;
        const int dx = int(int8_t(pick(3))) * 4, dy = int(int8_t(pick(4))) * 4;
        // The click that selects the item, on a part of it that shows, may
        // move it into the Place; the handle is taken where the item is then.
        const QPoint first = VisiblePoint(it, place.Width(), place.Height());
        m.img.ImageMouseDown(1, first.x(), first.y());
        m.img.ImageMouseUp(1, first.x(), first.y());
        const QPoint p = HandlePoint(it, handle);
        m.img.ImageMouseMove(p.x() + 1, p.y() + 1);
        m.img.ImageMouseMove(p.x(), p.y());
        m.img.ImageMouseDown(1, p.x(), p.y());
        m.img.ImageMouseMove(p.x() + dx, p.y() + dy);
        m.img.ImageMouseUp(1, p.x() + dx, p.y() + dy);
        m.img.DrawDirty();
        m.window.shift = true;
        m.img.UpdateShiftCtrl();
        for (int k = 0; k < (pick(2) >> 4); ++k)
            m.img.RouteKeyDown((pick(1) >> k) & 1 ? KeyNumber(Key::Right) : KeyNumber(Key::Down));
        m.window.shift = false;
        m.img.UpdateShiftCtrl();
    }
    m.img.Redraw();
    CheckWrittenReadsBack("after editing", m, output);
    m.img.SetEditMode(0);
    m.img.Redraw();
    return 0;
}
