/*
 * Gives access to a material's colours and main texture placement by shader-style property names.
 * Colour calls go through ColorSlot(), which maps a name to a field; texture calls check the name
 * with IsMainTexture(). An unknown name changes nothing, and setters and getters log a warning for
 * it.
 */
#include "engine/render/model/Material.h"

#include "engine/core/Log.h"

namespace eng {
namespace {
bool IsMainTexture(std::string_view property) { return property == "_MainTex" || property == "_BaseMap"; }

void Unknown(std::string_view kind, std::string_view property) {
  Log::Warning(std::string("Material has no ") + std::string(kind) + " property '" + std::string(property) + "'");
}
} // namespace

ENG_REFLECT(Material, DataAsset) {
  f("shader", &Material::shader)("baseColor", &Material::baseColor)("mainTexture", &Material::mainTexture)(
      "mainTextureOffset", &Material::mainTextureOffset)("mainTextureScale", &Material::mainTextureScale)(
      "emissionColor", &Material::emissionColor)("transparent", &Material::transparent)(
      "skyColor", &Material::skyColor)("horizonColor", &Material::horizonColor)("groundColor", &Material::groundColor);
}

// The one place where colour names are matched, so a new one added here works for setting, getting
// and HasColor(). Two names share `baseColor`, so setting either changes both.
const Color* Material::ColorSlot(std::string_view property) const {
  if (property == "_BaseColor" || property == "_Color") return &baseColor;
  if (property == "_EmissionColor") return &emissionColor;
  if (property == "_SkyColor") return &skyColor;
  if (property == "_HorizonColor") return &horizonColor;
  if (property == "_GroundColor") return &groundColor;
  return nullptr;
}

Color* Material::ColorSlot(std::string_view property) {
  // as_const picks the const overload; without it this would call itself forever. Casting const
  // away is allowed because this object is not const here.
  return const_cast<Color*>(std::as_const(*this).ColorSlot(property));
}

bool Material::SetColor(std::string_view property, const Color& color) {
  Color* slot = ColorSlot(property);
  // The comma operator logs first and then returns false.
  if (!slot) return Unknown("colour", property), false;
  *slot = color;
  return true;
}

Color Material::GetColor(std::string_view property) const {
  const Color* slot = ColorSlot(property);
  // White stands in for an unknown colour, so callers that must tell the two apart should ask
  // HasColor(), which does not log.
  if (!slot) return Unknown("colour", property), Color::White();
  return *slot;
}

bool Material::HasColor(std::string_view property) const { return ColorSlot(property) != nullptr; }

bool Material::SetTextureOffset(std::string_view property, glm::vec2 offset) {
  // Both texture names lead to the same single offset and scale.
  if (!IsMainTexture(property)) return Unknown("texture", property), false;
  mainTextureOffset = offset;
  return true;
}

glm::vec2 Material::GetTextureOffset(std::string_view property) const {
  if (!IsMainTexture(property)) return Unknown("texture", property), glm::vec2(0);
  return mainTextureOffset;
}

bool Material::SetTextureScale(std::string_view property, glm::vec2 scale) {
  if (!IsMainTexture(property)) return Unknown("texture", property), false;
  mainTextureScale = scale;
  return true;
}

} // namespace eng
