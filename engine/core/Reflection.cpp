/*
 * Turns JSON into object fields and back through per-type field tables, and reports problems with
 * the file and place where they arose. The registry keeps types by name and links each to its base
 * lazily, so a walk along `base` must come after a Find, which does the linking. ReadFields,
 * WriteFields and CopyFields follow that chain and give each field a pointer to the type that
 * declares it. Bad content is logged and counted in the LoadContext while reading goes on with the
 * next key, so one load can report many mistakes.
 */
#include "engine/core/Reflection.h"

#include <fmt/format.h>
#include <algorithm>
#include <cctype>
#include <cstdio>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace eng {

// ---- LoadContext -------------------------------------------------------------

std::string LoadContext::Place() const {
  std::string out;
  for (const auto& part : places_) {
    // Index parts attach without a dot: "items", "[2]", "name" gives "items[2].name". Parts must
    // not be empty, because front() is read.
    if (!out.empty() && part.front() != '[') out += '.';
    out += part;
  }
  return out;
}

void LoadContext::Error(std::string_view message) {
  ++errors_;
  const std::string place = Place();
  if (place.empty()) Log::Error(fmt::format("{}: error: {}", file_, message));
  else Log::Error(fmt::format("{}: error: {}: {}", file_, place, message));
}

void LoadContext::Warning(std::string_view message) {
  const std::string place = Place();
  if (place.empty()) Log::Warning(fmt::format("{}: warning: {}", file_, message));
  else Log::Warning(fmt::format("{}: warning: {}: {}", file_, place, message));
}

bool NamesADuration(std::string_view fieldName) {
  std::string lower(fieldName);
  // Takes unsigned char because std::tolower is undefined for negative values, which a plain char
  // may hold for non-ASCII bytes.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Matches anywhere in the name, so "isDelayed" counts as well as "startDelay".
  return lower.find("duration") != std::string::npos || lower.find("delay") != std::string::npos;
}

std::string LongDurationMessage(std::string_view fieldName, double seconds) {
  return fmt::format("'{}' is {:g} s; a duration over {:g} s only stalls the game", fieldName, seconds,
                     kMaxAuthoredSeconds);
}

// Only decides and warns: the caller has already compared the value with the limit and does the
// cutting when this returns true. A "startDelay" of 7200 is warned about and then becomes 3600.
bool detail::CutLongDuration(std::string_view fieldName, double seconds, LoadContext& ctx) {
  if (!NamesADuration(fieldName)) return false;
  ctx.Warning(LongDurationMessage(fieldName, seconds) + fmt::format("; it lasts {:g} s", kMaxAuthoredSeconds));
  return true;
}

// ---- Registry ----------------------------------------------------------------

TypeRegistry& TypeRegistry::Get() {
  // Built on first use, so registrars that run during static initialisation find it ready whatever
  // order the files start in.
  static TypeRegistry registry;
  return registry;
}

// Adding a name twice returns the same TypeInfo with the fields it already has. Each one sits
// behind a unique_ptr, so pointers to it stay valid as the map grows.
TypeInfo& TypeRegistry::Add(std::string name) {
  auto& slot = types_[name];
  if (!slot) slot = std::make_unique<TypeInfo>();
  slot->name = std::move(name);
  // Makes the next Find relink, since the new type may be the base that an earlier one was waiting
  // for.
  linked_ = false;
  return *slot;
}

// A base name that is not registered leaves `base` null without a message, and walks simply end
// there.
void TypeRegistry::Link() const {
  for (auto& [name, info] : types_) {
    info->base = nullptr;
    if (!info->baseName.empty())
      if (auto it = types_.find(info->baseName); it != types_.end()) info->base = it->second.get();
  }
  linked_ = true;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  if (!linked_) Link();
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : it->second.get();
}

std::vector<std::string> TypeRegistry::Names() const {
  std::vector<std::string> out;
  for (auto& [name, info] : types_) out.push_back(name);
  return out;
}

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
  TypeRegistry::Get().Find(name); // links bases
  // Starts at the most derived type, so its field hides a base field of the same name.
  for (const TypeInfo* t = this; t; t = t->base)
    for (const auto& f : t->fields)
      if (f.name == field) return &f;
  return nullptr;
}

bool TypeInfo::IsA(std::string_view typeName) const {
  // Called only for its side effect of linking the bases; the result is not needed.
  TypeRegistry::Get().Find(name);
  for (const TypeInfo* t = this; t; t = t->base)
    if (t->name == typeName) return true;
  return false;
}

