#ifndef BASE_FILES_FILE_H_
#define BASE_FILES_FILE_H_

#include <stdint.h>

#include <string>

#include "base/base_export.h"
#include "base/files/file_path.h"
#include "base/files/platform_file.h"
#include "base/time/time.h"

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

namespace base {

// An open file: move-only owner of a platform handle. Every operation
// reports failure through its result (and, for Initialize, through
// error_details()); none ends the process on an I/O error.
class BASE_EXPORT File {
 public:
  // Exactly one of the first five flags (how to open) must be given; the
  // values are fixed because callers pass them as numbers. Windows-only
  // flags are accepted and ignored elsewhere.
  enum Flags : uint32_t {
    FLAG_OPEN = 1 << 0,            // Opens an existing file.
    FLAG_CREATE = 1 << 1,          // Creates a new file; fails if it exists.
    FLAG_OPEN_ALWAYS = 1 << 2,     // Opens, creating it when missing.
    FLAG_CREATE_ALWAYS = 1 << 3,   // Creates, truncating an existing file.
    FLAG_OPEN_TRUNCATED = 1 << 4,  // Opens an existing file and truncates it (needs FLAG_WRITE).
    FLAG_READ = 1 << 5,
    FLAG_WRITE = 1 << 6,
    FLAG_APPEND = 1 << 7,               // Every write goes to the end; implies writing.
    FLAG_WIN_EXCLUSIVE_READ = 1 << 8,   // Others may not read (Windows).
    FLAG_WIN_EXCLUSIVE_WRITE = 1 << 9,  // Others may not write (Windows).
    FLAG_ASYNC = 1 << 10,
    FLAG_WIN_TEMPORARY = 1 << 11,
    FLAG_WIN_HIDDEN = 1 << 12,
    // The file is removed when closed; on POSIX its name goes at once.
    FLAG_DELETE_ON_CLOSE = 1 << 13,
    FLAG_WRITE_ATTRIBUTES = 1 << 14,
    FLAG_WIN_SHARE_DELETE = 1 << 15,  // Others may delete or rename it (Windows).
    FLAG_TERMINAL_DEVICE = 1 << 16,
    FLAG_WIN_BACKUP_SEMANTICS = 1 << 17,
    FLAG_WIN_EXECUTE = 1 << 18,
    FLAG_WIN_SEQUENTIAL_SCAN = 1 << 19,
    FLAG_CAN_DELETE_ON_CLOSE = 1 << 20,
    FLAG_WIN_NO_EXECUTE = 1 << 21,
  };
  static constexpr uint32_t FLAG_EXCLUSIVE_READ = FLAG_WIN_EXCLUSIVE_READ;
  static constexpr uint32_t FLAG_EXCLUSIVE_WRITE = FLAG_WIN_EXCLUSIVE_WRITE;

  // Values are fixed: they travel between processes as -16..0.
  enum Error {
    FILE_OK = 0,
    FILE_ERROR_FAILED = -1,
    FILE_ERROR_IN_USE = -2,
    FILE_ERROR_EXISTS = -3,
    FILE_ERROR_NOT_FOUND = -4,
    FILE_ERROR_ACCESS_DENIED = -5,
    FILE_ERROR_TOO_MANY_OPENED = -6,
    FILE_ERROR_NO_MEMORY = -7,
    FILE_ERROR_NO_SPACE = -8,
    FILE_ERROR_NOT_A_DIRECTORY = -9,
    FILE_ERROR_INVALID_OPERATION = -10,
    FILE_ERROR_SECURITY = -11,
    FILE_ERROR_ABORT = -12,
    FILE_ERROR_NOT_A_FILE = -13,
    FILE_ERROR_NOT_EMPTY = -14,
    FILE_ERROR_INVALID_URL = -15,
    FILE_ERROR_IO = -16,
    FILE_ERROR_MAX = -17,
  };

  enum Whence { FROM_BEGIN = 0, FROM_CURRENT = 1, FROM_END = 2 };

