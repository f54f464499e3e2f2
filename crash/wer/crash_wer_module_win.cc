// The module's entry and the three runtime-exception callbacks that Windows
// Error Reporting calls. Exported by name through crash_wer_module.def.
#include <windows.h>

#include "crash/wer/crashed_process_ops_win.h"
#include "crash/wer/fast_fail_handler.h"

extern "C" {

// No setup is needed on load or for new threads; returning TRUE lets the load succeed.
BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) {
  return TRUE;
}

// `context` is never dereferenced here: it is passed on as a plain 64-bit number, an address in
// the crashed process.
HRESULT WINAPI OutOfProcessExceptionEventCallback(PVOID context, const void* information,
                                                  BOOL* ownership_claimed, PWSTR, PDWORD,
                                                  PDWORD) {
  static const std::uint32_t kHandledCodes[] = {crash_wer::kFastFailExceptionCode};
  crash_wer::WindowsCrashedProcessOps ops;
  const bool claimed = crash_wer::HandleFastFailException(
      ops, kHandledCodes, 1, reinterpret_cast<std::uint64_t>(context),
      static_cast<const unsigned char*>(information));
  *ownership_claimed = claimed ? TRUE : FALSE;
  // The result and the flag go together: claimed gives TRUE with E_FAIL, unclaimed gives FALSE
  // with S_OK.
  return claimed ? E_FAIL : S_OK;
}

// Refuses and leaves the output buffers untouched.
HRESULT WINAPI OutOfProcessExceptionEventSignatureCallback(PVOID, const void*, DWORD, PWSTR,
                                                           PDWORD, PWSTR, PDWORD) {
  return E_FAIL;
}

// Also refuses, so neither flag is written and no debugger is proposed.
HRESULT WINAPI OutOfProcessExceptionEventDebuggerLaunchCallback(PVOID, const void*, PBOOL, PWSTR,
                                                                PDWORD, PBOOL) {
  return E_FAIL;
}

}  // extern "C"
