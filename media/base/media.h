#ifndef MEDIA_BASE_MEDIA_H_
#define MEDIA_BASE_MEDIA_H_

#include <cstdint>
#include <string>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/trace_event/memory_dump_provider.h"
#include "media/base/media_export.h"

namespace base {
class SequencedTaskRunner;
}

namespace media {

// Once per process: the pixel-conversion library detects the processor's
// features, the codec utility library caches its CPU flags and is made
// quiet. Later and concurrent calls wait for or skip it.
MEDIA_EXPORT void InitializeMediaLibrary();
// For processes that cannot probe the processor: flags detected elsewhere.
// The pixel-conversion flags are detected again when this call runs the
// one-time initialisation; the codec flags stay forced.
MEDIA_EXPORT void InitializeMediaLibraryInSandbox(int64_t libyuv_cpu_flags,
                                                  int64_t libavutil_cpu_flags);

using MessageId = int32_t;
using LocalizedStringProvider = std::u16string (*)(MessageId message_id);
MEDIA_EXPORT void SetLocalizedStringProvider(LocalizedStringProvider provider);
// Empty without a provider.
MEDIA_EXPORT std::string GetLocalizedStringUTF8(MessageId message_id);
MEDIA_EXPORT std::u16string GetLocalizedStringUTF16(MessageId message_id);

// Lets any object take part in memory dumps through a callback, registered
// for exactly the proxy's lifetime.
class MEDIA_EXPORT MemoryDumpProviderProxy : public base::trace_event::MemoryDumpProvider {
 public:
  using MemoryDumpCB = base::RepeatingCallback<void(const base::trace_event::MemoryDumpArgs&,
                                                    base::trace_event::ProcessMemoryDump*)>;
  MemoryDumpProviderProxy(const char* name,
                          scoped_refptr<base::SequencedTaskRunner> task_runner,
                          MemoryDumpCB dump_cb);
  MemoryDumpProviderProxy(const MemoryDumpProviderProxy&) = delete;
  MemoryDumpProviderProxy& operator=(const MemoryDumpProviderProxy&) = delete;
  ~MemoryDumpProviderProxy() override;

  bool OnMemoryDump(const base::trace_event::MemoryDumpArgs& args,
                    base::trace_event::ProcessMemoryDump* pmd) override;

 private:
  MemoryDumpCB dump_cb_;
};

}  // namespace media

#endif  // MEDIA_BASE_MEDIA_H_
