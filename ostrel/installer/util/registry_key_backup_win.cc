/*
 * Copies a registry key with everything below it into memory and writes it back through the raw
 * Win32 calls. RegistryKeyBackup opens the top key and hands it to a KeySnapshot, which reads the
 * values, then the subkey names, and then recurses into each subkey; WriteTo() walks the tree the
 * same way. The registry may change while it is read, so the loops allow for entries that vanish
 * or grow after the first count.
 */
#include "ostrel/installer/util/registry_key_backup.h"

#include <stdint.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "base/logging.h"
#include "base/strings/utf_string_conversions.h"
#include "base/win/registry.h"

namespace {

// KEY_READ without KEY_NOTIFY: a backup does not wait for changes, so a key that denies only that
// right can still be read.
constexpr REGSAM kKeyReadNoNotify = KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | READ_CONTROL;

// One value as stored. The bytes are not interpreted, so a string without a terminator or data
// that does not fit its type comes back unchanged.
struct ValueSnapshot {
  std::wstring name;
  std::vector<uint8_t> data;
  DWORD type = REG_NONE;
};

std::string Quoted(const std::wstring& name) {
  return "\"" + base::WideToUTF8(name) + "\"";
}

}  // namespace

// One level of the tree, owning its subkeys by value; destroying the top snapshot frees the whole
// tree.
class RegistryKeyBackup::KeySnapshot {
 public:
  bool Initialize(const base::win::RegKey& key);
  bool WriteTo(base::win::RegKey* key) const;

 private:
  std::vector<ValueSnapshot> values_;
  // Ordered by UTF-16 code unit.
  std::map<std::wstring, KeySnapshot> subkeys_;
};

// Collects into local containers and swaps them in at the very end, so a failure at this level or
// below leaves the members as they were.
bool RegistryKeyBackup::KeySnapshot::Initialize(const base::win::RegKey& key) {
  DWORD num_subkeys = 0;
  DWORD max_subkey_name_len = 0;
  DWORD num_values = 0;
  DWORD max_value_name_len = 0;
  DWORD max_value_len = 0;
  LONG result = RegQueryInfoKeyW(key.Handle(), nullptr, nullptr, nullptr, &num_subkeys,
                                 &max_subkey_name_len, nullptr, &num_values,
                                 &max_value_name_len, &max_value_len, nullptr, nullptr);
  if (result != ERROR_SUCCESS) {
    LOG(ERROR) << "Failed getting info of key to backup, result: " << result;
    return false;
  }
  // The reported lengths leave out the terminator: a longest name of 4 units needs a buffer of 5.
  // The buffer serves both values and subkeys, hence the larger of the two.
  std::vector<wchar_t> name_buffer(std::max(max_subkey_name_len, max_value_name_len) + 1);

  std::vector<ValueSnapshot> values;
  if (num_values != 0) {
    values.reserve(num_values);
    // At least one byte, because with a null data pointer the call would report a size and copy
    // nothing.
    std::vector<uint8_t> value_buffer(max_value_len != 0 ? max_value_len : 1);
    for (DWORD i = 0; i < num_values;) {
      // Both sizes are reset each round, since the call replaces the capacities with the lengths
      // it found.
      DWORD name_size = static_cast<DWORD>(name_buffer.size());
      DWORD value_size = static_cast<DWORD>(value_buffer.size());
      DWORD type = REG_NONE;
      result = RegEnumValueW(key.Handle(), i, name_buffer.data(), &name_size, nullptr, &type,
                             value_buffer.data(), &value_size);
      switch (result) {
        case ERROR_NO_MORE_ITEMS:
          // Fewer values are left than were counted. Lowering the bound ends the loop, as the
          // break leaves only the switch: with 5 counted and the end met at index 3, |num_values|
          // becomes 3.
          num_values = i;
          break;
        case ERROR_SUCCESS:
          // On success |name_size| leaves out the terminator, and |value_size| is the real length,
          // which may be shorter than the buffer.
          values.push_back({std::wstring(name_buffer.data(), name_size),
                            std::vector<uint8_t>(value_buffer.begin(),
                                                 value_buffer.begin() + value_size),
                            type});
          ++i;
          break;
        case ERROR_MORE_DATA:
          // A value grew meanwhile: read the same index again with room.
          if (value_size > value_buffer.size())
            value_buffer.resize(value_size);
          // The name size is not reported: grow to the registry's limit.
          if (name_buffer.size() < 16384)
            name_buffer.resize(16384);
          break;
        default:
          LOG(ERROR) << "Failed backing up value " << i << ", result: " << result;
          return false;
      }
    }
  }

  std::map<std::wstring, KeySnapshot> subkeys;
  if (num_subkeys != 0) {
    // Only names are gathered here; the subkeys are opened after the listing is complete.
    for (DWORD i = 0; i < num_subkeys;) {
      DWORD name_size = static_cast<DWORD>(name_buffer.size());
      result = RegEnumKeyExW(key.Handle(), i, name_buffer.data(), &name_size, nullptr, nullptr,
                             nullptr, nullptr);
      switch (result) {
        case ERROR_NO_MORE_ITEMS:
          num_subkeys = i;
          break;
        case ERROR_SUCCESS:
          subkeys.emplace(std::wstring(name_buffer.data(), name_size), KeySnapshot());
          ++i;
          break;
        case ERROR_MORE_DATA:
          // The buffer grows once and the same index is read again. A name that does not fit even
          // then fails the backup, which bounds the retries.
          if (name_buffer.size() < 16384)
            name_buffer.resize(16384);
          else
            return false;
          break;
        default:
          LOG(ERROR) << "Failed getting name of subkey " << i << " for backup, result: "
                     << result;
          return false;
      }
    }
    for (auto& [name, snapshot] : subkeys) {
      base::win::RegKey subkey;
      // A subkey deleted since it was listed fails the whole backup here, unlike a missing top
      // key, which counts as nothing to save.
      result = subkey.Open(key.Handle(), name.c_str(), kKeyReadNoNotify);
      if (result != ERROR_SUCCESS) {
        LOG(ERROR) << "Failed opening subkey " << Quoted(name) << " for backup, result: "
                   << result;
        return false;
      }
      if (!snapshot.Initialize(subkey)) {
        LOG(ERROR) << "Failed backing up subkey " << Quoted(name);
        return false;
      }
    }
  }

  values_.swap(values);
  subkeys_.swap(subkeys);
  return true;
}

