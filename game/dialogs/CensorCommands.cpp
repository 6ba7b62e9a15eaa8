// The story commands that censor a body part. The character service keeps
// the bone covered; the pop-up above it, which the character service
// cannot reach, is shown and hidden here.
#include <string>

#include "engine/core/Log.h"
#include "game/core/Pelno.h"
#include "game/dialogs/CensorPopup.h"
#include "game/room/characters/CharacterService.h"
#include "game/story/CommandTable.h"
#include "game/ui/PopupService.h"

namespace game {
namespace {

eng::Task StartCensor(CommandContext ctx, std::string boneID, int characterIndex) {
  auto* characters = Pelno::GetService<CharacterService>();
  auto* popups = Pelno::GetService<PopupService>();
  if (!characters || !popups) {
    ctx.Fail("there is no character or pop-up service");
    co_return;
  }
  characters->StartCensor(boneID, static_cast<CharacterType>(characterIndex));
  if (!characters->CensorObject())
    eng::Log::Warning("Story '" + ctx.storyId + "' event '" + ctx.eventId + "': no bone '" + boneID +
                      "' to censor; the mark shows where it was last put");
  popups->Show<CensorPopup>();
  co_await eng::NextFrame();
}

eng::Task StopCensor(CommandContext) {
  if (auto* characters = Pelno::FindService<CharacterService>()) characters->StopCensor();
  if (auto* popups = Pelno::FindService<PopupService>()) popups->Hide<CensorPopup>();
  co_await eng::NextFrame();
}

const bool registered = [] {
  CommandTable& table = CommandTable::Get();
  table.Add(MakeCommand<std::string, int>("StartCensor", {{{"boneID"}, {"characterIndex", "0"}}}, &StartCensor));
  table.Add(MakeCommand<>("StopCensor", {}, &StopCensor));
  return true;
}();

} // namespace
} // namespace game
