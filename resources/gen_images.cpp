// Draws the program's pictures (button glyphs, check marks, the logo and the
// JPEG backgrounds of the map scales) and writes them, with a resource list
// for rcc, into the folder given as the only argument. Run at build time.
//
// Everything is drawn from lines, rectangles and gradients, so the output
// does not depend on the fonts installed on the build machine.
#include <QColor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QTextStream>
#include <QVector>
#include <cstdio>
#include <vector>

namespace {

// The face colour of the glyphs that the main window repaints in the
// button-face colour (0x00BBGGRR value 0xCCD2D4).
const QColor kFace(0xD4, 0xD2, 0xCC);
const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kGray(0x80, 0x80, 0x80);
const QColor kSilver(0xC0, 0xC0, 0xC0);
const QColor kNavy(0, 0, 0x80);
const QColor kBlue(0, 0, 0xFF);
const QColor kRed(0xFF, 0, 0);
const QColor kMaroon(0x80, 0, 0);
const QColor kGreen(0, 0x80, 0);
const QColor kYellow(0xFF, 0xFF, 0);
const QColor kTeal(0, 0x80, 0x80);

// A 16-colour palette holding the face colour; the 16-colour glyphs are
// drawn with these colours only.
QVector<QRgb> Palette16()
{
    return {kBlack.rgb(), kMaroon.rgb(), kGreen.rgb(), QColor(0x80, 0x80, 0).rgb(), kNavy.rgb(),
            QColor(0x80, 0, 0x80).rgb(), kTeal.rgb(), kGray.rgb(), kSilver.rgb(), kRed.rgb(),
            QColor(0, 0xFF, 0).rgb(), kYellow.rgb(), kBlue.rgb(), kFace.rgb(), QColor(0, 0xFF, 0xFF).rgb(),
            kWhite.rgb()};
}

QImage Canvas(int w, int h, const QColor &fill)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(fill);
    return img;
}

// A sheet of paper with a folded corner and a few text lines.
void Page(QPainter &p, int x, int y, int w, int h, const QColor &ink, const QColor &paper, bool grid)
{
    const int fold = 3;
    QPolygon outline;
    outline << QPoint(x, y) << QPoint(x + w - 1 - fold, y) << QPoint(x + w - 1, y + fold)
            << QPoint(x + w - 1, y + h - 1) << QPoint(x, y + h - 1);
    p.setPen(ink);
    p.setBrush(paper);
    p.drawPolygon(outline);
    p.drawLine(x + w - 1 - fold, y, x + w - 1 - fold, y + fold);
    p.drawLine(x + w - 1 - fold, y + fold, x + w - 1, y + fold);
    if (grid) {
        for (int gy = y + 3; gy < y + h - 1; gy += 3)
            p.drawLine(x + 1, gy, x + w - 2, gy);
        for (int gx = x + 3; gx < x + w - 1; gx += 3)
            p.drawLine(gx, y + fold + 1, gx, y + h - 2);
    } else {
        for (int ly = y + 4; ly < y + h - 2; ly += 2)
            p.drawLine(x + 2, ly, x + w - 4, ly);
    }
}

// Copy: two overlapping pages. Disabled glyphs use grey ink.
QImage CopyGlyph(bool enabled, bool sheet)
{
    QImage img = Canvas(20, 20, kFace);
    QPainter p(&img);
    const QColor ink = enabled ? kBlack : kGray;
    const QColor paper = enabled ? kWhite : kFace;
    Page(p, 2, 2, 10, 12, ink, paper, sheet);
    Page(p, 7, 6, 10, 12, enabled ? kNavy : kGray, paper, sheet);
    return img;
}

// Paste: a clipboard with a page on it.
QImage PasteGlyph(bool enabled, bool sheet)
{
    QImage img = Canvas(20, 20, kFace);
    QPainter p(&img);
    const QColor board = enabled ? kMaroon : kGray;
    const QColor paper = enabled ? kWhite : kFace;
    p.setPen(enabled ? kBlack : kGray);
    p.setBrush(board);
    p.drawRect(2, 3, 11, 14);
    p.setBrush(enabled ? kSilver : kFace);
    p.drawRect(5, 1, 5, 3);
    Page(p, 8, 7, 10, 12, enabled ? kNavy : kGray, paper, sheet);
    return img;
}

