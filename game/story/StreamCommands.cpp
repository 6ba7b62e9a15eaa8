// The commands on the stream's numbers, the followers, the chat's scripted
// lines and plain waiting.
// Each logs its literal followed by the value in the invariant format.
#include <string>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/core/DataService.h"
#include "game/core/ExtensionHelpers.h"
#include "game/core/Pelno.h"
#include "game/story/CommandTable.h"
#include "game/story/ResultActionCall.h"
#include "game/story/WaitWhileWalking.h"
#include "game/stream/LSService.h"

namespace game {
namespace {

void LogValue(const char* literal, double value) { eng::Log::Info(literal + eng::fmtnum::Plain(value)); }

eng::Task AddHappiness(CommandContext ctx, float amount) {
  LogValue("Happiness Added ", amount);
  if (auto* data = ctx.Data()) data->SetHappinessValue(data->happinessValue() + amount);
  co_return;
}

eng::Task SetHappiness(CommandContext ctx, float amount) {
  LogValue("Happiness Set To: ", amount);
  if (auto* data = ctx.Data()) data->SetHappinessValue(amount);
  co_await eng::Delay(10);
}

eng::Task AddWatcherPleasure(CommandContext ctx, float amount) {
  LogValue("Watcher Pleasure Added ", amount);
  if (auto* data = ctx.Data()) data->SetWatcherPleasure(data->watcherPleasure() + amount);
  co_return;
}

eng::Task SetWatcherPleasure(CommandContext ctx, float amount) {
  LogValue("Watcher Pleasure Set To: ", amount);
  if (auto* data = ctx.Data()) data->SetWatcherPleasure(amount);
  co_await eng::Delay(10);
}

eng::Task AddFollower(CommandContext ctx, int amount) {
  eng::Log::Info("Follower Added " + std::to_string(amount));
  if (auto* data = Pelno::GetService<DataService>())
    data->SetFollowerCount(ExtensionHelpers::AddSaturated(amount, data->FollowerCount()));
  else ctx.Fail("there is no data service");
  co_return;
}

// The percentage factor is a 32-bit float (10 % is 0.099999994), the rest double.
double ChangedByPercent(double count, float percentage, int sign) {
  const float factor = percentage * 0.01f;
  return count + sign * (count * static_cast<double>(factor));
}

eng::Task IncreaseWatcherCount(CommandContext ctx, float percentage) {
  if (auto* data = ctx.Data()) data->SetWatcherCount(ChangedByPercent(data->watcherCount(), percentage, +1));
  co_await eng::Delay(10);
}

eng::Task DecreaseWatcherCount(CommandContext ctx, float percentage) {
  if (auto* data = ctx.Data()) data->SetWatcherCount(ChangedByPercent(data->watcherCount(), percentage, -1));
  co_await eng::Delay(10);
}

eng::Task WaitWhile(CommandContext, float duration) { co_await eng::Delay(CommandContext::DelayMs(duration)); }

// Puts the latest action event's scripted lines in the chat: about
// `effectRate` of the comments that follow are drawn from them. The rate is
// set on a copy, so the authored lines start afresh in the next story.
eng::Task FireSpecificComments(CommandContext ctx, bool waitWhileWalking, float preDelay, float effectRate) {
  co_await WaitWhileWalking(waitWhileWalking);
  co_await eng::Delay(CommandContext::DelayMs(preDelay));
  LSService* stream = ctx.Stream();
  if (!stream) co_return;
  if (!ctx.runner->SpecificComments()) {
    // Nothing to show is no reason to hold the story up.
    eng::Log::Warning("Story '" + ctx.storyId + "' event '" + ctx.eventId +
                      "': FireSpecificComments without specificComments");
    co_return;
  }
  auto comments = std::make_shared<SpecificCommentsData>();
  comments->comments = ctx.runner->SpecificComments()->comments;
  comments->SetEffectRate(effectRate);
  stream->SetSpecificComments(std::move(comments));
}

// Speeds the spawners up for a while; finishes without waiting for the boost to end.
eng::Task BoostSpawner(CommandContext ctx, bool waitWhileWalking, float preDelay, float duration, float boostRate) {
  co_await WaitWhileWalking(waitWhileWalking);
  co_await eng::Delay(CommandContext::DelayMs(preDelay));
  if (LSService* stream = ctx.Stream()) stream->BoostSpawner(duration, boostRate);
}

eng::Task ResetSpecificComments(CommandContext ctx) {
  if (auto* stream = ctx.Stream()) stream->ResetSpecificComments();
  co_await eng::Delay(10);
}

const bool streamCommandsAdded = [] {
  auto& table = CommandTable::Get();
  table.Add(MakeCommand<float>("AddHappiness", {{{"amount"}}}, &AddHappiness));
  table.Add(MakeCommand<float>("SetHappiness", {{{"amount"}}}, &SetHappiness));
  table.Add(MakeCommand<float>("AddWatcherPleasure", {{{"amount"}}}, &AddWatcherPleasure));
  table.Add(MakeCommand<float>("SetWatcherPleasure", {{{"amount"}}}, &SetWatcherPleasure));
  table.Add(MakeCommand<int>("AddFollower", {{{"amount"}}}, &AddFollower));
  table.Add(MakeCommand<float>("IncreaseWatcherCount", {{{"percentage"}}}, &IncreaseWatcherCount));
  table.Add(MakeCommand<float>("DecreaseWatcherCount", {{{"percentage"}}}, &DecreaseWatcherCount));
  table.Add(MakeCommand<float>("WaitWhile", {{{"duration"}}}, &WaitWhile));
  table.Add(MakeCommand<bool, float, float>("FireSpecificComments",
                                            {{{"waitWhileWalking", "false"}, {"preDelay", "0"}, {"effectRate", "0.5"}}},
                                            &FireSpecificComments));
  table.Add(MakeCommand<>("ResetSpecificComments", {}, &ResetSpecificComments));
  table.Add(MakeCommand<bool, float, float, float>(
      "BoostSpawner", {{{"waitWhileWalking", "false"}, {"preDelay", "0"}, {"duration", "5"}, {"boostRate", "2"}}},
      &BoostSpawner));
  return true;
}();

} // namespace
} // namespace game
