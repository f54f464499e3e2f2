#ifndef GPU_KELVAR_BINDINGS_KELVAR_BINDINGS_EXPORT_H_
#define GPU_KELVAR_BINDINGS_KELVAR_BINDINGS_EXPORT_H_

// Symbols marked with KELVAR_BINDINGS_EXPORT are the interface the GL
// bindings give the shared library that packages them; everything else is
// hidden. The code is compiled once, with KELVAR_BINDINGS_IMPLEMENTATION,
// into the internal static library that the deliverable and the tests link.
#if defined(KELVAR_BINDINGS_IMPLEMENTATION)
#if defined(_WIN32)
#define KELVAR_BINDINGS_EXPORT __declspec(dllexport)
#else
#define KELVAR_BINDINGS_EXPORT __attribute__((visibility("default")))
#endif
#elif defined(COMPONENT_BUILD) && defined(_WIN32)
#define KELVAR_BINDINGS_EXPORT __declspec(dllimport)
#else
#define KELVAR_BINDINGS_EXPORT
#endif

#endif  // GPU_KELVAR_BINDINGS_KELVAR_BINDINGS_EXPORT_H_
