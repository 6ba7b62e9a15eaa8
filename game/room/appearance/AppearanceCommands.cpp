// The story command on the main character's looks: losing hair.
#include "engine/core/Engine.h"
#include "game/room/appearance/HairController.h"
#include "game/story/CommandTable.h"

namespace game {
namespace {

// Waits the whole effect: its delay and its length, in whole milliseconds.
eng::Task LossHair(CommandContext ctx, float time, float delayTime) {
  auto* hair = eng::FindObjectOfType<HairController>(true); // a hair already gone loses nothing more
  if (!hair) {
    ctx.Fail("there is no hair controller in the room");
    co_return;
  }
  hair->LossHair(time, delayTime);
  co_await eng::Delay(static_cast<int>(time * 1000 + delayTime * 1000));
}

const bool appearanceCommandsAdded = [] {
  CommandTable::Get().Add(MakeCommand<float, float>("LossHair", {{{"time"}, {"delayTime"}}}, &LossHair));
  return true;
}();

} // namespace
} // namespace game
