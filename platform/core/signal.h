#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace ryn {

/// Keeps a listener connected to a signal for as long as it lives.
using Subscription = std::shared_ptr<void>;

/// Tells its listeners of something. The signal and its listeners may go in either order, also
/// while it is being raised.
template <class... Arguments>
class Signal {
 public:
  using Listener = std::function<void(Arguments...)>;

  [[nodiscard]] Subscription subscribe(Listener listener) {
    std::erase_if(listeners_, [](const auto& known) { return known.expired(); });
    auto shared = std::make_shared<Listener>(std::move(listener));
    listeners_.push_back(shared);
    return shared;
  }

  void raise(Arguments... arguments) const {
    const auto listeners = listeners_;
    for (const auto& known : listeners) {
      if (known.expired()) continue;
      // A copy: a listener that ends its subscription is not called again while it still runs.
      const Listener listener = *known.lock();
      listener(arguments...);
    }
  }

 private:
  std::vector<std::weak_ptr<Listener>> listeners_;
};

}  // namespace ryn
