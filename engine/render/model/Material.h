#pragma once
// How a surface looks: a shader kind, a base colour and an optional main
// texture with offset and scale. Authored as a data asset
//   { "type": "Material", "shader": "Lit", "baseColor": "#C08040",
//     "mainTexture": "demo/wood.png", "mainTextureOffset": [0, 0] }
// and shared read-only between renderers; a renderer that changes its
// material at run time works on its own copy (MeshRenderer::material()).
// Colours and texture offsets are also reachable by the property names the
// game's content uses ("_BaseColor", "_MainTex"), so tweens and story code
// can address them by text. An unknown property name is ignored with a
// warning, never a crash.
#include <cstdint>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Color.h"

namespace eng {

enum class MaterialShader : std::uint8_t {
  Lit,   // Lambert with the scene's light, ambient and fog
  Unlit, // colour times texture, fog only
  Sky,   // vertical gradient behind everything; used as the sky material
};

class Material : public DataAsset {
public:
  ENG_TYPE(Material)

  MaterialShader shader = MaterialShader::Lit;
  Color baseColor = Color::White();     ///< "_BaseColor"; multiplies the texture. Channels 0..1.
  std::string mainTexture;              ///< Content path of a PNG; empty means plain colour.
  glm::vec2 mainTextureOffset{0, 0};    ///< "_MainTex" offset in texture units (1 = one repeat).
  glm::vec2 mainTextureScale{1, 1};     ///< Repeats of the texture across the surface. [> 0]
  Color emissionColor = Color::Black(); ///< "_EmissionColor"; added after lighting. Channels 0..1.
  bool transparent = false;             ///< Alpha-blended and drawn after opaque surfaces.
  // Sky gradient (shader Sky): zenith, horizon and ground colours.
  Color skyColor{0.35f, 0.55f, 0.85f, 1};     ///< "_SkyColor"
  Color horizonColor{0.85f, 0.88f, 0.92f, 1}; ///< "_HorizonColor"
  Color groundColor{0.35f, 0.33f, 0.30f, 1};  ///< "_GroundColor"

  // Colour properties by name; false (and a warning) for an unknown name.
  bool SetColor(std::string_view property, const Color& color);
  Color GetColor(std::string_view property) const;
  bool HasColor(std::string_view property) const;
  // Texture offset and scale of "_MainTex" (also "_BaseMap").
  bool SetTextureOffset(std::string_view property, glm::vec2 offset);
  glm::vec2 GetTextureOffset(std::string_view property) const;
  bool SetTextureScale(std::string_view property, glm::vec2 scale);

  // A writable copy of this material (a fresh instance, not cached).
  std::shared_ptr<Material> Copy() const { return CloneAs<Material>(); }

private:
  Color* ColorSlot(std::string_view property);
  const Color* ColorSlot(std::string_view property) const;
};

} // namespace eng

ENG_ENUM_NAMES(eng::MaterialShader,
               {{eng::MaterialShader::Lit, "Lit"},
                {eng::MaterialShader::Unlit, "Unlit"},
                {eng::MaterialShader::Sky, "Sky"}});
