#ifndef MEDIA_BASE_MEDIA_EXPORT_H_
#define MEDIA_BASE_MEDIA_EXPORT_H_

// Symbols marked with MEDIA_EXPORT are the interface of the media_core shared
// library; everything else is hidden. The code is compiled once, with
// MEDIA_IMPLEMENTATION, into the internal library that both the shared
// library and the unit tests link.
#if defined(MEDIA_IMPLEMENTATION)
#if defined(_WIN32)
#define MEDIA_EXPORT __declspec(dllexport)
#else
#define MEDIA_EXPORT __attribute__((visibility("default")))
#endif
#elif defined(COMPONENT_BUILD) && defined(_WIN32)
#define MEDIA_EXPORT __declspec(dllimport)
#else
#define MEDIA_EXPORT
#endif

#endif  // MEDIA_BASE_MEDIA_EXPORT_H_
