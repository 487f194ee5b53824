// The mouse events the tools hand to entities: which button, and the shift-state bits as the
// handlers test them.
#pragma once

namespace tevra::model {

enum MouseButton : int { kButtonLeft = 0, kButtonRight = 1, kButtonMiddle = 2 };

enum ShiftBits : int {
    kShiftShift = 1,
    kShiftAlt = 2,
    kShiftCtrl = 4,
    kShiftLeftButton = 8,
    kShiftRightButton = 16,
    kShiftMiddleButton = 32,
    kShiftDoubleClick = 64,
};

} // namespace tevra::model
