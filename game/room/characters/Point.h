#pragma once
// A place in the room where characters spawn, stand or sit: a marker object
// whose transform gives the position and heading, and whose first child is
// where a sitting character's body root goes (RootTransfrom). A point serves
// the animation ids (and camera point ids) in `referenceIds`; a character
// asked to play one walks to the nearest free point that serves it.
//
// A point registers with the character service when it is created and
// unregisters when disabled. IsAvailable is false while a character stands
// on it or walks to it.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace eng {
class Transform;
class VirtualCamera;
} // namespace eng

namespace game {

class Point : public eng::Component {
public:
  ENG_TYPE(Point)

  eng::Ref<eng::VirtualCamera> virtualCamera; ///< the camera that frames this point; none = keep the current one
  bool ignoreFollowerCamera = false;          ///< walking here keeps the current camera
  bool showDestinationSettings = true;        ///< authoring display only
  bool showSpawnSettings = false;             ///< authoring display only
  bool onStand = true;                        ///< a character here stands; false: it sits
  bool wait = false;                          ///< a character walking here holds the others' next animations
  std::vector<std::string> referenceIds;      ///< animation ids and camera point ids served here
  std::string spawnID;                        ///< characters spawned under this id appear here
  bool tweenSpawn = false;                    ///< a character spawned here scales in with the reveal particle
  bool IsAvailable = true;                    ///< false while a character occupies or walks to the point

  bool OnStand() const { return onStand; }
  bool Wait() const { return wait; }
  const std::vector<std::string>& ReferenceIDs() const { return referenceIds; }
  const std::string& SpawnID() const { return spawnID; }
  bool TweenSpawn() const { return tweenSpawn; }
  bool IgnoreFollowerCamera() const { return ignoreFollowerCamera; }
  eng::VirtualCamera* VirtualCamera() const { return virtualCamera.Get(); }
  // The first child's transform (the seat), or the point's own without one.
  eng::Transform& RootTransfrom() const;
  bool Serves(const std::string& id) const;

protected:
  void OnCreate() override;
  void OnDisable() override;
};

} // namespace game
