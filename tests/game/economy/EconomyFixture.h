#pragma once
// The UI test world plus a currency service with one currency ("coins"),
// a flying-piece template made in code and helpers for counters.
#include <memory>

#include "../ui/UiTest.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/render/model/Platform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/CurrencyHandler.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/PelnoFlowHandler.h"
#include "game/economy/PelnoFlowPiece.h"

namespace economy_tests {

class EconomyTest : public game_tests::UiTest {
protected:
  EconomyTest() {
    engine.Module<eng::Platform>().SetApplicationIdentifier("com.test.app");
    coins = std::make_shared<game::CurrencyScriptable>();
    coins->key = "coins";
    coins->pelnoPiece = PieceTemplate();
    currencies = MakeCurrencyService(0);
    RunFrames(3); // the service's starting grant (of nothing) is done
  }

  // A currency service of coins, as a game scene brings one.
  game::CurrencyService* MakeCurrencyService(double startingCurrency) {
    eng::SceneObject* service = Make("Currencies");
    service->SetActive(false); // the service initialises once its fields are set
    auto* made = service->AddComponent<game::CurrencyService>();
    made->currencyScriptables.push_back(eng::AssetRef<game::CurrencyScriptable>("economy/Coins.json", coins));
    made->startingCurrency = startingCurrency;
    made->levelCompleteCurrency = 100;
    service->SetActive(true);
    return made;
  }

  // A template of a small image carrying a PelnoFlowPiece.
  static eng::TemplateRef PieceTemplate() {
    auto piece = std::make_shared<eng::TemplateAsset>();
    piece->root = eng::Json::parse(R"({ "name": "Piece",
      "rect": { "size": [40, 40] },
      "components": [ { "type": "Image" }, { "type": "PelnoFlowPiece" } ] })");
    return eng::TemplateRef("economy/Piece.json", piece);
  }

  game::PelnoCurrency& Coins() { return *currencies->GetCurrency(0); }
  double Stored() { return Coins().Currency(); }

  // A counter of coins at `position` in the canvas, with icon and label.
  game::CurrencyHandler* Counter(glm::vec2 position = {300, 800}) {
    eng::SceneObject* o = Node("Counter");
    o->GetComponent<eng::RectTransform>()->SetAnchoredPosition(position);
    o->AddComponent<game::PelnoFlowHandler>();
    auto* counter = o->AddComponent<game::CurrencyHandler>();
    counter->currencyScriptable = currencies->currencyScriptables[0];
    eng::SceneObject* icon = Node("Icon", o);
    counter->currencyIcon = icon->AddComponent<eng::Image>();
    eng::SceneObject* label = Node("Label", o);
    counter->currencyText = label->AddComponent<eng::Text>();
    Activate(o);
    return counter;
  }
  // Shows a counter and waits until its appear has finished.
  void Show(game::CurrencyHandler* counter) {
    counter->Appear();
    ASSERT_GE(SecondsUntil([&] { return counter->IsVisible(); }), 0);
  }
  static std::string Label(game::CurrencyHandler* counter) { return counter->currencyText->text(); }

  std::shared_ptr<game::CurrencyScriptable> coins;
  game::CurrencyService* currencies = nullptr;
};

} // namespace economy_tests
