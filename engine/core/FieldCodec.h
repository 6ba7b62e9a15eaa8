/*
 * Picks, from a field's C++ type at compile time, three static functions with one shared shape, so
 * code that handles fields never branches on the type. Simple values convert directly. Lists and
 * maps call the codec of their element type, which may itself be a list, a struct or a reference,
 * so nesting works to any depth. Structs go through a list of field descriptions built once for
 * each type. A Read that meets the wrong kind of JSON reports it to the LoadContext and returns
 * false, leaving it to the caller to carry on or stop.
 */
#pragma once
// How each kind of field value is read from JSON, written back, and remapped
// when a tree of objects is copied. Specialise FieldCodec<T> for a new kind.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"

namespace eng {

class LoadContext;
class SceneObject;
class Component;
struct FieldInfo;
template <class T> class Fields;
using Json = nlohmann::json;

// The second parameter exists for the enable_if specialisations below, which match whole families
// of types. The primary template has no body, so a field of an unsupported type fails to compile.
template <class T, class = void> struct FieldCodec; // no codec: the field's type is not serialisable

namespace detail {
bool ReadNumberArray(const Json& v, float* out, int n, LoadContext& ctx, const char* what);
void ReportType(LoadContext& ctx, const char* expected, const Json& got);
// A value as an error line quotes it: at most 60 characters of its JSON.
std::string Excerpt(const Json& value);
// Resolves "@id" or "@id:Type" against the file's ids; `pick` chooses the
// object or one of its components. Null JSON reads as an empty reference.
bool ReadRefTarget(const Json& v, LoadContext& ctx, Object*& out,
                   Object* (*pick)(SceneObject*, std::string_view typeName));
bool ComponentIsA(const Component& c, std::string_view typeName);
void WriteRef(const Object* target, Json& out);
// These three see the struct only as a void pointer, so `self` must point to the very type whose
// Reflect filled `fields`; the signature cannot check it.
bool ReadStruct(const std::vector<FieldInfo>& fields, void* self, const Json& v, LoadContext& ctx);
void WriteStruct(const std::vector<FieldInfo>& fields, const void* self, Json& out);
void RemapStruct(const std::vector<FieldInfo>& fields, void* self, const CloneMap& map);
} // namespace detail

template <> struct FieldCodec<bool> {
  static bool Read(const Json& v, bool& out, LoadContext& ctx) {
    // The comma operator reports first and then yields false, leaving `out` as it was.
    if (!v.is_boolean()) return detail::ReportType(ctx, "true or false", v), false;
    out = v.get<bool>();
    return true;
  }
  static void Write(bool v, Json& out) { out = v; }
  // Plain values hold no references, so there is nothing to redirect, but the function must exist
  // because containers call Remap on elements of whatever type they hold.
  static void Remap(bool&, const CloneMap&) {}
};

template <class T> struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static bool Read(const Json& v, T& out, LoadContext& ctx) {
    if constexpr (std::is_integral_v<T>) {
      // The test is on how the number is stored, not its value: 3 is accepted for an int field,
      // 3.0 is refused. A floating-point field takes both.
      if (!v.is_number_integer()) return detail::ReportType(ctx, "a whole number", v), false;
    } else if (!v.is_number()) {
      return detail::ReportType(ctx, "a number", v), false;
    }
    out = v.get<T>();
    return true;
  }
  static void Write(T v, Json& out) { out = v; }
  static void Remap(T&, const CloneMap&) {}
};

template <> struct FieldCodec<std::string> {
  static bool Read(const Json& v, std::string& out, LoadContext& ctx) {
    if (!v.is_string()) return detail::ReportType(ctx, "a text", v), false;
    out = v.get<std::string>();
    return true;
  }
  static void Write(const std::string& v, Json& out) { out = v; }
  static void Remap(std::string&, const CloneMap&) {}
};

template <class T> struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  // A number is cast without being looked up among the names. Text must match a listed name
  // exactly; unknown text, a fraction such as 1.0 and other kinds of JSON all end at the report.
  // An enumeration without ENG_ENUM_NAMES therefore reads from whole numbers alone.
  static bool Read(const Json& v, T& out, LoadContext& ctx) {
    if (v.is_number_integer()) {
      out = static_cast<T>(v.get<long long>());
      return true;
    }
    if (v.is_string()) {
      if (auto value = EnumNames<T>::Parse(v.get<std::string>())) {
        out = *value;
        return true;
      }
    }
    detail::ReportType(ctx, "one of the enumeration's names or a number", v);
    return false;
  }
  static void Write(T v, Json& out) {
    // Name gives null for a value that is not listed, or when the enumeration has no names; the
    // number is written then, and Read accepts either form.
    if (const char* name = EnumNames<T>::Name(v)) out = name;
    else out = static_cast<long long>(v);
  }
  static void Remap(T&, const CloneMap&) {}
};

template <int N, class V> struct VectorCodec {
  static bool Read(const Json& v, V& out, LoadContext& ctx) {
    // Numbers land here first, so a failed read leaves `out` unchanged. The buffer holds four
    // floats, which limits N to 4.
    float tmp[4] = {0, 0, 0, 0};
    if (!detail::ReadNumberArray(v, tmp, N, ctx, "a list of numbers")) return false;
    for (int i = 0; i < N; ++i) out[i] = tmp[i];
    return true;
  }
  static void Write(const V& v, Json& out) {
    out = Json::array();
    for (int i = 0; i < N; ++i) out.push_back(v[i]);
  }
  static void Remap(V&, const CloneMap&) {}
};
template <> struct FieldCodec<glm::vec2> : VectorCodec<2, glm::vec2> {};
template <> struct FieldCodec<glm::vec3> : VectorCodec<3, glm::vec3> {};
template <> struct FieldCodec<glm::vec4> : VectorCodec<4, glm::vec4> {};

