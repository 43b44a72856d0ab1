#pragma once
#include <epoxy/gl.h>

#include <array>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

#include "platform/render/gl_program.h"

namespace fm {

class Camera;
class Scene;

// Draws the GroundMarks a camera shows: one instanced draw of a flat quad
// per GroundMarks component, whatever the number of marks.
class GroundMarkPass {
 public:
  GroundMarkPass();
  GroundMarkPass(const GroundMarkPass&) = delete;
  GroundMarkPass& operator=(const GroundMarkPass&) = delete;
  ~GroundMarkPass();

  // Returns the draw calls made. Draws over what is there, blended and
  // depth tested without writing depth; leaves blending off.
  int draw(Scene& scene, const Camera& camera);

 private:
  struct Instance {
    glm::vec4 position;
    glm::vec4 normal;
    glm::vec4 direction;
    glm::vec4 color;
  };

  std::unique_ptr<GlProgram> program_;
  GLuint vao_ = 0, corners_ = 0, instances_ = 0;
  std::vector<Instance> staged_;
};

}  // namespace fm
