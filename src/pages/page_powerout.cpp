/*
 * Builds the two power outputs one above the other, each as a mode radio group beside a map group,
 * and copies both to and from the record's PowerOut entries. A map group holds three rising rpm
 * points, a hysteresis, two TPS points and a 3 x 4 grid of check boxes, with sunken lines that
 * split the grid into rpm columns and TPS rows. PageToRecord packs each grid row into a 4-bit mask
 * and RecordToPage unpacks it. RecordToPage fills every control under an UpdatingGuard and shows
 * each map group by its record mode. After the guard ends it updates the N2O tab, which depends on
 * output 2's mode.
 */
#include "pages/page_powerout.h"

#include "pages/page_helpers.h"
#include "pages/page_n2o.h"
#include "params/param_set.h"

#include <QVariant>
#include "texts/message_slots.h"

PowerOutPage::PowerOutPage(TPages &pages) : PageBase(pages, PgPowerOut) {}

void PowerOutPage::Build()
{
    QWidget *sheet = Sheet();
    TPages &p = Pages;
    // Each output takes one third of the sheet's height: output 1 starts at y 0, output 2 at y
    // third. The groups are third - 2 high, so a 2-pixel gap separates the bands.
    const int third = kSheetClientHeight / 3;
    for (size_t o = 0; o < 2; ++o) {
        const int n = int(o) + 1;
        TRadioGroup *mode = new TRadioGroup(sheet);
        RadioGroupPowerOutMode[o] = mode;
        mode->setObjectName(QStringLiteral("RadioGroupPowerOutMode%1").arg(n));
        mode->setGeometry(3, third * int(o), 150, third - 2);
        // Only the second output gets a fourth item. "N2O" is item index 3, the value
        // UpdateN2OTabVisibility tests to show the N2O tab.
        mode->SetItems(o == 0 ? QStringList{QStringLiteral("Off"), QStringLiteral("Pilot light"), QStringLiteral("Special")}
                              : QStringList{QStringLiteral("Off"), QStringLiteral("Pilot light"), QStringLiteral("Special"),
                                            QStringLiteral("N2O")});
        mode->SetItemIndex(0);
        mode->setTitle(QStringLiteral("Mode power out %1").arg(n));
        BindRadioGroup(p, mode);

        QGroupBox *map = new QGroupBox(QStringLiteral("Map power out %1").arg(n), sheet);
        GroupBoxPowerOutMap[o] = map;
        map->setObjectName(QStringLiteral("GroupBoxPowerOutMap%1").arg(n));
        // The map group starts 5 pixels right of the mode group, at the same top, and spans the
        // band's height.
        map->setGeometry(mode->x() + mode->width() + 5, mode->y(), 650, third - 2);

        CreateCaptionLabel(LabelPowerOutRpm[o], map, 94, 20, QStringLiteral("Rpm"));
        CreateCaptionLabel(LabelPowerOutTps[o], map, 30, 34, QStringLiteral("Tps"));
        // The rpm row just below the frame line under the group's title.
        // The points rise (each rpm point 100 above the one before at
        // least, the second TPS point above the first), as the set holds
        // them, so the ranges leave room for the points before and after.
        for (int j = 1; j <= 3; ++j)
            CreateEditUpDown(p, EditPowerOutRpm[o][size_t(j - 1)], UpDownPowerOutRpm[o][size_t(j - 1)], map,
                             60 + 100 * j, 20, 100 * j, 24900 + 100 * j, 100, 50,
                             QStringLiteral("EditPowerOutRpm%1_%2").arg(n).arg(j));
        // The rpm edits just made sit at x 160, 260 and 360, with ranges 100..25000, 200..25100
        // and 300..25200 in steps of 100. The hysteresis edit takes the first rpm edit's row (y
        // 20).
        CreateEditUpDown(p, EditPowerOutHyst[o], UpDownPowerOutHyst[o], map, 565, EditPowerOutRpm[o][0]->y(), 0, 2500,
                         10, 40, QStringLiteral("EditPowerOutHyst%1").arg(n));
        // The caption stands 70 pixels left of its edit and 2 pixels lower, so its text lines up
        // with the edit's.
        CreateCaptionLabel(LabelPowerOutHyst[o], map, EditPowerOutHyst[o]->x() - 70, EditPowerOutHyst[o]->y() + 2,
                           QStringLiteral("Hysterese"));
        for (int j = 1; j <= 2; ++j)
            CreateEditUpDown(p, EditPowerOutTps[o][size_t(j - 1)], UpDownPowerOutTps[o][size_t(j - 1)], map, 33,
                             33 + 28 * j, j - 1, 100 + j, 1, 30, QStringLiteral("EditPowerOutTps%1_%2").arg(n).arg(j));
        // The check boxes sit in columns at x 130, 230, 330 and 430 and in rows at y 49, 77 and
        // 105. The two TPS edits (y 61 and 89, ranges 0..101 and 1..102) stand between those rows.
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 4; ++c) {
                auto *box = new QCheckBox(map);
                box->setObjectName(QStringLiteral("CheckBoxPowerOut%1_%2_%3").arg(n).arg(r).arg(c));
                box->setGeometry(130 + 100 * c, 49 + 28 * r, 20, 17);
                BindCheckBox(p, box);
                CheckBoxPowerOut[o][size_t(r)][size_t(c)] = box;
            }
        }
        for (int j = 0; j < 3; ++j) {
            auto *bevel = new QFrame(map);
            bevel->setFrameShape(QFrame::VLine);
            bevel->setFrameShadow(QFrame::Sunken);
            // Each column line runs 20 pixels right of its rpm edit (x 180, 280, 380), so it falls
            // between two check-box columns. It starts 14 pixels above the first TPS edit and is
            // 80 pixels tall.
            bevel->setGeometry(EditPowerOutRpm[o][size_t(j)]->x() + 20, EditPowerOutTps[o][0]->y() - 14, 4, 80);
            BevelPowerOutV[o][size_t(j)] = bevel;
        }
        // Each row line runs from the rpm caption 380 pixels on, in pieces
        // between the column lines, so that no two lines lie over each other.
        for (int j = 0; j < 2; ++j) {
            // Example with the rpm caption at x 94: end is 474. The pieces span 94..180, 184..280,
            // 284..380 and 384..474, each starting past the 4-pixel-wide column line before it.
            int left = LabelPowerOutRpm[o]->x();
            const int end = left + 380;
            for (int k = 0; k <= 3; ++k) {
                const int right = k < 3 ? BevelPowerOutV[o][size_t(k)]->x() : end;
                auto *bevel = new QFrame(map);
                bevel->setFrameShape(QFrame::HLine);
                bevel->setFrameShadow(QFrame::Sunken);
                bevel->setGeometry(left, EditPowerOutTps[o][size_t(j)]->y() + 10, right - left, 4);
                // Row line j keeps its four pieces at indices 4j to 4j + 3, so the 8-slot array
                // holds both lines.
                BevelPowerOutH[o][size_t(4 * j + k)] = bevel;
                if (k < 3)
                    left = right + BevelPowerOutV[o][size_t(k)]->width();
            }
        }
    }
}

