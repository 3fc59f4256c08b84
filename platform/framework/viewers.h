#pragma once

#include <utility>

#include "platform/repository/objects.h"

class IWindow;

// The windows that these open can only be read. Each belongs to itself, and closes with its owner.

/// Shows the items of a shared data structure.
class RynuhSDSPresentor {
 public:
  explicit RynuhSDSPresentor(DSCorvelObject structure) : structure_(std::move(structure)) {}

  void openView(IWindow& owner) const;

 private:
  DSCorvelObject structure_;
};

/// Shows a shared data element.
class RynugCacheAccess4SDE {
 public:
  explicit RynugCacheAccess4SDE(DSCorvelObject element) : element_(std::move(element)) {}

  void openView(IWindow& owner) const;

 private:
  DSCorvelObject element_;
};
