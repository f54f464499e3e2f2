/*
 * Picks what UI_BASE_EXPORT expands to: export while the library itself is built, import for its
 * users in a Windows component build, otherwise nothing.
 */
#ifndef UI_BASE_UI_BASE_EXPORT_H_
#define UI_BASE_UI_BASE_EXPORT_H_

// Marks what the user-interface base library exports.
#if defined(UI_BASE_IMPLEMENTATION)
#if defined(_WIN32)
#define UI_BASE_EXPORT __declspec(dllexport)
#else
#define UI_BASE_EXPORT __attribute__((visibility("default")))
#endif
#elif defined(COMPONENT_BUILD) && defined(_WIN32)
#define UI_BASE_EXPORT __declspec(dllimport)
#else
#define UI_BASE_EXPORT
#endif

#endif  // UI_BASE_UI_BASE_EXPORT_H_
