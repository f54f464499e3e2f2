// Process entry of bootstrap_installer.exe, and the few routines that the
// compiler may call and that a runtime library would otherwise supply.
#include <windows.h>

#include "installer/bootstrap/bootstrap_installer_win.h"

extern "C" {

void* memset(void* destination, int value, size_t count) {
  auto* d = static_cast<volatile unsigned char*>(destination);
  while (count--)
    *d++ = static_cast<unsigned char>(value);
  return destination;
}

void* memcpy(void* destination, const void* source, size_t count) {
  auto* d = static_cast<volatile unsigned char*>(destination);
  const auto* s = static_cast<const unsigned char*>(source);
  while (count--)
    *d++ = *s++;
  return destination;
}

// Delay-load notification hooks: none.
void* __pfnDliNotifyHook2 = nullptr;
void* __pfnDliFailureHook2 = nullptr;

// Touches each page of a stack frame larger than one page, highest first.
__asm__(
    ".globl ___chkstk_ms\n"
    "___chkstk_ms:\n"
    "  pushq %rcx\n"
    "  pushq %rax\n"
    "  cmpq $0x1000, %rax\n"
    "  leaq 24(%rsp), %rcx\n"
    "  jb 2f\n"
    "1:\n"
    "  subq $0x1000, %rcx\n"
    "  orq $0, (%rcx)\n"
    "  subq $0x1000, %rax\n"
    "  cmpq $0x1000, %rax\n"
    "  ja 1b\n"
    "2:\n"
    "  subq %rax, %rcx\n"
    "  orq $0, (%rcx)\n"
    "  popq %rax\n"
    "  popq %rcx\n"
    "  ret\n");

[[noreturn]] void BootstrapInstallerEntry() {
  const bootstrap::ExitResult result =
      bootstrap::RunBootstrapInstaller(GetModuleHandleW(nullptr));
  ExitProcess(result.exit_code);
}

}  // extern "C"
