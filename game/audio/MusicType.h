#pragma once
// The names of the game's music tracks.
namespace game {

struct MusicType {
  struct Common {
    static constexpr const char* Menu = "Menu";
    static constexpr const char* GamePlay = "GamePlay";
  };
};

} // namespace game
