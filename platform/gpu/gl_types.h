#ifndef GPU_GL_TYPES_H_
#define GPU_GL_TYPES_H_

#include <stddef.h>
#include <stdint.h>

// The GL scalar types the command-buffer interfaces use, as the GL headers
// declare them (so both can be included together).
typedef void GLvoid;
typedef char GLchar;
typedef int8_t GLbyte;
typedef uint8_t GLubyte;
typedef short GLshort;
typedef unsigned short GLushort;
typedef int GLint;
typedef unsigned int GLuint;
typedef int GLsizei;
typedef unsigned int GLenum;
typedef unsigned int GLbitfield;
typedef unsigned char GLboolean;
typedef float GLfloat;
typedef float GLclampf;
typedef intptr_t GLintptr;
typedef ptrdiff_t GLsizeiptr;
typedef int64_t GLint64;
typedef uint64_t GLuint64;
typedef struct __GLsync* GLsync;

#endif  // GPU_GL_TYPES_H_
