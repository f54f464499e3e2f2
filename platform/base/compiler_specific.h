#ifndef BASE_COMPILER_SPECIFIC_H_
#define BASE_COMPILER_SPECIFIC_H_

#define NOINLINE __attribute__((noinline))
#define ALWAYS_INLINE inline __attribute__((always_inline))
#define NOT_TAIL_CALLED
#define WARN_UNUSED_RESULT [[nodiscard]]
#if defined(__MINGW32__)
// In C++ the printf family is mingw's C99 one (libstdc++ asks for it), not
// the Microsoft runtime's, so formats are checked as the GNU ones (%zu).
#define PRINTF_FORMAT(format_param, dots_param) \
  __attribute__((format(gnu_printf, format_param, dots_param)))
#else
#define PRINTF_FORMAT(format_param, dots_param) \
  __attribute__((format(printf, format_param, dots_param)))
#endif
#define LIKELY(x) __builtin_expect(!!(x), 1)
#define UNLIKELY(x) __builtin_expect(!!(x), 0)
#define HAS_FEATURE(x) 0
#define ALLOW_UNUSED_TYPE __attribute__((unused))
#define ALLOW_UNUSED_LOCAL(x) (void)(x)
#define STACK_UNINITIALIZED
#define GSL_OWNER
#define GSL_POINTER
#define NO_UNIQUE_ADDRESS [[no_unique_address]]

#endif  // BASE_COMPILER_SPECIFIC_H_
