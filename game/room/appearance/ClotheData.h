#pragma once
// The main character's outfits, by id. An outfit colours the figure: its
// materials' base colours dress, in order, the shirt (and sleeves), the
// trousers and the shoes; an outfit with fewer materials leaves the rest.
//   { "type": "ClotheData", "clotheDefs": [
//       { "ID": "hoodie", "clotheMaterials": ["room/clothes/HoodieRed.json", "room/clothes/Jeans.json"] } ] }
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/render/model/Material.h"

namespace game {

struct ClotheDef {
  std::string ID;
  std::vector<eng::AssetRef<eng::Material>> clotheMaterials; ///< Shirt, trousers, shoes.
  static void Reflect(eng::Fields<ClotheDef>& f);
};

class ClotheData : public eng::DataAsset {
public:
  ENG_TYPE(ClotheData)

  std::vector<ClotheDef> clotheDefs;

  const std::vector<ClotheDef>& ClotheDefs() const { return clotheDefs; }
  // The first outfit with exactly this id, or null.
  const ClotheDef* Find(const std::string& id) const;
};

} // namespace game
