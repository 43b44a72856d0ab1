#include "platform/render/fog.h"

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/gl_program.h"

namespace fm {

void set_fog(const GlProgram& program, const glm::vec3& color, float density) {
  glUniform3fv(program.uniform("u_fog_color"), 1, glm::value_ptr(color));
  glUniform1f(program.uniform("u_fog_density"), density);
}

}  // namespace fm
