#pragma once
// Shows what an offer looks like with and without a rewarded video to
// watch: `onRewardedObjects` are active exactly while one is available,
// `offRewardedObjects` exactly while none is. It applies the current
// answer when it first runs and every change while it is active.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"

namespace game {

class RewardedAvailabilityChecker : public eng::Component {
public:
  ENG_TYPE(RewardedAvailabilityChecker)

  std::vector<eng::Ref<eng::SceneObject>> onRewardedObjects;
  std::vector<eng::Ref<eng::SceneObject>> offRewardedObjects;

  void Apply(bool hasRewarded);

protected:
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;

private:
  eng::ScopedConnection connection_;
};

} // namespace game
