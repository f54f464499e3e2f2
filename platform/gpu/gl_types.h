#ifndef GPU_GL_TYPES_H_
#define GPU_GL_TYPES_H_

#include <stdint.h>

// The GL scalar types the command-buffer interfaces use, as the GL headers
// declare them.
typedef int8_t GLbyte;
typedef int GLsizei;
typedef unsigned int GLuint;
typedef unsigned int GLenum;

#endif  // GPU_GL_TYPES_H_
