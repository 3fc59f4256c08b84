#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

struct sqlite3_file;

namespace driver {

/// Stands between SQLite and the files that it opens while this lives, and sees every write and
/// every sync. There is one at a time.
class Disk {
 public:
  enum class Operation { write, sync };

  Disk();
  ~Disk();
  Disk(const Disk&) = delete;
  Disk& operator=(const Disk&) = delete;

  /// Returns the SQLite result of an operation. It is asked when half of a write is done, and the
  /// other half follows only on SQLITE_OK.
  std::function<int(Operation)> outcome;

  /// The files that hold writes which a power cut could still take away.
  std::set<const sqlite3_file*> unsynced;
};

/// While this lives, file permissions bind the process even when it runs as root.
class OrdinaryUser {
 public:
  OrdinaryUser();
  ~OrdinaryUser();
  OrdinaryUser(const OrdinaryUser&) = delete;
  OrdinaryUser& operator=(const OrdinaryUser&) = delete;

 private:
  std::uint32_t capabilities_;
};

std::string readFile(const std::filesystem::path& file);
void writeFile(const std::filesystem::path& file, const std::string& bytes);

/// Copies a repository's files as they are now: what a crash at this moment would leave.
void copyRepository(const std::string& from, const std::string& to);

}  // namespace driver
