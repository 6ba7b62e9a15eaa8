#pragma once
// The main character's outfits, by id. An outfit gives the figure its cut
// (sleeves, skirt, cap) and colours it: its materials' base colours dress,
// in order, the shirt, the trousers (or skirt), the shoes and the cap; an
// outfit with fewer materials leaves the rest as they are.
//   { "type": "ClotheData", "clotheDefs": [
//       { "ID": "hoodie", "clotheMesh": { "longSleeves": true },
//         "clotheMaterials": ["room/clothes/HoodieRed.json", "room/clothes/Jeans.json"] } ] }
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/render/model/Material.h"

namespace game {

// The cut of an outfit on the figure.
struct ClotheMesh {
  bool longSleeves = false;
  bool skirt = false;
  bool cap = false;
  static void Reflect(eng::Fields<ClotheMesh>& f);
};

struct ClotheDef {
  std::string ID;
  ClotheMesh clotheMesh;
  std::vector<eng::AssetRef<eng::Material>> clotheMaterials; ///< Shirt, trousers, shoes, cap.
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
