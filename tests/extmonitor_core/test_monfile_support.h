// Shared pieces of the monitor-set, built-in layout and export tests: a
// window host that records what the layout code does to the window, a
// layout with one item of every kind, and field-by-field comparison of items.
#pragma once

#include "extmonitor/core/mon_file.h"
#include "extmonitor/core/mon_group.h"
#include "extmonitor/core/mon_image.h"
#include "extmonitor/core/mon_indicator.h"
#include "extmonitor/core/mon_items.h"
#include "extmonitor/core/mon_window_img.h"

#include <QFile>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The window as the layout code sees it: the outer bounds, a client area a
// frame smaller, the resize step counted, the file dialogs scripted.
class RecordingHost : public MonWindowHost {
public:
    QRect bounds{100, 50, 600, 400};
    int frameWidth = 8;    // outer width - client width
    int frameHeight = 31;  // outer height - client height
    int resizes = 0;
    std::vector<std::string> calls;

    bool dialogOk = true;
    QString dialogPath;
    QString dialogFilter, dialogExt;

    QRect WindowBounds() const override { return bounds; }
    void SetWindowLeft(int v) override
    {
        bounds.moveLeft(v);
        calls.push_back("Left=" + std::to_string(v));
    }
    void SetWindowTop(int v) override
    {
        bounds.moveTop(v);
        calls.push_back("Top=" + std::to_string(v));
    }
    void SetWindowWidth(int v) override
    {
        bounds.setWidth(v);
        calls.push_back("Width=" + std::to_string(v));
    }
    void SetWindowHeight(int v) override
    {
        bounds.setHeight(v);
        calls.push_back("Height=" + std::to_string(v));
    }
    void SetWindowSize(int w, int h) override
    {
        bounds.setWidth(w);
        bounds.setHeight(h);
        calls.push_back("Outer=" + std::to_string(w) + "x" + std::to_string(h));
    }
    void SetClientSize(int w, int h) override
    {
        bounds.setWidth(w + frameWidth);
        bounds.setHeight(h + frameHeight);
        calls.push_back("Client=" + std::to_string(w) + "x" + std::to_string(h));
    }
    QSize ClientSize() const override
    {
        return {bounds.width() - frameWidth, bounds.height() - frameHeight};
    }
    void RunResize() override
    {
        ++resizes;
        calls.push_back("resize");
    }
    bool RunOpenDialog(const QString &filter, QString &path) override
    {
        dialogFilter = filter;
        path = dialogPath;
        return dialogOk;
    }
    bool RunSaveDialog(const QString &filter, const QString &ext, QString &path) override
    {
        dialogFilter = filter;
        dialogExt = ext;
        path = dialogPath;
        return dialogOk;
    }
};

inline void SetBox(CMyComponent &item, int l, int t, int w, int h)
{
    item.SetLeft(l);
    item.SetTop(t);
    item.SetWidth(w);
    item.SetHeight(h);
}

// A small picture with a different colour in every pixel.
inline QImage TestPicture(int w = 3, int h = 2)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(40 * x + 10, 90 * y + 20, 7 * (x + y) + 30));
    return img;
}

// Fills the fields every item stores with values that differ between items.
inline void SetStoredFields(CMyComponent &p, int seed)
{
    SetBox(p, 3 + seed, 5 + seed, 40 + seed, 20 + seed);
    p.SetFocusable(seed % 2);
    p.SetColor(0xFF00000F);
    p.SetLtframe(0xFFFFFF - uint32_t(seed));
    p.SetDkframe(0xC0C0C0 + uint32_t(seed));
    p.SetDown((seed + 1) % 2);
    p.SetTextColor(0x000080 + uint32_t(seed));
    p.SetAlignV(-1);
    p.SetAlignH(1);
    p.SetRszable(1);
    p.SetNprable(seed % 2);
    p.SetOw(80 + seed);
    p.SetOh(32 + seed);
    p.SetMinw(4 + seed);
    p.SetMinh(12);
    p.SetMaxw(1000 - seed);
    p.SetMaxh(900);
}

