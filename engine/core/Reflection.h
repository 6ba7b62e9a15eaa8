#pragma once
// Type registry and field reflection.
//
// Every component and data asset type that content can name registers its
// type name and its serialised fields, declared next to the class:
//
//   class Spinner : public eng::Component {
//   public:
//     ENG_TYPE(Spinner)
//     float degreesPerSecond = 90; ///< Turn speed in degrees per second. [any]
//   };
//   ENG_REFLECT(Spinner, eng::Component) { f("degreesPerSecond", &Spinner::degreesPerSecond); }
//
// The loader creates registered types by name from JSON and fills their
// fields; Instantiate and Clone copy fields through the same declarations.
// Plain structs nested in fields declare `static void Reflect(eng::Fields<S>&)`
// and need no registration. Field value kinds: bool, integers, floats, text,
// enumerations (by registered name or number), glm vectors, Color, vectors
// and string-keyed maps of any of these, nested structs, Ref<T> to objects and
// components of the same file ("@id", "@id:Type"), AssetRef<T> (a path) and
// TemplateRef (a template's path).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

class Object;
class Component;
class DataAsset;
class SceneObject;

using Json = nlohmann::json;

// Where a load is, for error messages, and what it can resolve.
class LoadContext {
public:
  explicit LoadContext(std::string file) : file_(std::move(file)) {}

  const std::string& file() const { return file_; }
  std::string Place() const;
  void Push(std::string part) { places_.push_back(std::move(part)); }
  void Pop() { places_.pop_back(); }
  // Logs "FILE: error: PLACE: message" and counts the error.
  void Error(std::string_view message);
  // Logs "FILE: warning: PLACE: message"; the load goes on as if all were well.
  void Warning(std::string_view message);
  int errors() const { return errors_; }

  // Objects of the file by local id.
  std::unordered_map<std::string, SceneObject*> ids;

private:
  std::string file_;
  std::vector<std::string> places_;
  int errors_ = 0;
};

// Scoped place: ctx.Push on construction, Pop on destruction.
struct LoadPlace {
  LoadPlace(LoadContext& c, std::string part) : ctx(c) { ctx.Push(std::move(part)); }
  ~LoadPlace() { ctx.Pop(); }
  LoadContext& ctx;
};

// Old object -> new object while copying a tree, so references inside the
// copied tree point into the copy.
using CloneMap = std::unordered_map<const Object*, Object*>;

struct FieldInfo {
  std::string name;
  // `self` points at the declaring type.
  std::function<bool(void* self, const Json& value, LoadContext& ctx)> read;
  std::function<void(const void* self, Json& out)> write;
  std::function<void(void* dst, const void* src, const CloneMap& map)> copy;
};

struct TypeInfo {
  std::string name;
  std::string baseName;           // "" for a root type
  const TypeInfo* base = nullptr; // linked by the registry on lookup
  std::vector<FieldInfo> fields;
  std::function<std::unique_ptr<Component>()> makeComponent; // null unless a concrete component
  std::function<std::shared_ptr<DataAsset>()> makeAsset;     // null unless a concrete data asset
  std::function<void*(Object*)> self;                        // Object* -> pointer to this type

  const FieldInfo* FindField(std::string_view field) const; // searches bases too
  bool IsA(std::string_view typeName) const;
};

class TypeRegistry {
public:
  static TypeRegistry& Get();
  TypeInfo& Add(std::string name);
  const TypeInfo* Find(std::string_view name) const;
  std::vector<std::string> Names() const;

private:
  void Link() const;
  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> types_;
  mutable bool linked_ = true;
};

// The longest an authored duration or delay may last, in seconds. A longer
// one only stalls the game: a number field whose name says it is a duration
// or a delay (NamesADuration: "appearDuration", "startDelay") reads a
// longer value as this, with a warning naming the file and the field, and
// streamer-lint reports it as the same LongDurationMessage.
inline constexpr double kMaxAuthoredSeconds = 3600;
bool NamesADuration(std::string_view fieldName);
std::string LongDurationMessage(std::string_view fieldName, double seconds);

