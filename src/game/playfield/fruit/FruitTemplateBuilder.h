#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/Template.h"
#include "game/playfield/fruit/FruitData.h"

namespace slicefall {

// The templates of the fruit's life: a fruit of a kind, what it turns into when cut, and one
// half of it. Pictures are procedural; sizes and colours come from the kind.
class FruitTemplateBuilder {
  public:
    // Above every cutter's layer (cutter i draws at i * 20, its slices at i * 20 + 10).
    static constexpr int FRUIT_SORTING_ORDER = 200;
    static constexpr const char* SLICE_TAG = "FruitSlice";
    // The physics layer of fruit and slices: they meet blades, zones and kill zones, never each
    // other, so a sky full of fruit makes no pairs among itself.
    static constexpr std::uint16_t FRUIT_LAYER = 0x0002;

    // Root tagged "Fruit": a dynamic body (the kind's gravity scale, no drag), a trigger disc,
    // a circle picture and the Fruit behaviour with its slices template.
    static std::shared_ptr<const Template> MakeFruitTemplate(const FruitData::Kind& kind,
                                                             const FruitData& data);
    // The cut-slices holder with a splash that removes itself once played.
    static std::shared_ptr<const Template> MakeSlicesTemplate(const FruitData::Kind& kind,
                                                              const FruitData& data);
    // One half: a dynamic body, a trigger disc (so kill zones take it), and a centre whose
    // horizontal scale fakes the spin, carrying the peel and the flesh pictures.
    static std::shared_ptr<const Template> MakeSliceTemplate(const FruitData::Kind& kind);

    // One fruit template per kind, in the data's order.
    static std::vector<std::shared_ptr<const Template>> MakeFruitTemplates(const FruitData& data);
};

}  // namespace slicefall