// One item of every kind, the image last but one so that records of other
// kinds follow it.
inline void FillEveryKind(CMyGroup &place)
{
    place.SetOrigWidth(410);
    place.SetOrigHeight(230);

    auto *img = new CMyImage();
    SetStoredFields(*img, 1);
    img->SetBitmap(std::make_unique<QImage>(TestPicture()));
    auto *text = new CMyText();
    SetStoredFields(*text, 2);
    text->SetStr(QString::fromUtf8("Teplota \"oleje\" \\ žluťoučký"));
    auto *label = new CMyLabel();
    SetStoredFields(*label, 3);
    label->SetId(1010);
    label->SetUnits(0);
    label->SetColorMk(0x00FF00);
    auto *value = new CMyValue();
    SetStoredFields(*value, 4);
    value->SetId(1020);
    value->SetColorMk(0x123456);
    auto *indicator = new CMyIndicator();
    SetStoredFields(*indicator, 5);
    indicator->SetId(1160);
    indicator->SetStyle(CMyIndicator::Round);
    indicator->SetColorMk(0xFF0000);
    auto *second = new CMyText();
    SetStoredFields(*second, 6);
    second->SetStr(QStringLiteral("[km/h]"));

    for (CMyComponent *item : std::vector<CMyComponent *>{text, label, value, indicator, img, second})
        place.Insert(item);
}

inline void ExpectSameStoredFields(const CMyComponent &a, const CMyComponent &b)
{
    EXPECT_EQ(a.kind(), b.kind());
    EXPECT_EQ(a.Left(), b.Left());
    EXPECT_EQ(a.Top(), b.Top());
    EXPECT_EQ(a.Width(), b.Width());
    EXPECT_EQ(a.Height(), b.Height());
    EXPECT_EQ(a.focusable(), b.focusable());
    EXPECT_EQ(a.Color(), b.Color());
    EXPECT_EQ(a.ltframe(), b.ltframe());
    EXPECT_EQ(a.dkframe(), b.dkframe());
    EXPECT_EQ(a.Down(), b.Down());
    EXPECT_EQ(a.TextColor(), b.TextColor());
    EXPECT_EQ(a.AlignV(), b.AlignV());
    EXPECT_EQ(a.AlignH(), b.AlignH());
    EXPECT_EQ(a.rszable(), b.rszable());
    EXPECT_EQ(a.nprable(), b.nprable());
    EXPECT_EQ(a.ow(), b.ow());
    EXPECT_EQ(a.oh(), b.oh());
    EXPECT_EQ(a.minw(), b.minw());
    EXPECT_EQ(a.minh(), b.minh());
    EXPECT_EQ(a.maxw(), b.maxw());
    EXPECT_EQ(a.maxh(), b.maxh());
    EXPECT_EQ(a.id(), b.id());
}

// A 24-bit BMP file image of the picture with its rows stored top-down (a
// negative height in the header), as some programs write them.
inline QByteArray TopDownBmp(const QImage &picture)
{
    const int w = picture.width(), h = picture.height();
    const int row = (w * 3 + 3) / 4 * 4;
    QByteArray pixels;
    for (int y = 0; y < h; ++y) {
        QByteArray r(row, '\0');
        for (int x = 0; x < w; ++x) {
            const QRgb c = picture.pixel(x, y);
            r[3 * x] = char(qBlue(c));
            r[3 * x + 1] = char(qGreen(c));
            r[3 * x + 2] = char(qRed(c));
        }
        pixels += r;
    }
    QByteArray out;
    auto u16 = [&out](uint32_t v) {
        out.append(char(v & 0xFF));
        out.append(char((v >> 8) & 0xFF));
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    out.append("BM");
    u32(uint32_t(14 + 40 + pixels.size()));
    u32(0);
    u32(14 + 40);
    u32(40);
    u32(uint32_t(w));
    u32(uint32_t(-h));
    u16(1);
    u16(24);
    u32(0);
    u32(uint32_t(pixels.size()));
    u32(2835);
    u32(2835);
    u32(0);
    u32(0);
    return out + pixels;
}

inline QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

inline bool WriteAll(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

inline QString Fixture(const char *name)
{
    return QStringLiteral(MARV_TESTS_DIR "/extmonitor_core/data/") + QString::fromLatin1(name);
}
