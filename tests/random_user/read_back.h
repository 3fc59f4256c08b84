#pragma once

#include "platform/model/dbd_data.h"
#include "platform/repository/repository.h"
#include "tests/random_user/screen.h"

namespace random_user {

/// The table that holds the notebook's object.
std::string tableOf(const QWidget& notebook);
/// Its row there; 0 while the object is new. `repository` is the connection that it was read from.
ryn::Id identityOf(const QWidget& notebook, ryn::Repository& repository);
/// The DBD of that row that the notebook edits, as it is in memory; null when it edits another.
RynuiDBDdata* dbdOpenIn(const QWidget& notebook, ryn::Repository& repository, ryn::Id identity);

/// The operands that a new notebook shows of that row, through a new connection.
Picture readBack(const std::string& file, const std::string& table, ryn::Id identity);

}  // namespace random_user
