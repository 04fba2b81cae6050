// Every text and value of the main window, its pages and the external
// monitor's dialogs is readable in each of the four languages: each visible
// text fits its control, each page edit holds the widest value of its range,
// no two visible controls on one parent overlap and none runs past its parent
// (nor a page control past the page's sheet). The live values are shown at
// their widest: largest numbers, error texts, the detailed representation.
// Every offender is reported by object name, language and pixels. Each page
// and dialog is saved as a PNG in the build folder (texts_fit/) so that a
// person can look at them.
#include "extmonitor/ExtMon.h"
#include "extmonitor/core/mon_indicator.h"
#include "extmonitor/core/mon_items.h"
#include "extmonitor/core/mon_window_img.h"
#include "extmonitor/mon_dialogs.h"
#include "link/live.h"
#include "link/live_values.h"
#include "mainwindow/About.h"
#include "pages/page_controls.h"
#include "pages/page_injection.h"
#include "params/param_convert.h"
#include "mapeditor/tab.h"
#include "test_menus_rig.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <array>
#include <functional>
#include <set>

namespace {

const char *const kLanguageWords[4] = {"ENGLISH", "DEUTSCH", "FRENCH", "CESKY"};
const char *const kLanguageTags[4] = {"EN", "DE", "FR", "CZ"};

// How a person names a control in a report: its object name, or its class
// and text, followed by the named control it sits in.
QString TextOf(const QWidget *w);

QString NameOf(const QWidget *w)
{
    QString name = w->objectName();
    if (name.isEmpty()) {
        name = QString::fromLatin1(w->metaObject()->className());
        const QString text = TextOf(w);
        if (!text.isEmpty())
            name += QStringLiteral(" \"%1\"").arg(text);
    }
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        if (!p->objectName().isEmpty()) {
            name += QStringLiteral(" in ") + p->objectName();
            break;
        }
    }
    return name;
}

QString TextOf(const QWidget *w)
{
    if (auto *l = qobject_cast<const QLabel *>(w))
        return l->text();
    if (auto *b = qobject_cast<const QAbstractButton *>(w))
        return b->text();
    if (auto *g = qobject_cast<const QGroupBox *>(w))
        return g->title();
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        return e->text();
    return {};
}

// The text as the control draws it: "&&" is an ampersand, a single "&" marks
// the accelerator and takes no room.
QString Shown(const QString &text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) {
            ++i;
        }
        out += text[i];
    }
    return out;
}

class FitReport {
public:
    // Checks every visible control under root. sheetBounds: the page's
    // sheet, whose controls must stay inside kSheetClientWidth x Height.
    void Check(QWidget *root, const QString &where, const QWidget *sheet = nullptr)
    {
        where_ = where;
        sheet_ = sheet;
        Walk(root);
    }

    const std::vector<std::string> &Offences() const { return offences_; }

private:
    void Offend(const QWidget *w, const QString &what)
    {
        const QString line = where_ + QStringLiteral(": ") + NameOf(w) + QStringLiteral(": ") + what;
        if (seen_.insert(line).second)
            offences_.push_back(line.toStdString());
    }

    void NeedRoom(const QWidget *w, const QString &text, int needW, int hasW, int needH, int hasH)
    {
        if (needW > hasW)
            Offend(w, QStringLiteral("\"%1\" needs %2 px wide, has %3 (cut by %4)")
                          .arg(text)
                          .arg(needW)
                          .arg(hasW)
                          .arg(needW - hasW));
        if (needH > hasH)
            Offend(w, QStringLiteral("\"%1\" needs %2 px high, has %3 (cut by %4)")
                          .arg(text)
                          .arg(needH)
                          .arg(hasH)
                          .arg(needH - hasH));
    }