void PowerOutPage::PageToRecord()
{
    ParamRecord &rec = Record();
    for (size_t o = 0; o < 2; ++o) {
        PowerOutGroup &g = rec.PowerOut[o];
        // The radio index is stored as the mode unchanged (0 off, 1 pilot light, 2 special, 3 N2O
        // on output 2).
        g.OutMode = RadioGroupPowerOutMode[o]->ItemIndex();
        for (size_t j = 0; j < 3; ++j)
            g.OutRpm[j] = UpDownPowerOutRpm[o][j]->Position();
        g.OutSetting = UpDownPowerOutHyst[o]->Position();
        for (size_t j = 0; j < 2; ++j)
            g.OutPair[j] = UpDownPowerOutTps[o][j]->Position();
        // Column c of a row sets bit c. For example, a row with columns 0 and 2 checked stores 5.
        for (size_t r = 0; r < 3; ++r) {
            int bits = 0;
            for (size_t c = 0; c < 4; ++c)
                if (CheckBoxPowerOut[o][r][c]->isChecked())
                    bits |= 1 << c;
            g.OutMasks[r] = bits;
        }
    }
}

void PowerOutPage::RecordToPage()
{
    const ParamRecord &rec = Record();
    {
        // The guard ends at the closing brace, before UpdateN2OTabVisibility, which takes its own
        // guard.
        UpdatingGuard guard(Pages);
        for (size_t o = 0; o < 2; ++o) {
            const PowerOutGroup &g = rec.PowerOut[o];
            SetRadioIndex(RadioGroupPowerOutMode[o], g.OutMode);
            for (size_t j = 0; j < 3; ++j)
                SetUpDownValue(UpDownPowerOutRpm[o][j], EditPowerOutRpm[o][j], g.OutRpm[j]);
            SetUpDownValue(UpDownPowerOutHyst[o], EditPowerOutHyst[o], g.OutSetting);
            for (size_t j = 0; j < 2; ++j)
                SetUpDownValue(UpDownPowerOutTps[o][j], EditPowerOutTps[o][j], g.OutPair[j]);
            for (size_t r = 0; r < 3; ++r)
                for (size_t c = 0; c < 4; ++c)
                    SetCheckedSilently(CheckBoxPowerOut[o][r][c], (g.OutMasks[r] >> c) & 1);
        }
        // This reads the mode from the record, not from the radio group, so it must run after the
        // record has been read into the page.
        UpdatePowerOutRows();
    }
    UpdateN2OTabVisibility(Pages);
}

void PowerOutPage::UpdatePowerOutRows()
{
    const ParamRecord &rec = Record();
    for (size_t o = 0; o < 2; ++o) {
        // Mode 2 is the special setting, the only mode that uses the map.
        const bool special = rec.PowerOut[o].OutMode == 2;
        // The group takes every control in it (bevels included) along.
        GroupBoxPowerOutMap[o]->setVisible(special);
        // The boxes are disabled as well as hidden with their group, so no box outside the special
        // setting can take a click.
        for (auto &row : CheckBoxPowerOut[o])
            for (QCheckBox *box : row)
                box->setEnabled(special);
    }
}
