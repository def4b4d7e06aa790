#pragma once
// The test desktop has no window manager: Wine hands the activation on as the
// X server's focus events come in, which can be after the next popup shows and
// would close it at once. Tests that drive the date picker with keys and clicks
// keep it open; DatePicker.LosingTheActivationOrTheFocusCancels covers what a
// loss of activation does.
#include "unCalendar.h"

inline void KeepOpenWhenActivationMoves(scheduler::TfmCalendar& picker) {
    picker.OnDeactivate = nullptr;
    picker.Calendar971->OnKillFocus = nullptr;
}
