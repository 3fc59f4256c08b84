#pragma once

#include <memory>

#include "platform/repository/repository.h"

/// The settings of the running program. The host makes one. Of several, which may end in any
/// order, the youngest that is alive is current.
class DSGUI {
 public:
  explicit DSGUI(std::shared_ptr<ryn::Repository> repository);
  ~DSGUI();
  DSGUI(const DSGUI&) = delete;
  DSGUI& operator=(const DSGUI&) = delete;

  /// Throws an LXException when the host has made none.
  static DSGUI* current();
  static bool exists();

  /// Where new DBDs go.
  const std::shared_ptr<ryn::Repository>& repository() const { return repository_; }

  const IString& defaultVersion() const { return defaultVersion_; }
  const IString& defaultQualifier() const { return defaultQualifier_; }

 private:
  std::shared_ptr<ryn::Repository> repository_;
  IString defaultVersion_;
  IString defaultQualifier_;
  DSGUI* previous_;
};
