/*
 * Turns a pair of shader sources into a linked program, at most once per object. Prepare() adapts
 * the version line to the context, asks the binary store for a ready program, and otherwise
 * compiles, links and offers the result to the store. The store is only borrowed, so it must
 * outlive the shader's Prepare(). A program_ of 0 stands for not prepared, failed or moved from;
 * prepared_ tells the first case from a failure.
 */
#include "engine/render/gl/GlShader.h"

#include <string>
#include <string_view>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/render/gl/GlCheck.h"
#include "engine/render/gl/ProgramBinaries.h"

namespace eng::gl {
namespace {

std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  if (program) GL(glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length));
  else GL(glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length));
  // The reported length includes the terminating zero. At least one byte is kept, so an empty log
  // still gives a valid string.
  std::string text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  if (program) GL(glGetProgramInfoLog(object, length, nullptr, text.data()));
  else GL(glGetShaderInfoLog(object, length, nullptr, text.data()));
  // Going through c_str() cuts the text at its first zero, dropping the terminator and any unused
  // tail.
  return text.c_str();
}

// Our shaders are written for ES 3.0. A desktop 3.3 core context reads the
// same text once the version line says so (it accepts and ignores the
// precision statements).
std::string ForCurrentContext(const char* source) {
  constexpr std::string_view kEs = "#version 300 es";
  std::string text(source);
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  // An ES context starts its version string with "OpenGL ES", as in "OpenGL ES 3.0". A null string
  // counts as desktop.
  const bool es = version && std::string_view(version).starts_with("OpenGL ES");
  // Only a version line at the very start is replaced; a source with anything before it passes
  // unchanged.
  if (!es && text.starts_with(kEs)) text.replace(0, kEs.size(), "#version 330 core");
  return text;
}

GLuint Compile(std::string_view name, GLenum kind, const std::string& text) {
  const char* sources[] = {text.c_str()};
  GLuint shader = glCreateShader(kind);
  GL(glShaderSource(shader, 1, sources, nullptr));
  GL(glCompileShader(shader));
  GLint ok = 0;
  GL(glGetShaderiv(shader, GL_COMPILE_STATUS, &ok));
  if (!ok) {
    Log::Error(fmt::format("Shader '{}' ({}) does not compile: {}", name,
                           kind == GL_VERTEX_SHADER ? "vertex" : "fragment", InfoLog(shader, false)));
    GL(glDeleteShader(shader));
    return 0;
  }
  return shader;
}

// Both stages are compiled even when the first fails, so one run logs the errors of both. Returns
// 0 on failure.
GLuint CompileAndLink(std::string_view name, const std::string& vertex, const std::string& fragment, bool retrievable) {
  const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertex);
  const GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragment);
  GLuint program = 0;
  if (vs && fs) {
    program = glCreateProgram();
    GL(glAttachShader(program, vs));
    GL(glAttachShader(program, fs));
    // The hint takes effect at the next link, so it must be set before glLinkProgram.
    if (retrievable) GL(glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE));
    GL(glLinkProgram(program));
    GLint ok = 0;
    GL(glGetProgramiv(program, GL_LINK_STATUS, &ok));
    if (!ok) {
      Log::Error(fmt::format("Shader '{}' does not link: {}", name, InfoLog(program, true)));
      GL(glDeleteProgram(program));
      program = 0;
    }
  }
  // A shader still attached to a program is only marked here; GL frees it when the program goes.
  // This also frees the one good stage when the other failed.
  if (vs) GL(glDeleteShader(vs));
  if (fs) GL(glDeleteShader(fs));
  return program;
}

} // namespace

GlShader::GlShader(std::string_view name, std::string vertexSource, std::string fragmentSource,
                   ProgramBinaries* binaries)
    : name_(name), vertex_(std::move(vertexSource)), fragment_(std::move(fragmentSource)), binaries_(binaries) {}

bool GlShader::Prepare() {
  if (prepared_) return program_ != 0;
  // Set before the work, so a failed build is not tried and logged again on every call.
  prepared_ = true;
  const std::string vertex = ForCurrentContext(vertex_.c_str());
  const std::string fragment = ForCurrentContext(fragment_.c_str());
  if (binaries_) program_ = binaries_->Load(name_, vertex, fragment);
  fromBinary_ = program_ != 0;
  // The adapted texts, not the stored ones, go to Load(), the compiler and Store(), so the kept
  // key matches what was really compiled.
  if (!program_) program_ = CompileAndLink(name_, vertex, fragment, binaries_ && binaries_->enabled());
  if (program_ && !fromBinary_ && binaries_) binaries_->Store(name_, vertex, fragment, program_);
  return program_ != 0;
}

GlShader::~GlShader() {
  if (program_) glDeleteProgram(program_);
}

GlShader::GlShader(GlShader&& other) noexcept
    : name_(std::move(other.name_)),
      vertex_(std::move(other.vertex_)),
      fragment_(std::move(other.fragment_)),
      binaries_(other.binaries_),
      program_(other.program_),
      prepared_(other.prepared_),
      fromBinary_(other.fromBinary_),
      uniforms_(std::move(other.uniforms_)) {
  // Only the program must be cleared, or both objects would delete it. A source that was prepared
  // stays so, and its Prepare() then returns false without compiling the emptied texts.
  other.program_ = 0;
}

GlShader& GlShader::operator=(GlShader&& other) noexcept {
  if (this != &other) {
    if (program_) glDeleteProgram(program_);
    name_ = std::move(other.name_);
    vertex_ = std::move(other.vertex_);
    fragment_ = std::move(other.fragment_);
    binaries_ = other.binaries_;
    program_ = other.program_;
    prepared_ = other.prepared_;
    fromBinary_ = other.fromBinary_;
    uniforms_ = std::move(other.uniforms_);
    other.program_ = 0;
  }
  return *this;
}

void GlShader::Use() const { GL(glUseProgram(program_)); }

// Call after Prepare(): each answer is cached, including -1, so a name the program lacks also
// costs just one GL query.
GLint GlShader::Uniform(const char* name) {
  auto it = uniforms_.find(name);
  if (it != uniforms_.end()) return it->second;
  GLint location = -1;
  if (program_) location = glGetUniformLocation(program_, name);
  uniforms_.emplace(name, location);
  return location;
}

} // namespace eng::gl
