#pragma once

#include <vector>

#include "tests/random_user/rows.h"

namespace random_user {

/// What the references of the file get wrong: a name that is not its object's, and a name left as
/// text in a `written` row while an object in scope has it. A name whose object has gone since
/// `before` is what the reference showed, and stays a text. `between` holds the file as it was
/// between the stores since `before`, in order: a row is judged by the first that has it as it is
/// now, since only its own store links a name, and an object that comes after it is no fault of
/// that store.
std::string misreferences(const Rows& before, const Rows& rows, const std::set<RowId>& written,
                          const std::vector<Rows>& between = {});

}  // namespace random_user
