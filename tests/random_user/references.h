#pragma once

#include "tests/random_user/rows.h"

namespace random_user {

/// What the references of the file get wrong: a name that is not its object's, and a name left as
/// text in a `written` row while an object in scope has it. A name whose object has gone since
/// `before` is what the reference showed, and stays a text.
std::string misreferences(const Rows& before, const Rows& rows, const std::set<RowId>& written);

}  // namespace random_user
