#pragma once
// Linked GL programs kept on disk between runs, where the GL hands them out
// (GL ES 3.0 and desktop GL with program binaries): compiling our programs
// from source costs a software rasteriser a large part of a start.
//
// A kept program is the file "<folder><name>.glprog": a header with the
// binary's format, a hash of the driver (vendor, renderer and version
// strings) and of the program's sources, the binary's length and checksum,
// then the binary. Load() hands a program out only when every part holds
// and the GL accepts the binary; anything else (another driver or version,
// changed sources, a short, long or corrupt file, a binary the GL refuses)
// gives 0, and the caller compiles from source and stores the new binary
// over the old one. Files are written beside their final name and renamed
// over it, so a crash mid-write leaves the old file or none, never half of
// one. Without a folder, or where the GL has no binary formats, nothing is
// kept and Load() always gives 0.
#include <cstdint>
#include <string>
#include <string_view>

#include <GLES3/gl3.h>

namespace eng::gl {

class ProgramBinaries {
public:
  // Needs a current GL context. An empty folder keeps nothing.
  explicit ProgramBinaries(std::string folder);

  // Whether programs are kept at all (a folder and a GL with binary formats).
  bool enabled() const { return enabled_; }
  const std::string& folder() const { return folder_; }

  // A linked program made from the binary kept for `name` and these
  // sources; 0 when there is none that fits.
  GLuint Load(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource);
  // Keeps the binary of a linked `program` for `name` and these sources.
  void Store(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource, GLuint program);

  // The file that keeps `name`'s program.
  std::string PathOf(std::string_view name) const;

  int loaded() const { return loaded_; } // programs this store handed out
  int stored() const { return stored_; } // binaries it wrote

private:
  std::uint64_t KeyOf(std::string_view vertexSource, std::string_view fragmentSource) const;

  std::string folder_;
  std::uint64_t driver_ = 0; // hash of the driver's strings
  bool enabled_ = false;
  bool warned_ = false; // a write failure is told once
  int loaded_ = 0, stored_ = 0;
};

} // namespace eng::gl
