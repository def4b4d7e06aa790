// Dragging items of one control onto another inside the program.
#pragma once

#include "win/Classes.h"

#include <windows.h>

namespace vcl {

// dmAutomatic: dragging items with the mouse starts a drag by itself.
enum TDragMode { dmManual, dmAutomatic };
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };

// The handler of the control under the mouse says whether the source may be
// dropped there (accept starts true); x and y are in that control's client area.
using TDragOverEvent =
    std::function<void(TObject* sender, TObject* source, int x, int y, TDragState state, bool& accept)>;
using TDragDropEvent = std::function<void(TObject* sender, TObject* source, int x, int y)>;

// A control that takes drops: without an OnDragOver handler it accepts nothing.
class TDropTarget {
  public:
    virtual ~TDropTarget() = default;
    // Points in screen coordinates.
    virtual bool DragOver(TObject* source, POINT at, TDragState state) = 0;
    virtual void DragDrop(TObject* source, POINT at) = 0;
};

} // namespace vcl
