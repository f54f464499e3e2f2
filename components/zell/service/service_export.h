#ifndef COMPONENTS_ZELL_SERVICE_SERVICE_EXPORT_H_
#define COMPONENTS_ZELL_SERVICE_SERVICE_EXPORT_H_

// Symbols marked with ZELL_SERVICE_EXPORT are the interface of the service
// shared library; everything else is hidden. The code is compiled once, with
// ZELL_SERVICE_IMPLEMENTATION, into the internal library that both the shared
// library and the unit tests link.
#if defined(ZELL_SERVICE_IMPLEMENTATION)
#if defined(_WIN32)
#define ZELL_SERVICE_EXPORT __declspec(dllexport)
#else
#define ZELL_SERVICE_EXPORT __attribute__((visibility("default")))
#endif
#elif defined(COMPONENT_BUILD) && defined(_WIN32)
#define ZELL_SERVICE_EXPORT __declspec(dllimport)
#else
#define ZELL_SERVICE_EXPORT
#endif

#endif  // COMPONENTS_ZELL_SERVICE_SERVICE_EXPORT_H_
