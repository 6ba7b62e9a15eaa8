#pragma once
// A linked GL program built from ES 3.0 vertex and fragment sources (made
// to read as GLSL 3.30 in a desktop OpenGL 3.3 core context). A source
// that fails to compile or link logs the driver's message and leaves the
// shader invalid (valid() false); drawing with it is then skipped by its
// users, never a crash. Uniform locations are looked up once and cached.
#include <string>
#include <string_view>
#include <unordered_map>

#include <GLES3/gl3.h>

namespace eng::gl {

class GlShader {
public:
  GlShader() = default;
  GlShader(std::string_view name, const char* vertexSource, const char* fragmentSource);
  ~GlShader();
  GlShader(GlShader&& other) noexcept;
  GlShader& operator=(GlShader&& other) noexcept;
  GlShader(const GlShader&) = delete;
  GlShader& operator=(const GlShader&) = delete;

  bool valid() const { return program_ != 0; }
  GLuint program() const { return program_; }
  void Use() const;
  GLint Uniform(const char* name); // -1 when the program has no such uniform

private:
  GLuint program_ = 0;
  std::unordered_map<std::string, GLint> uniforms_;
};

} // namespace eng::gl
