#pragma once
// The command runner. For every action event the event service applies, it
// binds each result function to a command of the CommandTable, starts them
// all in the same frame, and reports the event's step completed once the
// last one has finished. A call that does not bind, or a command that fails,
// logs an error naming the story, the event and the command; the other
// commands keep running, but the step is never reported, so the story waits
// there (the checker, streamer-lint, finds such calls before they ship).
#include <memory>
#include <optional>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "game/story/CommandContext.h"
#include "game/story/ResultFunction.h"
#include "game/stream/LiveStreamData.h"
#include "game/stream/SpecificCommentsData.h"

namespace game {

class LSService;
class ResultActionEvent;

class ResultActionCall : public eng::Component {
public:
  ENG_TYPE(ResultActionCall)

  // The comments of the action event most recently applied.
  const eng::AssetRef<SpecificCommentsData>& SpecificComments() const { return specificComments; }
  LiveStreamData* Data(); // the stream's numbers, cached on first use
  LSService* Stream() const { return lsService.Get(); }

  void HandleOnResultFunction(std::shared_ptr<ResultActionEvent> lsEvent);

protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

private:
  eng::Routine CRRun(std::shared_ptr<ResultActionEvent> lsEvent);
  std::optional<eng::Task> CallFunction(const ResultActionEvent& lsEvent, const ResultFunction& function,
                                        const std::shared_ptr<CommandRun>& run);

  LiveStreamData* _data = nullptr;
  eng::AssetRef<SpecificCommentsData> specificComments;
  eng::Ref<LSService> lsService;
  eng::ScopedConnection subscription_;
  eng::ScopedConnection dropped_;
};

} // namespace game
