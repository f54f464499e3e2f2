#ifndef SERVICES_NETWORK_PUBLIC_CPP_STRUCTURED_HEADERS_SFV_WIRE_SUPPORT_EXPORT_H_
#define SERVICES_NETWORK_PUBLIC_CPP_STRUCTURED_HEADERS_SFV_WIRE_SUPPORT_EXPORT_H_

// Symbols marked with SFV_WIRE_SUPPORT_EXPORT are the interface of the
// sfv_wire_support shared library; everything else is hidden.
#if defined(SFV_WIRE_SUPPORT_IMPLEMENTATION)
#if defined(_WIN32)
#define SFV_WIRE_SUPPORT_EXPORT __declspec(dllexport)
#else
#define SFV_WIRE_SUPPORT_EXPORT __attribute__((visibility("default")))
#endif
#elif defined(COMPONENT_BUILD) && defined(_WIN32)
#define SFV_WIRE_SUPPORT_EXPORT __declspec(dllimport)
#else
#define SFV_WIRE_SUPPORT_EXPORT
#endif

#endif  // SERVICES_NETWORK_PUBLIC_CPP_STRUCTURED_HEADERS_SFV_WIRE_SUPPORT_EXPORT_H_
