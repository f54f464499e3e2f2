// Fixed-capacity UTF-16 text, registry helpers and the result pair of the
// bootstrap installer. Everything here calls Windows only: the program
// links no runtime library.
#ifndef INSTALLER_BOOTSTRAP_INSTALLER_UTIL_WIN_H_
#define INSTALLER_BOOTSTRAP_INSTALLER_UTIL_WIN_H_

#include <windows.h>

namespace bootstrap {

// The exit code first, then an extra code (a Windows error or status, or
// file attributes) that is written nowhere. (0, 0) is success.
struct ExitResult {
  DWORD exit_code;
  DWORD extra_code;
};

// A zero-terminated text of N units (terminator included); never grows.
template <int N>
struct FixedBuffer {
  static constexpr int kCapacity = N;
  wchar_t text[N];
  FixedBuffer() { text[0] = L'\0'; }
  bool Assign(const wchar_t* src);
  bool Append(const wchar_t* src);
  int length() const;
  bool empty() const { return text[0] == L'\0'; }
  void Clear() { text[0] = L'\0'; }
};
using PathBuffer = FixedBuffer<260>;
using CommandLineBuffer = FixedBuffer<1040>;

// 0 for null text or a capacity below 2; else the units before the
// terminator, at most capacity - 1.
int BoundedLength(const wchar_t* text, int capacity);
// Copies src with its terminator when it fits; otherwise dst becomes empty.
bool BoundedCopy(wchar_t* dst, int capacity, const wchar_t* src);
// Appends src when it fits; otherwise dst is left as it was.
bool BoundedAppend(wchar_t* dst, int capacity, const wchar_t* src);
// ASCII-only case folding (A-Z to a-z).
bool StartsWithAsciiNoCase(const wchar_t* text, const wchar_t* prefix);
bool EndsWithAsciiNoCase(const wchar_t* text, const wchar_t* suffix);
// The first occurrence of needle; text itself for an empty needle; null
// when there is none.
const wchar_t* FindAsciiNoCase(const wchar_t* text, const wchar_t* needle);
// Finds tag followed by '-' or by the end of text.
bool FindDashTag(const wchar_t* text, const wchar_t* tag, const wchar_t** position);
// Whether `arg` is the switch `name` (given without prefix) as setup reads
// its command line: "--", "-" or "/", then the name with ASCII case folding,
// ended by '=' (a value) or by the end of the argument.
bool IsSetupSwitch(const wchar_t* arg, const wchar_t* name);
// Whether one of args[1..count) is one of `names` by IsSetupSwitch; a bare
// "--" ends the switches, as it does for setup.
bool HasSetupSwitch(wchar_t* const* args, int count, const wchar_t* const* names,
                    int name_count);
// The position after the last backslash among the first `length` units.
const wchar_t* FileNamePart(const wchar_t* path, int length);
// Two upper-case hex digits per byte, only when 2 * count < capacity.
bool ToHexText(const unsigned char* bytes, int count, wchar_t* out, int capacity);
// UTF-8 copy on the process heap (HeapFree); length -1 includes the
// terminator. Null on failure.
char* WideToUtf8Alloc(const wchar_t* text, int length);
// A resource name usable as a file name in the work folder: not empty, no
// folder separators or drive/stream colons, not made of dots only.
bool IsPlainFileName(const wchar_t* name);

class RegistryKey {
 public:
  RegistryKey() = default;
  ~RegistryKey() { Close(); }
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;
  LONG Open(HKEY root, const wchar_t* subkey, REGSAM access);
  void Close();
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

// REG_SZ into capacity units: 50 for another type, 234 when it does not
// fit; otherwise the query's status.
LONG ReadRegistryString(HKEY key, const wchar_t* name, wchar_t* buffer, int capacity);
// REG_DWORD: 50 for another type, 232 for a size other than 4.
LONG ReadRegistryDword(HKEY key, const wchar_t* name, DWORD* value);
LONG WriteRegistryString(HKEY key, const wchar_t* name, const wchar_t* text);
LONG WriteRegistryDword(HKEY key, const wchar_t* name, DWORD value);
bool ReadRegistryStringValue(HKEY root, const wchar_t* subkey, const wchar_t* name,
                             wchar_t* buffer, int capacity);
// Opens "Software\Tavorin" in the 32-bit view.
LONG OpenProductKey(HKEY root, REGSAM access, RegistryKey* holder);

inline constexpr wchar_t kProductKeyPath[] = L"Software\\Tavorin";

template <int N>
bool FixedBuffer<N>::Assign(const wchar_t* src) {
  return BoundedCopy(text, N, src);
}
template <int N>
bool FixedBuffer<N>::Append(const wchar_t* src) {
  return BoundedAppend(text, N, src);
}
template <int N>
int FixedBuffer<N>::length() const {
  return BoundedLength(text, N);
}

}  // namespace bootstrap

#endif  // INSTALLER_BOOTSTRAP_INSTALLER_UTIL_WIN_H_
