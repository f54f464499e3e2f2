#ifndef COLORMGMT_KVCMS_KVCMS_EXPORT_H_
#define COLORMGMT_KVCMS_KVCMS_EXPORT_H_

// kvcms is linked statically into the deliverable that packages it; that
// deliverable's shared build exports the API.
#if defined(COMPONENT_BUILD)
#if defined(KVCMS_IMPLEMENTATION)
#define KVCMS_EXPORT __attribute__((visibility("default")))
#else
#define KVCMS_EXPORT
#endif
#else
#define KVCMS_EXPORT
#endif

#endif  // COLORMGMT_KVCMS_KVCMS_EXPORT_H_
