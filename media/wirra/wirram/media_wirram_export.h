#ifndef MEDIA_WIRRA_WIRRAM_MEDIA_WIRRAM_EXPORT_H_
#define MEDIA_WIRRA_WIRRAM_MEDIA_WIRRAM_EXPORT_H_

// Marks the generated code of the media IDL modules (media types, audio,
// decoding, encoding, capture, learning, players) and their hand-written
// wire traits, which the shared deliverables that carry them export;
// everything else is hidden.
#if defined(MEDIA_WIRRAM_IMPLEMENTATION)
#if defined(_WIN32)
#define MEDIA_WIRRAM_EXPORT __declspec(dllexport)
#else
#define MEDIA_WIRRAM_EXPORT __attribute__((visibility("default")))
#endif
#elif defined(COMPONENT_BUILD) && defined(_WIN32)
#define MEDIA_WIRRAM_EXPORT __declspec(dllimport)
#else
#define MEDIA_WIRRAM_EXPORT
#endif

#endif  // MEDIA_WIRRA_WIRRAM_MEDIA_WIRRAM_EXPORT_H_
