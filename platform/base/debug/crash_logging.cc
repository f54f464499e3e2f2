/*
 * Keeps a process-wide registry of named string values, with one mutex guarding the map and each
 * key's value and set flag. Allocation returns raw pointers into keys that the map owns; entries
 * are never removed, so callers can keep the pointers and set values without another lookup.
 * Readers copy the value out under the same lock and so never see a half-written one.
 */
#include "base/debug/crash_logging.h"

#include <map>
#include <memory>
#include <mutex>

namespace base::debug {

// The name and capacity are const, so they can be read without the lock.
struct CrashKeyString {
  CrashKeyString(std::string name, size_t capacity) : name(std::move(name)), capacity(capacity) {
    // Reserving up front lets later values, which are cut to |capacity|, reuse this buffer.
    value.reserve(capacity);
  }
  const std::string name;
  const size_t capacity;
  // Guarded by the registry's lock.
  std::string value;
  bool is_set = false;
};

namespace {

struct Registry {
  std::mutex lock;
  // std::less<> allows lookup by string_view without building a std::string.
  std::map<std::string, std::unique_ptr<CrashKeyString>, std::less<>> keys;
};

Registry& GetRegistry() {
  // Never destroyed: keys are set until the very end of the process.
  static Registry* registry = new Registry;
  return *registry;
}

}  // namespace

namespace internal {

CrashKeyString* AllocateCrashKeyStringWithCapacity(const char name[], size_t capacity) {
  if (!name || !*name)
    return nullptr;
  Registry& registry = GetRegistry();
  // Held over both the lookup and the insertion, so racing callers with one name get the same key.
  std::lock_guard<std::mutex> guard(registry.lock);
  auto it = registry.keys.find(std::string_view(name));
  if (it != registry.keys.end())
    return it->second.get();
  auto key = std::make_unique<CrashKeyString>(name, capacity);
  // Taken before the move below empties |key|; the object itself stays where it is.
  CrashKeyString* result = key.get();
  registry.keys.emplace(result->name, std::move(key));
  return result;
}

// |value| is emptied first, so it holds no stale text when this returns false. A key set to an
// empty string still returns true.
bool GetCrashKeyStringValue(const CrashKeyString* crash_key, std::string* value) {
  value->clear();
  if (!crash_key)
    return false;
  std::lock_guard<std::mutex> guard(GetRegistry().lock);
  if (!crash_key->is_set)
    return false;
  *value = crash_key->value;
  return true;
}

}  // namespace internal

CrashKeyString* AllocateCrashKeyString(const char name[], CrashKeySize size) {
  return internal::AllocateCrashKeyStringWithCapacity(name, static_cast<size_t>(size));
}

void SetCrashKeyString(CrashKeyString* crash_key, std::string_view value) {
  if (!crash_key)
    return;
  std::lock_guard<std::mutex> guard(GetRegistry().lock);
  crash_key->value.assign(value.substr(0, crash_key->capacity));
  crash_key->is_set = true;
}

void ClearCrashKeyString(CrashKeyString* crash_key) {
  if (!crash_key)
    return;
  std::lock_guard<std::mutex> guard(GetRegistry().lock);
  crash_key->value.clear();
  crash_key->is_set = false;
}

ScopedCrashKeyString::ScopedCrashKeyString(CrashKeyString* crash_key, std::string_view value)
    : crash_key_(crash_key) {
  // Must come before the set below, which overwrites the old value. A null key gives false here,
  // and both the set and the later clear then do nothing.
  had_value_ = internal::GetCrashKeyStringValue(crash_key_, &previous_value_);
  SetCrashKeyString(crash_key_, value);
}

ScopedCrashKeyString::~ScopedCrashKeyString() {
  if (had_value_)
    SetCrashKeyString(crash_key_, previous_value_);
  else
    ClearCrashKeyString(crash_key_);
}

std::string GetCrashKeyValue(std::string_view name) {
  Registry& registry = GetRegistry();
  std::lock_guard<std::mutex> guard(registry.lock);
  auto it = registry.keys.find(name);
  if (it == registry.keys.end() || !it->second->is_set)
    return std::string();
  return it->second->value;
}

bool IsCrashKeySet(std::string_view name) {
  Registry& registry = GetRegistry();
  std::lock_guard<std::mutex> guard(registry.lock);
  auto it = registry.keys.find(name);
  return it != registry.keys.end() && it->second->is_set;
}

void ClearAllCrashKeysForTesting() {
  Registry& registry = GetRegistry();
  std::lock_guard<std::mutex> guard(registry.lock);
  // Entries stay in the map because callers still hold pointers to them.
  for (auto& [name, key] : registry.keys) {
    key->value.clear();
    key->is_set = false;
  }
}

}  // namespace base::debug