// The three view buttons: a table grid, a 2-D curve, a 3-D wire surface.
QImage TableButton()
{
    QImage img = Canvas(56, 22, kFace);
    QPainter p(&img);
    p.setPen(kBlack);
    p.setBrush(kWhite);
    p.drawRect(14, 3, 28, 15);
    p.setBrush(kSilver);
    p.drawRect(14, 3, 28, 3);
    p.drawRect(14, 3, 5, 15);
    for (int x = 19; x < 42; x += 6)
        p.drawLine(x, 3, x, 18);
    for (int y = 6; y < 18; y += 4)
        p.drawLine(14, y, 42, y);
    return img;
}

QImage Graph2DButton()
{
    QImage img = Canvas(56, 22, kFace);
    QPainter p(&img);
    p.setPen(kBlack);
    p.drawLine(14, 2, 14, 18);
    p.drawLine(14, 18, 42, 18);
    p.setPen(QPen(kRed, 2));
    QPolygon curve;
    curve << QPoint(16, 16) << QPoint(21, 13) << QPoint(26, 8) << QPoint(31, 6) << QPoint(36, 7)
          << QPoint(41, 4);
    p.drawPolyline(curve);
    return img;
}

QImage Graph3DButton()
{
    QImage img = Canvas(56, 22, kFace);
    QPainter p(&img);
    // A 5 x 4 wire grid seen from the side, higher towards the back right.
    auto at = [](int i, int j) {
        const int height = (i * j) / 2;
        return QPoint(13 + i * 5 + j * 3, 18 - j * 3 - height);
    };
    p.setPen(kBlue);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i + 1 < 5; ++i)
            p.drawLine(at(i, j), at(i + 1, j));
    p.setPen(kNavy);
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j + 1 < 4; ++j)
            p.drawLine(at(i, j), at(i, j + 1));
    return img;
}

// A sunken check box, empty or ticked (13 x 13).
QImage CheckBox(bool ticked)
{
    QImage img = Canvas(13, 13, kWhite);
    QPainter p(&img);
    p.setPen(kGray);
    p.drawLine(0, 0, 12, 0);
    p.drawLine(0, 0, 0, 12);
    p.setPen(kBlack);
    p.drawLine(1, 1, 11, 1);
    p.drawLine(1, 1, 1, 11);
    p.setPen(kSilver);
    p.drawLine(1, 11, 11, 11);
    p.drawLine(11, 1, 11, 11);
    p.setPen(kWhite);
    p.drawLine(0, 12, 12, 12);
    p.drawLine(12, 0, 12, 12);
    if (ticked) {
        p.setPen(kBlack);
        for (int k = 0; k < 3; ++k) {
            p.drawLine(3, 5 + k, 5, 7 + k);
            p.drawLine(5, 7 + k, 9, 3 + k);
        }
    }
    return img;
}

// A letter on a small square button (12 x 12): 'G' for graph, 'T' for table.
QImage LetterButton(char letter)
{
    QImage img = Canvas(12, 12, kFace);
    QPainter p(&img);
    p.setPen(kWhite);
    p.drawLine(0, 0, 11, 0);
    p.drawLine(0, 0, 0, 11);
    p.setPen(kGray);
    p.drawLine(0, 11, 11, 11);
    p.drawLine(11, 0, 11, 11);
    p.setPen(kBlack);
    if (letter == 'T') {
        p.drawLine(3, 2, 8, 2);
        p.drawLine(3, 3, 8, 3);
        p.drawLine(5, 4, 5, 9);
        p.drawLine(6, 4, 6, 9);
    } else {
        p.drawLine(4, 2, 7, 2);
        p.drawLine(3, 3, 3, 8);
        p.drawLine(4, 9, 7, 9);
        p.drawLine(8, 3, 8, 3);
        p.drawLine(8, 6, 8, 8);
        p.drawLine(6, 6, 8, 6);
    }
    return img;
}

