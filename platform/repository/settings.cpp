#include "platform/repository/settings.h"

#include <utility>

namespace {

/// The youngest. From it `previous_` leads through all that are alive.
DSGUI* currentSettings = nullptr;

IString setting(ryn::Repository& repository, const IString& name) {
  return ryn::textOf(repository.lookUp("setting", "value", {{"name", name}}));
}

}  // namespace

DSGUI::DSGUI(std::shared_ptr<ryn::Repository> repository)
    : repository_(std::move(repository)),
      defaultVersion_(setting(*repository_, "default_version")),
      defaultQualifier_(setting(*repository_, "default_qualifier")),
      previous_(std::exchange(currentSettings, this)) {}

DSGUI::~DSGUI() {
  DSGUI** link = &currentSettings;
  while (*link != this) link = &(*link)->previous_;
  *link = previous_;
}

bool DSGUI::exists() { return currentSettings != nullptr; }

DSGUI* DSGUI::current() {
  if (!currentSettings) throw LXException("RYN3011E");
  return currentSettings;
}
