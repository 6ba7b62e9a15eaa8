/*
 * Saves linked programs as files and reads them back, checking each file before the GL sees its
 * contents. The constructor decides once whether the store works and hashes the driver's strings;
 * Load() and Store() mix that hash with the sources into the same key. Failures here never stop
 * the caller: Load() gives 0 and Store() just keeps nothing.
 */
#include "engine/render/gl/ProgramBinaries.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/render/gl/GlCheck.h"

namespace eng::gl {
namespace {

constexpr char kMagic[4] = {'S', 'P', 'R', 'G'};
constexpr std::uint32_t kLayout = 1;          // of this file's header
// Bounds the memory that a damaged length field can make Load() allocate.
constexpr std::size_t kMaxBinary = 64u << 20; // a bigger "binary" is a corrupt file
constexpr const char* kExtension = ".glprog";

// Written and read as raw bytes, so a change to the fields or their order needs a new kLayout,
// which makes older files be refused.
struct Header {
  char magic[4];
  std::uint32_t layout;
  std::uint32_t format; // the GL's binary format
  std::uint32_t length; // bytes of binary after the header
  std::uint64_t key;    // driver and sources
  std::uint64_t checksum;
};

// FNV-1a in 64 bits. Passing an earlier result as `hash` continues it over further bytes, which is
// how KeyOf() chains its parts.
std::uint64_t Fnv(std::string_view bytes, std::uint64_t hash = 14695981039346656037ull) {
  for (const unsigned char c : bytes) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

std::string GlString(GLenum which) {
  const auto* text = reinterpret_cast<const char*>(glGetString(which));
  return text ? text : "";
}

// Program names are ours, but a file name takes only plain characters.
std::string FileStem(std::string_view name) {
  // "ui/text" becomes "ui_text". Names that differ only in replaced characters share one file,
  // whose key still ties it to its sources.
  std::string stem;
  for (const char c : name)
    stem += (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ? c : '_';
  return stem.empty() ? "_" : stem;
}

} // namespace

ProgramBinaries::ProgramBinaries(std::string folder) : folder_(std::move(folder)) {
  // Returning early leaves enabled_ false, which turns Load() and Store() into no-ops.
  if (folder_.empty()) return;
  if (folder_.back() != '/') folder_ += '/';
  GLint formats = 0;
  GL(glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats));
  if (formats <= 0) return;
  driver_ = Fnv(GlString(GL_VENDOR) + "\n" + GlString(GL_RENDERER) + "\n" + GlString(GL_VERSION));
  enabled_ = true;
}

std::string ProgramBinaries::PathOf(std::string_view name) const { return folder_ + FileStem(name) + kExtension; }

std::uint64_t ProgramBinaries::KeyOf(std::string_view vertexSource, std::string_view fragmentSource) const {
  std::uint64_t key = Fnv(vertexSource, driver_ ^ 0x9E3779B97F4A7C15ull);
  // The separator marks where the vertex source ends; without it "ab" + "c" and "a" + "bc" would
  // hash the same.
  key = Fnv("\n--\n", key);
  return Fnv(fragmentSource, key);
}

GLuint ProgramBinaries::Load(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource) {
  if (!enabled_) return 0;
  std::ifstream in(PathOf(name), std::ios::binary);
  if (!in) return 0;
  Header header{};
  if (!in.read(reinterpret_cast<char*>(&header), sizeof header)) return 0;
  // The cheap header tests come first, so a stale file is turned down before its binary is
  // allocated, read and hashed.
  if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.layout != kLayout ||
      header.key != KeyOf(vertexSource, fragmentSource) || header.length == 0 || header.length > kMaxBinary)
    return 0;
  std::string binary(header.length, '\0');
  if (!in.read(binary.data(), static_cast<std::streamsize>(binary.size()))) return 0;
  if (in.peek() != std::char_traits<char>::eof()) return 0; // more than the header said
  if (Fnv(binary) != header.checksum) return 0;

  const GLuint program = glCreateProgram();
  // Unchecked: a binary of a format the GL no longer takes is refused with
  // an error, which only means compiling from source.
  glProgramBinary(program, header.format, binary.data(), static_cast<GLsizei>(binary.size()));
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  // Draining the errors keeps the next GL(...) check from logging this refusal as its own. Any
  // error found also drops the program, and the loop is bounded because a lost context may keep
  // reporting errors.
  for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) ok = 0;
  if (!ok) {
    GL(glDeleteProgram(program));
    return 0;
  }
  ++loaded_;
  return program;
}

void ProgramBinaries::Store(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
                            GLuint program) {
  if (!enabled_ || !program) return;
  GLint length = 0;
  GL(glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length));
  // Load() refuses lengths above the same limit, so a bigger binary would be written for nothing.
  if (length <= 0 || static_cast<std::size_t>(length) > kMaxBinary) return;
  std::string binary(static_cast<std::size_t>(length), '\0');
  GLsizei written = 0;
  GLenum format = 0;
  GL(glGetProgramBinary(program, length, &written, &format, binary.data()));
  if (written <= 0) return;
  // The GL may write fewer bytes than it announced; the header's length and checksum must cover
  // just those written.
  binary.resize(static_cast<std::size_t>(written));

  Header header{};
  std::memcpy(header.magic, kMagic, sizeof kMagic);
  header.layout = kLayout;
  header.format = format;
  header.length = static_cast<std::uint32_t>(binary.size());
  header.key = KeyOf(vertexSource, fragmentSource);
  header.checksum = Fnv(binary);

  // The temporary file sits in the same folder, so the rename stays within one file system and can
  // replace the old file in one step.
  const std::string path = PathOf(name), temporary = path + ".new";
  std::error_code error;
  std::filesystem::create_directories(folder_, error);
  bool ok = !error;
  if (ok) {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&header), sizeof header);
    out.write(binary.data(), static_cast<std::streamsize>(binary.size()));
    // Closing flushes the buffered bytes, so a full disk shows in the stream state tested next.
    // The file must also be closed before it is renamed.
    out.close();
    ok = static_cast<bool>(out);
  }
  if (ok) {
    std::filesystem::rename(temporary, path, error);
    ok = !error;
  }
  if (!ok) {
    // Removes a partly written file; the outcome is ignored, as there may be none.
    std::filesystem::remove(temporary, error);
    if (!warned_)
      Log::Warning(fmt::format("Cannot keep compiled shaders in '{}'; they are compiled again next start", folder_));
    warned_ = true;
    return;
  }
  ++stored_;
}

} // namespace eng::gl