namespace {
// Compares addresses, not names, so `field` must come from FindField on the same `info`; a copy of
// the FieldInfo would give null.
const TypeInfo* Owner(const TypeInfo& info, const FieldInfo* field) {
  for (const TypeInfo* t = &info; t; t = t->base)
    for (const auto& f : t->fields)
      if (&f == field) return t;
  return nullptr;
}
} // namespace

void ReadFields(const TypeInfo& info, Object& object, const Json& json, LoadContext& ctx,
                const std::vector<std::string>& skipKeys) {
  if (!json.is_object()) {
    detail::ReportType(ctx, "an object", json);
    return;
  }
  for (auto it = json.begin(); it != json.end(); ++it) {
    // Skipped keys are ones the caller handles itself; without this they would be reported as
    // unknown fields.
    if (std::find(skipKeys.begin(), skipKeys.end(), it.key()) != skipKeys.end()) continue;
    const FieldInfo* field = info.FindField(it.key());
    if (!field) {
      ctx.Error(fmt::format("'{}' has no field '{}'", info.name, it.key()));
      continue;
    }
    // The reader casts its void pointer straight to the declaring type, so a field inherited from
    // a base needs the base's pointer, not that of `info`.
    field->read(Owner(info, field)->self(&object), it.value(), ctx);
  }
}

void WriteFields(const TypeInfo& info, const Object& object, Json& out) {
  TypeRegistry::Get().Find(info.name);
  // Keys already in an object are kept, so a caller can put its own entries in first; any other
  // value is replaced.
  if (!out.is_object()) out = Json::object();
  std::vector<const TypeInfo*> chain;
  // Inserting at the front puts the root type first. When a derived type reuses a field name, its
  // value is therefore written last and stands.
  for (const TypeInfo* t = &info; t; t = t->base) chain.insert(chain.begin(), t);
  for (const TypeInfo* t : chain)
    for (const auto& f : t->fields) f.write(t->self(const_cast<Object*>(&object)), out[f.name]);
}

// Both objects must be of type `info` or derived from it, because `self` casts without a check.
// References that `map` covers are redirected after each value is assigned.
void CopyFields(const TypeInfo& info, Object& dst, const Object& src, const CloneMap& map) {
  TypeRegistry::Get().Find(info.name);
  for (const TypeInfo* t = &info; t; t = t->base)
    for (const auto& f : t->fields) f.copy(t->self(&dst), t->self(const_cast<Object*>(&src)), map);
}

// ---- Codecs ------------------------------------------------------------------