    void CheckLabel(QLabel *l)
    {
        const QString text = l->text();
        if (text.isEmpty() || l->textFormat() == Qt::RichText)
            return;
        const QFontMetrics fm = l->fontMetrics();
        const QRect r = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        const int flags = int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : Qt::TextSingleLine);
        const QRect need = fm.boundingRect(r, flags, text);
        NeedRoom(l, text, need.width(), r.width(), need.height(), r.height());
    }

    void CheckButton(QAbstractButton *b)
    {
        const QString text = b->text();
        if (text.isEmpty())
            return;
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = text;
        QStyle::SubElement element = QStyle::SE_PushButtonContents;
        if (qobject_cast<QCheckBox *>(b))
            element = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<QRadioButton *>(b))
            element = QStyle::SE_RadioButtonContents;
        else if (auto *tool = qobject_cast<QToolButton *>(b)) {
            // Tool buttons with a text are laid out by their tool bar.
            const QSize hint = tool->sizeHint();
            NeedRoom(b, text, hint.width(), b->width(), hint.height(), b->height());
            return;
        }
        const QRect r = b->style()->subElementRect(element, &opt, b);
        const QFontMetrics fm = b->fontMetrics();
        const QRect need = fm.boundingRect(QRect(0, 0, 10000, 1000), Qt::TextShowMnemonic, text);
        NeedRoom(b, Shown(text), need.width(), r.width(), fm.height(), r.height());
    }

    void CheckGroup(QGroupBox *g)
    {
        const QSize need = g->minimumSizeHint();
        NeedRoom(g, g->title(), need.width(), g->width(), need.height(), g->height());
    }

    // The room a line edit shows its text in.
    static QRect EditRoom(QLineEdit *e)
    {
        QStyleOptionFrame opt;
        opt.initFrom(e);
        opt.rect = e->rect();
        opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
        opt.midLineWidth = 0;
        opt.state |= QStyle::State_Sunken;
        QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e);
        r = r.marginsRemoved(e->textMargins());
        // The line edit keeps two pixels left and right and one above and
        // below, and a pixel for the caret.
        return r.adjusted(2, 1, -3, -1);
    }

    void CheckEditText(QLineEdit *e, const QString &text)
    {
        if (text.isEmpty())
            return;
        const QRect r = EditRoom(e);
        const QFontMetrics fm = e->fontMetrics();
        NeedRoom(e, text, fm.horizontalAdvance(text), r.width(), fm.height(), r.height());
    }

    void CheckEdit(QLineEdit *e)
    {
        CheckEditText(e, e->text());
        // An edit of an up-down holds every value of the up-down's range.
        for (auto *ud : e->parentWidget()->findChildren<TUpDown *>(Qt::FindDirectChildrenOnly)) {
            if (ud->Associate() != e)
                continue;
            CheckEditText(e, ud->FormatPosition(ud->Min()));
            CheckEditText(e, ud->FormatPosition(ud->Max()));
        }
    }

    void CheckCombo(QComboBox *c)
    {
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = c->isEditable();
        const QRect field = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
        const QFontMetrics fm = c->fontMetrics();
        for (int i = 0; i < c->count(); ++i) {
            const QString text = c->itemText(i);
            int need = fm.horizontalAdvance(text);
            if (!c->itemIcon(i).isNull())
                need += c->iconSize().width() + 4;
            NeedRoom(c, text, need, field.width(), fm.height(), field.height());
        }
    }

    void CheckTabs(QTabBar *bar)
    {
        const QSize hint = bar->sizeHint();
        if (hint.width() > bar->width())
            Offend(bar, QStringLiteral("the tabs need %1 px, the bar has %2 (cut by %3)")
                            .arg(hint.width())
                            .arg(bar->width())
                            .arg(hint.width() - bar->width()));
    }

    void CheckChildren(QWidget *parent)
    {
        std::vector<QWidget *> kids;
        for (QObject *o : parent->children()) {
            auto *w = qobject_cast<QWidget *>(o);
            if (!w || w->isWindow() || !w->isVisible())
                continue;
            kids.push_back(w);
        }
        const QRect inside = parent->rect();
        for (size_t i = 0; i < kids.size(); ++i) {
            const QRect a = kids[i]->geometry();
            if (!inside.contains(a) && !parent->isWindow())
                Offend(kids[i], QStringLiteral("runs past %1 by %2 px right, %3 px down")
                                    .arg(NameOf(parent))
                                    .arg(std::max(0, a.right() - inside.right()))
                                    .arg(std::max(0, a.bottom() - inside.bottom())));
            if (parent == sheet_ && (a.right() >= kSheetClientWidth || a.bottom() >= kSheetClientHeight))
                Offend(kids[i], QStringLiteral("runs past the %1 x %2 sheet by %3 px right, %4 px down")
                                    .arg(kSheetClientWidth)
                                    .arg(kSheetClientHeight)
                                    .arg(std::max(0, a.right() + 1 - kSheetClientWidth))
                                    .arg(std::max(0, a.bottom() + 1 - kSheetClientHeight)));
            for (size_t j = i + 1; j < kids.size(); ++j) {
                const QRect overlap = a & kids[j]->geometry();
                if (!overlap.isEmpty())
                    Offend(kids[i], QStringLiteral("overlaps %1 by %2 x %3 px")
                                        .arg(NameOf(kids[j]))
                                        .arg(overlap.width())
                                        .arg(overlap.height()));
            }
        }
    }

    void Walk(QWidget *w)
    {
        if (!w->isVisible())
            return;
        if (auto *l = qobject_cast<QLabel *>(w))
            CheckLabel(l);
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            CheckButton(b);
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            CheckGroup(g);
        else if (auto *e = qobject_cast<QLineEdit *>(w))
            CheckEdit(e);
        else if (auto *c = qobject_cast<QComboBox *>(w))
            CheckCombo(c);
        else if (auto *t = qobject_cast<QTabBar *>(w))
            CheckTabs(t);
        if (qobject_cast<QComboBox *>(w))
            return; // its own parts
        CheckChildren(w);
        for (QObject *o : w->children())
            if (auto *child = qobject_cast<QWidget *>(o); child && !child->isWindow())
                Walk(child);
    }

    QString where_;
    const QWidget *sheet_ = nullptr;
    std::vector<std::string> offences_;
    std::set<QString> seen_;
};

