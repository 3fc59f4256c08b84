#pragma once

#include <memory>
#include <optional>

#include "platform/repository/repository.h"

namespace ryn {

/// The type names of the objects that can be searched for.
inline constexpr std::string_view dbdTypeName = "LexicorDBD";
inline constexpr std::string_view dataStructureTypeName = "LexicorDataStructure";
inline constexpr std::string_view dataElementTypeName = "LexicorDataElement";

}  // namespace ryn

/// The name of a repository object.
struct DSUserObjectName {
  IString name;
  IString qualifier;
  IString version;

  /// NAME<QUALIFIER:VERSION>
  IString getFullName() const { return name + '<' + qualifier + ':' + version + '>'; }

  /// Takes a full name or a mask apart. Without the bracketed part there is only a name.
  static std::optional<DSUserObjectName> parse(std::string_view fullName);
};

/// A handle on a DBD, a shared data structure or a shared data element in a repository. Dropping
/// the handle leaves the stored object alone.
class DSCorvelObject {
 public:
  DSCorvelObject(std::shared_ptr<ryn::Repository> repository, std::string_view typeName,
                 ryn::Id identity, DSUserObjectName name);

  /// The handle on the object of that identity; none when it does not exist.
  static std::optional<DSCorvelObject> find(const std::shared_ptr<ryn::Repository>& repository,
                                            std::string_view typeName, ryn::Id identity);

  /// The handle as the file has it now, under the name that it may have been given since. Throws
  /// a JVException when the object has gone.
  DSCorvelObject readAgain() const;

  const std::shared_ptr<ryn::Repository>& repository() const { return repository_; }
  const IString& typeName() const { return typeName_; }
  ryn::Id identity() const { return identity_; }
  const DSUserObjectName& getUOName() const { return name_; }
  IString getFullName() const { return name_.getFullName(); }

  /// Whether both name the same stored object, whatever it was called when they were made.
  bool operator==(const DSCorvelObject& other) const {
    return typeName_ == other.typeName_ && identity_ == other.identity_;
  }

 private:
  std::shared_ptr<ryn::Repository> repository_;
  IString typeName_;
  ryn::Id identity_;
  DSUserObjectName name_;
};

/// The objects that the user chose in a search.
using DSModelCollection = std::vector<DSCorvelObject>;

class LXRetrieveProgressIndicator {
 public:
  /// Makes sure that a found object can be loaded as one of that type; throws a JVException if not.
  static void retrieveModel(const DSCorvelObject& object, std::string_view typeName);
};

namespace ryn {

/// Walks through the objects of one type that match a mask, in the order of their names. It reads
/// only as many as are asked for, and holds no lock in between.
///
/// In a mask `%` stands for any text, and case does not matter. A mask without the bracketed part
/// matches on the name alone.
class ObjectSearch {
 public:
  struct Hit {
    DSCorvelObject object;
    IString accessMethod;  ///< of a DBD
  };

  /// Without a version, it searches all versions.
  ObjectSearch(std::shared_ptr<Repository> repository, std::string_view typeName,
               std::string_view mask, std::optional<IString> version);

  bool hasMore() const { return hasMore_; }
  std::vector<Hit> next(int count);

 private:
  std::shared_ptr<Repository> repository_;
  IString typeName_;
  DSUserObjectName mask_;
  std::size_t maskLength_;
  std::optional<IString> version_;
  std::optional<DSUserObjectName> last_;
  bool hasMore_ = true;
};

}  // namespace ryn
