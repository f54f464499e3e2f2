/*
 * Reads the extension names of a GL ES context and judges whether an interface is complete enough
 * to use. init picks its source by the version text: one name per index from version 3, or one
 * space-separated text before that, with EGL names added to the same sorted list. validate depends
 * on init having succeeded, and then only asks whether required entries are filled, without
 * calling them.
 */
#include "kelvar/gpu/gl/zkx_gl_interface.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr ZkxGLenum kGLVersion = 0x1F02;
constexpr ZkxGLenum kGLExtensions = 0x1F03;
constexpr ZkxGLenum kGLNumExtensions = 0x821D;
constexpr int kEGLExtensions = 0x3055;

// Empty words are dropped, so "a  b " yields a and b.
void SplitInto(const char* text, std::vector<std::string>* out) {
  std::string_view rest(text);
  while (!rest.empty()) {
    size_t space = rest.find(' ');
    std::string_view word = rest.substr(0, space);
    if (!word.empty())
      out->emplace_back(word);
    if (space == std::string_view::npos)
      break;
    rest.remove_prefix(space + 1);
  }
}

// The major version of a GL ES version text, 0 when it is not one.
int GLESMajorVersion(const char* text) {
  int major = 0;
  int minor = 0;
  // Both numbers must parse: "OpenGL ES 3.2" gives 3, a desktop text such as "4.6.0" gives 0.
  if (!text || std::sscanf(text, "OpenGL ES %d.%d", &major, &minor) != 2)
    return 0;
  return major;
}

}  // namespace

bool ZkxGLExtensions::init(ZkxGLStandard standard,
                           const ZkxGLFunction<ZkxGLGetStringFn>& getString,
                           const ZkxGLFunction<ZkxGLGetStringiFn>& getStringi,
                           const ZkxGLFunction<ZkxGLGetIntegervFn>& getIntegerv,
                           const ZkxGLFunction<ZkxEGLQueryStringFn>& eglQueryString,
                           ZkxEGLDisplay eglDisplay) {
  // Reset first, so a failed second init does not leave the earlier list in place.
  fInitialized = false;
  fStrings.clear();
  if (standard != ZkxGLStandard::kGLES || !getString)
    return false;
  int major = GLESMajorVersion(reinterpret_cast<const char*>(getString(kGLVersion)));
  if (major < 2)
    return false;
  std::vector<std::string> strings;
  if (major >= 3 && getStringi && getIntegerv) {
    ZkxGLint count = 0;
    getIntegerv(kGLNumExtensions, &count);
    for (ZkxGLint i = 0; i < count; ++i) {
      const ZkxGLubyte* name = getStringi(kGLExtensions, static_cast<ZkxGLuint>(i));
      if (!name)
        return false;
      strings.emplace_back(reinterpret_cast<const char*>(name));
    }
  } else {
    const ZkxGLubyte* text = getString(kGLExtensions);
    if (!text)
      return false;
    SplitInto(reinterpret_cast<const char*>(text), &strings);
  }
  if (eglQueryString && eglDisplay) {
    // EGL names are optional: a null answer leaves the GL names and init still succeeds.
    if (const char* egl = eglQueryString(eglDisplay, kEGLExtensions))
      SplitInto(egl, &strings);
  }
  // has() does a binary search, which needs this order.
  std::sort(strings.begin(), strings.end());
  fStrings = std::move(strings);
  fInitialized = true;
  return true;
}

bool ZkxGLExtensions::has(std::string_view extension) const {
  return std::binary_search(fStrings.begin(), fStrings.end(), extension);
}

bool ZkxGLInterface::validate() const {
  if (fStandard == ZkxGLStandard::kNone || !fExtensions.isInitialized())
    return false;
  const Functions& f = fFunctions;
  // An entry not named here may be empty even in a valid interface, so test it before calling, as
  // an empty call is fatal.
  return f.fGetString && f.fGetIntegerv && f.fGetError && f.fCreateProgram && f.fCreateShader &&
         f.fShaderSource && f.fCompileShader && f.fLinkProgram && f.fUseProgram && f.fGenTextures &&
         f.fBindTexture && f.fTexImage2D && f.fGenFramebuffers && f.fBindFramebuffer &&
         f.fFramebufferTexture2D && f.fClear && f.fDrawArrays && f.fReadPixels && f.fViewport &&
         f.fFlush && f.fFinish;
}
