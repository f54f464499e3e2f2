#ifndef SERVICES_ZELL_PUBLIC_WIRRAM_ZELL_WIRRAM_EXPORT_H_
#define SERVICES_ZELL_PUBLIC_WIRRAM_ZELL_WIRRAM_EXPORT_H_

// Marks the generated code of the compositing and graphics IDL modules and
// their hand-written wire traits, which the shared deliverables that carry
// them export; everything else is hidden.
#if defined(ZELL_WIRRAM_IMPLEMENTATION)
#if defined(_WIN32)
#define ZELL_WIRRAM_EXPORT __declspec(dllexport)
#else
#define ZELL_WIRRAM_EXPORT __attribute__((visibility("default")))
#endif
#elif defined(COMPONENT_BUILD) && defined(_WIN32)
#define ZELL_WIRRAM_EXPORT __declspec(dllimport)
#else
#define ZELL_WIRRAM_EXPORT
#endif

#endif  // SERVICES_ZELL_PUBLIC_WIRRAM_ZELL_WIRRAM_EXPORT_H_