// The picker's check marks (10 x 10): full, or a grey square for a group of
// which only some values are chosen.
QImage PickerCheck(bool full)
{
    QImage img = Canvas(10, 10, kWhite);
    QPainter p(&img);
    p.setPen(kGray);
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, 9, 9);
    if (full) {
        p.setPen(kBlack);
        for (int k = 0; k < 2; ++k) {
            p.drawLine(2, 4 + k, 4, 6 + k);
            p.drawLine(4, 6 + k, 7, 3 + k);
        }
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(kGray);
        p.drawRect(3, 3, 4, 4);
    }
    return img;
}

// "Torvik" from strokes on a 4 x 8 cell per letter.
void StrokeTitle(QPainter &p, double x0, double y0, double unit)
{
    using Stroke = std::vector<QPointF>;
    struct Letter {
        std::vector<Stroke> strokes;
        double width;
    };
    const std::vector<Letter> letters = {
        {{{{0, 0}, {4, 0}}, {{2, 0}, {2, 8}}}, 4},                                       // T
        {{{{1.5, 3}, {2.5, 3}, {4, 4.5}, {4, 6.5}, {2.5, 8}, {1.5, 8}, {0, 6.5}, {0, 4.5}, {1.5, 3}}},
         4},                                                                              // o
        {{{{0, 3}, {0, 8}}, {{0, 5}, {1.5, 3.3}, {3, 3}}}, 3},                           // r
        {{{{0, 3}, {2, 8}, {4, 3}}}, 4},                                                  // v
        {{{{0, 3}, {0, 8}}, {{0, 0.8}, {0, 1.4}}}, 0},                                    // i
        {{{{0, 0}, {0, 8}}, {{3.2, 3}, {0, 6}}, {{1.2, 4.9}, {3.4, 8}}}, 3.4},            // k
    };
    double x = x0;
    for (const Letter &letter : letters) {
        for (const Stroke &stroke : letter.strokes) {
            QPainterPath path(QPointF(x + stroke[0].x() * unit, y0 + stroke[0].y() * unit));
            for (size_t i = 1; i < stroke.size(); ++i)
                path.lineTo(x + stroke[i].x() * unit, y0 + stroke[i].y() * unit);
            p.drawPath(path);
        }
        x += (letter.width + 2) * unit;
    }
}

// The logo of the built-in monitor layouts (160 x 80).
QImage Logo()
{
    QImage img(160, 80, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 80);
    sky.setColorAt(0, QColor(0x10, 0x20, 0x60));
    sky.setColorAt(1, QColor(0x00, 0x00, 0x20));
    p.fillRect(img.rect(), sky);
    // A stylised flame under the name.
    QPainterPath flame;
    flame.moveTo(8, 70);
    flame.cubicTo(40, 58, 90, 80, 152, 62);
    flame.lineTo(152, 68);
    flame.cubicTo(90, 86, 40, 66, 8, 74);
    flame.closeSubpath();
    p.fillPath(flame, QColor(0xF0, 0x80, 0x10));
    QPen pen(QColor(0xF0, 0xF0, 0xF0), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // The name is 28.4 units wide and 8 high.
    StrokeTitle(p, (160 - 28.4 * 4.6) / 2, 12, 4.6);
    p.end();
    return img;
}

QImage Gradient(int w, int h, Qt::Orientation direction, const std::vector<std::pair<double, QColor>> &stops)
{
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, direction == Qt::Horizontal ? w : 0, direction == Qt::Horizontal ? 0 : h);
    for (const auto &[at, colour] : stops)
        g.setColorAt(at, colour);
    p.fillRect(img.rect(), g);
    return img;
}

// The rainbow scale behind temperature axes: hot (red) at the top, cold
// (blue) at the bottom.
QImage Rainbow(int w, int h)
{
    return Gradient(w, h, Qt::Vertical,
                    {{0.0, QColor(0xFF, 0x40, 0x40)},
                     {0.25, QColor(0xFF, 0xE0, 0x40)},
                     {0.5, QColor(0x60, 0xE0, 0x60)},
                     {0.75, QColor(0x40, 0xC0, 0xFF)},
                     {1.0, QColor(0x40, 0x40, 0xFF)}});
}

// The injection map background: a soft gradient with a faint grid.
QImage InjectionBackground(const QColor &top, const QColor &bottom, const QColor &grid)
{
    QImage img = Gradient(880, 400, Qt::Vertical, {{0.0, top}, {1.0, bottom}});
    QPainter p(&img);
    p.setPen(grid);
    for (int x = 0; x < 880; x += 40)
        p.drawLine(x, 0, x, 399);
    for (int y = 0; y < 400; y += 40)
        p.drawLine(0, y, 879, y);
    return img;
}

