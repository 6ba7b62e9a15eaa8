#pragma once
// Multicast callbacks.
//
// Subscribe returns a Connection; Disconnect cuts it. Raise walks a snapshot
// of the listeners, so a listener may subscribe or unsubscribe anyone (itself
// included) during a raise: one removed during the raise is not called after
// its removal, one added during the raise is first called on the next raise.
// A Connection does not cut itself when dropped; ScopedConnection does, and a
// Component cuts the connections it made through Listen when it is destroyed.
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

namespace detail {
struct ListenerBase {
  bool live = true;
  virtual ~ListenerBase() = default;
};
struct EventCore {
  std::vector<std::shared_ptr<ListenerBase>> listeners;
  void Remove(const ListenerBase* l) {
    std::erase_if(listeners, [l](const auto& p) { return p.get() == l; });
  }
};
} // namespace detail

class Connection {
public:
  Connection() = default;
  Connection(std::weak_ptr<detail::EventCore> core, std::weak_ptr<detail::ListenerBase> listener)
      : core_(std::move(core)), listener_(std::move(listener)) {}

  void Disconnect() {
    auto listener = listener_.lock();
    if (!listener) return;
    listener->live = false;
    if (auto core = core_.lock()) core->Remove(listener.get());
    listener_.reset();
  }
  bool Connected() const {
    auto l = listener_.lock();
    return l && l->live && !core_.expired();
  }

private:
  std::weak_ptr<detail::EventCore> core_;
  std::weak_ptr<detail::ListenerBase> listener_;
};

class ScopedConnection {
public:
  ScopedConnection() = default;
  ScopedConnection(Connection c) : c_(std::move(c)) {}
  ScopedConnection(ScopedConnection&& o) noexcept : c_(std::exchange(o.c_, {})) {}
  ScopedConnection& operator=(ScopedConnection&& o) noexcept {
    if (this != &o) {
      c_.Disconnect();
      c_ = std::exchange(o.c_, {});
    }
    return *this;
  }
  ~ScopedConnection() { c_.Disconnect(); }
  void Disconnect() { c_.Disconnect(); }
  bool Connected() const { return c_.Connected(); }

private:
  Connection c_;
};

template <class... Args> class Event {
public:
  using Handler = std::function<void(Args...)>;

  Event() : core_(std::make_shared<detail::EventCore>()) {}
  // Copying an event copies nothing: listeners belong to one event.
  Event(const Event&) : Event() {}
  Event& operator=(const Event&) { return *this; }

  Connection Subscribe(Handler handler) {
    auto listener = std::make_shared<Listener>();
    listener->fn = std::move(handler);
    core_->listeners.push_back(listener);
    return Connection(core_, listener);
  }

  void Raise(Args... args) const {
    if (core_->listeners.empty()) return;
    auto snapshot = core_->listeners;
    for (auto& base : snapshot) {
      if (!base->live) continue;
      static_cast<Listener&>(*base).fn(args...);
    }
  }

  void Clear() {
    for (auto& l : core_->listeners) l->live = false;
    core_->listeners.clear();
  }
  size_t ListenerCount() const { return core_->listeners.size(); }
  bool Empty() const { return core_->listeners.empty(); }

private:
  struct Listener : detail::ListenerBase {
    Handler fn;
  };
  std::shared_ptr<detail::EventCore> core_;
};

} // namespace eng
