#pragma once
// A linked GL program built from ES 3.0 vertex and fragment sources (made
// to read as GLSL 3.30 in a desktop OpenGL 3.3 core context). A source
// that fails to compile or link logs the driver's message and leaves the
// shader invalid (valid() false); drawing with it is then skipped by its
// users, never a crash. Uniform locations are looked up once and cached.
//
// A shader holds its sources until Prepare() compiles and links them, so
// the renderer can spread the work of its programs over the frames of the
// loading screen; Ready() prepares one that was not yet, so a program is
// never missing, only late. With a ProgramBinaries store, Prepare() first
// tries the binary kept from an earlier run, and keeps the new binary after
// compiling from source.
#include <string>
#include <string_view>
#include <unordered_map>

#include <GLES3/gl3.h>

namespace eng::gl {

class ProgramBinaries;

class GlShader {
public:
  GlShader() = default;
  GlShader(std::string_view name, std::string vertexSource, std::string fragmentSource,
           ProgramBinaries* binaries = nullptr);
  ~GlShader();
  GlShader(GlShader&& other) noexcept;
  GlShader& operator=(GlShader&& other) noexcept;
  GlShader(const GlShader&) = delete;
  GlShader& operator=(const GlShader&) = delete;

  // Compiles and links (or loads the kept binary) once; later calls return
  // at once. True when the program is usable.
  bool Prepare();
  bool prepared() const { return prepared_; }
  bool fromBinary() const { return fromBinary_; } // loaded from a kept binary
  // Prepares when not yet done; true when the program is usable.
  bool Ready() { return prepared_ ? program_ != 0 : Prepare(); }
  bool valid() const { return program_ != 0; }
  const std::string& name() const { return name_; }
  GLuint program() const { return program_; }
  void Use() const;
  GLint Uniform(const char* name); // -1 when the program has no such uniform

private:
  std::string name_, vertex_, fragment_;
  ProgramBinaries* binaries_ = nullptr;
  GLuint program_ = 0;
  bool prepared_ = false, fromBinary_ = false;
  std::unordered_map<std::string, GLint> uniforms_;
};

} // namespace eng::gl
