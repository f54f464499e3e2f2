// A stand-in for a process of the browser together with its crash client:
// it makes the two events and the registration block, prints the block's
// address and its crash-info area's address, and runs the client's waiter.
// Mode "handle": the waiter checks what the module wrote, prints "ok" or
// "bad" and signals the handled event. Mode "ignore": it never signals.
// Mode "busy": the block says a report is in progress and nothing is
// signalled. The process ends when its standard input closes (exit code 7).
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "crash/wer/fast_fail_handler.h"

namespace {

using Block = crash_wer::RegistrationBlockLayout;

alignas(16) unsigned char g_block[Block::kSize];
unsigned char g_crash_info[crash_wer::kCrashInfoSize];
HANDLE g_crash_event;
HANDLE g_handled_event;
DWORD g_main_thread_id;
bool g_signal_handled;

template <typename T>
void Store(std::size_t offset, T value) {
  std::memcpy(g_block + offset, &value, sizeof(T));
}

DWORD WINAPI Waiter(LPVOID) {
  if (WaitForSingleObject(g_crash_event, 30000) != WAIT_OBJECT_0)
    return 1;
  std::uint64_t pointers;
  std::uint32_t thread_id;
  std::uint32_t code;
  std::memcpy(&pointers, g_crash_info, 8);
  std::memcpy(&thread_id, g_crash_info + 8, 4);
  std::memcpy(&code, g_block + Block::kExceptionRecordStorage, 4);
  const bool ok = pointers == reinterpret_cast<std::uint64_t>(g_block) + 29 &&
                  thread_id == g_main_thread_id && code == crash_wer::kFastFailExceptionCode &&
                  g_block[Block::kContextStorage + 1] == 7;
  std::printf("%s\n", ok ? "ok" : "bad");
  std::fflush(stdout);
  if (g_signal_handled)
    SetEvent(g_handled_event);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const char* mode = argc > 1 ? argv[1] : "handle";
  g_signal_handled = std::strcmp(mode, "handle") == 0;
  g_main_thread_id = GetCurrentThreadId();
  g_crash_event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  g_handled_event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  Store<std::uint32_t>(Block::kVersion, 1);
  Store<std::uint64_t>(Block::kCrashEvent, reinterpret_cast<std::uint64_t>(g_crash_event));
  Store<std::uint64_t>(Block::kHandledEvent, reinterpret_cast<std::uint64_t>(g_handled_event));
  g_block[Block::kReportInProgress] = std::strcmp(mode, "busy") == 0 ? 1 : 0;
  Store<std::uint64_t>(Block::kCrashInfoAddress, reinterpret_cast<std::uint64_t>(g_crash_info));
  Store<std::uint64_t>(Block::kExceptionRecordPointer,
                       reinterpret_cast<std::uint64_t>(g_block + Block::kExceptionRecordStorage));
  Store<std::uint64_t>(Block::kContextPointer,
                       reinterpret_cast<std::uint64_t>(g_block + Block::kContextStorage));
  HANDLE waiter = CreateThread(nullptr, 0, Waiter, nullptr, 0, nullptr);
  std::printf("%llx %llx\n", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(g_block)),
              static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(g_crash_info)));
  std::fflush(stdout);
  char buffer[16];
  DWORD read = 0;
  while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof(buffer), &read, nullptr) &&
         read > 0) {
  }
  CloseHandle(waiter);
  return 7;
}
