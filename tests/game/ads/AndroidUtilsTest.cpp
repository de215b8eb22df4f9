/*
 * Checks that toast messages reach the presenter of the toast set on the engine, in order, and
 * that a message without a toast is dropped.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backends/desktop/DesktopToast.h"
#include "engine/scene/Engine.h"
#include "game/ads/AndroidUtils.h"

namespace slicefall {
namespace {

TEST(AndroidUtilsTest, AToastGoesToTheHostAndIsDroppedWithoutOne) {
    Engine engine;
    // No toast is set yet, so the call must simply return.
    AndroidUtils::ShowAndroidToastMessage(engine, "nobody hears this");

    auto toast = std::make_shared<DesktopToast>();
    std::vector<std::string> shown;
    toast->SetPresenter([&](const std::string& message) { shown.push_back(message); });
    AndroidUtils::SetToast(engine, toast);
    AndroidUtils::ShowAndroidToastMessage(engine, "Saved");
    AndroidUtils::ShowAndroidToastMessage(engine, "No Ads");

    // The earlier message is absent: it was not kept for later delivery.
    EXPECT_EQ(shown, (std::vector<std::string>{"Saved", "No Ads"}));
    EXPECT_EQ(toast->LastMessage(), "No Ads");
    EXPECT_EQ(toast->ShownCount(), 2);
}

}  // namespace
}  // namespace slicefall
