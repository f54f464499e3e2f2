#ifndef COMPONENTS_AGGREGATION_COMMON_AGGREGATION_COMMON_EXPORT_H_
#define COMPONENTS_AGGREGATION_COMMON_AGGREGATION_COMMON_EXPORT_H_

// Symbols marked with AGGREGATION_COMMON_EXPORT are the interface of the
// aggregation_common shared library; everything else is hidden. The code is
// compiled once, with AGGREGATION_COMMON_IMPLEMENTATION, into the internal
// library that both the shared library and the unit tests link.
#if defined(AGGREGATION_COMMON_IMPLEMENTATION)
#if defined(_WIN32)
#define AGGREGATION_COMMON_EXPORT __declspec(dllexport)
#else
#define AGGREGATION_COMMON_EXPORT __attribute__((visibility("default")))
#endif
#elif defined(COMPONENT_BUILD) && defined(_WIN32)
#define AGGREGATION_COMMON_EXPORT __declspec(dllimport)
#else
#define AGGREGATION_COMMON_EXPORT
#endif

#endif  // COMPONENTS_AGGREGATION_COMMON_AGGREGATION_COMMON_EXPORT_H_
