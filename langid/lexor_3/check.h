#ifndef LANGID_LEXOR_3_CHECK_H_
#define LANGID_LEXOR_3_CHECK_H_

// Broken invariants of the identifier end the process at once, without a
// message.
#define LEXOR_CHECK(condition)   \
  do {                           \
    if (!(condition)) [[unlikely]] \
      __builtin_trap();          \
  } while (0)

#endif  // LANGID_LEXOR_3_CHECK_H_
