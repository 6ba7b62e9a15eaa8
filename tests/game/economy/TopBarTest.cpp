// The top bar and the panels that follow the game state.
#include <gtest/gtest.h>

#include "EconomyFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "game/core/DataService.h"
#include "game/core/GameService.h"
#include "game/economy/GameStatePanel.h"
#include "game/economy/TopBarHandler.h"
#include "game/senders/SenderDataService.h"
#include "game/story/CommandTable.h"

namespace economy_tests {
namespace {

// Each test starts from a ready bar: the services, the user name and the follower count exist
// first, then the bar's node is built and switched on as the constructor's last step.
class TopBarTest : public EconomyTest {
protected:
  TopBarTest() {
    Make("Game")->AddComponent<game::GameService>();
    data = Make("Data")->AddComponent<game::DataService>();
    data->SetUserName("Nova");
    data->SetFollowerCount(1500);
    eng::SceneObject* o = Node("TopBar");
    bar = o->AddComponent<game::TopBarHandler>();
    // The labels and input fields are assigned before Activate(o), so the handler has something to
    // write into when its object comes on.
    bar->userNameField = Field("Name", o);
    bar->userTitleField = Field("Title", o);
    bar->followerCount = Node("Followers", o)->AddComponent<eng::Text>();
    bar->liveCount = Node("Live", o)->AddComponent<eng::Text>();
    Activate(o);
  }
  eng::InputField* Field(const char* name, eng::SceneObject* parent) {
    eng::SceneObject* o = Node(name, parent);
    auto* field = o->AddComponent<eng::InputField>();
    field->textComponent = Node("Text", o)->AddComponent<eng::Text>();
    return field;
  }
  // The half second after the change lets the bar or panel finish showing or hiding, so a check
  // right after SetState reads the settled state.
  void SetState(game::GameState state) {
    game::Pelno::GetService<game::GameService>()->SetCurrentGameState(state);
    RunFor(0.5);
  }
  game::DataService* data = nullptr;
  game::TopBarHandler* bar = nullptr;
};

TEST_F(TopBarTest, ItShowsThePlayerAndFollowsTheFollowerCount) {
  RunFor(0.5);
  ASSERT_TRUE(bar->IsVisible());
  EXPECT_EQ(bar->userNameField->text(), "Nova");
  EXPECT_EQ(bar->followerCount->text(), "1.50k");
  // No time passes before the next check, so the label has to follow the change within this call.
  // 1500 was shown shortened as 1.50k; 2 is below a thousand and is printed as it is.
  data->SetFollowerCount(2);
  EXPECT_EQ(bar->followerCount->text(), "2");
}

// The avatar is the player's streamer: the neutral picture until the first
// choice, then the chosen streamer's, also when the choice comes while the
// bar shows.
TEST_F(TopBarTest, TheAvatarShowsTheChosenStreamer) {
  auto me = std::make_shared<game::CharacterDetails>();
  me->id = "Me";
  me->image = "senders/pictures/streamer.png";
  me->chosenImages = {"senders/pictures/streamer_a.png", "senders/pictures/streamer_b.png"};
  auto senderData = std::make_shared<game::SenderData>();
  senderData->definedSenders.push_back({game::CharacterType::Me, eng::AssetRef<game::CharacterDetails>(me)});
  eng::SceneObject* senders = Make("Senders");
  // The object stays off until senderData is assigned, so the service never comes on without its
  // senders.
  senders->SetActive(false);
  senders->AddComponent<game::SenderDataService>()->senderData = eng::AssetRef<game::SenderData>(senderData);
  senders->SetActive(true);
  bar->avatar = Node("Avatar", &bar->object())->AddComponent<eng::Image>();
  auto* game = game::Pelno::GetService<game::GameService>();
  RunFor(0.5);
  // The avatar image was added after the bar had come on. Playing hides the bar and Ready shows it
  // again, which gives it a chance to fill in the new image.
  SetState(game::GameState::Playing);
  SetState(game::GameState::Ready);
  EXPECT_EQ(bar->avatar->sprite, "senders/pictures/streamer.png") << "nobody chosen yet";
  // The choice is an index into chosenImages: 1 gives streamer_b and 0 gives streamer_a. Both are
  // made while the bar shows, and the sprite is checked without running a frame.
  for (const auto& [choice, picture] :
       {std::pair{1, "senders/pictures/streamer_b.png"}, std::pair{0, "senders/pictures/streamer_a.png"}}) {
    game->SetIsCharacterSelected(true);
    game->SetChosenCharacter(choice);
    EXPECT_EQ(bar->avatar->sprite, picture) << choice;
  }
}

TEST_F(TopBarTest, AnEditedNameOrTitleIsKeptWhenEditingEnds) {
  RunFor(0.5);
  bar->userNameField->SetText("Orbit");
  bar->userNameField->OnEndEdit.Raise("Orbit");
  // "Night Owl" is never put into the title field, so the stored title can only come from the
  // event's argument.
  bar->userTitleField->OnEndEdit.Raise("Night Owl");
  EXPECT_EQ(data->UserName(), "Orbit");
  EXPECT_EQ(data->UserTitle(), "Night Owl");
}

TEST_F(TopBarTest, ItShowsAtHomeAndInTheUpgradeScreensOnly) {
  struct Step {
    game::GameState state;
    bool visible;
  };
  // Hidden and visible states alternate, beginning with a hidden one while the bar shows, so every
  // step needs a real change and a bar that ignored the state would fail at once.
  const Step steps[] = {{game::GameState::Playing, false}, {game::GameState::ObjectUpgrade, true},
                        {game::GameState::Won, false},     {game::GameState::RoomUpgrade, true},
                        {game::GameState::Failed, false},  {game::GameState::Ready, true}};
  RunFor(0.5);
  for (const Step& step : steps) {
    SetState(step.state);
    EXPECT_EQ(bar->IsVisible(), step.visible) << static_cast<int>(step.state);
  }
}

TEST_F(TopBarTest, AGameStatePanelShowsItsPanelInItsStates) {
  auto* counter = Counter();
  auto* follow = counter->object().AddComponent<game::GameStatePanel>();
  follow->states = {game::GameState::Ready, game::GameState::Won};
  RunFor(0.5);
  // No state has been set yet, so this also relies on the game starting in one of the two listed
  // states.
  EXPECT_TRUE(counter->IsVisible());
  SetState(game::GameState::Playing);
  EXPECT_FALSE(counter->IsVisible());
  SetState(game::GameState::Won);
  EXPECT_TRUE(counter->IsVisible());
}

TEST_F(TopBarTest, AddCurrencyStoresAtOnceCountsTheCountersAndLogs) {
  auto* counter = Counter();
  Show(counter);
  const game::CommandDef* command = game::CommandTable::Get().Find("AddCurrency");
  ASSERT_NE(command, nullptr);
  auto task = command->invoke(game::CommandContext{{}, "story", "event", "AddCurrency"}, {game::ParamValue(50.0)});
  // The command finishes within the call and the stored amount is already 50, while the counter's
  // label is still counting up. Only after about a second does the label read 50 too.
  EXPECT_TRUE(task.IsCompleted());
  EXPECT_EQ(Stored(), 50);
  EXPECT_TRUE(log.Has(eng::LogLevel::Info, "Currency Added 50"));
  EXPECT_TRUE(counter->IsCounting());
  RunFor(1.05);
  EXPECT_EQ(Label(counter), "50");
}

} // namespace
} // namespace economy_tests
