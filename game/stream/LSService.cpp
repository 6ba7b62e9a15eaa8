/*
 * Owns the stream's numbers and passes script changes and boosts on to listeners through events.
 * The watcher count has two sources here: a routine that raises it in steps, and AudienceLeft,
 * which stops that routine and sets it to 0. The follower reward is computed on request from the
 * current story index.
 */
#include "game/stream/LSService.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "game/core/DataService.h"
#include "game/core/ExtensionHelpers.h"
#include "game/core/ILevelService.h"

namespace game {

ENG_REFLECT(LSService, eng::Component) {
  f("followerCountEarningBase", &LSService::followerCountEarningBase)("followerCountEarningIncrement",
                                                                      &LSService::followerCountEarningIncrement)(
      "isFollowertEarningExponential", &LSService::isFollowertEarningExponential);
}

// Creates a new data object, so a reference or subscription taken from GetLiveStreamData before
// this call does not carry over.
void LSService::Initialize() {
  BaseService::Initialize();
  preIndex = -1;
  liveStreamData_ = std::make_unique<LiveStreamData>();
  liveStreamData_->SetHappinessValue(0.5f);
}

void LSService::SetSpecificComments(std::shared_ptr<SpecificCommentsData> specificComments) {
  specificComments_ = std::move(specificComments);
  OnSpecificCommentsSet.Raise();
}

void LSService::ResetSpecificComments() {
  if (!specificComments_) return;
  specificComments_->SetEffectRate(-1);
  OnSpecificCommentsSet.Raise();
}

void LSService::BoostSpawner(float duration, float boostRate) { OnBoostSpawner.Raise(duration, boostRate); }

// With base 100 and story index 3, a linear increment of 50 gives 50 * 3 + 100 = 250, and an
// exponential factor of 2 gives 8 * 100 = 800. At index 0 both forms give the base.
int LSService::FollowerReward(int base, float increment, bool exponential, int storyIndex) {
  const float i = static_cast<float>(storyIndex);
  const float reward =
      exponential ? std::pow(increment, i) * static_cast<float>(base) : increment * i + static_cast<float>(base);
  return ExtensionHelpers::ClampToInt(reward);
}

int LSService::GetFollowerCount() const {
  auto* levels = Pelno::GetService<ILevelService>();
  const int index = levels ? levels->CurrentStoryIndex() : 0;
  return FollowerReward(followerCountEarningBase, followerCountEarningIncrement, isFollowertEarningExponential, index);
}

void LSService::SetLiveWatcherCount() {
  // Two build-ups running together would both write the count.
  buildUp_.Stop();
  buildUp_ = StartRoutine(CRSetLiveWatcherCount());
}

void LSService::AudienceLeft() {
  buildUp_.Stop();
  liveStreamData_->SetWatcherCount(0);
}

// The average is fixed before the first wait, so followers gained later do not affect this run.
// With 200 followers it lies between 60 and 100. The share c grows by 0.1 to 0.4 a step, so at
// least three steps are needed, and the cap at 1 makes the last count the average itself.
eng::Routine LSService::CRSetLiveWatcherCount() {
  auto* data = Pelno::GetService<DataService>();
  int followers = data ? data->FollowerCount() : 0;
  // Ten followers or fewer, or no data service, are replaced by a random number so that the stream
  // still draws an audience.
  if (followers <= 10) followers = eng::Random::Range(11, 50);
  const float average = eng::Random::Range(0.3f, 0.5f) * static_cast<float>(followers);
  co_await eng::NextFrame();
  float c = 0;
  while (c < 1) {
    co_await eng::WaitSeconds(eng::Random::Range(1.0f, 4.0f));
    c = std::min(c + eng::Random::Range(0.1f, 0.4f), 1.0f);
    liveStreamData_->SetWatcherCount(static_cast<double>(c * average));
  }
}

} // namespace game
