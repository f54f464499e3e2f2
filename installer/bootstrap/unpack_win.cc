#include "installer/bootstrap/unpack_win.h"

#include <fdi.h>
#include <sddl.h>

#include "installer/bootstrap/run_setup_win.h"

extern "C" BOOLEAN WINAPI SystemFunction036(PVOID buffer, ULONG length);

namespace bootstrap {
namespace {

constexpr wchar_t kWorkFolderPrefix[] = L"QVX_";
constexpr wchar_t kSetupName[] = L"setup.exe";
constexpr DWORD kWritePiece = 0x800000;

// A file being extracted; deleted on close unless written completely.
class ExtractedFile {
 public:
  ExtractedFile() = default;
  ~ExtractedFile() { Close(); }
  ExtractedFile(const ExtractedFile&) = delete;
  ExtractedFile& operator=(const ExtractedFile&) = delete;

  bool Open(const wchar_t* path) {
    Close();
    if (!path_.Assign(path))
      return false;
    handle_ = CreateFileW(path, GENERIC_WRITE | DELETE, FILE_SHARE_DELETE, nullptr, CREATE_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle_ == INVALID_HANDLE_VALUE) {
      path_.Clear();
      return false;
    }
    return true;
  }
  bool is_open() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }
  bool DeleteOnClose() {
    if (!is_open())
      return false;
    FILE_DISPOSITION_INFO disposition = {TRUE};
    return SetFileInformationByHandle(handle_, FileDispositionInfo, &disposition,
                                      sizeof(disposition)) != FALSE;
  }
  void Close() {
    if (is_open())
      CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
    path_.Clear();
  }
  HANDLE Duplicate() const {
    HANDLE duplicate = INVALID_HANDLE_VALUE;
    if (!is_open() || !DuplicateHandle(GetCurrentProcess(), handle_, GetCurrentProcess(),
                                       &duplicate, 0, FALSE, DUPLICATE_SAME_ACCESS)) {
      return INVALID_HANDLE_VALUE;
    }
    return duplicate;
  }

