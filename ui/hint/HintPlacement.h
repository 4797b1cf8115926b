#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace quenbrook::ui {

enum class HintSide { Left, Right };

struct HintPlacement {
    QRect geometry;
    // The side of the hint that faces the pointer, where the strip with the arrow goes.
    HintSide stripSide = HintSide::Left;
    // The pointer relative to the hint's top-left corner, for aiming the arrow.
    QPoint pointer;
};

// How far the hint keeps from the pointer's hot spot. On the right the cursor's own picture
// lies between the two, so that side needs room for it.
inline constexpr int kHintGapLeftOfPointer = 4;
inline constexpr int kHintGapRightOfPointer = 16;
// The pointer's height above the hint's top edge (upper half) or below its bottom edge
// (lower half) is this far inside the hint, so the arrow can point straight at it.
inline constexpr int kHintPointerInset = 8;

// Beside the pointer, towards the middle of `available` in both directions, and moved inside
// `available` wherever it would stick out.
HintPlacement PlaceHint(QPoint pointer, QSize size, const QRect& available);

}  // namespace quenbrook::ui
