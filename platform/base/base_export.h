#ifndef BASE_BASE_EXPORT_H_
#define BASE_BASE_EXPORT_H_

// The foundation stand-in is a static library linked into each deliverable,
// so nothing is exported from it.
#define BASE_EXPORT

#endif  // BASE_BASE_EXPORT_H_
