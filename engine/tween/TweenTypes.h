#pragma once
// Small types shared by the tween manager and its handles: loop modes, tween
// ids, handle references and the value types a tween can animate.
#include <cstdint>
#include <functional>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"

namespace eng {

// What a tween does when one loop ends and another follows.
enum class LoopType : std::uint8_t {
  Restart,     // jump back to the start value
  Yoyo,        // play backwards to the start value, then forwards again
  Incremental, // continue from the end value: each loop adds (end - start) again
};

// The identity a tween or sequence is tagged with, to kill, complete or
// restart it later without keeping its handle: a text ("speedUp") or an
// object's identity (Object::InstanceId; the object itself is not kept).
class TweenId {
public:
  TweenId() = default;
  TweenId(std::string_view text);
  TweenId(const std::string& text) : TweenId(std::string_view(text)) {}
  TweenId(const char* text) : TweenId(std::string_view(text ? text : "")) {}
  TweenId(const Object& object) : TweenId(ForInstance(object.InstanceId())) {}
  TweenId(const Object* object) : TweenId(object ? ForInstance(object->InstanceId()) : TweenId()) {}
  static TweenId ForInstance(std::uint64_t instanceId);

  bool empty() const { return key_ == 0; }
  bool operator==(const TweenId& o) const { return key_ == o.key_ && text_ == o.text_; }
  std::uint64_t key() const { return key_; }        // hash of the text, or the instance id
  const std::string& text() const { return text_; } // empty for an object's identity

private:
  std::uint64_t key_ = 0;
  std::string text_;
};

// A reference to a tween or sequence slot: index plus generation. A slot's
// generation changes when its tween is killed, so old references go stale.
struct TweenRef {
  std::uint32_t index = 0;
  std::uint32_t gen = 0; // 0: refers to nothing
  bool sequence = false;
  bool operator==(const TweenRef&) const = default;
};

namespace detail {

enum class ValueKind : std::uint8_t { Float, Vec2, Vec3, Color, Quat };
enum class TweenMode : std::uint8_t { To, By, Punch, Shake };

// How each supported value type packs into four floats.
template <class T> struct TweenValue;
template <> struct TweenValue<float> {
  static constexpr ValueKind kind = ValueKind::Float;
  static void Write(float v, float* o) { o[0] = v; }
  static float Read(const float* i) { return i[0]; }
};
template <> struct TweenValue<glm::vec2> {
  static constexpr ValueKind kind = ValueKind::Vec2;
  static void Write(const glm::vec2& v, float* o) { o[0] = v.x, o[1] = v.y; }
  static glm::vec2 Read(const float* i) { return {i[0], i[1]}; }
};
template <> struct TweenValue<glm::vec3> {
  static constexpr ValueKind kind = ValueKind::Vec3;
  static void Write(const glm::vec3& v, float* o) { o[0] = v.x, o[1] = v.y, o[2] = v.z; }
  static glm::vec3 Read(const float* i) { return {i[0], i[1], i[2]}; }
};
template <> struct TweenValue<Color> {
  static constexpr ValueKind kind = ValueKind::Color;
  static void Write(const Color& v, float* o) { o[0] = v.r, o[1] = v.g, o[2] = v.b, o[3] = v.a; }
  static Color Read(const float* i) { return {i[0], i[1], i[2], i[3]}; }
};
template <> struct TweenValue<glm::quat> {
  static constexpr ValueKind kind = ValueKind::Quat;
  static void Write(const glm::quat& v, float* o) { o[0] = v.x, o[1] = v.y, o[2] = v.z, o[3] = v.w; }
  static glm::quat Read(const float* i) { return glm::quat(i[3], i[0], i[1], i[2]); }
};

template <class T>
concept Tweenable = requires {
  TweenValue<T>::kind;
};

// The value type a getter returns (float, glm::vec2, glm::vec3, Color, glm::quat).
template <class G> using ValueOf = std::remove_cvref_t<std::invoke_result_t<G&>>;

// A tween's setter with its type erased: one indirect call that takes the
// value's four floats in registers, the callable kept inline when it is
// small. Move-only.
class Setter {
public:
  Setter() = default;
  template <class F> static Setter Make(F&& fn) {
    using D = std::decay_t<F>;
    Setter s;
    if constexpr (Inline<D>()) new (s.buf_) D(std::forward<F>(fn));
    else *reinterpret_cast<D**>(s.buf_) = new D(std::forward<F>(fn));
    s.call_ = [](void* buf, float a, float b, float c, float d) {
      const float v[4] = {a, b, c, d};
      (*Get<D>(buf))(v);
    };
    s.manage_ = [](void* dst, void* src) {
      if constexpr (Inline<D>()) {
        if (dst) new (dst) D(std::move(*Get<D>(src)));
        Get<D>(src)->~D();
      } else if (dst) {
        *reinterpret_cast<D**>(dst) = Get<D>(src);
      } else {
        delete Get<D>(src);
      }
    };
    return s;
  }
  Setter(Setter&& o) noexcept { Take(o); }
  Setter& operator=(Setter&& o) noexcept {
    if (this != &o) {
      Reset();
      Take(o);
    }
    return *this;
  }
  Setter(const Setter&) = delete;
  Setter& operator=(const Setter&) = delete;
  ~Setter() { Reset(); }

