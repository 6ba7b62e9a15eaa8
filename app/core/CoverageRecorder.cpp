/*
 * Follows a running game from a hook in the engine's late phase and adds what it sees to the
 * shared coverage data. Each step registers the stories, subscribes to the current event service,
 * compares the game state with the last one seen and then checks for a stall. State changes open
 * and close a run; event, answer, action and error tallies count only while a run is open. The
 * same state changes choose the next story and ask the engine to quit once as many runs have ended
 * as there are stories.
 */
#include "app/core/CoverageRecorder.h"

#include "engine/core/Log.h"
#include "game/core/GameService.h"
#include "game/core/Pelno.h"
#include "game/levels/LevelService.h"
#include "game/story/DialogEvent.h"
#include "game/story/LSEventService.h"
#include "game/story/ResultActionEvent.h"
#include "game/story/ResultPopupEvent.h"
#include "game/story/StoryMap.h"

namespace app {
namespace {

// Where an entry sits in the copy that fires it: "EVENT#SLOT#ORDER", as StoryMap::Edge::Key().
std::string EntryKey(const game::ScripableObjectEvent& from, const game::NextActionDetail& entry) {
  // The entry is found by its address, so it must be a reference into the event's own lists; a
  // copy would not match. The third action of the second answer of "ask" gives "ask#1#2", the
  // first action of a result action "act" gives "act#-1#0". An entry that isn't found keeps -1 as
  // its order.
  int slot = -1, order = -1;
  if (const auto* dialog = dynamic_cast<const game::DialogEvent*>(&from)) {
    for (std::size_t s = 0; s < dialog->responses.size() && order < 0; ++s)
      for (std::size_t o = 0; o < dialog->responses[s].nextActions.size(); ++o)
        if (&dialog->responses[s].nextActions[o] == &entry) {
          slot = static_cast<int>(s);
          order = static_cast<int>(o);
          break;
        }
  } else if (const auto* action = dynamic_cast<const game::ResultActionEvent*>(&from)) {
    for (std::size_t o = 0; o < action->nextActions.size(); ++o)
      if (&action->nextActions[o] == &entry) order = static_cast<int>(o);
  }
  return from.eventId + "#" + std::to_string(slot) + "#" + std::to_string(order);
}

constexpr double kIdleStalls = 10; // no run starting for this many stall times ends the session

bool EndsARun(game::GameState s) {
  return s == game::GameState::Won || s == game::GameState::Failed || s == game::GameState::Skipped;
}

} // namespace

CoverageRecorder::CoverageRecorder(eng::Engine& engine, CoverageData& data, double stallSeconds)
    : engine_(engine), data_(data), stallSeconds_(stallSeconds) {
  // The hook and the log sink both capture this recorder, which is why the destructor has to
  // remove them and the class can't be copied.
  hook_ = engine_.AddHook(eng::Phase::Late, [this] { Step(); });
  logSink_ = eng::Log::AddSink([this](const eng::LogLine& line) {
    // Errors logged between runs belong to no story and are left out.
    if (line.level == eng::LogLevel::Error && inRun_)
      if (StoryCoverage* story = Current()) ++story->errors[line.text];
  });
}

CoverageRecorder::~CoverageRecorder() {
  engine_.RemoveHook(hook_);
  eng::Log::RemoveSink(logSink_);
}

// Looks the story up without creating it, so tallies for an id that was not registered are dropped
// instead of adding a nameless story to the report. Callers must handle null.
StoryCoverage* CoverageRecorder::Current() {
  auto it = data_.stories.find(storyId_);
  return it == data_.stories.end() ? nullptr : &it->second;
}

// The order matters. Stories are registered first so that a run starting in this step finds its
// entry, and the stall check comes last so that it sees the new state and progress time.
void CoverageRecorder::Step() {
  RegisterStories();
  if (auto* events = game::Pelno::FindService<game::LSEventService>(); events && events != followed_.Get())
    Follow(*events);
  if (auto* game = game::Pelno::FindService<game::GameService>(); game && game->CurrentGameState() != state_)
    OnStateChanged(game->CurrentGameState());
  CheckProgress();
}

// Every story of the active setup is reported, played or not.
void CoverageRecorder::RegisterStories() {
  // Tried again in each step until a setup is there, then done once per recorder.
  if (!storyOrder_.empty()) return;
  auto* levels = game::Pelno::FindService<game::LevelService>();
  const game::StorySetup* setup = levels ? levels->CurrentStorySetup() : nullptr;
  if (!setup) return;
  // Every story is loaded here: the game itself loads one when it plays it.
  for (std::size_t i = 0; i < setup->Stories().size(); ++i) {
    const auto story = setup->LoadStory(i);
    if (!story) continue;
    storyOrder_.push_back(story->StoryID());
    // Inserts the story only if it is new. A recorder for a later seed works on the same data, so
    // the tallies of earlier seeds stay and add up.
    auto& entry = data_.stories[story->StoryID()];
    entry.storyId = story->StoryID();
    entry.file = setup->Stories()[i].path();
  }
}

void CoverageRecorder::Follow(game::LSEventService& events) {
  followed_ = &events;
  // Drops the subscriptions to the former service before making new ones, so that one event isn't
  // counted through two sets of handlers.
  connections_.clear();
  connections_.emplace_back(events.OnEventFired.Subscribe([this](game::ScripableObjectEvent& e) { OnEventRaised(e); }));
  connections_.emplace_back(
      events.OnNextActionFired.Subscribe([this](const game::ScripableObjectEvent& from,
                                                const game::NextActionDetail& entry) { OnNextAction(from, entry); }));
  connections_.emplace_back(events.OnResultFunction.Subscribe(
      [this](const std::shared_ptr<game::ResultActionEvent>& action) { OnCommands(*action); }));
}

void CoverageRecorder::OnStateChanged(game::GameState state) {
  const game::GameState before = state_;
  state_ = state;
  auto* levels = game::Pelno::FindService<game::LevelService>();
  // Going from Paused to Playing resumes the open run and must not count as another one.
  if (state == game::GameState::Playing && before != game::GameState::Paused && !inRun_) {
    storyId_ = levels ? levels->CurrentStoryID() : std::string();
    inRun_ = true;
    lastProgress_ = eng::Time::time();
    hooked_.clear();
    if (StoryCoverage* story = Current()) ++story->runs;
    return;
  }
  if (inRun_ && EndsARun(state)) {
    if (StoryCoverage* story = Current()) {
      // A stalled run was ended as a fail by CheckProgress, so the flag is tested first; otherwise
      // the run would show up as failed. Any other end that isn't a win, Skipped included, counts
      // as failed.
      if (endingStuck_) ++story->stuck;
      else if (state == game::GameState::Won) ++story->won;
      else ++story->failed;
    }
  } else if (!inRun_ && state == game::GameState::Skipped) { // declined before it started
    // No run was opened, so storyId_ still names an earlier story or none; the declined one has to
    // be asked for.
    if (auto it = data_.stories.find(levels ? levels->CurrentStoryID() : ""); it != data_.stories.end())
      ++it->second.skipped;
  } else {
    return;
  }
  inRun_ = endingStuck_ = false;
  // Declined stories count too. With three stories the third end, whether played or declined,
  // makes this 3 and quits the session. It must be raised before ChooseNextStory, which uses it as
  // the next index.
  ++runsEnded_;
  lastProgress_ = eng::Time::time();
  ChooseNextStory();
  if (runsEnded_ >= static_cast<int>(storyOrder_.size())) engine_.Quit();
}

void CoverageRecorder::OnEventRaised(game::ScripableObjectEvent& copy) {
  // Set even outside a run, since the idle limit in CheckProgress measures from the same time.
  lastProgress_ = eng::Time::time();
  StoryCoverage* story = inRun_ ? Current() : nullptr;
  if (!story) return;
  ++story->events[copy.eventId];
  if (dynamic_cast<game::ResultPopupEvent*>(&copy)) ++story->results[copy.eventId];
  // A recursive dialog is raised again as the same copy: follow it once.
  std::erase_if(hooked_, [](const auto& w) { return w.expired(); });
  for (const auto& w : hooked_)
    if (w.lock().get() == &copy) return;
  hooked_.push_back(copy.weak_from_this());
  // Copies may outlive the recorder (pop-ups hold them until the scene goes).
  std::weak_ptr<CoverageRecorder*> weak = self_;
  copy.SubscribeComplete([weak](game::ScripableObjectEvent&, game::Outcome) {
    if (auto self = weak.lock()) (*self)->lastProgress_ = eng::Time::time();
  });
  if (auto* dialog = dynamic_cast<game::DialogEvent*>(&copy))
    dialog->onAnswer.Subscribe([weak, id = copy.eventId](game::DialogEvent& d, const game::Answer& answer) {
      auto self = weak.lock();
      if (!self) return;
      (*self)->lastProgress_ = eng::Time::time();
      StoryCoverage* s = (*self)->inRun_ ? (*self)->Current() : nullptr;
      // The slot is the answer's offset in the dialog's response list, so the second answer of
      // "ask" is tallied as "ask#1". A result outside the list is ignored.
      const auto slot = &answer - d.responses.data();
      if (s && slot >= 0 && slot < static_cast<std::ptrdiff_t>(d.responses.size()))
        ++s->answers[StoryCoverage::AnswerKey(id, static_cast<int>(slot))];
    });
}

void CoverageRecorder::OnNextAction(const game::ScripableObjectEvent& from, const game::NextActionDetail& entry) {
  StoryCoverage* story = inRun_ ? Current() : nullptr;
  if (!story) return;
  // Report looks fired actions up by StoryMap::Edge::Key(), so EntryKey has to build exactly the
  // same string.
  ++story->nextActions[EntryKey(from, entry)];
  ++story->statuses[game::StoryMap::StatusName(entry.resultStatusType)];
}

void CoverageRecorder::OnCommands(const game::ResultActionEvent& action) {
  StoryCoverage* story = inRun_ ? Current() : nullptr;
  if (!story) return;
  for (const auto& fn : action.resultFunctions) ++story->commands[fn.functionToCall];
}

// A run that waits too long is stuck: note the step it waits on and end it.
void CoverageRecorder::CheckProgress() {
  // With a stall limit of 180 seconds, the session quits after more than 1800 game seconds with no
  // run open.
  if (!inRun_ && eng::Time::time() - lastProgress_ > kIdleStalls * stallSeconds_) engine_.Quit();
  // Nothing is judged while the game is paused, but resuming doesn't reset the progress time. The
  // endingStuck_ test keeps one stall from being recorded again in later steps.
  if (!inRun_ || endingStuck_ || state_ != game::GameState::Playing) return;
  if (eng::Time::time() - lastProgress_ < stallSeconds_) return;
  auto* events = followed_.Get();
  StoryCoverage* story = Current();
  const auto open = events ? events->OpenEvents() : std::vector<std::shared_ptr<game::ScripableObjectEvent>>{};
  // The last open event is taken as the step the run waits on. An empty id means that no event was
  // open, which the report words as never having got to the initial event.
  if (story) ++story->stuckAt[open.empty() ? std::string() : open.back()->eventId];
  // Set before the story is ended, so that the state change that follows is counted as stuck and
  // not as failed.
  endingStuck_ = true;
  if (events) events->EndStory(false);
}

// For a run still open when the driver stops: no further step will see it end, so it is tallied
// here. Clearing inRun_ makes a second call do nothing.
void CoverageRecorder::EndSession() {
  if (!inRun_) return;
  if (StoryCoverage* story = Current()) {
    ++story->stuck;
    auto* events = followed_.Get();
    const auto open = events ? events->OpenEvents() : std::vector<std::shared_ptr<game::ScripableObjectEvent>>{};
    ++story->stuckAt[open.empty() ? std::string() : open.back()->eventId];
  }
  inRun_ = false;
}

// The next story in the setup's order plays next, whatever this one's result.
void CoverageRecorder::ChooseNextStory() {
  auto* levels = game::Pelno::FindService<game::LevelService>();
  if (!levels || storyOrder_.empty()) return;
  // After the first of three runs the index is 1; after the third it wraps to 0, which keeps it
  // inside the list.
  levels->SetCurrentStoryIndex(runsEnded_ % static_cast<int>(storyOrder_.size()));
}

} // namespace app
