#ifndef COLORMGMT_KVCMS_KVCMS_EXPORT_H_
#define COLORMGMT_KVCMS_KVCMS_EXPORT_H_

// Symbols marked with KVCMS_EXPORT are the interface kvcms gives the shared
// library that packages it; everything else is hidden. The code is compiled
// once, with KVCMS_IMPLEMENTATION, into the internal static library that the
// deliverable, the tests, the benchmark and the fuzzer link.
#if defined(KVCMS_IMPLEMENTATION)
#if defined(_WIN32)
#define KVCMS_EXPORT __declspec(dllexport)
#else
#define KVCMS_EXPORT __attribute__((visibility("default")))
#endif
#elif defined(COMPONENT_BUILD) && defined(_WIN32)
#define KVCMS_EXPORT __declspec(dllimport)
#else
#define KVCMS_EXPORT
#endif

#endif  // COLORMGMT_KVCMS_KVCMS_EXPORT_H_
