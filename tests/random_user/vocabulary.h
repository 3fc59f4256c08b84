#pragma once

#include <string>

#include "tests/random_user/dice.h"

namespace random_user {

/// A text that the control's checks will probably pass.
std::string sensibleText(int control, Dice& dice);

/// A text at the edge of what some control allows. A keyboard can type it.
std::string edgeText(Dice& dice);

/// Whatever a clipboard may hold.
std::string oddText(Dice& dice);

}  // namespace random_user
