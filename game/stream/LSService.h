#pragma once
// The live stream: its numbers (LiveStreamData), the scripted comments in
// force, the boost signal for the spawners, and the follower reward.
//
// Nothing here is saved: each service instance starts with happiness 0.5,
// watcher pleasure 0 and no watchers. The watcher build-up routine raises
// the count from 0 to an average of 0.3..0.5 x the player's followers in
// random steps; story commands move it by percentages afterwards.
#include <memory>

#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "game/core/BaseService.h"
#include "game/stream/LiveStreamData.h"
#include "game/stream/SpecificCommentsData.h"

namespace game {

class LSService : public BaseService<LSService> {
public:
  ENG_TYPE(LSService)
  int followerCountEarningBase = 100;       ///< followers after the first story [>= 0]
  float followerCountEarningIncrement = 50; ///< added per story (linear) or factor per story (exponential)
  bool isFollowertEarningExponential = false;

  eng::Event<> OnSpecificCommentsSet;      ///< the scripted comments or their rate changed
  eng::Event<float, float> OnBoostSpawner; ///< duration in seconds, boost rate (spawn-speed factor)

  LiveStreamData& GetLiveStreamData() { return *liveStreamData_; }
  const std::shared_ptr<SpecificCommentsData>& SpecificComments() const { return specificComments_; }
  int preIndex = -1; ///< highest chat-line index shown so far; -1 when none

  void Initialize() override;
  void SetSpecificComments(std::shared_ptr<SpecificCommentsData> specificComments);
  // Switches the scripted comments off (rate -1); they stay assigned.
  void ResetSpecificComments();
  void BoostSpawner(float duration, float boostRate);
  // The follower reward for the current story index (32-bit float, truncated).
  int GetFollowerCount() const;
  static int FollowerReward(int base, float increment, bool exponential, int storyIndex);
  // Starts the watcher build-up on this service.
  void SetLiveWatcherCount();
  // The audience left (a failed stream): the build-up stops and nobody watches.
  void AudienceLeft();

private:
  eng::Routine CRSetLiveWatcherCount();

  std::unique_ptr<LiveStreamData> liveStreamData_ = std::make_unique<LiveStreamData>();
  std::shared_ptr<SpecificCommentsData> specificComments_;
  eng::RoutineHandle buildUp_;
};

} // namespace game
