#pragma once
// The story a game scene is to play, on its way to the level service.
//
// In order: which stories repeat, when the choice needs it and the setup
// does not know it yet (read from the story files on the loader thread,
// then kept by the setup); the choice; the chosen story's file and the
// files it names read and parsed on the loader thread; the story built from
// them on the main thread, where the asset cache lives. A story that does
// not load is reported (StorySetup::LoadStory names it) and the next one in
// the list is tried, until one loads or every one has failed. A story whose
// data is at hand (given with the setup, or loaded already) reads nothing.
//
// Nothing here waits unless asked: Poll() advances as far as the loader
// thread has got; Finish() waits for it (in the browser, a load made to be
// waited for does its reading then, on the waiting thread).
#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <vector>

#include "engine/core/Assets.h"
#include "game/levels/StorySetup.h"

namespace game {

class StoryLoad {
public:
  // The position in the setup of the story to play, from one repeat flag a
  // story; -1 for none.
  using Choose = std::function<int(const std::vector<bool>& canRepeat)>;

  static constexpr int kReadAheadDepth = 2; // the story, what it names, and what those name

  // `needsRepeatFlags`: the choice reads them (the first pass is over);
  // otherwise it is given all-false flags at once. `waitedFor`: the caller
  // finishes the load with Finish() rather than polling it.
  StoryLoad(std::shared_ptr<const StorySetup> setup, bool needsRepeatFlags, Choose choose, bool waitedFor);
  ~StoryLoad(); // stops reading repeat flags; waits for a file being read
  StoryLoad(const StoryLoad&) = delete;
  StoryLoad& operator=(const StoryLoad&) = delete;

  // Advances without waiting; true once done.
  bool Poll() { return Step(false); }
  // Done now: waits for the loader thread.
  void Finish() { Step(true); }
  bool done() const { return stage_ == Stage::Done; }
  // The story that loaded; null while on its way, or when none did.
  const std::shared_ptr<const StoryData>& story() const { return story_; }

private:
  enum class Stage { RepeatFlags, Story, Done };
  bool Step(bool wait);
  void Chosen(int index);
  void StartCandidate();

  std::shared_ptr<const StorySetup> setup_;
  Choose choose_;
  bool waitedFor_;
  Stage stage_ = Stage::Story;
  std::shared_ptr<std::atomic<bool>> cancelled_ = std::make_shared<std::atomic<bool>>(false);
  std::future<std::vector<bool>> repeatFlags_;
  std::future<std::vector<eng::ParsedFile>> files_;
  std::size_t first_ = 0, tried_ = 0; // the story tried is (first_ + tried_) mod the story count
  std::shared_ptr<const StoryData> story_;
};

} // namespace game