// A live frame of the unit, its check byte made right.
struct Frame {
    std::array<uint8_t, 152> b{};
    Frame(uint8_t fill)
    {
        b.fill(fill);
        b[0] = 0xB0;
        b[150] = 90;
    }
    Frame &Word(int i, int v)
    {
        b[size_t(2 * i)] = uint8_t(v & 0xFF);
        b[size_t(2 * i + 1)] = uint8_t(v >> 8);
        return *this;
    }
    Frame &Byte(int i, int v)
    {
        b[size_t(i)] = uint8_t(v);
        return *this;
    }
    Frame &Bit(int byte, int bit, bool on)
    {
        if (on)
            b[size_t(byte)] |= uint8_t(1u << bit);
        else
            b[size_t(byte)] &= uint8_t(~(1u << bit));
        return *this;
    }
    const uint8_t *Sealed()
    {
        uint8_t x = 0xFF;
        for (size_t i = 0; i < 151; ++i)
            x ^= b[i];
        b[151] = x;
        return b.data();
    }
};

// The frames whose texts are the widest the live display shows: every value
// at its largest, at its most negative, the sensor errors, the base advance
// and a unit of another protocol. Each frame is given twice, as the duty
// reads the rpm of the frame before.
std::vector<std::pair<QString, Frame>> WidestFrames()
{
    std::vector<std::pair<QString, Frame>> frames;
    // Everything at its top; no sensor errors, one lambda sensor with its
    // voltage, the tuning messages at their longest codes.
    Frame high(0xFF);
    high.Bit(142, 5, false).Bit(143, 6, false).Bit(144, 1, false).Bit(144, 2, false).Bit(144, 7, false);
    high.Byte(136, 1).Word(7, 65534).Byte(131, 12).Byte(137, 13).Byte(130, 1);
    frames.emplace_back(QStringLiteral("high values"), high);
    // The signed values at their most negative, the temperatures below zero,
    // two lambda sensors, every state the other way round.
    Frame low(0x00);
    low.Word(24, 0).Word(25, 0).Word(26, 0).Word(37, 0).Byte(127, 1).Byte(128, 1).Byte(136, 2);
    low.Byte(132, 255).Byte(133, 255).Byte(131, 13).Byte(137, 12).Byte(130, 2).Bit(144, 0, true);
    for (int w : {1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 16, 18, 28, 40, 42})
        low.Word(w, 65535);
    frames.emplace_back(QStringLiteral("low values"), low);
    // The sensor errors, the lambda switched off, the pressure over CAN.
    Frame errors(0xFF);
    errors.Bit(143, 6, false).Byte(127, 0).Byte(128, 0).Byte(136, 1).Word(7, 65534).Bit(142, 5, true);
    errors.Byte(131, 3).Byte(137, 10);
    frames.emplace_back(QStringLiteral("sensor errors"), errors);
    Frame noCan(0xFF);
    noCan.Bit(144, 2, true).Bit(144, 7, false).Bit(143, 6, true).Byte(136, 1).Word(7, 65535);
    frames.emplace_back(QStringLiteral("base advance"), noCan);
    Frame other(0xFF);
    other.Byte(150, 255);
    frames.emplace_back(QStringLiteral("other protocol"), other);
    return frames;
}

