#ifndef KELVAR_GPU_GL_ZKX_GL_TYPES_H_
#define KELVAR_GPU_GL_ZKX_GL_TYPES_H_

#include <stddef.h>
#include <stdint.h>

// The GL scalar types of the library's GL interface, the same types the GL
// headers declare.
typedef char ZkxGLchar;
typedef uint8_t ZkxGLubyte;
typedef int ZkxGLint;
typedef unsigned int ZkxGLuint;
typedef int ZkxGLsizei;
typedef unsigned int ZkxGLenum;
typedef unsigned int ZkxGLbitfield;
typedef unsigned char ZkxGLboolean;
typedef float ZkxGLfloat;
typedef intptr_t ZkxGLintptr;
typedef ptrdiff_t ZkxGLsizeiptr;
typedef uint64_t ZkxGLuint64;
typedef struct __GLsync* ZkxGLsync;

// The EGL pieces the extension set can read.
typedef void* ZkxEGLDisplay;
typedef const char* ZkxEGLQueryStringFn(ZkxEGLDisplay display, int name);

#endif  // KELVAR_GPU_GL_ZKX_GL_TYPES_H_
