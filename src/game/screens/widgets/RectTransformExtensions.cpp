/*
 * Copies size, pivot, both anchors and position from one rectangle to another through its setters;
 * the source is only read, and nothing else is copied.
 */
#include "game/screens/widgets/RectTransformExtensions.h"

#include "engine/ui/RectTransform.h"

namespace slicefall {

void RectTransformExtensions::CopyValuesFrom(RectTransform& transform, const RectTransform& from) {
    transform.SetSizeDelta(from.SizeDelta());
    transform.SetPivot(from.Pivot());
    transform.SetAnchorMin(from.AnchorMin());
    transform.SetAnchorMax(from.AnchorMax());
    transform.SetAnchoredPosition(from.AnchoredPosition());
}

}  // namespace slicefall
