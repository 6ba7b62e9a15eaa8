#pragma once
// What the scene service needs of the loading panel, which lives in the UI
// layer above it: the panel implements this, and the service finds it among
// the active scene objects while a load is shown.

namespace game {

class ILoadingScreen {
public:
  virtual ~ILoadingScreen() = default;
  virtual bool IsVisible() const = 0;
  virtual bool IsAppearing() const = 0;
  virtual void Appear() = 0;
  virtual void Disappear() = 0;
};

} // namespace game
