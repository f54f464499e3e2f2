// Draws through the 2D library's GL interface on a real GL ES context (Mesa's
// software renderer on a machine without a GPU) and reads the pixels back.

#include <GLES3/gl3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gpu/capabilities.h"
#include "gpu/egl/direct_gles2_interface.h"
#include "gpu/egl/egl_surfaceless_context.h"
#include "gpu/kelvar_bindings/kelvar_resetting_gles2_implementation.h"
#include "gpu/kelvar_bindings/zkxcontext_for_gles2_interface.h"

namespace gpu {
namespace {

// The viewport, the read-back buffer and PixelAt all take the target as 8x8. A row is 32 bytes,
// already a multiple of GL's default pack alignment of 4, so ReadPixels adds no padding between
// rows.
constexpr int kSize = 8;
constexpr GLenum kWriteOnly = 0x88B9;

// A failed compile is recorded with its log but does not stop the test. The shader name is
// returned all the same, and the link check in the caller then ends the run.
GLuint CompileShader(const ZkxGLInterface::Functions& f, GLenum type, const char* source) {
  GLuint shader = f.fCreateShader(type);
  f.fShaderSource(shader, 1, &source, nullptr);
  f.fCompileShader(shader);
  GLint compiled = 0;
  f.fGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (!compiled) {
    // Zero-filled, so the text printed below is terminated even if the log call writes nothing.
    char log[512] = {};
    f.fGetShaderInfoLog(shader, sizeof(log), nullptr, log);
    ADD_FAILURE() << "shader did not compile: " << log;
  }
  return shader;
}

// Packs the bytes as 0xRRGGBBAA whatever the machine's byte order. Rows come bottom first, as
// ReadPixels returns them: (2, 3) starts at byte (3 * 8 + 2) * 4 = 104.
uint32_t PixelAt(const std::vector<uint8_t>& pixels, int x, int y) {
  const uint8_t* p = &pixels[(static_cast<size_t>(y) * kSize + x) * 4];
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

TEST(GLBindingsKelvarDrawingTest, DrawsATriangleThroughTheInterfaceAndReadsItBack) {
  std::string error;
  std::unique_ptr<EglSurfacelessContext> egl = EglSurfacelessContext::Create(&error);
  if (!egl)
    GTEST_SKIP() << "no EGL device for a GL ES 3.2 context: " << error;

  // Locals are destroyed in reverse order, so the holder and `gl` go before the interface they
  // call, and the EGL context goes last.
  gles2::DirectGLES2Interface direct;
  gles2::GLES2CmdHelper helper(&direct);
  KelvarResettingGLES2Implementation gl(&helper, base::MakeRefCounted<gles2::ShareGroup>(), nullptr,
                                        false, false, false, nullptr);
  // `gl` is passed twice, as the GLES2 interface and as the support object, so the object that
  // runs the calls also gets the Begin and End notices around them.
  ZkxContextForGLES2Interface holder(&gl, &gl, Capabilities(), 1 << 20, 1 << 20, false);
  ASSERT_TRUE(holder.context());
  const ZkxGLInterface* interface = holder.context()->glInterface();
  EXPECT_FALSE(interface->fExtensions.strings().empty());
  const ZkxGLInterface::Functions& f = interface->fFunctions;

  GLuint texture = 0;
  f.fGenTextures(1, &texture);
  f.fBindTexture(GL_TEXTURE_2D, texture);
  f.fTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, kSize, kSize);
  GLuint framebuffer = 0;
  f.fGenFramebuffers(1, &framebuffer);
  f.fBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  f.fFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  ASSERT_EQ(f.fCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum{GL_FRAMEBUFFER_COMPLETE});
  f.fViewport(0, 0, kSize, kSize);
  // Blue marks the pixels that neither the triangle nor the mapped square touches.
  f.fClearColor(0, 0, 1, 1);
  f.fClear(GL_COLOR_BUFFER_BIT);

  GLuint vertex = CompileShader(f, GL_VERTEX_SHADER,
                                "#version 100\n"
                                "attribute vec2 position;\n"
                                "void main() { gl_Position = vec4(position, 0.0, 1.0); }\n");
  GLuint fragment = CompileShader(f, GL_FRAGMENT_SHADER,
                                  "#version 100\n"
                                  "precision mediump float;\n"
                                  "uniform vec4 color;\n"
                                  "void main() { gl_FragColor = color; }\n");
  GLuint program = f.fCreateProgram();
  f.fAttachShader(program, vertex);
  f.fAttachShader(program, fragment);
  // An attribute binding takes effect at the next link, so it has to come before fLinkProgram. The
  // draw below relies on index 0.
  f.fBindAttribLocation(program, 0, "position");
  f.fLinkProgram(program);
  GLint linked = 0;
  f.fGetProgramiv(program, GL_LINK_STATUS, &linked);
  ASSERT_TRUE(linked);
  f.fUseProgram(program);
  // Sets the uniform of the program in use, so fUseProgram must come first.
  f.fUniform4f(f.fGetUniformLocation(program, "color"), 1, 0, 0, 1);

  // The lower-left half of the target, below its diagonal.
  const GLfloat triangle[] = {-1, -1, 1, -1, -1, 1};
  GLuint buffer = 0;
  f.fGenBuffers(1, &buffer);
  f.fBindBuffer(GL_ARRAY_BUFFER, buffer);
  f.fBufferData(GL_ARRAY_BUFFER, sizeof(triangle), triangle, GL_STATIC_DRAW);
  f.fEnableVertexAttribArray(0);
  // With a buffer bound, the null pointer means offset 0 in it. Stride 0 means tightly packed,
  // here 8 bytes a vertex.
  f.fVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  f.fDrawArrays(GL_TRIANGLES, 0, 3);

  // A green 2x2 square at (6, 0) through the command buffer's own mapping.
  auto* mapped = static_cast<uint8_t*>(
      f.fMapTexSubImage2D(GL_TEXTURE_2D, 0, 6, 0, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, kWriteOnly));
  ASSERT_TRUE(mapped);
  // Four RGBA texels, 16 bytes in all, for x 6 to 7 and y 0 to 1.
  for (int i = 0; i < 4; ++i) {
    mapped[i * 4 + 0] = 0;
    mapped[i * 4 + 1] = 255;
    mapped[i * 4 + 2] = 0;
    mapped[i * 4 + 3] = 255;
  }
  f.fUnmapTexSubImage2D(mapped);

  std::vector<uint8_t> pixels(kSize * kSize * 4);
  f.fReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  EXPECT_EQ(f.fGetError(), GLenum{GL_NO_ERROR});
  // A pixel centre lies inside the triangle when x + y + 1 < 8: (2, 3) gives 6 and is red, (4, 6)
  // gives 11 and stays blue. Of the green pixels, (6, 0) gives 7 and was red before, while (7, 1)
  // gives 9 and was blue, so the square must overwrite both.
  EXPECT_EQ(PixelAt(pixels, 0, 0), 0xFF0000FFu);  // red
  EXPECT_EQ(PixelAt(pixels, 2, 3), 0xFF0000FFu);
  EXPECT_EQ(PixelAt(pixels, 7, 7), 0x0000FFFFu);  // blue
  EXPECT_EQ(PixelAt(pixels, 4, 6), 0x0000FFFFu);
  EXPECT_EQ(PixelAt(pixels, 6, 0), 0x00FF00FFu);  // green
  EXPECT_EQ(PixelAt(pixels, 7, 1), 0x00FF00FFu);

  // All of that was the 2D library's own state; a change by anyone else is
  // reported to its context.
  EXPECT_TRUE(holder.context()->resetStatesForTesting().empty());
  // Called on `gl` directly, with no Begin notice before it, so the change counts as foreign and
  // exactly one reset is expected.
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  EXPECT_EQ(holder.context()->resetStatesForTesting(), std::vector<uint32_t>{0x001});

  f.fDeleteBuffers(1, &buffer);
  f.fDeleteProgram(program);
  f.fDeleteShader(vertex);
  f.fDeleteShader(fragment);
  f.fDeleteFramebuffers(1, &framebuffer);
  f.fDeleteTextures(1, &texture);
}

}  // namespace
}  // namespace gpu
