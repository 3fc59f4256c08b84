#pragma once

#include <functional>
#include <memory>

#include "platform/core/signal.h"
#include "platform/core/strings.h"

namespace ryn {

class DataObject;

/// What the user has chosen and not stored yet: an object, under whatever name it has by now, or
/// else a mere name.
class Choice {
 public:
  using Renamed = std::function<void(const IString& before, const IString& now)>;

  /// `otherwise` is the name when there is no object. What has gone keeps the name that it showed
  /// last, and `gone` hears of its going.
  Choice(DataObject* object, const IString& otherwise, Renamed renamed,
         std::function<void()> gone = {});
  Choice(const Choice&) = delete;
  Choice& operator=(const Choice&) = delete;

  /// Null for a mere name, and once the object has gone.
  DataObject* object() const;
  const IString& name() const { return name_; }

 private:
  std::weak_ptr<DataObject> object_;
  IString name_;
  bool hasGone_ = false;
  Subscription renames_;
};

}  // namespace ryn
