#pragma once

#include <functional>

#include "engine/core/Event.h"
#include "game/screens/widgets/ShowState.h"

namespace slicefall {

class ShowHidable;

// What every pop-up and overlay offers its callers: show or hide, with or without animation,
// and a completion once the panel has fully arrived.
class IShowHideable {
  public:
    using Action = std::function<void()>;
    // (the panel, its new Showing), raised each time its active flag really changes.
    using ShowStateChangedEvent = Event<ShowHidable&, bool>;

    virtual ~IShowHideable() = default;

    virtual ShowStateChangedEvent& ShowStateChanged() = 0;
    virtual bool Showing() const = 0;
    virtual ShowState CurrentShowState() const = 0;
    // `onFinished` may be empty.
    virtual void Show(bool animate, Action onFinished) = 0;
    virtual void Hide(bool animate, Action onFinished) = 0;
};

}  // namespace slicefall
