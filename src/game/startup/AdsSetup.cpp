/*
 * Hands the ad settings, networks and toast host to static setters for the given engine, and adds
 * the ads manager on an object of its own.
 */
#include "game/startup/AdsSetup.h"

#include <utility>

#include "engine/scene/Engine.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AndroidUtils.h"
#include "game/ads/FallbackAdNetwork.h"
#include "game/ads/GameSettings.h"
#include "game/ads/PrimaryAdNetwork.h"
#include "game/ads/Toast.h"

namespace slicefall {

void AdsSetup::Install(Engine& engine, const DataFile& data,
                       std::shared_ptr<PrimaryAdNetwork> primary,
                       std::shared_ptr<FallbackAdNetwork> fallback, std::shared_ptr<Toast> toast) {
    // Settings and networks go in before the manager is added, so they are in place from its first
    // callback on.
    AdsManager::SetSettings(engine, GameSettings::FromData(data));
    AdsManager::SetNetworks(engine, std::move(primary), std::move(fallback));
    // The manager starts the networks itself, and only once the consent answer is stored.
    engine.CreateObject("Ads Manager").AddBehaviour<AdsManager>();
    AndroidUtils::SetToast(engine, std::move(toast));
}

}  // namespace slicefall
