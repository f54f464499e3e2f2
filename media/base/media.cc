/*
 * Sets up the pixel-conversion and codec libraries once per process, looks up localized text
 * through a replaceable function, and connects callbacks to the memory dump manager. Both
 * initialisation entry points end in the same once-flag, so the setup body runs a single time
 * whichever is called first.
 */
#include "media/base/media.h"

#include <mutex>

#include "base/strings/utf_string_conversions.h"
#include "base/task/sequenced_task_runner.h"
#include "base/trace_event/memory_dump_manager.h"
#include "libyuv/cpu_id.h"

extern "C" {
#include <libavutil/cpu.h>
#include <libavutil/log.h>
}

namespace media {
namespace {

std::once_flag g_initialize_once;
LocalizedStringProvider g_localized_string_provider = nullptr;

void InitializeOnce() {
  libyuv::MaskCpuFlags(-1);
  av_get_cpu_flags();
  av_log_set_level(AV_LOG_QUIET);
}

}  // namespace

void InitializeMediaLibrary() {
  std::call_once(g_initialize_once, InitializeOnce);
}

void InitializeMediaLibraryInSandbox(int64_t libyuv_cpu_flags, int64_t libavutil_cpu_flags) {
  // Going through uint32_t keeps the low 32 bits, so flags with the top bit set become a negative
  // int with the same bits.
  libyuv::SetCpuFlags(static_cast<int>(static_cast<uint32_t>(libyuv_cpu_flags)));
  // Forced before the shared initialisation, whose av_get_cpu_flags call then finds these flags
  // instead of probing the processor.
  av_force_cpu_flags(static_cast<int>(static_cast<uint32_t>(libavutil_cpu_flags)));
  InitializeMediaLibrary();
}

void SetLocalizedStringProvider(LocalizedStringProvider provider) {
  g_localized_string_provider = provider;
}

std::string GetLocalizedStringUTF8(MessageId message_id) {
  return base::UTF16ToUTF8(GetLocalizedStringUTF16(message_id));
}

std::u16string GetLocalizedStringUTF16(MessageId message_id) {
  return g_localized_string_provider ? g_localized_string_provider(message_id) : std::u16string();
}

MemoryDumpProviderProxy::MemoryDumpProviderProxy(
    const char* name,
    scoped_refptr<base::SequencedTaskRunner> task_runner,
    MemoryDumpCB dump_cb)
    : dump_cb_(std::move(dump_cb)) {
  // Registration comes after dump_cb_ is set, since the manager may ask for a dump from then on.
  base::trace_event::MemoryDumpManager::GetInstance()->RegisterDumpProviderWithSequencedTaskRunner(
      this, name, std::move(task_runner), MemoryDumpProvider::Options());
}

MemoryDumpProviderProxy::~MemoryDumpProviderProxy() {
  base::trace_event::MemoryDumpManager::GetInstance()->UnregisterDumpProvider(this);
}

bool MemoryDumpProviderProxy::OnMemoryDump(const base::trace_event::MemoryDumpArgs& args,
                                           base::trace_event::ProcessMemoryDump* pmd) {
  dump_cb_.Run(args, pmd);
  return true;
}

}  // namespace media