namespace detail {
// True, with the warning, when a field so named must be cut to kMaxAuthoredSeconds.
bool CutLongDuration(std::string_view fieldName, double seconds, LoadContext& ctx);
template <class M> void LimitAuthoredSeconds(const char* name, M& value, LoadContext& ctx) {
  if constexpr (std::is_floating_point_v<M>)
    if (value > static_cast<M>(kMaxAuthoredSeconds) && CutLongDuration(name, static_cast<double>(value), ctx))
      value = static_cast<M>(kMaxAuthoredSeconds);
}
} // namespace detail

// Reads every field present in `json` into `object` (of type `info`), walking
// base types first. Unknown keys are reported; missing keys keep defaults.
void ReadFields(const TypeInfo& info, Object& object, const Json& json, LoadContext& ctx,
                const std::vector<std::string>& skipKeys = {});
void WriteFields(const TypeInfo& info, const Object& object, Json& out);
void CopyFields(const TypeInfo& info, Object& dst, const Object& src, const CloneMap& map);

} // namespace eng

#include "engine/core/FieldCodec.h"

namespace eng {

template <class T> class Fields {
public:
  explicit Fields(std::vector<FieldInfo>& out) : out_(out) {}

  template <class M, class C> Fields& operator()(const char* name, M C::*member) {
    static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
    FieldInfo f;
    f.name = name;
    f.read = [member, name](void* self, const Json& value, LoadContext& ctx) {
      LoadPlace place(ctx, name);
      auto& field = static_cast<T*>(self)->*member;
      if (!FieldCodec<M>::Read(value, field, ctx)) return false;
      detail::LimitAuthoredSeconds(name, field, ctx);
      return true;
    };
    f.write = [member](const void* self, Json& out) {
      FieldCodec<M>::Write(static_cast<const T*>(self)->*member, out);
    };
    f.copy = [member](void* dst, const void* src, const CloneMap& map) {
      auto& d = static_cast<T*>(dst)->*member;
      d = static_cast<const T*>(src)->*member;
      FieldCodec<M>::Remap(d, map);
    };
    out_.push_back(std::move(f));
    return *this;
  }

private:
  std::vector<FieldInfo>& out_;
};

template <class B> constexpr const char* BaseName() {
  if constexpr (requires { B::kTypeName; }) return B::kTypeName;
  else return "";
}

namespace detail {
template <class T> struct Registrar {
  Registrar(const char* name, const char* baseName) {
    TypeInfo& info = TypeRegistry::Get().Add(name);
    info.baseName = baseName;
    info.self = [](Object* o) -> void* { return static_cast<T*>(o); };
    if constexpr (!std::is_abstract_v<T>) {
      if constexpr (std::is_base_of_v<Component, T>)
        info.makeComponent = [] { return std::unique_ptr<Component>(new T()); };
      else if constexpr (std::is_base_of_v<DataAsset, T>)
        info.makeAsset = [] { return std::shared_ptr<DataAsset>(new T()); };
    }
    Fields<T> fields(info.fields);
    T::Reflect(fields);
  }
};
} // namespace detail

} // namespace eng

// In the class body: the type's name and its Reflect declaration.
#define ENG_TYPE(T)                                           \
  static constexpr const char* kTypeName = #T;                \
  const char* TypeName() const override { return kTypeName; } \
  static void Reflect(::eng::Fields<T>& f);

// In one .cpp, inside T's namespace: registers T and opens the body of
// T::Reflect. Static registration order across files is not fixed, so a type
// keeps its base's name and the registry links bases on the first lookup.
#define ENG_REFLECT(T, Base)                                                               \
  static const ::eng::detail::Registrar<T> eng_registrar_##T(#T, ::eng::BaseName<Base>()); \
  void T::Reflect([[maybe_unused]] ::eng::Fields<T>& f)

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace eng {
template <class T> Object* FieldCodec<Ref<T>>::Pick(SceneObject* o, std::string_view typeName) {
  if constexpr (std::is_same_v<T, SceneObject> || std::is_same_v<T, Object>) {
    if (typeName.empty()) return o;
  }
  if constexpr (std::is_base_of_v<Component, T> || std::is_same_v<T, Object>) {
    for (const auto& c : o->components())
      if (auto* t = dynamic_cast<T*>(c.get()); t && (typeName.empty() || detail::ComponentIsA(*c, typeName))) return t;
  }
  return nullptr;
}
} // namespace eng
