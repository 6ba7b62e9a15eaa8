#pragma once
// The portrait service with the shipped set-ups, as the game scene holds
// it (one detail per portrait type), for tests that film portraits.
#include <string>
#include <tuple>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/room/portraits/PortraitService.h"

namespace portrait_tests {

inline game::PortraitService* AddShippedPortraitService(eng::SceneObject& holder) {
  holder.SetActive(false);
  auto* portraits = holder.AddComponent<game::PortraitService>();
  for (auto [type, file, animation] : {std::tuple{game::PortraitType::Portrait, "PortraitSetUp", "Talk"},
                                       std::tuple{game::PortraitType::SuccessEnd, "SuccessEndSetUp", "Cheer"},
                                       std::tuple{game::PortraitType::FailEnd, "FailEndSetUp", "Sad"}}) {
    game::PortraitDetail detail;
    detail.type = type;
    const std::string path = std::string("room/portraits/") + file + ".json";
    detail.renderHandler = {path, eng::Engine::Current().assets().LoadTemplate(path)};
    detail.animation = animation;
    portraits->portraitDetails.push_back(detail);
  }
  holder.SetActive(true);
  return portraits;
}

} // namespace portrait_tests
