// Plays Windows Error Reporting against a fake client process: loads the
// module, fills the exception information record with the client's process
// and thread handles and calls the event callback.
#include <windows.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/files/scoped_temp_dir.h"
#include "crash/wer/fast_fail_handler.h"

namespace {

using Info = crash_wer::ExceptionInfoLayout;
using EventCallback = HRESULT(WINAPI*)(PVOID, const void*, BOOL*, PWSTR, PDWORD, PDWORD);

// Keeps the trailing backslash, so a file name can be appended directly: "C:\out\test.exe" gives
// "C:\out\".
std::wstring BinDir() {
  wchar_t path[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring dir(path, n);
  return dir.substr(0, dir.find_last_of(L'\\') + 1);
}

// Owns a child process and the pipes to its standard input and output. The process and thread
// handles it holds are the ones placed in the information record, so the object has to outlive the
// callback call.
class FakeClient {
 public:
  explicit FakeClient(const char* mode) {
    // The TRUE makes the pipe handles inheritable; without it the child could not use them as its
    // standard handles.
    SECURITY_ATTRIBUTES sa = {sizeof(sa), nullptr, TRUE};
    HANDLE child_in = nullptr, child_out = nullptr;
    CreatePipe(&child_in, &stdin_write_, &sa, 0);
    CreatePipe(&stdout_read_, &child_out, &sa, 0);
    // The test's own ends must not be inherited. If the child held a copy of the write end of its
    // input, closing ours would never bring that input to its end.
    SetHandleInformation(stdin_write_, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(stdout_read_, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = child_in;
    si.hStdOutput = child_out;
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    std::wstring program = BinDir() + L"wer_fake_client.exe";
    // CreateProcessW may write to the command line, so it needs a modifiable string. The mode is
    // widened character by character, which suits plain ASCII words.
    std::wstring command = L"\"" + program + L"\" " + std::wstring(mode, mode + std::strlen(mode));
    started_ = CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                              nullptr, &si, &pi_) != FALSE;
    // The child has its own copies by now. Were child_out kept open here, ReadLine would block
    // instead of seeing the end of the output once the client is gone.
    CloseHandle(child_in);
    CloseHandle(child_out);
    // Waits for the client's first line, two hexadecimal addresses in its own memory. If the line
    // does not parse, block_ stays 0 and started() reports false.
    if (started_)
      std::sscanf(ReadLine().c_str(), "%llx %llx", &block_, &crash_info_);
  }
  ~FakeClient() {
    // Closed before the wait, so that a client reading its input sees the end of it while there is
    // still time to leave by itself.
    CloseHandle(stdin_write_);
    if (started_) {
      // Under wine every process started here writes its diagnostics to
      // the test's own error output, which the test runner reads to its
      // end: the client must be gone before the test process ends.
      if (WaitForSingleObject(pi_.hProcess, 10000) != WAIT_OBJECT_0) {
        TerminateProcess(pi_.hProcess, 1);
        WaitForSingleObject(pi_.hProcess, 30000);
      }
      CloseHandle(pi_.hThread);
      CloseHandle(pi_.hProcess);
    }
    CloseHandle(stdout_read_);
  }

  // Reads one byte at a time so that nothing past the newline is consumed and the next call begins
  // at the next line. At the end of the output it returns what it has, possibly an empty string.
  std::string ReadLine() {
    std::string line;
    char c;
    DWORD n = 0;
    while (ReadFile(stdout_read_, &c, 1, &n, nullptr) && n == 1 && c != '\n') {
      if (c != '\r')
        line += c;
    }
    return line;
  }

  // Builds a record 4 bytes longer than the minimum, with the stated size matching the real one.
  // The handles are copied as raw 8-byte values, which works because the module runs in this same
  // process.
  std::vector<unsigned char> MakeInfo(std::uint32_t code) const {
    std::vector<unsigned char> info(Info::kMinimumSize + 4);
    const std::uint32_t size = static_cast<std::uint32_t>(info.size());
    const std::uint32_t fatal = 1;
    std::memcpy(&info[Info::kSize], &size, 4);
    std::memcpy(&info[Info::kProcess], &pi_.hProcess, 8);
    std::memcpy(&info[Info::kThread], &pi_.hThread, 8);
    std::memcpy(&info[Info::kExceptionRecord], &code, 4);
    // A pattern that changes from byte to byte, cut to 8 bits: i = 1 gives 7, i = 37 gives 259 and
    // so 3. Context bytes copied from a wrong offset would therefore differ.
    for (std::size_t i = 0; i < Info::kContextSize; ++i)
      info[Info::kContext + i] = static_cast<unsigned char>(i * 7);
    std::memcpy(&info[Info::kIsFatal], &fatal, 4);
    return info;
  }

  // Fetches the 8-byte pointer from the client's memory at the second address it printed. The
  // result is 0 if nothing has been stored there, and also if the memory cannot be read.
  std::uint64_t WrittenExceptionPointers() const {
    std::uint64_t value = 0;
    ReadProcessMemory(pi_.hProcess, reinterpret_cast<LPCVOID>(crash_info_), &value, 8, nullptr);
    return value;
  }

  bool started() const { return started_ && block_ != 0; }
  std::uint64_t block() const { return block_; }
  HANDLE process() const { return pi_.hProcess; }

 private:
  bool started_ = false;
  PROCESS_INFORMATION pi_ = {};
  HANDLE stdin_write_ = nullptr;
  HANDLE stdout_read_ = nullptr;
  unsigned long long block_ = 0;
  unsigned long long crash_info_ = 0;
};

class CrashWerModuleTest : public testing::Test {
 protected:
  void SetUp() override {
    // Loaded from a folder of its own, its dependencies searched there and
    // in the system folder only: as Windows Error Reporting loads it from
    // an install.
    ASSERT_TRUE(folder_.CreateUniqueTempDir());
    const std::wstring copy = folder_.GetPath().value() + L"\\crash_wer_module.dll";
    ASSERT_TRUE(CopyFileW((BinDir() + L"crash_wer_module.dll").c_str(), copy.c_str(), FALSE));
    // The search flags leave out the test's own folder, so a dependency that is found only beside
    // the test program makes the load fail here.
    module_ = LoadLibraryExW(copy.c_str(), nullptr,
                             LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    ASSERT_NE(module_, nullptr) << GetLastError();
    callback_ = reinterpret_cast<EventCallback>(
        reinterpret_cast<void*>(GetProcAddress(module_, "OutOfProcessExceptionEventCallback")));
    ASSERT_NE(callback_, nullptr);
  }
  // Also runs when an assertion in SetUp failed, hence the null check. The module has to be
  // unloaded before folder_ is destroyed, as Windows does not delete a DLL that is still loaded.
  void TearDown() override {
    if (module_)
      FreeLibrary(module_);
  }

  // Calls the event callback; returns the result, the claimed flag and
  // how long the call took.
  HRESULT Call(const FakeClient& client, std::uint32_t code, BOOL* claimed,
               std::chrono::milliseconds* took) {
    // The flag below starts at 2, neither TRUE nor FALSE, so a callback that forgot to set it
    // would be noticed.
    const auto info = client.MakeInfo(code);
    *claimed = 2;
    const auto start = std::chrono::steady_clock::now();
    HRESULT hr = callback_(reinterpret_cast<PVOID>(client.block()), info.data(), claimed, nullptr,
                           nullptr, nullptr);
    *took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    return hr;
  }

  base::ScopedTempDir folder_;
  HMODULE module_ = nullptr;
  EventCallback callback_ = nullptr;
};

TEST_F(CrashWerModuleTest, FastFailIsHandedOverAndTheProcessEnds) {
  FakeClient client("handle");
  ASSERT_TRUE(client.started());
  BOOL claimed;
  std::chrono::milliseconds took;
  EXPECT_EQ(Call(client, crash_wer::kFastFailExceptionCode, &claimed, &took), E_FAIL);
  EXPECT_EQ(claimed, TRUE);
  // The client's line is read before waiting for its end; it shows that the client took part
  // before it went away.
  EXPECT_EQ(client.ReadLine(), "ok");
  ASSERT_EQ(WaitForSingleObject(client.process(), 10000), WAIT_OBJECT_0);
  DWORD exit_code = 0;
  GetExitCodeProcess(client.process(), &exit_code);
  // The process must end with the exception's own code, which sets this apart from an ordinary
  // exit.
  EXPECT_EQ(exit_code, crash_wer::kFastFailExceptionCode);
}

TEST_F(CrashWerModuleTest, OtherExceptionCodeIsLeftAlone) {
  FakeClient client("handle");
  ASSERT_TRUE(client.started());
  BOOL claimed;
  std::chrono::milliseconds took;
  // An access violation, which is not in the module's list of handled codes.
  EXPECT_EQ(Call(client, 0xC0000005u, &claimed, &took), S_OK);
  EXPECT_EQ(claimed, FALSE);
  EXPECT_EQ(client.WrittenExceptionPointers(), 0u);
  // A wait of 0 only polls: WAIT_TIMEOUT means that the client is still running.
  EXPECT_EQ(WaitForSingleObject(client.process(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
}

TEST_F(CrashWerModuleTest, BusyClientIsWaitedForOneSecondAndNothingIsWritten) {
  FakeClient client("busy");
  ASSERT_TRUE(client.started());
  BOOL claimed;
  std::chrono::milliseconds took;
  EXPECT_EQ(Call(client, crash_wer::kFastFailExceptionCode, &claimed, &took), S_OK);
  EXPECT_EQ(claimed, FALSE);
  // The bounds bracket the one-second wait: a call that returned at once or went on to the
  // ten-second wait would fall outside them.
  EXPECT_GE(took.count(), 900);
  EXPECT_LT(took.count(), 5000);
  EXPECT_EQ(client.WrittenExceptionPointers(), 0u);
  EXPECT_EQ(WaitForSingleObject(client.process(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
}

TEST_F(CrashWerModuleTest, SilentClientIsGivenUpAfterTenSecondsWithTheDataLeft) {
  FakeClient client("ignore");
  ASSERT_TRUE(client.started());
  BOOL claimed;
  std::chrono::milliseconds took;
  EXPECT_EQ(Call(client, crash_wer::kFastFailExceptionCode, &claimed, &took), S_OK);
  EXPECT_EQ(claimed, FALSE);
  EXPECT_GE(took.count(), 9500);
  EXPECT_LT(took.count(), 15000);
  // The client saw the request and said so, but the module still gives up because nothing more
  // follows.
  EXPECT_EQ(client.ReadLine(), "ok");
  // The pointer is stored before the long wait, and giving up does not take it back.
  EXPECT_EQ(client.WrittenExceptionPointers(), client.block() + 29);
  EXPECT_EQ(WaitForSingleObject(client.process(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
}

TEST_F(CrashWerModuleTest, SignatureAndDebuggerCallbacksRefuse) {
  using Signature = HRESULT(WINAPI*)(PVOID, const void*, DWORD, PWSTR, PDWORD, PWSTR, PDWORD);
  using Debugger = HRESULT(WINAPI*)(PVOID, const void*, PBOOL, PWSTR, PDWORD, PBOOL);
  auto signature = reinterpret_cast<Signature>(reinterpret_cast<void*>(
      GetProcAddress(module_, "OutOfProcessExceptionEventSignatureCallback")));
  auto debugger = reinterpret_cast<Debugger>(reinterpret_cast<void*>(
      GetProcAddress(module_, "OutOfProcessExceptionEventDebuggerLaunchCallback")));
  ASSERT_NE(signature, nullptr);
  ASSERT_NE(debugger, nullptr);
  // Recognisable starting values: the name, the size 4 and the flag 5 must come back unchanged,
  // which shows that a refusal writes to none of the outputs.
  wchar_t name[4] = L"abc";
  DWORD size = 4;
  BOOL flag = 5;
  EXPECT_EQ(signature(nullptr, nullptr, 0, name, &size, name, &size), E_FAIL);
  EXPECT_EQ(debugger(nullptr, nullptr, &flag, name, &size, &flag), E_FAIL);
  EXPECT_EQ(std::wstring(name), L"abc");
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(flag, 5);
}

}  // namespace
