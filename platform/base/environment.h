#ifndef BASE_ENVIRONMENT_H_
#define BASE_ENVIRONMENT_H_

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "base/base_export.h"
#include "base/strings/string_piece.h"

namespace base {

// The process's environment variables. Names are UTF-8; on Windows they
// are compared without regard to case, as the platform does.
class BASE_EXPORT Environment {
 public:
  virtual ~Environment();

  static std::unique_ptr<Environment> Create();

  // False (and |result| untouched) when the variable is not set.
  virtual bool GetVar(StringPiece variable_name, std::string* result) = 0;
  std::optional<std::string> GetVar(StringPiece variable_name);
  virtual bool HasVar(StringPiece variable_name);
  // False for an empty name or one holding '=' (or a NUL character).
  virtual bool SetVar(StringPiece variable_name, const std::string& new_value) = 0;
  virtual bool UnSetVar(StringPiece variable_name) = 0;
};

#if defined(_WIN32)
using NativeEnvironmentString = std::wstring;
#else
using NativeEnvironmentString = std::string;
#endif
// Variables for a child process (see LaunchOptions).
using EnvironmentMap = std::map<NativeEnvironmentString, NativeEnvironmentString>;

}  // namespace base

#endif  // BASE_ENVIRONMENT_H_
