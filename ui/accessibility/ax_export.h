#ifndef UI_ACCESSIBILITY_AX_EXPORT_H_
#define UI_ACCESSIBILITY_AX_EXPORT_H_

// Marks what the accessibility_core shared library exports. The core is built
// with AX_IMPLEMENTATION; it is a static library that both the shared library
// and the unit tests link.
#if defined(AX_IMPLEMENTATION)
#if defined(_WIN32)
#define AX_EXPORT __declspec(dllexport)
#else
#define AX_EXPORT __attribute__((visibility("default")))
#endif
#elif defined(COMPONENT_BUILD) && defined(_WIN32)
#define AX_EXPORT __declspec(dllimport)
#else
#define AX_EXPORT
#endif

#endif  // UI_ACCESSIBILITY_AX_EXPORT_H_
