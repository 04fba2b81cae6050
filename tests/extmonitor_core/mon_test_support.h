// Shared pieces of the monitor item tests: an off-screen surface to draw on,
// a concrete layout item that shows its framed box, an item that records the
// calls it gets, a guard that puts the process-wide live state back, and a
// monitor for items drawn on their own.
#pragma once

#include "extmonitor/core/mon_canvas.h"
#include "extmonitor/core/mon_component.h"
#include "extmonitor/core/mon_group.h"
#include "link/live_values.h"

#include <QImage>

#include <memory>
#include <string>
#include <vector>

constexpr TColor kBackdrop = 0x123456;

struct Surface {
    QImage image;
    MonCanvas canvas;
    explicit Surface(int w = 300, int h = 200, TColor fill = kBackdrop)
        : image(w, h, QImage::Format_RGB32), canvas(image)
    {
        image.fill(platform::ToQColor(fill));
    }
    TColor At(int x, int y) const { return canvas.Pixel(x, y); }
    void Clear(TColor fill = kBackdrop) { image.fill(platform::ToQColor(fill)); }
    // Pixels of colour c inside x0..x1-1, y0..y1-1.
    int Count(TColor c, int x0, int y0, int x1, int y1) const
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += At(x, y) == c;
        return n;
    }
    // Bounding box of the pixels that differ from fill, or an empty rect.
    QRect Ink(TColor fill, int x0, int y0, int x1, int y1) const
    {
        QRect r;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (At(x, y) != fill)
                    r = r.united(QRect(x, y, 1, 1));
        return r;
    }
};

// A layout item that draws the framed box, then the selection frame.
class BoxItem : public CMyObj {
public:
    void Draw() override
    {
        CMyComponent::Draw();
        CMyObj::Draw();
    }
};

// Records the operations it receives; counts its own destruction.
class SpyItem : public CMyObj {
public:
    explicit SpyItem(std::vector<std::string> *log = nullptr, int *deaths = nullptr)
        : log_(log), deaths_(deaths)
    {
    }
    ~SpyItem() override
    {
        if (deaths_)
            ++*deaths_;
    }
    void MouseDown() override { Note("down"); }
    void MouseUp() override { Note("up"); }
    void MouseLeave() override
    {
        Note("leave");
        CMyObj::MouseLeave();
    }
    void KeyDown(int key) override { Note("key" + std::to_string(key)); }
    void MouseWheel(int delta) override { Note("wheel" + std::to_string(delta)); }
    void DblClick() override { Note("dbl"); }
    void Draw() override
    {
        Note("draw");
        CMyObj::Draw();
    }

private:
    void Note(const std::string &what)
    {
        if (log_)
            log_->push_back(what);
    }
    std::vector<std::string> *log_;
    int *deaths_;
};

// Restores the live-value table and the language.
struct LiveStateGuard {
    LiveStateGuard() { ResetLiveValueTable(); }
    ~LiveStateGuard()
    {
        ResetLiveValueTable();
        LanguageIndex = LangEnglish;
    }
};

// A monitor of the test's own for items drawn outside a layout: an item
// added to it reads the data flag from Monitor, as an item of the monitor's
// Place does. The group owns the items added; it is never drawn.
struct ItemsMonitor {
    MonitorMembers Monitor;
    CMyGroup Place;
    ItemsMonitor() { Place.SetMonitor(&Monitor); }
    template <class T>
    T &Add(std::unique_ptr<T> item)
    {
        T &added = *item;
        Place.Insert(item.release());
        return added;
    }
};

inline void Place(CMyComponent &item, int l, int t, int w, int h)
{
    item.SetLeft(l);
    item.SetTop(t);
    item.SetWidth(w);
    item.SetHeight(h);
}
