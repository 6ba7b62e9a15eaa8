// The story commands on the room's props, fixtures and particle effects.
#include <string>

#include "game/core/Pelno.h"
#include "game/room/RoomVocabulary.h"
#include "game/room/objects/InteractableObjectHandler.h"
#include "game/room/objects/InteractableObjectService.h"
#include "game/room/objects/ObjectService.h"
#include "game/room/particles/ParticleService.h"
#include "game/story/CommandTable.h"
#include "game/story/WaitWhileWalking.h"

namespace game {
namespace {

// Reports a missing service as a failure of the command, such as "there is no particle service",
// and returns null, so callers must still test the result.
template <class T> T* Needed(const CommandContext& ctx, const char* what) {
  auto* service = Pelno::GetService<T>();
  if (!service) ctx.Fail(std::string("there is no ") + what);
  return service;
}

eng::Task PlayParticleByID(CommandContext ctx, bool waitWhileWalking, std::string id, float preDelay) {
  // The walk is waited out first, so preDelay counts from its end: a walk of 3 seconds and a
  // preDelay of 2 play the particle after about 5.
  co_await WaitWhileWalking(waitWhileWalking);
  co_await eng::Delay(CommandContext::DelayMs(preDelay));
  // The service is looked up after both waits, so no pointer to it is held while the command is
  // suspended.
  if (auto* particles = Needed<ParticleService>(ctx, "particle service")) particles->PlayParticleByID(id);
}

eng::Task StopParticleByID(CommandContext ctx, bool waitWhileWalking, std::string id, float preDelay) {
  co_await WaitWhileWalking(waitWhileWalking);
  co_await eng::Delay(CommandContext::DelayMs(preDelay));
  // The id is the one given to PlayParticleByID; the waits run in the same order there, so equal
  // delays keep a play and a stop in step.
  if (auto* particles = Needed<ParticleService>(ctx, "particle service")) particles->StopParticleByID(id);
}

// Starts the fixture's reaction and goes on without waiting for it.
eng::Task InteractObject(CommandContext ctx, std::string id, float preDelay) {
  // The delay is handed to the fixture instead of being awaited here. With preDelay 2 the command
  // ends after about 10 milliseconds and the fixture reacts 2 seconds later. An id no fixture
  // lists is passed over without a failure.
  if (auto* fixtures = Needed<InteractableObjectService>(ctx, "interactable object service"))
    if (InteractableObjectHandler* fixture = fixtures->GetInteractableObjectByID(id)) fixture->Interact(id, preDelay);
  co_await eng::Delay(10);
}

// Shows or removes the props of a key, then waits as long as they take to
// appear or go.
eng::Task ChangeByKey(CommandContext ctx, float preDelay, std::string key,
                      void (ObjectService::*change)(const std::string&)) {
  co_await eng::Delay(CommandContext::DelayMs(preDelay));
  auto* props = Needed<ObjectService>(ctx, "object service");
  // Needed has already reported the failure; leaving here skips both the change and the second
  // wait.
  if (!props) co_return;
  (props->*change)(key);
  // The duration must be read after the change, because props set it in Init and may set it anew
  // in Destroy. Read earlier, it could belong to the previous state.
  co_await eng::Delay(CommandContext::DelayMs(props->GetTweenDuration(key)));
}

// Not a coroutine itself: it hands back ChangeByKey's task. That is sound because ChangeByKey
// takes its arguments by value, so the task does not refer to this call's parameters.
eng::Task RemoveObjectByKey(CommandContext ctx, float preDelay, std::string key) {
  return ChangeByKey(std::move(ctx), preDelay, std::move(key), &ObjectService::RemoveObjectByKey);
}

eng::Task AddObjectByKey(CommandContext ctx, float preDelay, std::string key) {
  return ChangeByKey(std::move(ctx), preDelay, std::move(key), &ObjectService::AddObjectByKey);
}

// Initialising this constant runs the lambda during static initialisation, which adds the commands
// without an explicit call. The file has to be linked into the program for that to happen.
const bool objectCommandsAdded = [] {
  CommandTable& table = CommandTable::Get();
  // The last argument of Checked is the position of the id among the command's parameters, counted
  // from 0. In PlayParticleByID the id comes second, hence 1; in InteractObject it comes first,
  // hence 0. Reordering parameters means changing this number too.
  constexpr auto Checked = &RoomVocabulary::Checked;
  // The template types, the named parameters and the function's parameters after the context must
  // keep the same order. A name without a second string, such as "id", has no default.
  table.Add(
      Checked(MakeCommand<bool, std::string, float>(
                  "PlayParticleByID", {{{"waitWhileWalking", "false"}, {"id"}, {"preDelay", "0"}}}, &PlayParticleByID),
              RoomIdKind::ParticleKey, 1));
  table.Add(
      Checked(MakeCommand<bool, std::string, float>(
                  "StopParticleByID", {{{"waitWhileWalking", "false"}, {"id"}, {"preDelay", "0"}}}, &StopParticleByID),
              RoomIdKind::ParticleKey, 1));
  table.Add(Checked(MakeCommand<std::string, float>("InteractObject", {{{"id"}, {"preDelay", "0"}}}, &InteractObject),
                    RoomIdKind::InteractableId, 0));
  // Here preDelay comes before the key, the reverse of InteractObject, so the checked position is
  // 1.
  table.Add(
      Checked(MakeCommand<float, std::string>("RemoveObjectByKey", {{{"preDelay", "0"}, {"key"}}}, &RemoveObjectByKey),
              RoomIdKind::ObjectKey, 1));
  table.Add(Checked(MakeCommand<float, std::string>("AddObjectByKey", {{{"preDelay", "0"}, {"key"}}}, &AddObjectByKey),
                    RoomIdKind::ObjectKey, 1));
  return true;
}();

} // namespace
} // namespace game
