// The story commands that act on characters. Character parameters are
// CharacterType values; looking one up may spawn it from the story's
// definitions (CharacterService::GetCharacterByCharacterType).
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/core/Pelno.h"
#include "game/room/characters/CharacterChecks.h"
#include "game/room/characters/CharacterService.h"
#include "game/story/CommandTable.h"
#include "game/story/ResultActionCall.h"

namespace game {
namespace {

// The lookup behind the commands below. A missing service is reported through the context and null
// is still returned, so each caller has to test the pointer before using it.
CharacterService* Characters(const CommandContext& ctx) {
  auto* service = Pelno::GetService<CharacterService>();
  if (!service) ctx.Fail("there is no character service");
  return service;
}

// Starts the animation routine on the runner and waits for it, or for
// `standAlone` seconds while it goes on by itself.
eng::Task RunAnimation(CommandContext ctx, eng::Routine routine, bool waitForAnimationEnd, float standAlone) {
  // The routine is started on the runner instead of being awaited in place, which lets it outlive
  // this task when the command does not wait for it.
  const eng::RoutineHandle animation = ctx.runner->StartRoutine(std::move(routine));
  // Waiting ignores `standAlone`; not waiting ignores how long the animation takes. With
  // `standAlone` 0 and no wait, the story moves on almost at once while the character is still
  // acting.
  if (waitForAnimationEnd) co_await animation;
  else co_await eng::Delay(CommandContext::DelayMs(standAlone));
}

// Both delays and the repeats are handled inside the service's routine, so a waiting command lasts
// for preDelay, the animation and postDelay together. Without waiting, those delays still shape
// the routine, but the command itself lasts only `standAloneTime`. The literal 0 passed before
// `animPostDelay` is the loop time.
eng::Task SetCharacterAnimation(CommandContext ctx, std::string animationName, float preDelay, bool waitForAnimationEnd,
                                float standAloneTime, int repeatCount, float postDelay, int characterTypeIndex,
                                float animPostDelay) {
  CharacterService* characters = Characters(ctx);
  // Ends the command at once, without any delay, since there is nothing to wait for.
  if (!characters) co_return;
  co_await RunAnimation(ctx,
                        characters->SetAnimation(animationName, preDelay, waitForAnimationEnd, repeatCount, postDelay,
                                                 static_cast<CharacterType>(characterTypeIndex), 0, animPostDelay),
                        waitForAnimationEnd, standAloneTime);
}

// Differs from SetCharacterAnimation in handing over a loop time and a fixed 0 for the delay after
// the animation. There is no stand-alone parameter: when the command does not wait, it holds the
// story for a fixed 1 second.
eng::Task SetCharacterLoopAnimation(CommandContext ctx, std::string animationName, float loopTime, float preDelay,
                                    bool waitForAnimationEnd, int repeatCount, float postDelay,
                                    int characterTypeIndex) {
  // Logged before the service lookup, so the line shows that the command was reached even when no
  // character could be animated.
  eng::Log::Info("Character Animation changed to: " + animationName);
  CharacterService* characters = Characters(ctx);
  if (!characters) co_return;
  co_await RunAnimation(ctx,
                        characters->SetAnimation(animationName, preDelay, waitForAnimationEnd, repeatCount, postDelay,
                                                 static_cast<CharacterType>(characterTypeIndex), loopTime, 0),
                        waitForAnimationEnd, 1);
}

// The returned character is dropped, because the call is made for its side effect. If one of the
// type is already present, nothing is spawned and `spawnID` goes unused; for Me the call merely
// returns the player's character.
eng::Task SpawnCharacter(CommandContext ctx, int characterTypeIndex, std::string spawnID) {
  if (CharacterService* characters = Characters(ctx))
    characters->GetCharacterByCharacterType(static_cast<CharacterType>(characterTypeIndex), spawnID);
  // Reached with or without a service, so the command takes the same short pause in both cases.
  co_await eng::Delay(100);
}

// Removes all present characters of the type, not just one. The main character is not in the list
// the service walks, so Me leaves the streamer standing.
eng::Task DespawnCharacter(CommandContext ctx, int characterTypeIndex) {
  if (CharacterService* characters = Characters(ctx))
    characters->RemoveCharacterByCharacterType(static_cast<CharacterType>(characterTypeIndex));
  co_await eng::Delay(10);
}

// `lookTime` is handed to the character and not waited for here. With the defaults (0, 2, 0) the
// look is asked for 2 seconds, yet the command is over almost immediately; a story that should
// pause for the look needs a `postDelay` as well.
eng::Task FaceLookAt(CommandContext ctx, std::string boneID, int fromCharacterIndex, int toCharacterIndex,
                     float preDelay, float lookTime, float postDelay) {
  co_await eng::Delay(CommandContext::DelayMs(preDelay));
  // Looked up after the delay, so the characters are those present when the look begins, not those
  // present when the command was issued.
  if (CharacterService* characters = Characters(ctx))
    characters->Look(boneID, static_cast<CharacterType>(fromCharacterIndex),
                     static_cast<CharacterType>(toCharacterIndex), lookTime);
  co_await eng::Delay(CommandContext::DelayMs(postDelay));
}

eng::Task SetCharacterSpeed(CommandContext ctx, float speed, int characterIndex) {
  if (CharacterService* characters = Characters(ctx))
    characters->SetCharacterSpeed(speed, static_cast<CharacterType>(characterIndex));
  // The await is what makes this function a coroutine; without it the body would have to return a
  // Task itself.
  co_await eng::Delay(0);
}

// Tints the main character for `duration` seconds and then turns it back. The service call returns
// without waiting for the transition, so the fade counts towards the duration: with 2 seconds and
// a 0.5 second transition, the full colour holds for about 1.5 seconds.
eng::Task ChangeColor(CommandContext ctx, float preDelay, float duration) {
  co_await eng::Delay(CommandContext::DelayMs(preDelay));
  if (CharacterService* characters = Characters(ctx)) characters->ChangeColor(true);
  co_await eng::Delay(CommandContext::DelayMs(duration));
  // The service is fetched again because it may have gone during the wait, and a pointer kept from
  // before would then dangle. FindService is used here so that its absence at this point is not
  // reported as a failed command.
  if (auto* characters = Pelno::FindService<CharacterService>()) characters->ChangeColor(false);
}

// streamer-lint: the first of several findings, or "".
std::string FirstOf(std::initializer_list<std::string> findings) {
  // The list is built before the call, so all the checks in it have already run; their order only
  // decides which finding is reported.
  for (const std::string& f : findings)
    if (!f.empty()) return f;
  return "";
}

// `i` is the position in the command's parameter list, and that parameter must be declared int:
// `at` throws for a missing argument and `std::get` for one of another type. The number is cast
// without a range check.
CharacterType TypeArg(const std::vector<ParamValue>& args, std::size_t i) {
  return static_cast<CharacterType>(std::get<int>(args.at(i)));
}
// The reference points into `args` and must not be kept beyond it.
const std::string& TextArg(const std::vector<ParamValue>& args, std::size_t i) {
  return std::get<std::string>(args.at(i));
}

// Takes the definition by value and returns it with the check attached, so that making, checking
// and adding a command can be a single expression.
template <class F> CommandDef Checked(CommandDef def, F check) {
  def.checkInStory = check;
  return def;
}

// Registration happens while this constant is initialised, before anything calls into the file;
// the bool exists just to give the lambda something to initialise. In each entry the template
// types, the parameter names and the function's parameters after the context must keep the same
// order. A name with a second string has that text as its default. The indices in the checks count
// the same list from 0, so inserting a parameter means adjusting them too.
const bool characterCommandsAdded = [] {
  using Args = const std::vector<ParamValue>&;
  auto& table = CommandTable::Get();
  // Index 6 is `characterTypeIndex` and index 0 is `animationName`.
  table.Add(
      Checked(MakeCommand<std::string, float, bool, float, int, float, int, float>("SetCharacterAnimation",
                                                                                   {{{"animationName"},
                                                                                     {"preDelay", "0"},
                                                                                     {"waitForAnimationEnd", "true"},
                                                                                     {"standAloneTime", "0"},
                                                                                     {"repeatCount", "1"},
                                                                                     {"postDelay", "0"},
                                                                                     {"characterTypeIndex", "0"},
                                                                                     {"animPostDelay", "0"}}},
                                                                                   &SetCharacterAnimation),
              [](Args a, const StoryData& story) { return CheckAnimation(story, TypeArg(a, 6), TextArg(a, 0)); }));
  // `loopTime` takes a place near the front and there is no `standAloneTime`, so the type ends up
  // at index 6 here as well.
  table.Add(
      Checked(MakeCommand<std::string, float, float, bool, int, float, int>("SetCharacterLoopAnimation",
                                                                            {{{"animationName"},
                                                                              {"loopTime", "3"},
                                                                              {"preDelay", "0"},
                                                                              {"waitForAnimationEnd", "true"},
                                                                              {"repeatCount", "1"},
                                                                              {"postDelay", "0"},
                                                                              {"characterTypeIndex", "0"}}},
                                                                            &SetCharacterLoopAnimation),
              [](Args a, const StoryData& story) { return CheckAnimation(story, TypeArg(a, 6), TextArg(a, 0)); }));
  table.Add(Checked(
      MakeCommand<int, std::string>("SpawnCharacter", {{{"characterTypeIndex"}, {"spawnID", ""}}}, &SpawnCharacter),
      [](Args a, const StoryData& story) {
        // The spawn id is checked only for the other characters, since a lookup of Me ignores it.
        // An undefined character is listed first and so is reported ahead of a bad spawn id.
        return FirstOf({CheckCharacterDefined(story, TypeArg(a, 0)),
                        TypeArg(a, 0) == CharacterType::Me ? "" : CheckSpawnID(TextArg(a, 1))});
      }));
  // The lookup never has to spawn here, but a type the story does not define could not be present
  // either, so the definition is checked all the same.
  table.Add(Checked(MakeCommand<int>("DespawnCharacter", {{{"characterTypeIndex"}}}, &DespawnCharacter),
                    [](Args a, const StoryData& story) { return CheckCharacterDefined(story, TypeArg(a, 0)); }));
  table.Add(Checked(
      MakeCommand<std::string, int, int, float, float, float>("FaceLookAt",
                                                              {{{"boneID", "head"},
                                                                {"fromCharacterIndex", "0"},
                                                                {"toCharacterIndex"},
                                                                {"preDelay", "0"},
                                                                {"lookTime", "2"},
                                                                {"postDelay", "0"}}},
                                                              &FaceLookAt),
      [](Args a, const StoryData& story) {
        // The two characters are checked differently: the one at index 1 does the looking and need
        // only be defined, while the one at index 2 is looked at and must have the bone named at
        // index 0.
        return FirstOf({CheckCharacterDefined(story, TypeArg(a, 1)), CheckBone(story, TypeArg(a, 2), TextArg(a, 0))});
      }));
  // The speed comes first in this command, so the character type is at index 1.
  table.Add(
      Checked(MakeCommand<float, int>("SetCharacterSpeed", {{{"speed"}, {"characterIndex", "0"}}}, &SetCharacterSpeed),
              [](Args a, const StoryData& story) { return CheckCharacterDefined(story, TypeArg(a, 1)); }));
  // Added without a story check, as its two numbers name no character, animation or bone.
  table.Add(MakeCommand<float, float>("ChangeColor", {{{"preDelay", "0"}, {"duration", "2"}}}, &ChangeColor));
  return true;
}();

} // namespace
} // namespace game
