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

// A bone that cannot be found (no such character or bone) still shows the
// mark, with a warning: the story goes on rather than stalling.
eng::Task StartCensor(CommandContext ctx, std::string boneID, int characterIndex) {
  auto* characters = Pelno::FindService<CharacterService>();
  if (characters) characters->StartCensor(boneID, static_cast<CharacterType>(characterIndex));
  if (!characters || !characters->CensorObject())
    eng::Log::Warning("Story '" + ctx.storyId + "' event '" + ctx.eventId + "': no bone '" + boneID + "' to censor");
  if (auto* popups = Pelno::FindService<PopupService>()) popups->Show<CensorPopup>();
  co_await eng::NextFrame();
}

eng::Task StopCensor(CommandContext) {
  if (auto* characters = Pelno::FindService<CharacterService>()) characters->StopCensor();
  if (auto* popups = Pelno::FindService<PopupService>()) popups->Hide<CensorPopup>();
  co_await eng::NextFrame();
}

const bool censorCommandsAdded = [] {
  CommandTable& table = CommandTable::Get();
  table.Add(MakeCommand<std::string, int>("StartCensor", {{{"boneID"}, {"characterIndex", "0"}}}, &StartCensor));
  table.Add(MakeCommand<>("StopCensor", {}, &StopCensor));
  return true;
}();

} // namespace
} // namespace game
