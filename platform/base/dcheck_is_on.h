/*
 * DCHECK_IS_ON() is false only when NDEBUG is defined without DCHECK_ALWAYS_ON.
 */
#ifndef BASE_DCHECK_IS_ON_H_
#define BASE_DCHECK_IS_ON_H_

#if defined(NDEBUG) && !defined(DCHECK_ALWAYS_ON)
#define DCHECK_IS_ON() false
#else
#define DCHECK_IS_ON() true
#endif

#endif  // BASE_DCHECK_IS_ON_H_
