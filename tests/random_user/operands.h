#pragma once

#include "tests/random_user/screen.h"

namespace random_user {

/// The part of a notebook's picture that a store must keep, as it reads once it is stored.
Picture operandsOf(QWidget& notebook);

/// Whether what is entered into the control is for its own notebook alone to change.
bool isOwnEntry(const QWidget& control);

}  // namespace random_user
