#ifndef BASE_BASE_EXPORT_H_
#define BASE_BASE_EXPORT_H_

// The foundation stand-in is a shared library built with default
// visibility: every declaration is exported, so the macro adds nothing.
#define BASE_EXPORT

#endif  // BASE_BASE_EXPORT_H_
