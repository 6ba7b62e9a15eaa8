/*
 * String constants for the names that SoundService looks up; one finds a sound only while a
 * SoundComponent with a matching soundName is registered, and otherwise leads to a logged warning
 * and silence.
 */
#pragma once
// The names of the game's common sounds; each value is its own name.
namespace game {

struct SoundType {
  // Only a grouping: the names are read without an object, as in SoundType::Common::ButtonTap.
  struct Common {
    static constexpr const char* ButtonDown = "ButtonDown";
    static constexpr const char* ButtonUp = "ButtonUp";
    static constexpr const char* ButtonTap = "ButtonTap";
    static constexpr const char* ButtonInactive = "ButtonInactive";
    static constexpr const char* ButtonEnabled = "ButtonEnabled";
    static constexpr const char* ButtonDisabled = "ButtonDisabled";
    static constexpr const char* ButtonTick = "ButtonTick";
    static constexpr const char* PopupAppear = "PopupAppear";
    static constexpr const char* PopupDisappear = "PopupDisappear";
    static constexpr const char* Confetti = "Confetti";
    static constexpr const char* Swoosh = "Swoosh";
    static constexpr const char* PelnoSpawn = "PelnoSpawn";
    static constexpr const char* PelnoReach = "PelnoReach";
    static constexpr const char* Unlock = "Unlock";
  };
};

} // namespace game
