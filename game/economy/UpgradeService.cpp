/*
 * Finds slot data by id and counts the locked objects within reach of the first currency's stored
 * amount.
 */
#include "game/economy/UpgradeService.h"

#include "game/core/Pelno.h"
#include "game/economy/CurrencyService.h"

namespace game {

ENG_REFLECT(UpgradeService, eng::Component) { f("upgradeableObjectDatas", &UpgradeService::upgradeableObjectDatas); }

const UpgradeableObjectData* UpgradeService::GetUpgradeDataById(const std::string& upgradeDataId) const {
  for (const auto& data : upgradeableObjectDatas)
    if (data && data->dataId == upgradeDataId) return data.get();
  return nullptr;
}

int UpgradeService::GetTotalUpgradeableObjectCount() const {
  auto* currencies = Pelno::FindService<CurrencyService>();
  PelnoCurrency* currency = currencies ? currencies->GetCurrency(0) : nullptr;
  // Without the service or the currency the amount is 0, so only locked objects priced 0 count.
  const double amount = currency ? currency->Currency() : 0;
  int count = 0;
  for (const auto& data : upgradeableObjectDatas) {
    if (!data) continue;
    for (const auto& o : data->upgradeableObjects)
      if (!o.IsUnlocked() && o.price <= amount) ++count;
  }
  return count;
}

} // namespace game
