/*
 * Formats printf-style arguments into a std::string, with each entry point passing through
 * StringAppendV, which tries a stack buffer first and formats again only when the text does not
 * fit.
 */
#include "base/strings/stringprintf.h"

#include <stdio.h>

namespace base {

std::string StringPrintf(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  std::string result;
  StringAppendV(&result, format, ap);
  va_end(ap);
  return result;
}

std::string StringPrintV(const char* format, va_list ap) {
  std::string result;
  StringAppendV(&result, format, ap);
  return result;
}

void StringAppendF(std::string* dst, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  StringAppendV(dst, format, ap);
  va_end(ap);
}

void StringAppendV(std::string* dst, const char* format, va_list ap) {
  char stack_buf[1024];
  va_list ap_copy;
  // vsnprintf uses up the list it is given, so each pass gets its own copy.
  va_copy(ap_copy, ap);
  const int needed = vsnprintf(stack_buf, sizeof(stack_buf), format, ap_copy);
  va_end(ap_copy);
  if (needed < 0)
    return;  // Format or encoding error.
  // The count leaves out the terminator: 1023 characters still fit, 1024 need the second pass.
  if (static_cast<size_t>(needed) < sizeof(stack_buf)) {
    dst->append(stack_buf, static_cast<size_t>(needed));
    return;
  }
  // Exact size is known (C99 semantics): format once more into the string.
  const size_t old_size = dst->size();
  // The extra byte takes the terminator and is cut off by the final resize.
  dst->resize(old_size + static_cast<size_t>(needed) + 1);
  va_copy(ap_copy, ap);
  const int written = vsnprintf(&(*dst)[old_size], static_cast<size_t>(needed) + 1, format, ap_copy);
  va_end(ap_copy);
  if (written != needed) {
    dst->resize(old_size);
    return;
  }
  dst->resize(old_size + static_cast<size_t>(needed));
}

}  // namespace base
