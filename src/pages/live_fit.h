// Room for the live values: every label the live display writes gets, as
// its "fitTexts", the widest texts it can show in the current language (the
// largest and the most negative values of its frame fields, the error texts,
// the detailed representation, every tuning message and its link-down
// text), so that the layout fitting makes it wide enough for any frame.
#pragma once

#include "texts/message_slots.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <utility>
#include <vector>

class QWidget;

using SlotTexts = std::array<QString, MessageSlotCount>;

// The texts of the live labels while the link is down (placeholders that
// show no value), by control name, in the language of the message slots.
std::vector<std::pair<QString, QString>> LinkDownTexts(const SlotTexts &slotTexts);

// The texts each live label can show at its widest, by control name.
using LiveLabelTexts = QHash<QString, QStringList>;
LiveLabelTexts WidestLiveTexts(const SlotTexts &slotTexts);

// Sets "fitTexts" on every live label under root (root included).
void SetLiveLabelRoom(QWidget *root, const LiveLabelTexts &texts);
