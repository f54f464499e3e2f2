#ifndef GPU_TEST_RECORDING_GLES2_INTERFACE_H_
#define GPU_TEST_RECORDING_GLES2_INTERFACE_H_

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "gpu/gles2_interface.h"

namespace gpu::gles2 {

// A GLES2 interface for tests: every call is appended to a log as
// "Name(arg, ...)" (integers in decimal, floats with %g, pointers in hex,
// null as "null") and answered from canned values: GetString from the
// strings set per name (null when unset), every other method with a result
// from SetAnswer (zero when unset). Others can add their own entries to the
// same log with Note(), so their order against the calls shows.
class RecordingGLES2Interface : public GLES2Interface {
 public:
  RecordingGLES2Interface();
  ~RecordingGLES2Interface() override;

  void SetString(GLenum name, std::string text) { strings_[name] = std::move(text); }
  // The answer of `method` as bits: an integer value or a pointer's address.
  void SetAnswer(std::string_view method, uint64_t bits) { answers_[std::string(method)] = bits; }

  void Note(std::string entry) { log_.push_back(std::move(entry)); }
  const std::vector<std::string>& log() const { return log_; }
  std::vector<std::string> TakeLog();

  void GenUnverifiedSyncTokenTAVORIN(GLbyte* sync_token) override;
  void VerifySyncTokensTAVORIN(GLbyte** sync_tokens, GLsizei count) override;

#define NV_RECORDING_GLES2_METHOD(Result, Name, Params, Args) \
  Result Name Params override {                               \
    Record(#Name NV_GLES2_AFTER_COMMA Args);                                    \
    return Answer<Result>(#Name NV_GLES2_AFTER_COMMA Args);                     \
  }
  NV_GLES2_GL_METHODS(NV_RECORDING_GLES2_METHOD)
#undef NV_RECORDING_GLES2_METHOD

 private:
  static void AppendArg(std::string* out, long long value);
  static void AppendArg(std::string* out, unsigned long long value);
  static void AppendArg(std::string* out, double value);
  static void AppendArg(std::string* out, const void* value);

  template <typename... A>
  void Record(const char* name, A... args) {
    std::string entry = name;
    entry += '(';
    bool first = true;
    auto append = [&](auto arg) {
      if (!first)
        entry += ", ";
      first = false;
      using T = decltype(arg);
      if constexpr (std::is_pointer_v<T>)
        AppendArg(&entry, static_cast<const void*>(arg));
      else if constexpr (std::is_floating_point_v<T>)
        AppendArg(&entry, static_cast<double>(arg));
      else if constexpr (std::is_signed_v<T>)
        AppendArg(&entry, static_cast<long long>(arg));
      else
        AppendArg(&entry, static_cast<unsigned long long>(arg));
    };
    (append(args), ...);
    (void)append;
    entry += ')';
    log_.push_back(std::move(entry));
  }

  template <typename R, typename... A>
  R Answer(const char* name, A... args) {
    if constexpr (std::is_void_v<R>) {
      return;
    } else {
      if constexpr (std::is_same_v<R, const GLubyte*> && sizeof...(A) == 1) {
        if (std::string_view(name) == "GetString")
          return StringAnswer(static_cast<GLenum>(args)...);
      }
      auto it = answers_.find(name);
      uint64_t bits = it == answers_.end() ? 0 : it->second;
      if constexpr (std::is_pointer_v<R>)
        return reinterpret_cast<R>(static_cast<uintptr_t>(bits));
      else
        return static_cast<R>(bits);
    }
  }

  const GLubyte* StringAnswer(GLenum name) const;

  std::vector<std::string> log_;
  std::map<GLenum, std::string> strings_;
  std::map<std::string, uint64_t, std::less<>> answers_;
};

}  // namespace gpu::gles2

#endif  // GPU_TEST_RECORDING_GLES2_INTERFACE_H_
