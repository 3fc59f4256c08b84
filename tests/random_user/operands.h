#pragma once

#include "tests/random_user/screen.h"

namespace random_user {

/// What a notebook shows of its object, as it reads once it is stored.
Picture operandsOf(QWidget& notebook);
/// The same without what a store is free to fill in or pass over.
Picture operandsToKeep(QWidget& notebook);

/// How a text of the control reads once it is stored: an empty number entry stores 0.
std::string textAsStored(Place place, const std::string& text);

/// Whether the control is an entry of a list editor, which Add or Change takes.
bool isListEntry(Place place);

/// Whether what is entered into the control is for its own notebook alone to change.
bool isOwnEntry(const QWidget& control);

}  // namespace random_user