  enum class LockMode { kShared, kExclusive };

  struct BASE_EXPORT Info {
    Info();
    Info(const Info&);
    Info& operator=(const Info&);
    ~Info();
#if !defined(_WIN32)
    void FromStat(const struct stat& stat_info);
#endif
    int64_t size = 0;
    bool is_directory = false;
    // Only set where a link itself is examined (FileEnumerator with
    // SHOW_SYM_LINKS); GetFileInfo and GetInfo describe the target.
    bool is_symbolic_link = false;
    Time last_modified;
    Time last_accessed;
    // The status-change time on POSIX.
    Time creation_time;
  };

  File();
  File(const FilePath& path, uint32_t flags);
  explicit File(PlatformFile platform_file);
  File(PlatformFile platform_file, bool async);
#if !defined(_WIN32)
  explicit File(ScopedPlatformFile platform_file);
  File(ScopedPlatformFile platform_file, bool async);
#endif
  // An invalid file carrying |error_details|.
  explicit File(Error error_details);
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  // Opens |path| per |flags|; on failure the file stays invalid and
  // error_details() says why. Must not be called on a valid file.
  void Initialize(const FilePath& path, uint32_t flags);

  bool IsValid() const;
  // True when Initialize created the file (FLAG_CREATE, FLAG_CREATE_ALWAYS,
  // or FLAG_OPEN_ALWAYS on a missing file).
  bool created() const {
    return created_;
  }
  Error error_details() const {
    return error_details_;
  }
  bool async() const {
    return async_;
  }

  PlatformFile GetPlatformFile() const;
  // Gives up ownership; the file becomes invalid.
  [[nodiscard]] PlatformFile TakePlatformFile();
  void Close();

  // Returns the new position, or -1.
  int64_t Seek(Whence whence, int64_t offset);

  // Reads up to |size| bytes at |offset| without moving the position,
  // retrying until |size| bytes or the end of the file. Returns the count
  // read (0 at the end), or -1 on error or a negative argument.
  int Read(int64_t offset, char* data, int size);
  int ReadAtCurrentPos(char* data, int size);
  // One read call only; may return fewer bytes than are available.
  int ReadNoBestEffort(int64_t offset, char* data, int size);
  int ReadAtCurrentPosNoBestEffort(char* data, int size);

  // Writes |size| bytes at |offset| (at the end for FLAG_APPEND files),
  // retrying partial writes. Returns the count written, or -1.
  int Write(int64_t offset, const char* data, int size);
  int WriteAtCurrentPos(const char* data, int size);
  int WriteAtCurrentPosNoBestEffort(const char* data, int size);

  // -1 on error.
  int64_t GetLength();
  bool SetLength(int64_t length);
  bool Flush();
  bool SetTimes(Time last_access_time, Time last_modified_time);
  bool GetInfo(Info* info);

  // Advisory whole-file lock between processes.
  Error Lock(LockMode mode = LockMode::kExclusive);
  Error Unlock();

  // A second handle on the same open file (shared position); invalid on
  // failure.
  File Duplicate() const;

  static Error GetLastFileError();
#if defined(_WIN32)
  static Error OSErrorToFileError(unsigned long last_error);
#else
  static Error OSErrorToFileError(int saved_errno);
#endif
  // "FILE_ERROR_NOT_FOUND" and so on.
  static std::string ErrorToString(Error error);

 private:
  void SetPlatformFile(PlatformFile file);
  // Opens `path` once Initialize has checked `flags`; `how` is the one open
  // mode flag among them.
  void DoInitialize(const FilePath& path, uint32_t flags, uint32_t how);

#if defined(_WIN32)
  PlatformFile file_ = kInvalidPlatformFile;
#else
  ScopedFD file_;
#endif
  Error error_details_ = FILE_ERROR_FAILED;
  bool created_ = false;
  bool async_ = false;
  bool append_ = false;
};

}  // namespace base

#endif  // BASE_FILES_FILE_H_
