/*
 * Registers a copy of SQLite's default VFS, with its own open function, as the new default. That
 * function swaps the method table of an opened file for one whose write and sync first consult the
 * current Disk and then call the real methods. The rest of the file lowers the process's rights
 * for a while and reads, writes and copies files.
 */
#include "tests/support/disk.h"

#include <array>
#include <fstream>
#include <linux/capability.h>
#include <map>
#include <sstream>
#include <sys/syscall.h>
#include <unistd.h>

#include <sqlite3.h>

namespace driver {
namespace {

// A connection may outlive the Disk, so what SQLite points to is static.
Disk* currentDisk = nullptr;
sqlite3_vfs* realVfs = nullptr;
sqlite3_vfs watchedVfs;

// Being a method table itself, it can stand in pMethods, and the extra pointer leads back to the
// real table. The cast in realMethods() holds just for files that watchedOpen() has prepared.
struct WatchedMethods : sqlite3_io_methods {
  const sqlite3_io_methods* real;
};

const sqlite3_io_methods& realMethods(const sqlite3_file* file) {
  return *static_cast<const WatchedMethods*>(file->pMethods)->real;
}

int outcomeOf(Disk::Operation operation) {
  return currentDisk && currentDisk->outcome ? currentDisk->outcome(operation) : SQLITE_OK;
}

int watchedWrite(sqlite3_file* file, const void* bytes, int size, sqlite3_int64 offset) {
  // Noted before anything is written, so a write that fails halfway counts as unsynced too.
  if (currentDisk) currentDisk->unsynced.insert(file);
  // Rounded up: of 5 bytes, 3 are written before the outcome is asked. On SQLITE_OK the whole
  // block is written again from the same offset.
  const int half = (size + 1) / 2;
  int result = realMethods(file).xWrite(file, bytes, half, offset);
  if (result == SQLITE_OK) result = outcomeOf(Disk::Operation::write);
  return result == SQLITE_OK ? realMethods(file).xWrite(file, bytes, size, offset) : result;
}

int watchedSync(sqlite3_file* file, int flags) {
  int result = outcomeOf(Disk::Operation::sync);
  if (result == SQLITE_OK) result = realMethods(file).xSync(file, flags);
  // A refused or failed sync leaves the file in the set.
  if (result == SQLITE_OK && currentDisk) currentDisk->unsynced.erase(file);
  return result;
}

int watchedOpen(sqlite3_vfs* /*vfs*/, const char* name, sqlite3_file* file, int flags,
                int* granted) {
  // One table per real table, kept for good because open files point to it; a std::map does not
  // move its entries when others are added.
  static std::map<const sqlite3_io_methods*, WatchedMethods> tables;
  const int result = realVfs->xOpen(realVfs, name, file, flags, granted);
  // SQLite's xOpen leaves this null when there is nothing to close, and then nothing is swapped.
  if (const sqlite3_io_methods* real = file->pMethods) {
    WatchedMethods& watched = tables[real] = {*real, real};
    watched.xWrite = watchedWrite;
    watched.xSync = watchedSync;
    file->pMethods = &watched;
  }
  return result;
}

/// Sets the effective capabilities, as far as they are in the mask, and returns the former ones.
std::uint32_t exchangeCapabilities(std::uint32_t mask, std::uint32_t wanted) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  std::array<__user_cap_data_struct, _LINUX_CAPABILITY_U32S_3> sets{};
  syscall(SYS_capget, &header, sets.data());
  const std::uint32_t former = sets[0].effective;
  // Bits outside the mask stay: with former 7, mask 6 and wanted 0, the result is 1.
  sets[0].effective = (former & ~mask) | (wanted & mask);
  syscall(SYS_capset, &header, sets.data());
  return former;
}

constexpr std::uint32_t kIgnorePermissions = 1U << CAP_DAC_OVERRIDE | 1U << CAP_DAC_READ_SEARCH;

}  // namespace

Disk::Disk() {
  currentDisk = this;
  // Must be asked before the watched VFS is registered, or it would find itself and call itself
  // without end.
  realVfs = sqlite3_vfs_find(nullptr);
  watchedVfs = *realVfs;
  watchedVfs.zName = "watched";
  watchedVfs.xOpen = watchedOpen;
  sqlite3_vfs_register(&watchedVfs, 1);
}

Disk::~Disk() {
  sqlite3_vfs_unregister(&watchedVfs);
  currentDisk = nullptr;
}

OrdinaryUser::OrdinaryUser() : capabilities_(exchangeCapabilities(kIgnorePermissions, 0)) {}

OrdinaryUser::~OrdinaryUser() { exchangeCapabilities(kIgnorePermissions, capabilities_); }

std::string readFile(const std::filesystem::path& file) {
  std::ostringstream bytes;
  bytes << std::ifstream(file, std::ios::binary).rdbuf();
  return bytes.str();
}

void writeFile(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

void copyRepository(const std::string& from, const std::string& to) {
  for (const char* suffix : {"", "-wal", "-journal"}) {
    // An old log left beside the new copy could be taken by SQLite for its own, so it goes even if
    // the source has none.
    std::filesystem::remove(to + suffix);
    if (std::filesystem::exists(from + suffix)) std::filesystem::copy(from + suffix, to + suffix);
  }
}

}  // namespace driver
