/*
 * Defines UI_LATENCY_EXPORT by build: exported while building the library, imported by users in a
 * Windows component build, and empty otherwise.
 */
#ifndef UI_LATENCY_UI_LATENCY_EXPORT_H_
#define UI_LATENCY_UI_LATENCY_EXPORT_H_

// Marks what the latency library exports.
#if defined(UI_LATENCY_IMPLEMENTATION)
#if defined(_WIN32)
#define UI_LATENCY_EXPORT __declspec(dllexport)
#else
#define UI_LATENCY_EXPORT __attribute__((visibility("default")))
#endif
#elif defined(COMPONENT_BUILD) && defined(_WIN32)
#define UI_LATENCY_EXPORT __declspec(dllimport)
#else
#define UI_LATENCY_EXPORT
#endif

#endif  // UI_LATENCY_UI_LATENCY_EXPORT_H_
