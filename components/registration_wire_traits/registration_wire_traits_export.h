#ifndef COMPONENTS_REGISTRATION_WIRE_TRAITS_REGISTRATION_WIRE_TRAITS_EXPORT_H_
#define COMPONENTS_REGISTRATION_WIRE_TRAITS_REGISTRATION_WIRE_TRAITS_EXPORT_H_

// Symbols marked with REGISTRATION_WIRE_TRAITS_EXPORT are the interface of
// the registration_wire_traits shared library; everything else is hidden.
#if defined(REGISTRATION_WIRE_TRAITS_IMPLEMENTATION)
#if defined(_WIN32)
#define REGISTRATION_WIRE_TRAITS_EXPORT __declspec(dllexport)
#else
#define REGISTRATION_WIRE_TRAITS_EXPORT __attribute__((visibility("default")))
#endif
#elif defined(COMPONENT_BUILD) && defined(_WIN32)
#define REGISTRATION_WIRE_TRAITS_EXPORT __declspec(dllimport)
#else
#define REGISTRATION_WIRE_TRAITS_EXPORT
#endif

#endif  // COMPONENTS_REGISTRATION_WIRE_TRAITS_REGISTRATION_WIRE_TRAITS_EXPORT_H_
