#pragma once
// Object identity and weak references.
//
// Every scene object, component and data asset is an Object. An Object owns a
// small shared life token; a Ref<T> keeps the token and a plain pointer, and
// reads null from the moment the object is destroyed. That is what a tween's
// target, a cached service, or "if it has not been destroyed" hold: a Ref
// never dangles, a raw pointer might. Plain pointers are for nested lifetimes.
#include <cstdint>
#include <memory>
#include <type_traits>

namespace eng {

struct LifeToken {
  bool alive = true;
};

class Object {
public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Unique for the process, never reused: a text-free identity (tween ids).
  std::uint64_t InstanceId() const { return id_; }
  bool IsAlive() const { return life_->alive; }
  const std::shared_ptr<LifeToken>& Life() const { return life_; }

protected:
  // Marks the object dead for every Ref before its memory goes away.
  void MarkDestroyed() { life_->alive = false; }

private:
  std::shared_ptr<LifeToken> life_;
  std::uint64_t id_;
};

template <class T> class Ref {
public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : ptr_(object), life_(object ? object->Life() : nullptr) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>> Ref(const Ref<U>& other)
      : ptr_(other.Get()), life_(ptr_ ? other.Life() : nullptr) {}

  T* Get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }
  void Reset() {
    ptr_ = nullptr;
    life_.reset();
  }
  const std::shared_ptr<LifeToken>& Life() const { return life_; }

  // Casts to a derived type; null when the object is not one.
  template <class U> Ref<U> As() const { return Ref<U>(dynamic_cast<U*>(Get())); }

private:
  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> life_;
};

} // namespace eng
