#ifndef BASE_TRACE_EVENT_MEMORY_DUMP_MANAGER_H_
#define BASE_TRACE_EVENT_MEMORY_DUMP_MANAGER_H_

#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include "base/base_export.h"
#include "base/memory/scoped_refptr.h"
#include "base/synchronization/lock.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/single_thread_task_runner.h"
#include "base/trace_event/memory_dump_provider.h"
#include "base/trace_event/memory_dump_request_args.h"
#include "base/trace_event/process_memory_dump.h"

namespace base::trace_event {

// The process-wide list of memory dump providers.
class BASE_EXPORT MemoryDumpManager {
 public:
  static constexpr uint64_t kInvalidTracingProcessId = 0;

  static MemoryDumpManager* GetInstance();

  MemoryDumpManager(const MemoryDumpManager&) = delete;
  MemoryDumpManager& operator=(const MemoryDumpManager&) = delete;

  // Registers `mdp` under `name`, to be called on `task_runner` (any
  // thread when null). A provider is registered at most once.
  void RegisterDumpProvider(MemoryDumpProvider* mdp,
                            const char* name,
                            scoped_refptr<SingleThreadTaskRunner> task_runner);
  void RegisterDumpProvider(MemoryDumpProvider* mdp,
                            const char* name,
                            scoped_refptr<SingleThreadTaskRunner> task_runner,
                            MemoryDumpProvider::Options options);
  void RegisterDumpProviderWithSequencedTaskRunner(
      MemoryDumpProvider* mdp,
      const char* name,
      scoped_refptr<SequencedTaskRunner> task_runner,
      MemoryDumpProvider::Options options);
  // After this returns the provider is never called again.
  void UnregisterDumpProvider(MemoryDumpProvider* mdp);
  // Unregisters the provider and deletes it.
  void UnregisterAndDeleteDumpProviderSoon(std::unique_ptr<MemoryDumpProvider> mdp);

  bool IsDumpProviderRegisteredForTesting(MemoryDumpProvider* mdp) const;
  std::vector<std::string> GetDumpProviderNamesForTesting() const;

  // Calls every registered provider, in registration order, on the calling
  // thread, and returns the dump. A provider that returns false leaves what
  // it added in the dump; the others still run.
  std::unique_ptr<ProcessMemoryDump> CreateProcessDumpForTesting(const MemoryDumpArgs& args);

  // A stable id of this process in memory dumps (never
  // kInvalidTracingProcessId).
  uint64_t GetTracingProcessId() const;

 private:
  struct ProviderInfo;

  MemoryDumpManager();
  ~MemoryDumpManager();

  void Register(MemoryDumpProvider* mdp, const char* name, scoped_refptr<SequencedTaskRunner> runner);

  mutable Lock lock_;
  std::vector<std::unique_ptr<ProviderInfo>> providers_;
  // Providers of UnregisterAndDeleteDumpProviderSoon, deleted once no dump
  // is running.
  std::vector<std::unique_ptr<MemoryDumpProvider>> to_delete_;
  int dumps_in_progress_ = 0;
};

}  // namespace base::trace_event

#endif  // BASE_TRACE_EVENT_MEMORY_DUMP_MANAGER_H_
