#ifndef SERVICES_NETWORK_PUBLIC_WIRRAM_NETWORK_COOKIES_WIRRAM_EXPORT_H_
#define SERVICES_NETWORK_PUBLIC_WIRRAM_NETWORK_COOKIES_WIRRAM_EXPORT_H_

// Marks the generated code of the cookie IDL modules, which the service
// deliverable carries and exports; everything else is hidden.
#if defined(NETWORK_COOKIES_WIRRAM_IMPLEMENTATION)
#if defined(_WIN32)
#define NETWORK_COOKIES_WIRRAM_EXPORT __declspec(dllexport)
#else
#define NETWORK_COOKIES_WIRRAM_EXPORT __attribute__((visibility("default")))
#endif
#elif defined(COMPONENT_BUILD) && defined(_WIN32)
#define NETWORK_COOKIES_WIRRAM_EXPORT __declspec(dllimport)
#else
#define NETWORK_COOKIES_WIRRAM_EXPORT
#endif

#endif  // SERVICES_NETWORK_PUBLIC_WIRRAM_NETWORK_COOKIES_WIRRAM_EXPORT_H_
