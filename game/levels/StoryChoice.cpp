#include "game/levels/StoryChoice.h"

#include <algorithm>
#include <utility>

#include "engine/core/Random.h"
#include "game/core/ExtensionHelpers.h"

namespace game {
namespace {

int Mod(int a, int n) { return ((a % n) + n) % n; }

// The repeatable stories in the order cycle `c` plays them.
std::vector<int> CycleOrder(const std::vector<int>& repeatable, int cycle) {
  const auto saved = eng::Random::GetState();
  // Unsigned, so a huge cycle number wraps instead of overflowing.
  eng::Random::InitState(static_cast<std::uint32_t>(cycle) * 17u + 23454u);
  const auto half = repeatable.begin() + static_cast<std::ptrdiff_t>(repeatable.size() / 2);
  std::vector<int> first(repeatable.begin(), half), second(half, repeatable.end());
  ExtensionHelpers::Shuffle(first);
  ExtensionHelpers::Shuffle(second);
  eng::Random::SetState(saved);
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

} // namespace

int StoryChoice::Choose(StoryProgress& p, const std::vector<bool>& canRepeat) {
  const int n = static_cast<int>(canRepeat.size());
  if (n <= 0) return -1;
  // Saved numbers may come from a damaged file: none of them is negative.
  p.currentStoryIndex = std::max(p.currentStoryIndex, 0);
  p.storyIndexWhenUpdateStarted = std::max(p.storyIndexWhenUpdateStarted, 0);
  const int i = p.currentStoryIndex;
  if (p.previousStoryCount <= 0) p.previousStoryCount = n;
  const int previous = p.previousStoryCount;
  if (previous < n && !p.isUpdateInProgress) { // stories were added since the count was recorded
    p.isUpdateInProgress = true;
    p.storyIndexWhenUpdateStarted = i;
  }
  const int started = p.storyIndexWhenUpdateStarted;
  const int offset = started < previous ? 0 : started % previous;
  if (p.isUpdateInProgress && i >= static_cast<long long>(offset) + n) { // the new stories have all been offered
    p.isUpdateInProgress = false;
    p.storyIndexWhenUpdateStarted = 0;
    p.previousStoryCount = n;
  }
  if (started >= previous && p.isUpdateInProgress) return Mod(i - offset, n);

  std::vector<int> repeatable;
  for (int s = 0; s < n; ++s)
    if (canRepeat[static_cast<std::size_t>(s)]) repeatable.push_back(s);
  if (!repeatable.empty() && i >= n) {
    const int k = i - n, r = static_cast<int>(repeatable.size());
    return CycleOrder(repeatable, k / r)[static_cast<std::size_t>(k % r)];
  }
  return Mod(i, n);
}

} // namespace game
