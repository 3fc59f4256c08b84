#pragma once

#include <utility>

#include "platform/repository/value.h"

class QMObject {
 public:
  /// The identity of an object that the repository has not given one yet.
  static ryn::Id defaultObjID() { return 0; }
};

/// The part of the repository that an object belongs to.
class JVPart {
 public:
  void _set_component(IString component) { component_ = std::move(component); }
  const IString& component() const { return component_; }

 private:
  IString component_;
};

/// Stands for a repository object that is about to be made.
class DSSDDAlias : public JVPart {
 public:
  DSSDDAlias(IString version, ryn::Id identity)
      : version_(std::move(version)), identity_(identity) {}

  const IString& version() const { return version_; }
  ryn::Id identity() const { return identity_; }

 private:
  IString version_;
  ryn::Id identity_;
};

/// The alias of a new segment.
class DSDataStructureAlias : public DSSDDAlias {
 public:
  using DSSDDAlias::DSSDDAlias;
};

/// The alias of a new field.
class DSDataElementAlias : public DSSDDAlias {
 public:
  using DSSDDAlias::DSSDDAlias;
};
