/*
 * Forwards messages to a toast host owned by a slot of the current engine; the pointer GetToast
 * lends out is valid only while something still owns that host.
 */
#include "game/ads/AndroidUtils.h"

#include "engine/scene/Engine.h"

namespace slicefall {

namespace {

struct ToastSlot {
    std::shared_ptr<Toast> toast;
};

ToastSlot& Slot() {
    return Engine::Current().Shared<ToastSlot>();
}

}  // namespace

void AndroidUtils::SetToast(std::shared_ptr<Toast> toast) {
    Slot().toast = std::move(toast);
}

Toast* AndroidUtils::GetToast() {
    return Slot().toast.get();
}

void AndroidUtils::ShowAndroidToastMessage(const std::string& message) {
    if (Toast* toast = GetToast()) {
        toast->Show(message);
    }
}

}  // namespace slicefall
