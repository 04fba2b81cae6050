// The in-table +/- buttons beside the hovered editable item: which item they
// belong to, where they are, which one the mouse is over and which is held
// down (a hold repeats its step from the sixth tick on).
#pragma once

#include "mapeditor/core/trect.h"

class TabSpinButtons {
public:
    TabSpinButtons() = default;

    int SpinColumn() const { return spinColumn_; } // the item they belong to
    int SpinRow() const { return spinRow_; }
    int SpinShown() const { return spinShown_; }
    const TRect &SpinPlusRect() const { return spinPlusRect_; }
    const TRect &SpinMinusRect() const { return spinMinusRect_; }
    int SpinPlusHeld() const { return spinPlusHeld_; }
    int SpinMinusHeld() const { return spinMinusHeld_; }
    bool Held() const { return spinPlusHeld_ || spinMinusHeld_; }
    int SpinHover() const { return spinHover_; } // 1 over plus, 2 over minus
    int SpinPressTick() const { return spinPressTick_; }
    int SpinRepeating() const { return spinRepeating_; } // the hold has stepped by itself

    // Shown beside an item, plus above minus.
    void ShowAt(int column, int row, const TRect &plus, const TRect &minus)
    {
        spinPlusRect_ = plus;
        spinMinusRect_ = minus;
        Aim(column, row, 1);
    }
    // The item the buttons step and whether they are shown, where they are.
    void Aim(int column, int row, int shown)
    {
        spinColumn_ = column;
        spinRow_ = row;
        spinShown_ = shown;
    }
    void Hide() { spinShown_ = 0; }
    void SetHover(int hover) { spinHover_ = hover; }
    // Plus (or minus) goes down at a tick: a fresh hold that has not
    // repeated yet.
    void Hold(bool plus, int tick)
    {
        if (plus)
            spinPlusHeld_ = 1;
        else
            spinMinusHeld_ = 1;
        spinRepeating_ = 0;
        spinPressTick_ = tick;
    }
    void Release() { spinPlusHeld_ = spinMinusHeld_ = 0; }
    void SetRepeating(int repeating) { spinRepeating_ = repeating; }

private:
    int spinColumn_ = 0;
    int spinRow_ = 0;
    int spinShown_ = 0;
    TRect spinPlusRect_;
    TRect spinMinusRect_;
    int spinPlusHeld_ = 0;
    int spinMinusHeld_ = 0;
    int spinHover_ = 0;
    int spinPressTick_ = 0;
    int spinRepeating_ = 0;
};
