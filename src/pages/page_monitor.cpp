/*
 * Lays out the Monitor page: fixed-position labels with placeholder texts in three group boxes and
 * two loose columns, plus a fuel gauge. Each label gets an object name, and its placeholder text,
 * marked by "---", stays until the live display writes into it. The page reads and writes nothing
 * of the record: RecordToPage only takes the updating guard, and ApplyCaptions leaves the label
 * texts and widths as they are.
 */
#include "pages/page_monitor.h"

#include "pages/live_gauge.h"
#include "pages/page_helpers.h"
#include "texts/message_slots.h"
#include "platform/gui/plain_texts.h"

MonitorPage::MonitorPage(TPages &pages) : PageBase(pages, PgMonitor) {}

void MonitorPage::Build()
{
    QWidget *sheet = Sheet();
    // Each label is 17 pixels high at the given position and width, and keeps its caption as its
    // initial text.
    auto add = [](QWidget *parent, const char *name, const char *caption, int x, int y, int w) {
        auto *l = platform::NewPlainLabel(parent, QString::fromUtf8(caption));
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(x, y, w, 17);
        // The live display marks states by the background colour; without
        // a mark the label shows its group's face.
        return l;
    };

    GroupBoxMonInj = NewGroupBox(sheet, "GroupBoxMonInj", 8, 8, 250, 90);
    add(GroupBoxMonInj, "LabelMon_Jet_1A", "Injection time 1A = --- us", 10, 20, 230);
    add(GroupBoxMonInj, "LabelMon_Jet_2A", "Injection time 2A = --- us", 10, 42, 230);
    add(GroupBoxMonInj, "LabelMon_PolohaA", "Position A = ---", 10, 64, 230);

    // The only group box given a caption.
    GroupBoxMonAdvance = NewGroupBox(sheet, "GroupBoxMonAdvance", "Advance", 8, 104, 250, 68);
    add(GroupBoxMonAdvance, "LabelMon_Ign1", "Advance= --- [°]", 10, 20, 230);
    add(GroupBoxMonAdvance, "LabelMon_Ign2", "Advance= --- [°]", 10, 42, 230);

    GroupBoxMonInput = NewGroupBox(sheet, "GroupBoxMonInput", 8, 178, 250, 200);
    static const char *const kInputs[][2] = {
        {"LabelMonTlStartIn", "Switch start - ---"},   {"LabelMonClutchIn", "Clutch - ---"},
        {"LabelMonNeutral", "Idle - ---"},             {"LabelMonSideStand", "Side stand - ---"},
        {"LabelMonStartLimiterIn", "Start limiter - ---"}, {"LabelMonClutchMasterIn", "Clutch master - ---"},
        {"LabelMonRpmLambdaIn", "Tacho/Lambda - ---"}, {"LabelMonPinEngine23In", "Pin engine 23 - ---"},
    };
    // Inputs stack 22 pixels apart from y = 20, so the eighth sits at 20 + 7 × 22 = 174, inside
    // the box's height of 200.
    int y = 20;
    for (const auto &in : kInputs) {
        add(GroupBoxMonInput, in[0], in[1], 10, y, 230);
        y += 22;
    }

    add(sheet, "LabelMonFuelMv", "Fuel - ---", 16, 388, 230);
    CGaugeFuel = new LiveGauge(sheet);
    CGaugeFuel->setObjectName(QStringLiteral("CGaugeFuel"));
    CGaugeFuel->setGeometry(16, 408, 230, 16);
    // The gauge starts empty on a 0 to 100 scale and shows no text of its own.
    CGaugeFuel->setRange(0, 100);
    CGaugeFuel->setValue(0);
    CGaugeFuel->setTextVisible(false);
    add(sheet, "LabelMonPitRetardOn", "Pit speed control retard - ---", 16, 432, 240);
    add(sheet, "LabelPitIgn", "Pit speed no injection - ---", 16, 452, 240);
    add(sheet, "LabelMonServoPosition", "Step servo position = ---", 16, 472, 240);

    static const char *const kOutputs[][2] = {
        {"LabelMonPinEngine14In", "Pin engine 14 = --- mV"},
        {"LabelMonPinBody11In", "Pin body 11 - ---"},
        {"LabelMonTlStartOut", "Switch start - ---"},
        {"LabelMonStartLimiterOut", "Start limiter - ---"},
        {"LabelMonIgnLimiter", "Limiter by ignition - ---"},
        {"LabelMonJetLimiter", "Limiter by injection - ---"},
        {"LabelMonRetardLimiter", "Limiter by retard - ---"},
        {"LabelMonRpmLambdaOut", "Tacho/Lambda - ---"},
        {"LabelMonClutchOut", "Clutch master - ---"},
        {"LabelMonPilotLight", "Gear shift light - ---"},
        {"LabelOilOk", "Oil OK - ---"},
        {"LabelMonLambda1Heat", "Lambda 1 heat - ---"},
        {"LabelMonLambda2Heat", "Lambda 2 heat - ---"},
        {"LabelMonFan1", "Fan 1 - ---"},
        {"LabelMonFan2", "Fan 2 - ---"},
        {"LabelMonPotenc", "Potentiometer = --- mV"},
        {"LabelN2oOn", "N2O  - ---"},
        {"LabelMonPinBody1In", "Pin body 1 - ---"},
        {"LabelMonPinBody35In", "Pin body 35 - ---"},
    };
    // The output column sits at x = 300 with rows 24 pixels apart, so the nineteenth label starts
    // at 12 + 18 × 24 = 444.
    y = 12;
    for (const auto &out : kOutputs) {
        add(sheet, out[0], out[1], 300, y, 280);
        y += 24;
    }
}

void MonitorPage::RecordToPage()
{
    // Nothing of the record is shown here.
    UpdatingGuard guard(Pages);
}

void MonitorPage::ApplyCaptions()
{
    // The live labels keep their widths: the live display writes longer texts.
}
