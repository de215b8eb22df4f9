/*
 * Keeps one shared toast host in the engine's shared state and passes messages to it, dropping
 * them while there is none.
 */
#include "game/ads/AndroidUtils.h"

#include "engine/scene/Engine.h"

namespace slicefall {

namespace {

struct ToastSlot {
    std::shared_ptr<Toast> toast;
};

ToastSlot& Slot(Engine& engine) {
    return engine.Shared<ToastSlot>();
}

}  // namespace

void AndroidUtils::SetToast(Engine& engine, std::shared_ptr<Toast> toast) {
    Slot(engine).toast = std::move(toast);
}

// The pointer is borrowed; SetToast may release the host behind it, so fetch it anew for each use.
Toast* AndroidUtils::GetToast(Engine& engine) {
    return Slot(engine).toast.get();
}

void AndroidUtils::ShowAndroidToastMessage(Engine& engine, const std::string& message) {
    if (Toast* toast = GetToast(engine)) {
        toast->Show(message);
    }
}

}  // namespace slicefall
