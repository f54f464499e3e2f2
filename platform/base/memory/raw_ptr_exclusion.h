#ifndef BASE_MEMORY_RAW_PTR_EXCLUSION_H_
#define BASE_MEMORY_RAW_PTR_EXCLUSION_H_

// Marks a raw pointer field that deliberately is not a raw_ptr<T>. No effect
// on code generation.
#define RAW_PTR_EXCLUSION

#endif  // BASE_MEMORY_RAW_PTR_EXCLUSION_H_
