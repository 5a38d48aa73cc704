#pragma once
// TCSpinEdit: a one-line integer field with small up and down buttons, bounded by MinValue and
// MaxValue. The rules the editor relies on, on every system (NumericText.h holds the reading):
//  1. Value() reads the text as a signed 32-bit decimal number: leading spaces, an optional sign,
//     one or more digits, nothing after. Anything else, or a number outside 32 bits, puts the
//     text of MinValue into the field and yields MinValue. Reading never clamps.
//  2. SetValue(v) clamps v into [MinValue, MaxValue] and shows its plain decimal text.
//  3. Losing the focus reads the field by rule 1 and, when the number is out of range, sets it by
//     rule 2; an in-range text stays as typed ("007" stays "007").
//  4. Up/Down keys and the buttons step by Increment from Value(), set by rule 2, never
//     overflowing; holding a button repeats.
//  5. The mouse wheel steps only while the field has the focus.

#include "Controls.h"

class TCSpinEdit : public TControl {
public:
    using TControl::TControl;
    int Value();
    void SetValue(int value);
    int MinValue() const;
    int MaxValue() const;
    std::string Text() const;
};
