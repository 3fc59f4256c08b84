#pragma once

#include "platform/repository/repository.h"
#include "tests/random_user/screen.h"

namespace random_user {

/// The table that holds the notebook's object.
std::string tableOf(const QWidget& notebook);
/// Its row there; 0 while the object is new. `repository` is the connection that it was read from.
ryn::Id identityOf(const QWidget& notebook, ryn::Repository& repository);

/// The operands that a new notebook shows of that row, through a new connection.
Picture readBack(const std::string& file, const std::string& table, ryn::Id identity);

}  // namespace random_user
