#include "base/environment.h"

#include <cstdlib>
#include <mutex>
#include <vector>

#if defined(_WIN32)
#include <windows.h>

#include "base/strings/utf_string_conversions.h"
#endif

namespace base {
namespace {

bool IsValidName(StringPiece name) {
  return !name.empty() && name.find('=') == StringPiece::npos &&
         name.find('\0') == StringPiece::npos;
}

// The C library's environment functions are not thread-safe; every use
// through this class is serialized.
std::mutex& EnvironmentLock() {
  static std::mutex* lock = new std::mutex;
  return *lock;
}

class EnvironmentImpl : public Environment {
 public:
  bool GetVar(StringPiece variable_name, std::string* result) override {
    if (!IsValidName(variable_name))
      return false;
    std::lock_guard<std::mutex> guard(EnvironmentLock());
#if defined(_WIN32)
    std::wstring name = UTF8ToWide(variable_name);
    DWORD size = ::GetEnvironmentVariableW(name.c_str(), nullptr, 0);
    if (size == 0)
      return false;
    std::vector<wchar_t> buffer(size);
    ::SetLastError(ERROR_SUCCESS);
    DWORD written = ::GetEnvironmentVariableW(name.c_str(), buffer.data(), size);
    // An empty value is 0 characters, not a failure.
    if ((written == 0 && ::GetLastError() != ERROR_SUCCESS) || written >= size)
      return false;
    *result = WideToUTF8(std::wstring_view(buffer.data(), written));
    return true;
#else
    const char* value = std::getenv(std::string(variable_name).c_str());
    if (!value)
      return false;
    *result = value;
    return true;
#endif
  }

  bool SetVar(StringPiece variable_name, const std::string& new_value) override {
    if (!IsValidName(variable_name) || new_value.find('\0') != std::string::npos)
      return false;
    std::lock_guard<std::mutex> guard(EnvironmentLock());
#if defined(_WIN32)
    return ::SetEnvironmentVariableW(UTF8ToWide(variable_name).c_str(),
                                     UTF8ToWide(new_value).c_str()) != 0;
#else
    return setenv(std::string(variable_name).c_str(), new_value.c_str(), 1) == 0;
#endif
  }

  bool UnSetVar(StringPiece variable_name) override {
    if (!IsValidName(variable_name))
      return false;
    std::lock_guard<std::mutex> guard(EnvironmentLock());
#if defined(_WIN32)
    if (::SetEnvironmentVariableW(UTF8ToWide(variable_name).c_str(), nullptr))
      return true;
    // Removing a variable that is not set is not a failure.
    return ::GetLastError() == ERROR_ENVVAR_NOT_FOUND;
#else
    return unsetenv(std::string(variable_name).c_str()) == 0;
#endif
  }
};

}  // namespace

Environment::~Environment() = default;

// static
std::unique_ptr<Environment> Environment::Create() {
  return std::make_unique<EnvironmentImpl>();
}

std::optional<std::string> Environment::GetVar(StringPiece variable_name) {
  std::string value;
  if (!GetVar(variable_name, &value))
    return std::nullopt;
  return value;
}

bool Environment::HasVar(StringPiece variable_name) {
  std::string unused;
  return GetVar(variable_name, &unused);
}

}  // namespace base
