/*
 * Turns the arguments of GL calls into log text and looks up canned strings. Record() in the
 * header picks an AppendArg() overload by argument type and adds the finished entry to the log.
 */
#include "gpu/test/recording_gles2_interface.h"

#include <cstdio>
#include <utility>

namespace gpu::gles2 {

RecordingGLES2Interface::RecordingGLES2Interface() = default;
RecordingGLES2Interface::~RecordingGLES2Interface() = default;

std::vector<std::string> RecordingGLES2Interface::TakeLog() {
  // Leaves an empty log, so the next TakeLog() returns only later entries.
  return std::exchange(log_, {});
}

void RecordingGLES2Interface::GenUnverifiedSyncTokenTAVORIN(GLbyte* sync_token) {
  // Only the pointer is logged; the caller's token bytes stay as they were.
  Record("GenUnverifiedSyncTokenTAVORIN", sync_token);
}

void RecordingGLES2Interface::VerifySyncTokensTAVORIN(GLbyte** sync_tokens, GLsizei count) {
  Record("VerifySyncTokensTAVORIN", sync_tokens, count);
}

void RecordingGLES2Interface::AppendArg(std::string* out, long long value) {
  *out += std::to_string(value);
}

void RecordingGLES2Interface::AppendArg(std::string* out, unsigned long long value) {
  *out += std::to_string(value);
}

void RecordingGLES2Interface::AppendArg(std::string* out, double value) {
  char text[32];
  std::snprintf(text, sizeof(text), "%g", value);
  *out += text;
}

void RecordingGLES2Interface::AppendArg(std::string* out, const void* value) {
  if (!value) {
    *out += "null";
    return;
  }
  char text[32];
  std::snprintf(text, sizeof(text), "%p", value);
  *out += text;
}

const GLubyte* RecordingGLES2Interface::StringAnswer(GLenum name) const {
  auto it = strings_.find(name);
  // Points into the stored string, so a later SetString() for this name can invalidate it.
  return it == strings_.end() ? nullptr : reinterpret_cast<const GLubyte*>(it->second.c_str());
}

}  // namespace gpu::gles2
