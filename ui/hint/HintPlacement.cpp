/*
 * Places a hint box beside the pointer, on the side towards the middle of the available area. It
 * then clamps the box inside that area and reports which side faces the pointer and where the
 * pointer lies within the box.
 */
#include "hint/HintPlacement.h"

#include <algorithm>

namespace quenbrook::ui {
namespace {

// Keeps [start, start + length) inside [low, high]; a span longer than the range starts at low.
int Clamp(int start, int length, int low, int high) {
    // With start 95, length 10 and range 0..99, min(95, 90) gives 90, so the span ends at 99; a
    // length of 120 gives -20, which is lifted to low.
    return std::max(low, std::min(start, high - length + 1));
}

}  // namespace

HintPlacement PlaceHint(QPoint pointer, QSize size, const QRect& available) {
    const bool leftHalf = pointer.x() < available.left() + available.width() / 2;
    const bool upperHalf = pointer.y() < available.top() + available.height() / 2;

    int x = leftHalf ? pointer.x() + kHintGapRightOfPointer
                     : pointer.x() - kHintGapLeftOfPointer - size.width();
    int y = upperHalf ? pointer.y() - kHintPointerInset
                      : pointer.y() + kHintPointerInset - size.height() + 1;
    x = Clamp(x, size.width(), available.left(), available.right());
    y = Clamp(y, size.height(), available.top(), available.bottom());

    HintPlacement placement;
    placement.geometry = QRect(QPoint(x, y), size);
    placement.stripSide = leftHalf ? HintSide::Left : HintSide::Right;
    placement.pointer = pointer - placement.geometry.topLeft();
    return placement;
}

}  // namespace quenbrook::ui
