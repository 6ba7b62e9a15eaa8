#pragma once
// What story commands need to know about the streamer in the room: whether
// it has settled at its point, ready for the next animation. The character
// service, in the room layer above, implements it;
// Pelno::FindService<IMainCharacterState>() finds it by this interface.
namespace game {

class IMainCharacterState {
public:
  static constexpr const char* kTypeName = "IMainCharacterState";

  virtual ~IMainCharacterState() = default;
  // False while the main character walks to a point (or has none yet).
  virtual bool IsMainCharacterReadyForAnimation() const = 0;
};

} // namespace game
