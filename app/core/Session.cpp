/*
 * Settles on one data folder, creates it, and hands the same path to the save service and the
 * publisher framework before any consent answer is passed on.
 */
#include "app/core/Session.h"

#include <fmt/format.h>
#include <filesystem>

#include "engine/core/Log.h"
#include "game/core/SaveService.h"
#include "game/publisher/ConsentPopup.h"
#include "game/publisher/PelnoFramework.h"

namespace app {

std::string PreparePlayerData(std::string dataDir, std::optional<bool> analyticsConsent, bool playerPresent) {
  if (dataDir.empty()) dataDir = game::SaveService::DefaultDataFolder();
  std::error_code folderError;
  std::filesystem::create_directories(dataDir, folderError);
  // A failure is logged and the start goes on with the same path.
  if (folderError) eng::Log::Error(fmt::format("Cannot make the data folder '{}': {}", dataDir, folderError.message()));
  game::SaveService::SetDataFolder(dataDir);
  game::PelnoFramework::SetDataFolder(dataDir);
  // Tests whether an answer was given, so a refusal (false) is passed on too.
  if (analyticsConsent) game::PelnoFramework::AnswerConsent(*analyticsConsent);
  game::ConsentPopup::SetPlayerPresent(playerPresent);
  return dataDir;
}

} // namespace app
