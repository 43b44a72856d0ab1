#pragma once
#include <epoxy/gl.h>

#include <string>
#include <string_view>

namespace fm {

// "#version 330 core" or "#version 300 es", for the current context.
const char* glsl_version_line();

// A linked vertex and fragment shader pair. The sources are written in
// the part of GLSL that OpenGL ES 3.0 shares with desktop 3.3; only the
// version line differs, and it is added here.
class GlProgram {
 public:
  GlProgram(std::string_view name, std::string_view vertex, std::string_view fragment);
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;
  ~GlProgram();

  void use() const { glUseProgram(program_); }
  GLint uniform(const char* name) const { return glGetUniformLocation(program_, name); }

 private:
  GLuint program_ = 0;
};

}  // namespace fm
