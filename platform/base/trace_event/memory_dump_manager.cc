/*
 * Keeps a list of memory dump providers under a lock and calls them in turn to fill a
 * ProcessMemoryDump. The registration overloads all end in Register. A dump copies the provider
 * pointers under lock_, then calls the providers without it, checking before each call that the
 * provider is still listed. dumps_in_progress_ counts running dumps, so that a provider handed
 * over for deletion meanwhile is parked in to_delete_ until the last of them ends.
 */
#include "base/trace_event/memory_dump_manager.h"

#include <algorithm>
#include <utility>

#include "base/check.h"
#include "base/process/process_handle.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/single_thread_task_runner.h"

namespace base::trace_event {

struct MemoryDumpManager::ProviderInfo {
  // Not owned: whoever registers the provider keeps it alive while it is listed.
  MemoryDumpProvider* provider;
  std::string name;
  scoped_refptr<SequencedTaskRunner> task_runner;
};

// static
MemoryDumpManager* MemoryDumpManager::GetInstance() {
  // Created on first use and never deleted, so it stays valid for code that runs during process
  // exit.
  static MemoryDumpManager* instance = new MemoryDumpManager();
  return instance;
}

MemoryDumpManager::MemoryDumpManager() = default;
MemoryDumpManager::~MemoryDumpManager() = default;

void MemoryDumpManager::RegisterDumpProvider(MemoryDumpProvider* mdp,
                                             const char* name,
                                             scoped_refptr<SingleThreadTaskRunner> task_runner) {
  Register(mdp, name, std::move(task_runner));
}

void MemoryDumpManager::RegisterDumpProvider(MemoryDumpProvider* mdp,
                                             const char* name,
                                             scoped_refptr<SingleThreadTaskRunner> task_runner,
                                             MemoryDumpProvider::Options options) {
  Register(mdp, name, std::move(task_runner));
}

void MemoryDumpManager::RegisterDumpProviderWithSequencedTaskRunner(
    MemoryDumpProvider* mdp,
    const char* name,
    scoped_refptr<SequencedTaskRunner> task_runner,
    MemoryDumpProvider::Options options) {
  Register(mdp, name, std::move(task_runner));
}

void MemoryDumpManager::Register(MemoryDumpProvider* mdp,
                                 const char* name,
                                 scoped_refptr<SequencedTaskRunner> runner) {
  CHECK(mdp);
  AutoLock guard(lock_);
  // A repeated registration is ignored, so the first name and task runner stand.
  for (const auto& info : providers_) {
    if (info->provider == mdp)
      return;
  }
  // A null name is stored as an empty string, since std::string must not be built from a null
  // pointer.
  providers_.push_back(std::make_unique<ProviderInfo>(
      ProviderInfo{mdp, name ? name : "", std::move(runner)}));
}

void MemoryDumpManager::UnregisterDumpProvider(MemoryDumpProvider* mdp) {
  AutoLock guard(lock_);
  std::erase_if(providers_, [mdp](const auto& info) { return info->provider == mdp; });
}

void MemoryDumpManager::UnregisterAndDeleteDumpProviderSoon(
    std::unique_ptr<MemoryDumpProvider> mdp) {
  if (!mdp)
    return;
  AutoLock guard(lock_);
  // Taken before `mdp` may be moved from; the list is searched by this address.
  MemoryDumpProvider* raw = mdp.get();
  std::erase_if(providers_, [raw](const auto& info) { return info->provider == raw; });
  // A running dump may still hold this pointer in its snapshot or be inside the provider's call,
  // so the object has to outlive that dump.
  if (dumps_in_progress_ > 0)
    to_delete_.push_back(std::move(mdp));
  // Otherwise `mdp` is deleted here, after the lock is released.
}

bool MemoryDumpManager::IsDumpProviderRegisteredForTesting(MemoryDumpProvider* mdp) const {
  AutoLock guard(lock_);
  return std::any_of(providers_.begin(), providers_.end(),
                     [mdp](const auto& info) { return info->provider == mdp; });
}

std::vector<std::string> MemoryDumpManager::GetDumpProviderNamesForTesting() const {
  AutoLock guard(lock_);
  std::vector<std::string> names;
  for (const auto& info : providers_)
    names.push_back(info->name);
  return names;
}

std::unique_ptr<ProcessMemoryDump> MemoryDumpManager::CreateProcessDumpForTesting(
    const MemoryDumpArgs& args) {
  auto pmd = std::make_unique<ProcessMemoryDump>(args);
  std::vector<MemoryDumpProvider*> snapshot;
  {
    AutoLock guard(lock_);
    ++dumps_in_progress_;
    for (const auto& info : providers_)
      snapshot.push_back(info->provider);
  }
  for (MemoryDumpProvider* provider : snapshot) {
    // Skip providers unregistered by an earlier provider of this dump.
    {
      AutoLock guard(lock_);
      bool still_registered = std::any_of(
          providers_.begin(), providers_.end(),
          [provider](const auto& info) { return info->provider == provider; });
      if (!still_registered)
        continue;
    }
    // Called without lock_, so a provider may register or unregister from inside its callback
    // without deadlock. One added this way is not in the snapshot and waits for the next dump.
    provider->OnMemoryDump(args, pmd.get());
  }
  // Declared outside the locked block so that the parked providers are destroyed after lock_ is
  // released, and their destructors can call the manager. With two dumps running, the first to
  // finish lowers the count from 2 to 1 and leaves to_delete_ for the second.
  std::vector<std::unique_ptr<MemoryDumpProvider>> deletable;
  {
    AutoLock guard(lock_);
    if (--dumps_in_progress_ == 0)
      deletable.swap(to_delete_);
  }
  return pmd;
}

uint64_t MemoryDumpManager::GetTracingProcessId() const {
  uint64_t id = static_cast<uint64_t>(GetCurrentProcId());
  // Process id 0 would equal the invalid id, so it becomes 1; other ids pass unchanged.
  return id == kInvalidTracingProcessId ? 1 : id;
}

}  // namespace base::trace_event
