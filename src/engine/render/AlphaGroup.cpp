/*
 * Answers both hierarchy questions by walking from the object up to its root on every call; no
 * result is cached, so a changed group counts from the next query.
 */
#include "engine/render/AlphaGroup.h"

#include "engine/scene/SceneObject.h"

namespace slicefall {

void AlphaGroup::SetAlpha(float alpha) {
    // Negated because NaN fails every ordering test and so lands here with the negatives.
    if (!(alpha > 0.0f)) {
        alpha = 0.0f;
    } else if (alpha > 1.0f) {
        alpha = 1.0f;
    }
    _alpha = alpha;
}

float AlphaGroup::HierarchyAlpha(const SceneObject& object) {
    float alpha = 1.0f;
    for (const Transform* at = &object.GetTransform(); at != nullptr; at = at->Parent()) {
        for (const AlphaGroup* group : at->Object().GetBehaviours<AlphaGroup>()) {
            if (group->Enabled()) {
                // Nested groups multiply: 0.5 under a parent of 0.5 gives 0.25.
                alpha *= group->_alpha;
            }
        }
    }
    return alpha;
}

bool AlphaGroup::HierarchyBlocksRaycasts(const SceneObject& object) {
    for (const Transform* at = &object.GetTransform(); at != nullptr; at = at->Parent()) {
        for (const AlphaGroup* group : at->Object().GetBehaviours<AlphaGroup>()) {
            // One such group is enough, even if a nearer one blocks.
            if (group->Enabled() && !group->_blocksRaycasts) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace slicefall
