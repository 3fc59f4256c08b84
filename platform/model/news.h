#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/model/data_object.h"

namespace ryn {

/// Carries a committed store to the data objects in memory. Each open DBD has its own copies of
/// the DBDs that it refers to, so one row may have several; all of them catch up, then their lists
/// and links, and only then do the windows hear of it.
class News {
 public:
  explicit News(Repository& repository) : repository_(repository) {}

  void inserted(const RowKey& row) { inserted_.insert(row); }
  /// The store wrote these columns of the row.
  void wrote(const RowKey& row, const std::set<std::string>& columns) { written_[row] = columns; }

  /// The object has changed, and so has the list that shows it.
  void concerns(DataObject& object);

  void spread(const std::set<RowKey>& changed, const DataObject& subject);

 private:
  void catchUp(const RowKey& row);
  void findNewHolders(const RowKey& row);
  void renew(DataObject& object);
  void tell(DataObject& object);

  Repository& repository_;
  std::set<RowKey> inserted_;
  std::map<RowKey, std::set<std::string>> written_;
  std::vector<DataObject*> toRenew_;
  std::vector<DataObject*> toTell_;
  std::vector<std::shared_ptr<DataObject>> keptAlive_;
};

}  // namespace ryn
