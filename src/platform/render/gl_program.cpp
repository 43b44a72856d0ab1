#include "platform/render/gl_program.h"

#include <stdexcept>
#include <vector>

namespace fm {

// The shaders keep to what GLSL 3.30 and GLSL ES 3.00 share.
const char* glsl_version_line() { return epoxy_is_desktop_gl() ? "#version 330 core" : "#version 300 es"; }

namespace {
GLuint compile(std::string_view name, GLenum kind, std::string_view body) {
  const std::string source = std::string(glsl_version_line()) + "\n" + std::string(body);
  const GLuint shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    glDeleteShader(shader);
    throw std::runtime_error("shader '" + std::string(name) + "' does not compile: " + log.data());
  }
  return shader;
}
}  // namespace

GlProgram::GlProgram(std::string_view name, std::string_view vertex, std::string_view fragment) {
  const GLuint vs = compile(name, GL_VERTEX_SHADER, vertex);
  const GLuint fs = compile(name, GL_FRAGMENT_SHADER, fragment);
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    char log[1024] = {};
    glGetProgramInfoLog(program_, sizeof log, nullptr, log);
    glDeleteProgram(program_);
    throw std::runtime_error("shader '" + std::string(name) + "' does not link: " + log);
  }
}

GlProgram::~GlProgram() { glDeleteProgram(program_); }

}  // namespace fm
