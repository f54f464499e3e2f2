#ifndef COMPONENTS_ZELL_CLIENT_CLIENT_EXPORT_H_
#define COMPONENTS_ZELL_CLIENT_CLIENT_EXPORT_H_

// Symbols marked with CLIENT_EXPORT are the interface of the client shared
// library; everything else is hidden. The code is compiled once, with
// CLIENT_IMPLEMENTATION, into the internal library that both the shared
// library and the unit tests link.
#if defined(CLIENT_IMPLEMENTATION)
#if defined(_WIN32)
#define CLIENT_EXPORT __declspec(dllexport)
#else
#define CLIENT_EXPORT __attribute__((visibility("default")))
#endif
#elif defined(COMPONENT_BUILD) && defined(_WIN32)
#define CLIENT_EXPORT __declspec(dllimport)
#else
#define CLIENT_EXPORT
#endif

#endif  // COMPONENTS_ZELL_CLIENT_CLIENT_EXPORT_H_
