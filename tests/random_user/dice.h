#pragma once

#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <random>

namespace random_user {

/// Chance that a seed repeats with every standard library, as its distributions would not.
class Dice {
 public:
  explicit Dice(std::uint32_t seed) : engine_(seed) {}

  int below(std::size_t bound) { return static_cast<int>(engine_() % bound); }
  bool chance(int percent) { return below(100) < percent; }

  template <class Range>
  auto oneOf(const Range& choices) {
    return *std::next(std::begin(choices), below(std::size(choices)));
  }
  template <class Choice>
  Choice oneOf(std::initializer_list<Choice> choices) {
    return choices.begin()[below(choices.size())];
  }

 private:
  std::mt19937 engine_;
};

}  // namespace random_user
