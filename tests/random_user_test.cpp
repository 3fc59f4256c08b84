// A user who works at random, in sittings that each start from the sample. RYNUID_ACTIONS is the
// number of actions in all, and RYNUID_SEED the seed of the first sitting. For a long run:
//
//   RYNUID_ACTIONS=200000 ctest --preset sanitize -R RandomUser -j4 --timeout 86400

#include <iostream>

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "host/host_window.h"
#include "tests/random_user/user.h"

using namespace random_user;

namespace {

constexpr int kActionsOfASitting = 1000;
/// The sittings are dealt out to so many tests, which can run side by side.
constexpr int kShares = 4;

int setting(const char* variable, int otherwise) {
  return qEnvironmentVariableIsSet(variable) ? qEnvironmentVariableIntValue(variable) : otherwise;
}

void sit(int seed) {
  const QTemporaryDir folder;
  const std::string file = folder.filePath("repository.db").toStdString();
  const auto repository = ryn::Repository::open(file, ryn::Repository::Contents::sample);
  HostWindow host(repository, "repository.db");
  host.show();

  Dice dice(seed);
  Screen screen(dice);
  Auditor auditor(file, repository, screen);
  User(host, screen, auditor, dice).work(kActionsOfASitting);

  std::cout << "Seed " << seed << ", stores read back:";
  for (const auto& [table, count] : auditor.storesChecked())
    std::cout << ' ' << count << ' ' << table;
  std::cout << std::endl;
  if (auditor.storesChecked().empty()) throw std::runtime_error("The user has stored nothing");
}

/// A sitting has a process of its own, so that its steps are shown after a crash, a hang or a leak
/// as after any other failure.
[[noreturn]] void sitAndExit(int seed) {
  try {
    sit(seed);
    driver::settle();
    if (!QApplication::topLevelWidgets().isEmpty()) {
      throw std::runtime_error("A window has outlived the host");
    }
  } catch (const std::exception& failure) {
    std::cerr << "FAULT: " << failure.what() << '\n';
    std::_Exit(EXIT_FAILURE);
  }
  std::exit(EXIT_SUCCESS);
}

class RandomUser : public testing::TestWithParam<int> {};

TEST_P(RandomUser, BreaksNothing) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const int actions = setting("RYNUID_ACTIONS", kShares * kActionsOfASitting);
  for (int sitting = GetParam(); sitting * kActionsOfASitting < actions; sitting += kShares) {
    const int seed = setting("RYNUID_SEED", 1) + sitting;
    EXPECT_EXIT(sitAndExit(seed), testing::ExitedWithCode(EXIT_SUCCESS), "")
        << "To repeat it: RYNUID_SEED=" << seed << " RYNUID_ACTIONS=" << kActionsOfASitting;
  }
}

INSTANTIATE_TEST_SUITE_P(Share, RandomUser, testing::Range(0, kShares));

}  // namespace
