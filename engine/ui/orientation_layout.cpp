#include "engine/ui/orientation_layout.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

OrientationLayout::Placement Read(const RectTransform& rt) {
    return {rt.anchorMin, rt.anchorMax, rt.pivot, rt.anchoredPosition(), rt.sizeDelta, rt.transform().localScale().x};
}

void Write(RectTransform& rt, const OrientationLayout::Placement& p) {
    rt.anchorMin = p.anchorMin;
    rt.anchorMax = p.anchorMax;
    rt.pivot = p.pivot;
    rt.sizeDelta = p.sizeDelta;
    rt.SetAnchoredPosition(p.anchoredPosition);
    rt.transform().SetLocalScale({p.scale, p.scale, 1});
}

}  // namespace

void OrientationLayout::Apply(bool isLandscape) {
    const int wanted = isLandscape ? 1 : 0;
    if (applied_ == wanted) return;
    RectTransform& rt = RequireRectTransform(*gameObject());
    // What the element holds now is the placement of the orientation it leaves (a move made
    // meanwhile included); the first time, it holds the portrait placement.
    if (applied_ == 1) landscape = Read(rt);
    else portrait_ = Read(rt);
    Write(rt, isLandscape ? landscape : portrait_);
    applied_ = wanted;
}

void OrientationLayout::Fields(FieldVisitor& f) {
    f("landscapeAnchorMin", landscape.anchorMin);
    f("landscapeAnchorMax", landscape.anchorMax);
    f("landscapePivot", landscape.pivot);
    f("landscapeAnchoredPosition", landscape.anchoredPosition);
    f("landscapeSizeDelta", landscape.sizeDelta);
    f("landscapeScale", landscape.scale);
}

}  // namespace engine
