#ifndef COMPONENTS_ATTRIBUTION_RULES_ATTRIBUTION_RULES_EXPORT_H_
#define COMPONENTS_ATTRIBUTION_RULES_ATTRIBUTION_RULES_EXPORT_H_

// Symbols marked with ATTRIBUTION_RULES_EXPORT are the interface of the
// attribution_rules shared library; everything else is hidden. The code is
// compiled once, with ATTRIBUTION_RULES_IMPLEMENTATION, into the internal
// library that both the shared library and the unit tests link.
#if defined(ATTRIBUTION_RULES_IMPLEMENTATION)
#if defined(_WIN32)
#define ATTRIBUTION_RULES_EXPORT __declspec(dllexport)
#else
#define ATTRIBUTION_RULES_EXPORT __attribute__((visibility("default")))
#endif
#elif defined(COMPONENT_BUILD) && defined(_WIN32)
#define ATTRIBUTION_RULES_EXPORT __declspec(dllimport)
#else
#define ATTRIBUTION_RULES_EXPORT
#endif

#endif  // COMPONENTS_ATTRIBUTION_RULES_ATTRIBUTION_RULES_EXPORT_H_
