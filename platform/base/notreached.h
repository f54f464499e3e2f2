/*
 * Macros for code that must not run, which end the process, and for unwritten code, which report a
 * non-fatal error.
 */
#ifndef BASE_NOTREACHED_H_
#define BASE_NOTREACHED_H_

#include "base/check.h"

// Marks code that must never run; reaching it ends the process.
#define NOTREACHED() \
  ::logging::CheckVoidify() & ::logging::CheckError::NotReached(__FILE__, __LINE__).stream()
#define NOTREACHED_NORETURN() NOTREACHED()

// `&` binds more loosely than `<<`, so text streamed after the macro joins the message before
// CheckVoidify takes the stream.
#define NOTIMPLEMENTED()                                                               \
  ::logging::CheckVoidify() &                                                          \
      ::logging::NonFatalCheckError(__FILE__, __LINE__, "Not implemented reached in ") \
          .stream()                                                                    \
      << __PRETTY_FUNCTION__
#define NOTIMPLEMENTED_LOG_ONCE() NOTIMPLEMENTED()

#endif  // BASE_NOTREACHED_H_