bool Save(const QString &dir, const QString &file, const QImage &img, bool jpeg, int colours)
{
    QImage out = img;
    if (!jpeg) {
        if (colours == 16)
            out = img.convertToFormat(QImage::Format_Indexed8, Palette16(), Qt::ThresholdDither);
        else if (colours == 256) {
            out = img.convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither);
            // A picture of few colours would be written with 4 bits a pixel;
            // a full table keeps it an 8-bit bitmap.
            QVector<QRgb> table = out.colorTable();
            table.resize(256, kBlack.rgb());
            out.setColorTable(table);
        }
    }
    const QString path = dir + QLatin1Char('/') + file;
    if (!out.save(path, jpeg ? "JPG" : "BMP", jpeg ? 92 : -1)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(dir)) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }

    struct Picture {
        const char *name;
        QImage image;
        bool jpeg;
        int colours;
    };
    const std::vector<Picture> pictures = {
        {"CLBRD_COPY", CopyGlyph(true, false), false, 16},
        {"CLBRD_PAST", PasteGlyph(true, false), false, 16},
        {"CLBRD_COPY0", CopyGlyph(false, false), false, 16},
        {"CLBRD_PAST0", PasteGlyph(false, false), false, 16},
        {"CLBRD_COPYSHEET", CopyGlyph(true, true), false, 16},
        {"CLBRD_PASTSHEET", PasteGlyph(true, true), false, 16},
        {"BTTAB", TableButton(), false, 16},
        {"BT2D", Graph2DButton(), false, 16},
        {"BT3D", Graph3DButton(), false, 16},
        {"BTCHK0", CheckBox(false), false, 256},
        {"BTCHK1", CheckBox(true), false, 256},
        {"BT_G", LetterButton('G'), false, 16},
        {"BT_T", LetterButton('T'), false, 16},
        {"BTCHK", PickerCheck(true), false, 16},
        {"BTCHKSOME", PickerCheck(false), false, 16},
        {"LOGO_MARVOLEN160x80", Logo(), false, 256},
        {"BGWA", Gradient(158, 23, Qt::Horizontal,
                          {{0.0, QColor(0x40, 0x80, 0xFF)}, {0.5, QColor(0xF0, 0xF0, 0xF0)},
                           {1.0, QColor(0xFF, 0x60, 0x40)}}),
         true, 0},
        {"BGRAINBOW", Rainbow(68, 110), true, 0},
        {"BGRAINBOW2", Rainbow(68, 200), true, 0},
        {"BGINJB", InjectionBackground(QColor(0xE8, 0xF0, 0xFF), QColor(0xB8, 0xC8, 0xF0), QColor(0xD0, 0xDC, 0xF8)),
         true, 0},
        {"BGINJG", InjectionBackground(QColor(0xF0, 0xF0, 0xF0), QColor(0xC8, 0xC8, 0xC8), QColor(0xDC, 0xDC, 0xDC)),
         true, 0},
    };

    QString qrc;
    QTextStream list(&qrc);
    list << "<RCC>\n";
    for (const bool jpeg : {false, true}) {
        list << "  <qresource prefix=\"/" << (jpeg ? "jpg" : "bitmaps") << "\">\n";
        for (const Picture &pic : pictures) {
            if (pic.jpeg != jpeg)
                continue;
            // Resource names are found regardless of case: they are stored
            // upper case and looked up that way.
            const QString name = QString::fromLatin1(pic.name).toUpper();
            const QString file = name + (jpeg ? QStringLiteral(".jpg") : QStringLiteral(".bmp"));
            if (!Save(dir, file, pic.image, jpeg, pic.colours))
                return 1;
            list << "    <file alias=\"" << name << "\">" << file << "</file>\n";
        }
        list << "  </qresource>\n";
    }
    list << "</RCC>\n";
    list.flush();

    QFile out(dir + QStringLiteral("/marv_images.qrc"));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(qrc.toUtf8()) < 0) {
        std::fprintf(stderr, "cannot write the resource list\n");
        return 1;
    }
    return 0;
}
