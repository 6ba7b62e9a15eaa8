#pragma once
// What every service offers the registry: its registration (Init), and the
// hooks that start and stop its work (Initialize, DeInitialize).
namespace game {

class IService {
public:
  virtual ~IService() = default;
  virtual void Initialize() = 0;
  virtual void DeInitialize() = 0;
  // Runs the registration sequence once; the registry calls it when it finds
  // a service in a loaded scene before that service registered itself.
  virtual void Init() = 0;
};

} // namespace game
