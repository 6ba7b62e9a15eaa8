/*
 * Carries a load from stage to stage. The constructor goes as far as it can without the loader
 * thread; after that, Step collects each finished future on the calling thread and starts the next
 * piece of work. Candidates are tried from the chosen index onward, wrapping round the list.
 */
#include "game/levels/StoryLoad.h"

#include "engine/core/Engine.h"
#include "engine/core/LoaderThread.h"

namespace game {

StoryLoad::StoryLoad(std::shared_ptr<const StorySetup> setup, bool needsRepeatFlags, Choose choose, bool waitedFor)
    : setup_(std::move(setup)), choose_(std::move(choose)), waitedFor_(waitedFor) {
  const std::size_t count = setup_ ? setup_->Stories().size() : 0;
  if (!needsRepeatFlags || count == 0) {
    // The flags are all false, but the list still has one entry a story, so the choice can take
    // the story count from its length.
    Chosen(choose_(std::vector<bool>(count, false)));
    return;
  }
  if (const std::vector<bool>* known = setup_->KnownRepeatFlags()) {
    Chosen(choose_(*known));
    return;
  }
  StorySetup::RepeatFlagReads reads = setup_->RepeatFlagsToRead();
  if (reads.files.empty()) {
    setup_->KeepRepeatFlags(reads.flags);
    Chosen(choose_(reads.flags));
    return;
  }
  stage_ = Stage::RepeatFlags;
  // The task owns its list of reads and shares the cancel flag, so it uses no member of this
  // object while it runs.
  repeatFlags_ = eng::OnLoaderThread([reads = std::move(reads), &assets = eng::Engine::Current().assets(),
                                      cancelled = cancelled_] { return reads.Read(assets, cancelled.get()); },
                                     waitedFor_);
}

StoryLoad::~StoryLoad() { cancelled_->store(true); }

bool StoryLoad::Step(bool wait) {
  while (stage_ != Stage::Done) {
    if (stage_ == Stage::RepeatFlags) {
      if (!wait && !eng::IsReady(repeatFlags_)) return false;
      std::vector<bool> flags = repeatFlags_.get();
      setup_->KeepRepeatFlags(flags);
      Chosen(choose_(flags));
      continue;
    }
    if (!wait && !eng::IsReady(files_)) return false;
    // With 5 stories, first_ = 3 and tried_ = 2 give (3 + 2) % 5 = 0, so the search goes on at the
    // front of the list.
    const std::size_t index = (first_ + tried_) % setup_->Stories().size();
    if ((story_ = setup_->LoadStory(index, files_.get()))) {
      stage_ = Stage::Done;
      break;
    }
    ++tried_;
    StartCandidate();
  }
  return true;
}

void StoryLoad::Chosen(int index) {
  if (index < 0 || !setup_ || setup_->Stories().empty()) {
    stage_ = Stage::Done;
    return;
  }
  first_ = static_cast<std::size_t>(index) % setup_->Stories().size();
  tried_ = 0;
  stage_ = Stage::Story;
  StartCandidate();
}

// The next story to try: built at once when nothing needs reading, else its
// files go to the loader thread.
void StoryLoad::StartCandidate() {
  const std::size_t count = setup_->Stories().size();
  for (; tried_ < count; ++tried_) {
    const std::size_t index = (first_ + tried_) % count;
    if (!setup_->StoryAtHand(index)) {
      // The set of loaded paths is taken here, before the task starts, so the task does not have
      // to ask the main thread's cache for it.
      files_ = eng::OnLoaderThread(
          [&assets = eng::Engine::Current().assets(), path = setup_->Stories()[index].path(),
           loaded = eng::Engine::Current().assets().LoadedPaths()] {
            return assets.ReadAhead(path, kReadAheadDepth, loaded);
          },
          waitedFor_);
      return;
    }
    if ((story_ = setup_->LoadStory(index))) break;
  }
  // Reached when a story was built at once and also when no candidate was left; story_ is null
  // only in the second case.
  stage_ = Stage::Done;
}

} // namespace game