// Rotations are authored as Euler angles in degrees: [x, y, z].
template <> struct FieldCodec<glm::quat> {
  static bool Read(const Json& v, glm::quat& out, LoadContext& ctx);
  static void Write(const glm::quat& v, Json& out);
  static void Remap(glm::quat&, const CloneMap&) {}
};

// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <> struct FieldCodec<Color> {
  static bool Read(const Json& v, Color& out, LoadContext& ctx);
  static void Write(const Color& v, Json& out);
  static void Remap(Color&, const CloneMap&) {}
};

// A bad element is dropped and the rest are kept: [1, "x", 3] read as ints stores {1, 3} and
// returns false. A false result thus does not mean `out` is unchanged, and later elements may sit
// at a lower index than in the JSON. Only a value that is not a list leaves `out` alone.
template <class T> struct FieldCodec<std::vector<T>> {
  static bool Read(const Json& v, std::vector<T>& out, LoadContext& ctx) {
    if (!v.is_array()) return detail::ReportType(ctx, "a list", v), false;
    std::vector<T> items;
    items.reserve(v.size());
    bool ok = true;
    for (std::size_t i = 0; i < v.size(); ++i) {
      // Push and Pop must stay paired on the failing path too, or the entries after a bad one
      // would be read in the wrong context.
      ctx.Push("[" + std::to_string(i) + "]");
      T item{};
      if (FieldCodec<T>::Read(v[i], item, ctx)) items.push_back(std::move(item));
      else ok = false;
      ctx.Pop();
    }
    out = std::move(items);
    return ok;
  }
  static void Write(const std::vector<T>& v, Json& out) {
    // Set explicitly so that an empty list is written as [] and not null, which Read would refuse.
    out = Json::array();
    for (const T& item : v) {
      Json j;
      FieldCodec<T>::Write(item, j);
      out.push_back(std::move(j));
    }
  }
  static void Remap(std::vector<T>& v, const CloneMap& map) {
    for (T& item : v) FieldCodec<T>::Remap(item, map);
  }
};

template <class T> struct FieldCodec<std::map<std::string, T>> {
  static bool Read(const Json& v, std::map<std::string, T>& out, LoadContext& ctx) {
    if (!v.is_object()) return detail::ReportType(ctx, "an object", v), false;
    std::map<std::string, T> items;
    bool ok = true;
    for (auto it = v.begin(); it != v.end(); ++it) {
      ctx.Push(it.key());
      T item{};
      // As with lists, a bad entry is left out while the others are stored, and the result is
      // false.
      if (FieldCodec<T>::Read(it.value(), item, ctx)) items.emplace(it.key(), std::move(item));
      else ok = false;
      ctx.Pop();
    }
    out = std::move(items);
    return ok;
  }
  static void Write(const std::map<std::string, T>& v, Json& out) {
    out = Json::object();
    // Indexing creates the member as null, and the element's codec then fills it in place.
    for (const auto& [key, item] : v) FieldCodec<T>::Write(item, out[key]);
  }
  static void Remap(std::map<std::string, T>& v, const CloneMap& map) {
    for (auto& [key, item] : v) FieldCodec<T>::Remap(item, map);
  }
};

// A reference to an object or component of the same file.
template <class T> struct FieldCodec<Ref<T>> {
  static Object* Pick(SceneObject* o, std::string_view typeName);
  static bool Read(const Json& v, Ref<T>& out, LoadContext& ctx) {
    Object* target = nullptr;
    if (!detail::ReadRefTarget(v, ctx, target, &Pick)) return false;
    // The cast is unchecked, so it relies on Pick returning either null or an object that really
    // is a T.
    out = Ref<T>(static_cast<T*>(target));
    return true;
  }
  static void Write(const Ref<T>& v, Json& out) { detail::WriteRef(v.Get(), out); }
  static void Remap(Ref<T>& v, const CloneMap& map) {
    // A target inside the copied tree is swapped for its copy. One with no entry in the map is
    // kept, so the copy goes on pointing at the same outside object as the original.
    if (auto it = map.find(v.Get()); it != map.end()) v = Ref<T>(static_cast<T*>(it->second));
  }
};

// A plain struct that declares `static void Reflect(eng::Fields<S>&)`.
template <class S> struct FieldCodec < S,
    std::enable_if_t < std::is_class_v<S> && !std::is_base_of_v<Object, S> && requires(Fields<S> & f) {
  // Only checked for validity here, not run. Classes without a Reflect, such as std::string, fail
  // the test and so do not compete with their own codecs above.
  S::Reflect(f);
} >> {static const std::vector<FieldInfo> & List(){static const std::vector<FieldInfo> list = [] {
        // Runs on the first call for each S; the static then keeps the result, and later reads,
        // writes and remaps share it by reference.
        std::vector<FieldInfo> v;
        Fields<S> builder(v);
        S::Reflect(builder);
        return v;
      }();
return list;
}
static bool Read(const Json& v, S& out, LoadContext& ctx) { return detail::ReadStruct(List(), &out, v, ctx); }
static void Write(const S& v, Json& out) { detail::WriteStruct(List(), &v, out); }
static void Remap(S& v, const CloneMap& map) { detail::RemapStruct(List(), &v, map); }
}
;

} // namespace eng
