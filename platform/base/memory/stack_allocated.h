#ifndef BASE_MEMORY_STACK_ALLOCATED_H_
#define BASE_MEMORY_STACK_ALLOCATED_H_

#include <cstddef>

// Placed in a class body, forbids allocating the class with `new`.
#define STACK_ALLOCATED()                                   \
 public:                                                    \
  using IsStackAllocatedTypeMarker [[maybe_unused]] = int;  \
                                                            \
 private:                                                   \
  void* operator new(size_t) = delete;                      \
  void* operator new(size_t, void*) = delete

#endif  // BASE_MEMORY_STACK_ALLOCATED_H_
