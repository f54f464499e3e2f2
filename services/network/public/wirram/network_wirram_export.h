#ifndef SERVICES_NETWORK_PUBLIC_WIRRAM_NETWORK_WIRRAM_EXPORT_H_
#define SERVICES_NETWORK_PUBLIC_WIRRAM_NETWORK_WIRRAM_EXPORT_H_

// Marks the generated code of the network IDL modules that the service
// deliverable carries and exports; everything else is hidden.
#if defined(NETWORK_WIRRAM_IMPLEMENTATION)
#if defined(_WIN32)
#define NETWORK_WIRRAM_EXPORT __declspec(dllexport)
#else
#define NETWORK_WIRRAM_EXPORT __attribute__((visibility("default")))
#endif
#elif defined(COMPONENT_BUILD) && defined(_WIN32)
#define NETWORK_WIRRAM_EXPORT __declspec(dllimport)
#else
#define NETWORK_WIRRAM_EXPORT
#endif

#endif  // SERVICES_NETWORK_PUBLIC_WIRRAM_NETWORK_WIRRAM_EXPORT_H_
