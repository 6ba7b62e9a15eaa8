#pragma once
// How one start of the game is prepared before its first scene loads: the
// folder that holds the player's files (the save, the publisher's files) and
// what the publisher layer is told ahead. The program does it once; the
// coverage run does it for every seed, each with a fresh folder.
#include <optional>
#include <string>

namespace app {

// `dataDir` empty: the per-user folder. `playerPresent`: only a player at the
// window can answer the consent question; a headless run goes on without
// asking (and records nothing) unless `analyticsConsent` answers it ahead.
// Returns the folder used.
std::string PreparePlayerData(std::string dataDir, std::optional<bool> analyticsConsent, bool playerPresent);

} // namespace app