  explicit operator bool() const { return call_ != nullptr; }
  void operator()(const float* v) { call_(buf_, v[0], v[1], v[2], v[3]); }
  void operator()(float v) { call_(buf_, v, 0, 0, 0); }

private:
  template <class D> static constexpr bool Inline() {
    return sizeof(D) <= sizeof(void*) * 2 && alignof(D) <= alignof(void*) && std::is_nothrow_move_constructible_v<D>;
  }
  template <class D> static D* Get(void* buf) {
    if constexpr (Inline<D>()) return std::launder(reinterpret_cast<D*>(buf));
    else return *reinterpret_cast<D**>(buf);
  }
  void Take(Setter& o) {
    if (!o.call_) return;
    o.manage_(buf_, o.buf_);
    call_ = o.call_, manage_ = o.manage_;
    o.call_ = nullptr, o.manage_ = nullptr;
  }
  void Reset() {
    if (manage_) manage_(nullptr, buf_);
    call_ = nullptr, manage_ = nullptr;
  }

  void (*call_)(void*, float, float, float, float) = nullptr;
  void (*manage_)(void* dst, void* src) = nullptr; // moves src into dst, or destroys src when dst is null
  alignas(void*) unsigned char buf_[sizeof(void*) * 2];
};

// Everything a new tween is made from; the Tweens:: functions fill it.
struct TweenRecipe {
  ValueKind kind = ValueKind::Float;
  TweenMode mode = TweenMode::To;
  Ref<Object> target;
  std::function<void(float*)> get; // writes the current value
  Setter set;                      // applies a value
  float end[4] = {0, 0, 0, 0};     // end value, delta (By), punch or shake strength
  float duration = 0;              // seconds
  int vibrato = 10;                // punch and shake
  float elasticity = 1;            // punch: 0..1
  float randomness = 90;           // shake: degrees, 0..180
  bool fadeOut = true;             // shake
};

template <class T, class G, class S>
TweenRecipe MakeRecipe(Ref<Object> target, G&& getter, S&& setter, const T& end, float duration) {
  static_assert(Tweenable<T>, "tweens animate float, glm::vec2, glm::vec3, Color or glm::quat");
  TweenRecipe recipe;
  recipe.kind = TweenValue<T>::kind;
  recipe.target = std::move(target);
  recipe.get = [g = std::forward<G>(getter)](float* out) mutable { TweenValue<T>::Write(g(), out); };
  recipe.set = Setter::Make([s = std::forward<S>(setter)](const float* in) mutable { s(TweenValue<T>::Read(in)); });
  TweenValue<T>::Write(end, recipe.end);
  recipe.duration = duration;
  return recipe;
}

} // namespace detail
} // namespace eng

ENG_ENUM_NAMES(eng::LoopType,
               {{eng::LoopType::Restart, "Restart"},
                {eng::LoopType::Yoyo, "Yoyo"},
                {eng::LoopType::Incremental, "Incremental"}});
