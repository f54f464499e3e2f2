#ifndef GPU_GL_TYPES_H_
#define GPU_GL_TYPES_H_

#include <stdint.h>

#include "gpu/sync_token.h"

// The GL scalar types the command-buffer interfaces use, as the GL headers
// declare them.
typedef int8_t GLbyte;
typedef int GLsizei;
typedef unsigned int GLuint;
typedef unsigned int GLenum;

namespace gpu {

// The GL interfaces pass sync tokens as byte pointers: a token's storage is
// filled or verified in place through them.
inline GLbyte* SyncTokenData(SyncToken* token) {
  return reinterpret_cast<GLbyte*>(token);
}
// The token whose storage SyncTokenData gave.
inline SyncToken* SyncTokenFromData(GLbyte* data) {
  return reinterpret_cast<SyncToken*>(data);
}

}  // namespace gpu

#endif  // GPU_GL_TYPES_H_
