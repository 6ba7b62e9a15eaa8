#pragma once
// Watches a game the autoplay bot plays and tallies, story by story, what
// the runs reached (Coverage.h): every event raised, answer taken, next
// action fired (and with which status), command run, result pop-up shown,
// every win and fail, and the errors the game logged meanwhile.
//
// It also steers the session: after each run it sets the story index to the
// next story of the active setup, so a session plays each story once, in
// list order, whatever was won. And it keeps runs from hanging: a story
// that makes no progress (no event raised, answered or ended) for
// `stallSeconds` of game time is recorded as stuck at the step it waits on
// and ended as a fail, and the session goes on with the next story. The
// session ends (the engine is asked to quit) once every story was played,
// or when no run starts for ten times that long: the stories not played
// are reported as never started.
#include <memory>
#include <string>
#include <vector>

#include "app/core/Coverage.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/core/GameState.h"

namespace game {
class LSEventService;
class ScripableObjectEvent;
class ResultActionEvent;
struct NextActionDetail;
} // namespace game

namespace app {

class CoverageRecorder {
public:
  CoverageRecorder(eng::Engine& engine, CoverageData& data, double stallSeconds);
  ~CoverageRecorder();
  CoverageRecorder(const CoverageRecorder&) = delete;
  CoverageRecorder& operator=(const CoverageRecorder&) = delete;

  int runsEnded() const { return runsEnded_; }
  // Ends the session's open run, if one is open, as stuck (the session ran out of time).
  void EndSession();

private:
  void Step();
  void RegisterStories();
  void Follow(game::LSEventService& events);
  void OnStateChanged(game::GameState state);
  void OnEventRaised(game::ScripableObjectEvent& copy);
  void OnNextAction(const game::ScripableObjectEvent& from, const game::NextActionDetail& entry);
  void OnCommands(const game::ResultActionEvent& action);
  void CheckProgress();
  void ChooseNextStory();
  StoryCoverage* Current();

  eng::Engine& engine_;
  CoverageData& data_;
  double stallSeconds_;
  int hook_ = 0, logSink_ = 0;
  eng::Ref<game::LSEventService> followed_;
  std::vector<eng::ScopedConnection> connections_;
  std::vector<std::weak_ptr<game::ScripableObjectEvent>> hooked_; // copies whose answers and end are followed
  std::vector<std::string> storyOrder_;                           // story ids of the active setup, in order
  std::string storyId_;                                           // the story of the open run
  game::GameState state_ = game::GameState::Ready;
  bool inRun_ = false, endingStuck_ = false;
  double lastProgress_ = 0; // game time of the latest progress in a run, or of the latest run's end
  int runsEnded_ = 0;
  std::shared_ptr<CoverageRecorder*> self_ = std::make_shared<CoverageRecorder*>(this);
};

} // namespace app
