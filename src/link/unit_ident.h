// The unit's identification block (block 0 of the link): type, firmware build
// date and time, protocol number and an optional name, and the three texts
// made from it for the Bike page and the status bar.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

struct UnitIdentState {
    // Data bytes 1 to 150 of the last accepted block-0 reply.
    std::array<uint8_t, 150> UnitIdent{};
    QString UnitTypeText;  // at most 30 characters
    QString UnitDateText;
    QString UnitTimeText;
};

// Positions inside UnitIdent.
enum UnitIdentByte : int {
    UidType = 0,       // three letters
    UidTypeNumber = 3, // 0..99
    UidDay = 4,
    UidMonthCode = 5,
    UidYear = 6,       // year - 2000
    UidHour = 7,
    UidMinute = 8,
    UidProtocol = 10,
    UidName = 16,      // up to 30 characters, NUL-ended when shorter
    UidNameLength = 30,
};

// The two characters of the month for a month code (the byte sum of the
// three-letter English month name, modulo 256): " 1" to " 9", "10" to "12",
// "00" for a code that names no month.
QString MonthTextFromCode(uint8_t code);

// Fills the three texts from UnitIdent. Control characters in the unit's
// texts are dropped, so they cannot reach captions or files.
void DecodeUnitIdent(UnitIdentState &ident);

// The unit's protocol number in an identification block.
inline uint8_t UnitProtocol(const UnitIdentState &ident)
{
    return ident.UnitIdent[UidProtocol];
}