// Writes the values of a level before its subkeys and stops at the first error. What was written
// until then stays, so after false the key may be partly restored.
bool RegistryKeyBackup::KeySnapshot::WriteTo(base::win::RegKey* key) const {
  for (const ValueSnapshot& value : values_) {
    const LONG result =
        RegSetValueExW(key->Handle(), value.name.empty() ? nullptr : value.name.c_str(), 0,
                       value.type, value.data.empty() ? nullptr : value.data.data(),
                       static_cast<DWORD>(value.data.size()));
    if (result != ERROR_SUCCESS) {
      LOG(ERROR) << "Failed writing value " << Quoted(value.name) << ", result: " << result;
      return false;
    }
  }
  for (const auto& [name, snapshot] : subkeys_) {
    base::win::RegKey subkey;
    const LONG result = subkey.Create(key->Handle(), name.c_str(), KEY_WRITE);
    if (result != ERROR_SUCCESS) {
      LOG(ERROR) << "Failed creating subkey " << Quoted(name) << ", result: " << result;
      return false;
    }
    if (!snapshot.WriteTo(&subkey)) {
      LOG(ERROR) << "Failed writing subkey " << Quoted(name) << ", result: " << result;
      return false;
    }
  }
  return true;
}

// The constructor and destructor are defined here because the header only declares KeySnapshot,
// and unique_ptr needs the complete type to delete it.
RegistryKeyBackup::RegistryKeyBackup() = default;

RegistryKeyBackup::~RegistryKeyBackup() = default;

bool RegistryKeyBackup::Initialize(HKEY root, const wchar_t* key_path, REGSAM wow64_access) {
  base::win::RegKey key;
  const LONG result = key.Open(root, key_path, kKeyReadNoNotify | wow64_access);
  if (result == ERROR_FILE_NOT_FOUND) {
    // Forgets an earlier snapshot too, so that WriteTo() then does nothing and returns true.
    key_data_.reset();
    return true;
  }
  if (result != ERROR_SUCCESS) {
    LOG(ERROR) << "Failed to open key at " << base::WideToUTF8(key_path)
               << " to create backup, result: " << result;
    return false;
  }
  // Built apart from |key_data_| and moved in only when complete; this is what keeps the previous
  // snapshot on failure.
  auto snapshot = std::make_unique<KeySnapshot>();
  if (!snapshot->Initialize(key)) {
    LOG(ERROR) << "Failed to backup key at " << base::WideToUTF8(key_path);
    return false;
  }
  key_data_ = std::move(snapshot);
  return true;
}

bool RegistryKeyBackup::WriteTo(HKEY root, const wchar_t* key_path, REGSAM wow64_access) const {
  if (!key_data_)
    return true;
  base::win::RegKey key;
  const LONG result = key.Create(root, key_path, KEY_WRITE | wow64_access);
  if (result != ERROR_SUCCESS) {
    LOG(ERROR) << "Failed to create destination key at " << base::WideToUTF8(key_path)
               << " to write backup, result: " << result;
    return false;
  }
  if (!key_data_->WriteTo(&key)) {
    LOG(ERROR) << "Failed to write key data.";
    return false;
  }
  return true;
}
