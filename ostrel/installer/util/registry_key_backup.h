// A complete snapshot of a registry key (Windows only): its values with
// their raw bytes and types, and all its subkeys, recursively. Writing it
// back adds and overwrites but removes nothing, so a caller that wants the
// old state exactly deletes the key first.

#ifndef OSTREL_INSTALLER_UTIL_REGISTRY_KEY_BACKUP_H_
#define OSTREL_INSTALLER_UTIL_REGISTRY_KEY_BACKUP_H_

#include <windows.h>

#include <memory>
#include <string>

class RegistryKeyBackup {
 public:
  class KeySnapshot;

  RegistryKeyBackup();
  RegistryKeyBackup(const RegistryKeyBackup&) = delete;
  RegistryKeyBackup& operator=(const RegistryKeyBackup&) = delete;
  ~RegistryKeyBackup();

  // Takes a snapshot of |key_path|; a missing key leaves nothing to restore.
  // On failure the previous snapshot is kept.
  bool Initialize(HKEY root, const wchar_t* key_path, REGSAM wow64_access);
  // Writes the snapshot to |key_path|, creating it; true with nothing to do.
  bool WriteTo(HKEY root, const wchar_t* key_path, REGSAM wow64_access) const;

 private:
  std::unique_ptr<KeySnapshot> key_data_;
};

#endif  // OSTREL_INSTALLER_UTIL_REGISTRY_KEY_BACKUP_H_