 private:
  PathBuffer path_;
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

struct PackedResourceContext {
  const wchar_t* base_path;
  PathBuffer* archive_path;
  PathBuffer* setup_path;
  DWORD error;
};

struct CabinetExpandContext {
  const wchar_t* destination;
  ExtractedFile file;
  bool completed;
};

HMODULE g_cabinet = nullptr;

BOOL CALLBACK OnPackedResource(HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR param) {
  auto* context = reinterpret_cast<PackedResourceContext*>(param);
  if (IS_INTRESOURCE(name) || !context || !IsPlainFileName(name))
    return FALSE;
  HRSRC resource = FindResourceW(module, name, type);
  if (!resource || SizeofResource(module, resource) == 0)
    return FALSE;
  PathBuffer path;
  if (!path.Assign(context->base_path) || !path.Append(name))
    return FALSE;
  PathBuffer* target = nullptr;
  if (StartsWithAsciiNoCase(name, L"ostrel") && context->archive_path->empty())
    target = context->archive_path;
  else if (StartsWithAsciiNoCase(name, L"setup") && context->setup_path->empty())
    target = context->setup_path;
  if (!target)
    return FALSE;
  if (!WriteResourceToFile(module, resource, path.text)) {
    context->error = GetLastError();
    return FALSE;
  }
  target->Assign(path.text);
  return TRUE;
}

BOOL CALLBACK OnPlainResource(HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR work_folder) {
  // Integer names have no file name of their own.
  if (IS_INTRESOURCE(name) || !IsPlainFileName(name))
    return FALSE;
  HRSRC resource = FindResourceW(module, name, type);
  PathBuffer path;
  return resource && path.Assign(reinterpret_cast<const wchar_t*>(work_folder)) &&
         path.Append(name) && WriteResourceToFile(module, resource, path.text);
}

DWORD EnumerationError(const PackedResourceContext& context) {
  const DWORD error = GetLastError();
  return error == ERROR_RESOURCE_ENUM_USER_STOP ? context.error : error;
}

// The patch step: the installed setup program writes the new one.
ExitResult PatchInstalledSetup(const InstallerConfiguration& configuration,
                               const wchar_t* destination, PathBuffer* setup_path) {
  PathBuffer installed;
  CommandLineBuffer line;
  ExitResult result = GetPreviousSetupPath(configuration.is_system_level(),
                                           configuration.previous_version(), &installed);
  if (result.exit_code == 0) {
    if (!line.Append(L"\"") || !line.Append(installed.text) || !line.Append(L"\" --") ||
        !line.Append(L"update-setup-exe") || !line.Append(L"=\"") ||
        !line.Append(setup_path->text) || !line.Append(L"\" --") ||
        !line.Append(L"new-setup-exe") || !line.Append(L"=\"") || !line.Append(destination) ||
        !line.Append(L"\"")) {
      result = {105, 0};
    }
  }
  if (!ArgumentsRepeatSetupSwitch(configuration))
    AppendInstallerArguments(configuration.command_line(), &line);
  if (result.exit_code == 0)
    result = RunProcessAndWait(installed.text, line.text, 119, 120, 121);
  int attempts;
  DeleteWithRetry(setup_path->text, &attempts);
  if (result.exit_code != 0)
    setup_path->Clear();
  else
    setup_path->Assign(destination);
  return result;
}

// File callbacks of the cabinet library.
void* DIAMONDAPI CabAlloc(ULONG size) {
  return HeapAlloc(GetProcessHeap(), 0, size);
}
void DIAMONDAPI CabFree(void* block) {
  HeapFree(GetProcessHeap(), 0, block);
}
INT_PTR DIAMONDAPI CabOpen(char* utf8_path, int flags, int) {
  wchar_t path[MAX_PATH];
  const wchar_t* wide = nullptr;
  if (MultiByteToWideChar(CP_UTF8, 0, utf8_path, -1, path, MAX_PATH) > 0)
    wide = path;
  DWORD access = GENERIC_READ;
  if (flags & 2)
    access = GENERIC_READ | GENERIC_WRITE;
  else if (flags & 1)
    access = GENERIC_WRITE;
  const DWORD disposition = (flags & 0x100) ? CREATE_ALWAYS : OPEN_EXISTING;
  return reinterpret_cast<INT_PTR>(CreateFileW(wide, access, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                               nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                                               nullptr));
}
UINT DIAMONDAPI CabRead(INT_PTR file, void* buffer, UINT count) {
  DWORD done = 0;
  return ReadFile(reinterpret_cast<HANDLE>(file), buffer, count, &done, nullptr) ? done
                                                                                : static_cast<UINT>(-1);
}
UINT DIAMONDAPI CabWrite(INT_PTR file, void* buffer, UINT count) {
  DWORD done = 0;
  return WriteFile(reinterpret_cast<HANDLE>(file), buffer, count, &done, nullptr)
             ? done
             : static_cast<UINT>(-1);
}
int DIAMONDAPI CabClose(INT_PTR file) {
  return CloseHandle(reinterpret_cast<HANDLE>(file)) ? 0 : -1;
}
LONG DIAMONDAPI CabSeek(INT_PTR file, LONG distance, int method) {
  return static_cast<LONG>(SetFilePointer(reinterpret_cast<HANDLE>(file), distance, nullptr,
                                          static_cast<DWORD>(method)));
}

INT_PTR DIAMONDAPI FdiNotify(FDINOTIFICATIONTYPE type, PFDINOTIFICATION notification) {
  auto* context = static_cast<CabinetExpandContext*>(notification->pv);
  switch (type) {
    case fdintCABINET_INFO:
    case fdintENUMERATE:
      return 0;
    case fdintCOPY_FILE:
      if (!context->file.Open(context->destination))
        return -1;
      return reinterpret_cast<INT_PTR>(context->file.Duplicate());
    case fdintCLOSE_FILE_INFO: {
      FILE_BASIC_INFO info = {};
      FILETIME local, utc;
      if (DosDateTimeToFileTime(notification->date, notification->time, &local) &&
          LocalFileTimeToFileTime(&local, &utc)) {
        info.CreationTime.LowPart = utc.dwLowDateTime;
        info.CreationTime.HighPart = static_cast<LONG>(utc.dwHighDateTime);
      }
      info.FileAttributes = notification->attribs & 0x27;
      HANDLE handle = reinterpret_cast<HANDLE>(notification->hf);
      SetFileInformationByHandle(handle, FileBasicInfo, &info, sizeof(info));
      CloseHandle(handle);
      context->completed = true;
      return -1;
    }
    default:
      return -1;
  }
}

bool LoadCabinetLibrary() {
  if (g_cabinet)
    return true;
  // Only the system folder's copy: the environment must not choose it.
  PathBuffer path;
  const UINT length = GetSystemDirectoryW(path.text, PathBuffer::kCapacity);
  if (length == 0 || length >= PathBuffer::kCapacity || !path.Append(L"\\cabinet.dll"))
    return false;
  g_cabinet = LoadLibraryExW(path.text, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  return g_cabinet != nullptr;
}

}  // namespace

bool VolumeKeepsAcls(const wchar_t* path) {
  wchar_t volume[MAX_PATH];
  DWORD flags = 0;
  if (!GetVolumePathNameW(path, volume, MAX_PATH) ||
      !GetVolumeInformationW(volume, nullptr, 0, nullptr, nullptr, &flags, nullptr, 0)) {
    return false;
  }
  return (flags & FILE_PERSISTENT_ACLS) != 0;
}

bool GetCurrentOwnerSidString(wchar_t** sid) {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
    return false;
  bool ok = false;
  DWORD size = 0;
  if (!GetTokenInformation(token, TokenOwner, nullptr, 0, &size) && size != 0 &&
      GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
    void* owner = LocalAlloc(LPTR, size);
    if (owner) {
      ok = GetTokenInformation(token, TokenOwner, owner, size, &size) &&
           ConvertSidToStringSidW(static_cast<TOKEN_OWNER*>(owner)->Owner, sid);
      LocalFree(owner);
    }
  }
  CloseHandle(token);
  return ok;
}

bool BuildWorkDirSddl(const wchar_t* owner_sid, FixedBuffer<300>* sddl) {
  sddl->Clear();
  return sddl->Append(L"D:PAI(A;;FA;;;BA)(A;OIIOCI;GA;;;BA)(A;;FA;;;SY)(A;OIIOCI;GA;;;SY)"
                      L"(A;OIIOCI;GA;;;CO)(A;;FA;;;") &&
         sddl->Append(owner_sid) && sddl->Append(L")");
}

bool MakeWorkDirSecurityAttributes(const wchar_t* parent, PSECURITY_DESCRIPTOR* descriptor) {
  *descriptor = nullptr;
  if (!VolumeKeepsAcls(parent))
    return true;
  wchar_t* sid = nullptr;
  if (!GetCurrentOwnerSidString(&sid))
    return false;
  FixedBuffer<300> sddl;
  const bool fits = BuildWorkDirSddl(sid, &sddl);
  LocalFree(sid);
  return fits && ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.text, SDDL_REVISION_1,
                                                                      descriptor, nullptr);
}

bool CreateWorkSubdirectory(const wchar_t* parent, PathBuffer* work_folder, ExitResult* result) {
  *result = {108, 0};
  if (!work_folder->Assign(parent) || !work_folder->Append(kWorkFolderPrefix))
    return false;
  const int prefix_length = work_folder->length();
  if (PathBuffer::kCapacity - prefix_length < 11)
    return false;
  SECURITY_ATTRIBUTES attributes = {sizeof(attributes), nullptr, FALSE};
  if (!MakeWorkDirSecurityAttributes(parent, &attributes.lpSecurityDescriptor)) {
    *result = {117, GetLastError()};
    return false;
  }
  *result = {109, 0};
  for (int attempt = 0; attempt < 10; ++attempt) {
    unsigned char random[4];
    if (!SystemFunction036(random, sizeof(random)))
      continue;
    wchar_t* digits = work_folder->text + prefix_length;
    ToHexText(random, 4, digits, PathBuffer::kCapacity - prefix_length);
    digits[5] = L'\0';
    work_folder->Append(L".tmp");
    if (CreateDirectoryW(work_folder->text,
                         attributes.lpSecurityDescriptor ? &attributes : nullptr)) {
      work_folder->Append(L"\\");
      *result = {0, 0};
      break;
    }
    work_folder->text[prefix_length] = L'\0';
  }
  if (attributes.lpSecurityDescriptor)
    LocalFree(attributes.lpSecurityDescriptor);
  return result->exit_code == 0;
}

bool CreateWorkDirectory(HMODULE module, PathBuffer* work_folder, ExitResult* result) {
  PathBuffer base;
  const DWORD temp_length = GetTempPathW(PathBuffer::kCapacity, base.text);
  if (temp_length >= 1 && temp_length < PathBuffer::kCapacity &&
      CreateWorkSubdirectory(base.text, work_folder, result)) {
    return true;
  }
  const DWORD length = GetModuleFileNameW(module, base.text, PathBuffer::kCapacity);
  if (length == 0 || length >= PathBuffer::kCapacity)
    return false;
  wchar_t* name = const_cast<wchar_t*>(FileNamePart(base.text, static_cast<int>(length)));
  if (name == base.text)
    return false;
  *name = L'\0';
  *result = {0, 0};
  return CreateWorkSubdirectory(base.text, work_folder, result);
}

bool WriteResourceToFile(HMODULE module, HRSRC resource, const wchar_t* path) {
  HGLOBAL loaded = LoadResource(module, resource);
  const unsigned char* bytes =
      loaded ? static_cast<const unsigned char*>(LockResource(loaded)) : nullptr;
  if (!bytes)
    return false;
  const DWORD size = SizeofResource(module, resource);
  ExtractedFile file;
  if (!file.Open(path))
    return false;
  for (DWORD written = 0; written < size;) {
    const DWORD piece = size - written < kWritePiece ? size - written : kWritePiece;
    DWORD done = 0;
    if (!WriteFile(file.get(), bytes + written, piece, &done, nullptr)) {
      const DWORD error = GetLastError();
      file.DeleteOnClose();
      file.Close();
      SetLastError(error);
      return false;
    }
    written += piece;
  }
  file.Close();
  return true;
}

bool ExpandCabinetResource(const wchar_t* cabinet_path, const wchar_t* destination) {
  if (!LoadCabinetLibrary())
    return false;
  auto create = reinterpret_cast<decltype(&FDICreate)>(
      reinterpret_cast<void*>(GetProcAddress(g_cabinet, "FDICreate")));
  auto destroy = reinterpret_cast<decltype(&FDIDestroy)>(
      reinterpret_cast<void*>(GetProcAddress(g_cabinet, "FDIDestroy")));
  auto copy = reinterpret_cast<decltype(&FDICopy)>(
      reinterpret_cast<void*>(GetProcAddress(g_cabinet, "FDICopy")));
  if (!create || !destroy || !copy)
    return false;
  const int length = BoundedLength(cabinet_path, PathBuffer::kCapacity);
  const wchar_t* name = FileNamePart(cabinet_path, length);
  if (name == cabinet_path || name - cabinet_path < 2)
    return false;
  char* cabinet_name = WideToUtf8Alloc(name, -1);
  char* cabinet_folder = WideToUtf8Alloc(cabinet_path, static_cast<int>(name - cabinet_path));
  bool completed = false;
  if (cabinet_name && cabinet_folder) {
    ERF error = {};
    HFDI fdi = create(CabAlloc, CabFree, CabOpen, CabRead, CabWrite, CabClose, CabSeek, cpuUNKNOWN,
                      &error);
    if (fdi) {
      CabinetExpandContext context = {destination, {}, false};
      copy(fdi, cabinet_name, cabinet_folder, 0, FdiNotify, nullptr, &context);
      destroy(fdi);
      completed = context.completed;
      if (!completed && context.file.is_open())
        context.file.DeleteOnClose();
      context.file.Close();
    }
  }
  if (cabinet_name)
    HeapFree(GetProcessHeap(), 0, cabinet_name);
  if (cabinet_folder)
    HeapFree(GetProcessHeap(), 0, cabinet_folder);
  return completed;
}

ExitResult UnpackBinaryResources(const InstallerConfiguration& configuration, HMODULE module,
                                 const wchar_t* work_folder, PathBuffer* archive_path,
                                 PathBuffer* setup_path) {
  PathBuffer destination;
  if (!destination.Assign(work_folder) || !destination.Append(kSetupName))
    return {108, 0};
  PackedResourceContext context = {work_folder, archive_path, setup_path, 0};
  if (!EnumResourceNamesW(module, L"B7", OnPackedResource, reinterpret_cast<LONG_PTR>(&context)) ||
      archive_path->empty()) {
    return {112, EnumerationError(context)};
  }
  if (!setup_path->empty())
    return PatchInstalledSetup(configuration, destination.text, setup_path);

  context.error = 0;
  if (!EnumResourceNamesW(module, L"BL", OnPackedResource, reinterpret_cast<LONG_PTR>(&context)) ||
      setup_path->empty()) {
    return {116, EnumerationError(context)};
  }
  const bool expanded = ExpandCabinetResource(setup_path->text, destination.text);
  int attempts;
  DeleteWithRetry(setup_path->text, &attempts);
  if (!expanded)
    return {115, 0};
  setup_path->Assign(destination.text);
  if (!EnumResourceNamesW(module, L"BN", OnPlainResource, reinterpret_cast<LONG_PTR>(work_folder)))
    return {116, GetLastError()};
  return {0, 0};
}

}  // namespace bootstrap