QString ShotFolder()
{
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/texts_fit");
    QDir().mkpath(path);
    return path;
}

void Save(QWidget *w, const QString &name)
{
    w->grab().save(ShotFolder() + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Runs action on the next modal dialog that opens, then closes it.
class ModalLook {
public:
    explicit ModalLook(std::function<void(QDialog &)> action) : action_(std::move(action))
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!d || d == last_.data())
                return;
            last_ = d;
            ++count_;
            action_(*d);
            d->reject();
        });
        timer_.start();
    }
    int Count() const { return count_; }

private:
    std::function<void(QDialog &)> action_;
    QTimer timer_;
    QPointer<QDialog> last_;
    int count_ = 0;
};

// Runs the event loop until the window has taken the size its layout asks
// for: a wider status text widens it through rounds of layout and of the
// window system.
void Settle(QWidget &window)
{
    auto *bar = window.findChild<QWidget *>(QStringLiteral("StatusBar1"));
    for (int round = 0; round < 200; ++round) {
        QCoreApplication::processEvents();
        if (window.width() >= window.minimumSizeHint().width() &&
            (!bar || bar->width() >= bar->minimumSizeHint().width()))
            break;
    }
    QCoreApplication::processEvents();
}

class TextsFit : public MainFormTest {
protected:
    std::unique_ptr<RecordingForm> StartIn(int language)
    {
        auto form = std::make_unique<RecordingForm>();
        form->Arguments = {QString::fromLatin1(kLanguageWords[language])};
        form->Params.ComPort = -2;
        form->FormCreate();
        // The test shows the frames itself; no tick changes the window
        // between a frame and its check.
        form->Timer1->stop();
        form->show();
        QCoreApplication::processEvents();
        return form;
    }

    // The window with each page in turn; PNGs when tag is not empty.
    void CheckPages(TFormHlav &form, const QString &where, const QString &tag = QString())
    {
        for (int page = 0; page < PageCount; ++page) {
            form.ShowPage(page);
            form.Pages->ShowLivePage();
            form.UpdateControls();
            Settle(form);
            QWidget *sheet = form.Pages->PageSheets[size_t(page)];
            report.Check(&form, where + QStringLiteral(" page %1").arg(page), sheet);
            if (!tag.isEmpty())
                Save(&form, QStringLiteral("%1_page%2").arg(tag).arg(page, 2, 10, QLatin1Char('0')));
        }
    }

    FitReport report;
};

// The settings under which the pages show the most controls; some exclude
// each other, so there are three.
struct PageState {
    const char *Name;
    std::function<void(ParamRecord &)> Set;
    int InjectionTable;
};

const PageState kPageStates[] = {
    {"state A",
     [](ParamRecord &r) {
         r.BikeCode = 8;
         r.InjectionMode = 1;
         r.GearSystem = 0;
         r.GearCount = 6;
         r.IdleMode = 1;
         r.IdleAdvance[0] = 1;
         r.PowerOut[0].OutMode = 2;
         r.PowerOut[1].OutMode = 2;
         r.Potentiometer[0] = 1;
         r.Tps3ptOn = 1;
     },
     InjectionPage::kComp},
    {"state B",
     [](ParamRecord &r) {
         r.InjectionMode = 2;
         r.GearSystem = 1;
         r.GearCount = 6;
         r.IdleMode = 2;
         r.IdleAdvance[0] = 1;
         r.PowerOut[1].OutMode = 3;
         r.Potentiometer[0] = 3;
         r.Tps3ptOn = 0;
     },
     InjectionPage::kInj1},
    {"state C",
     [](ParamRecord &r) {
         r.GearSystem = 2;
         r.IdleMode = 0;
         r.IdleAdvance[0] = 0;
     },
     InjectionPage::kInj1},
};

void ApplyPageState(TFormHlav &form, const PageState &state)
{
    state.Set(form.Params.Record);
    RecordToImage(form.Params);
    ImageToRecord(form.Params);
    form.RecordToPagesAll();
    if (TTab *tab = form.Pages->TabInjection) {
        tab->SelectTable(state.InjectionTable);
        form.RecordToPagesAll();
    }
}

} // namespace

