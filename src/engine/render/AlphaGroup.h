#pragma once

#include "engine/scene/Behaviour.h"

namespace slicefall {

class SceneObject;

// An opacity multiplier for a whole UI subtree, which the canvas applies to this object and
// everything under it; animators fade panels through it. A group that does not block ray casts
// lets pointer clicks through to whatever lies below its subtree.
class AlphaGroup : public Behaviour {
  public:
    float Alpha() const { return _alpha; }
    // Kept within 0..1 (NaN reads as 0), so a curve that overshoots cannot over-brighten.
    void SetAlpha(float alpha);

    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }

    // What the canvas needs per drawn object: the product of the alphas of every enabled group
    // on the object and its ancestors, and whether none of those groups lets clicks through.
    static float HierarchyAlpha(const SceneObject& object);
    static bool HierarchyBlocksRaycasts(const SceneObject& object);

  private:
    float _alpha = 1.0f;
    bool _blocksRaycasts = true;
};

}  // namespace slicefall