namespace detail {

std::string Excerpt(const Json& value) {
  constexpr std::size_t kMax = 60;
  // The replace handler keeps invalid UTF-8 in the content from throwing while an error message is
  // being made.
  std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (text.size() <= kMax) return text;
  // If a two-byte character fills bytes 59 and 60, byte 60 is a continuation byte and the cut
  // moves back to 59.
  std::size_t cut = kMax;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut; // not inside a character
  return text.substr(0, cut) + "...";
}

void ReportType(LoadContext& ctx, const char* expected, const Json& got) {
  ctx.Error(fmt::format("expected {}, found {}", expected, got.is_null() ? "nothing" : Excerpt(got)));
}

// Elements are stored as they are checked, so a failure part way leaves `out` partly filled. The
// codecs below pass a local array and assign their target only on success.
bool ReadNumberArray(const Json& v, float* out, int n, LoadContext& ctx, const char* what) {
  if (!v.is_array() || static_cast<int>(v.size()) != n) {
    ReportType(ctx, fmt::format("{} of {}", what, n).c_str(), v);
    return false;
  }
  for (int i = 0; i < n; ++i) {
    if (!v[static_cast<size_t>(i)].is_number()) {
      ReportType(ctx, what, v);
      return false;
    }
    out[i] = v[static_cast<size_t>(i)].get<float>();
  }
  return true;
}

// The direct comparison comes first, so a component whose type is not registered still matches its
// own name.
bool ComponentIsA(const Component& c, std::string_view typeName) {
  if (typeName == c.TypeName()) return true;
  const TypeInfo* info = TypeRegistry::Get().Find(c.TypeName());
  return info && info->IsA(typeName);
}

bool ReadRefTarget(const Json& v, LoadContext& ctx, Object*& out,
                   Object* (*pick)(SceneObject*, std::string_view typeName)) {
  // Cleared first, so a reference that fails to resolve ends up null and not at its old target. A
  // JSON null is a valid empty reference.
  out = nullptr;
  if (v.is_null()) return true;
  if (!v.is_string() || v.get<std::string>().empty() || v.get<std::string>()[0] != '@') {
    ReportType(ctx, "a reference \"@id\" or \"@id:Type\"", v);
    return false;
  }
  const std::string text = v.get<std::string>().substr(1);
  const auto colon = text.find(':');
  // "@door:Light" gives id "door" and type "Light". With no colon the whole text is the id and the
  // empty type leaves the choice to `pick`. The ids must be in the context before references are
  // read.
  const std::string id = text.substr(0, colon);
  const std::string type = colon == std::string::npos ? "" : text.substr(colon + 1);
  auto it = ctx.ids.find(id);
  if (it == ctx.ids.end()) {
    ctx.Error(fmt::format("no object with id '{}' in this file", id));
    return false;
  }
  out = pick(it->second, type);
  if (!out) {
    ctx.Error(
        fmt::format("object '{}' has no {}", id, type.empty() ? "component of the field's type" : "'" + type + "'"));
    return false;
  }
  return true;
}

void WriteRef(const Object* target, Json& out) {
  // Live references have no file id; they are written as their instance id.
  out = target ? Json(fmt::format("@#{}", target->InstanceId())) : Json(nullptr);
}

bool ReadStruct(const std::vector<FieldInfo>& fields, void* self, const Json& v, LoadContext& ctx) {
  if (!v.is_object()) {
    ReportType(ctx, "an object", v);
    return false;
  }
  bool ok = true;
  for (auto it = v.begin(); it != v.end(); ++it) {
    const FieldInfo* field = nullptr;
    for (const auto& f : fields)
      if (f.name == it.key()) field = &f;
    if (!field) {
      ctx.Error(fmt::format("unknown field '{}'", it.key()));
      ok = false;
      continue;
    }
    // The read stands before `&& ok` so that an earlier failure does not short-circuit it and the
    // remaining fields are still filled.
    ok = field->read(self, it.value(), ctx) && ok;
  }
  return ok;
}

void WriteStruct(const std::vector<FieldInfo>& fields, const void* self, Json& out) {
  // Starts afresh, unlike WriteFields, which keeps keys already present.
  out = Json::object();
  for (const auto& f : fields) f.write(self, out[f.name]);
}

void RemapStruct(const std::vector<FieldInfo>& fields, void* self, const CloneMap& map) {
  // Source and destination are the same, so the assignment changes nothing and only the remapping
  // of references has an effect.
  for (const auto& f : fields) f.copy(self, self, map);
}

} // namespace detail

bool FieldCodec<glm::quat>::Read(const Json& v, glm::quat& out, LoadContext& ctx) {
  float e[3];
  if (!detail::ReadNumberArray(v, e, 3, ctx, "Euler angles in degrees")) return false;
  out = glm::quat(glm::radians(glm::vec3(e[0], e[1], e[2])));
  return true;
}

void FieldCodec<glm::quat>::Write(const glm::quat& v, Json& out) {
  // The angles describe the same rotation but may differ from the authored numbers, since several
  // Euler triples give one quaternion.
  const glm::vec3 e = glm::degrees(glm::eulerAngles(v));
  out = Json::array({e.x, e.y, e.z});
}

bool FieldCodec<Color>::Read(const Json& v, Color& out, LoadContext& ctx) {
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    unsigned r = 0, g = 0, b = 0, a = 255;
    // The length is checked too because %2x accepts a single digit. "#FF8000" gives 255, 128, 0,
    // which become 1, about 0.502 and 0, with alpha left at 255, that is 1.
    const bool rgb = s.size() == 7 && std::sscanf(s.c_str(), "#%2x%2x%2x", &r, &g, &b) == 3;
    const bool rgba = s.size() == 9 && std::sscanf(s.c_str(), "#%2x%2x%2x%2x", &r, &g, &b, &a) == 4;
    if (!rgb && !rgba) return detail::ReportType(ctx, "a colour \"#RRGGBB\" or \"#RRGGBBAA\"", v), false;
    out = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    return true;
  }
  // Three numbers mean an opaque colour. Anything else falls through to the four-number read,
  // which reports a wrong shape. Array values are taken as they are, neither divided by 255 nor
  // clamped.
  if (v.is_array() && v.size() == 3) {
    float c[3];
    if (!detail::ReadNumberArray(v, c, 3, ctx, "a colour")) return false;
    out = {c[0], c[1], c[2], 1};
    return true;
  }
  float c[4];
  if (!detail::ReadNumberArray(v, c, 4, ctx, "a colour")) return false;
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

void FieldCodec<Color>::Write(const Color& v, Json& out) { out = Json::array({v.r, v.g, v.b, v.a}); }

} // namespace eng
