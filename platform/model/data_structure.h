#pragma once

#include <memory>
#include <optional>

#include "platform/core/link_list.h"
#include "platform/repository/objects.h"

class RynugCacheAccess4SDE;

/// What a field stands for: an item of a shared data structure, or an item of its own.
struct QVRdataItem {
  IString name;
  int length = 0;  ///< BYTES
  int offset = 0;  ///< START minus 1
  IString type;
  int fixed = 0;         ///< the structure fixes BYTES, START and TYPE
  ryn::Id identity = 0;  ///< of a structure's item
  std::optional<DSCorvelObject> sharedElement;
  std::shared_ptr<RynugCacheAccess4SDE> cacheAccess;

  /// Makes the item use a shared data element, and takes its length and type.
  void loadElement(const DSCorvelObject& element);

  /// A copy that belongs to no structure.
  QVRdataItem untied() const;
};

/// A shared data structure, whose items become the fields of a segment.
struct QVRdataStructure {
  std::optional<DSCorvelObject> repositoryObject;
  IString name;  ///< the full name
  DSILinkList<QVRdataItem> items;
  int length = 0;

  void loadStructure(const DSCorvelObject& structure);

  /// The structure's repository identity; 0 for none, and for one without a repository object.
  static ryn::Id identityOf(const std::shared_ptr<QVRdataStructure>& structure);

  std::shared_ptr<QVRdataItem> itemWithIdentity(ryn::Id identity) const;
};