TEST_F(TextsFit, WindowAndEveryPageInEveryLanguage)
{
    struct Case {
        int language;
        int switchTo; // -1: stays in the start language
    };
    const Case cases[] = {{0, -1}, {1, -1}, {2, -1}, {3, -1}, {1, 0}, {0, 3}};
    for (const Case &c : cases) {
        auto form = StartIn(c.language);
        int language = c.language;
        if (c.switchTo >= 0) {
            form->MenuLanguageClick(c.switchTo);
            language = c.switchTo;
            QCoreApplication::processEvents();
        }
        QString tag = QString::fromLatin1(kLanguageTags[language]);
        if (c.switchTo >= 0)
            tag = QString::fromLatin1(kLanguageTags[c.language]) + QStringLiteral("-to-") + tag;

        // Before any frame: the live labels show their link-down texts.
        for (const char *name : {"LabelMon_Jet_A", "LabelMaxInjProcent", "LabelGear", "LabelMon_Ign", "LabelVoda",
                                 "LabelRpm", "LabelMonServo", "LabelMonSpeed"}) {
            auto *l = form->findChild<QLabel *>(QString::fromLatin1(name));
            ASSERT_NE(l, nullptr) << name;
            EXPECT_TRUE(l->text().contains(QStringLiteral("---"))) << tag.toStdString() << " " << name;
        }
        CheckPages(*form, tag + QStringLiteral(" at start"));

        // The live values at their widest, in the detailed representation,
        // with the page settings that show the most controls.
        form->CheckBoxExtMonitor->setChecked(true);
        bool firstState = true;
        for (const PageState &state : kPageStates) {
            ApplyPageState(*form, state);
            const QString where = tag + QLatin1Char(' ') + QString::fromLatin1(state.Name);
            bool firstFrame = true;
            for (auto &[name, frame] : WidestFrames()) {
                if (!firstState && !firstFrame)
                    break;
                ::DecodeMonitorFrame(form->LinkCtx, frame.Sealed());
                ::DecodeMonitorFrame(form->LinkCtx, frame.Sealed());
                form->UpdateControls();
                CheckPages(*form, where + QLatin1Char(' ') + name,
                           firstFrame ? tag + QLatin1Char('_') + QString::fromLatin1(state.Name).right(1)
                                      : QString());
                firstFrame = false;
            }
            firstState = false;
        }
        // Every tuning message.
        for (int code = 0; code <= 25; ++code) {
            Frame f(0x00);
            f.Byte(131, code).Byte(137, code);
            ::DecodeMonitorFrame(form->LinkCtx, f.Sealed());
            QCoreApplication::processEvents();
            report.Check(form.get(), tag + QStringLiteral(" tuning message %1").arg(code));
        }
    }
    for (const std::string &line : report.Offences())
        ADD_FAILURE() << line;
}

TEST_F(TextsFit, MonitorDialogsInEveryLanguage)
{
    ResetLiveValueTable();
    for (int language = 0; language < 4; ++language) {
        LanguageIndex = uint8_t(language);
        const QString tag = QString::fromLatin1(kLanguageTags[language]);
        TFormEM monitor;
        TMonImg &img = *monitor.MonImg;
        auto add = [&img](CMyComponent *item, int id) {
            img.Place.Insert(item);
            item->SetId(id);
            item->Left = 10;
            item->Top = 10;
            item->Width = 80;
            item->Height = 30;
            img.Place.SelectItem(item);
        };
        ModalLook look([&](QDialog &d) {
            QCoreApplication::processEvents();
            report.Check(&d, tag + QStringLiteral(" ") + d.objectName());
            Save(&d, tag + QStringLiteral("_") + d.objectName());
        });
        // The throttle position: a value with units, shown as a bar.
        add(new CMyLabel(), 1020);
        ShowMonitorItemProperties(img, &monitor);
        add(new CMyValue(), 1020);
        ShowMonitorItemProperties(img, &monitor);
        add(new CMyIndicator(), 1020);
        ShowMonitorItemProperties(img, &monitor);
        QString text;
        RunTextDialog(&monitor, TranslateText(2, "Insert text", language), QStringLiteral("Text"), text);
        EXPECT_EQ(look.Count(), 4) << tag.toStdString();

        TFormAbout about(nullptr, QStringLiteral("Aug 27 2018"), QStringLiteral("10:29:26"));
        about.show();
        QCoreApplication::processEvents();
        report.Check(&about, tag + QStringLiteral(" About"));
        Save(&about, tag + QStringLiteral("_About"));
    }
    LanguageIndex = 0;
    for (const std::string &line : report.Offences())
        ADD_FAILURE() << line;
}
