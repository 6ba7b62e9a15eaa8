#pragma once
// Data assets, templates and the asset cache.
//
// A data asset is an authored, read-only object loaded from a JSON file
// `{ "type": "CommentData", ...fields }`. Load<T>(path) loads it once and
// shares it; Clone() gives a fresh writable copy. A template is an authored
// scene object (the same shape as a scene's objects) that Instantiate copies.
// Other file kinds (pictures, sounds) come from loaders registered by file
// extension. Every path is relative to the content folder; a path that is
// absolute or climbs out with "..", or that leads outside the folder through
// a symbolic link, is refused.
//
// What no content file can do, however it is made: be read whole when it is
// larger than kMaxFileBytes (checked before reading), nest deeper than
// kMaxJsonDepth (checked before parsing, as copying, comparing and printing
// JSON recurse), or make a load recurse without end: an asset that needs
// itself while it loads (a story whose comments name the story file, a
// template that includes itself through others) is an error naming the
// files of the cycle.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace eng {

class DataAsset : public Object {
public:
  static constexpr const char* kTypeName = "DataAsset";
  virtual const char* TypeName() const { return kTypeName; }
  const std::string& assetPath() const { return path_; }
  // After the fields are read (and after Clone): checks what the fields
  // cannot check alone and builds derived data. Errors go to ctx.Error,
  // which fails the load.
  virtual void OnLoaded(LoadContext& /*ctx*/) {}

  // A writable copy of every reflected field; null for unregistered types.
  std::shared_ptr<DataAsset> Clone() const;
  template <class T> std::shared_ptr<T> CloneAs() const { return std::dynamic_pointer_cast<T>(Clone()); }

private:
  friend class Assets;
  std::string path_;
};

// The JSON of an authored scene object, ready to be instantiated.
class TemplateAsset : public DataAsset {
public:
  static constexpr const char* kTypeName = "Template";
  const char* TypeName() const override { return kTypeName; }
  Json root;
};

// A field that names an asset by path; the asset is loaded when read.
template <class T> class AssetRef {
public:
  AssetRef() = default;
  AssetRef(std::string path, std::shared_ptr<const T> asset) : path_(std::move(path)), asset_(std::move(asset)) {}
  explicit AssetRef(std::shared_ptr<const T> asset) : asset_(std::move(asset)) {
    if (asset_) path_ = asset_->assetPath();
  }
  const T* get() const { return asset_.get(); }
  const T* operator->() const { return asset_.get(); }
  const T& operator*() const { return *asset_; }
  explicit operator bool() const { return static_cast<bool>(asset_); }
  const std::string& path() const { return path_; }
  const std::shared_ptr<const T>& shared() const { return asset_; }

private:
  std::string path_;
  std::shared_ptr<const T> asset_;
};

using TemplateRef = AssetRef<TemplateAsset>;

// A content file read and parsed (on the loader thread, say), or why not.
struct ParsedFile {
  std::string path;
  std::optional<Json> json;
  std::string error; ///< why there is no JSON
};

class Assets {
public:
  using Loader = std::function<std::shared_ptr<DataAsset>(const std::string& fullPath, const std::string& path)>;

  static constexpr std::uintmax_t kMaxFileBytes = 64u << 20; // 64 MiB, far above any authored file
  static constexpr int kMaxJsonDepth = 200;                  // objects and lists inside one another
  static constexpr std::size_t kMaxReadAhead = 64;           // files one ReadAhead parses

  explicit Assets(std::string root);

  // Parses content JSON; nothing (with `error`) when it is not valid JSON or
  // nests deeper than kMaxJsonDepth. Thread safe.
  static std::optional<Json> ParseJson(std::string_view text, std::string& error);

  const std::string& root() const { return root_; }
  // The file's place on disk, or nothing when the path is not a plain
  // relative path inside the content folder.
  std::optional<std::string> Resolve(std::string_view path) const;
  // Whole-file reads; thread safe. On failure `error` says why.
  std::optional<std::string> ReadText(std::string_view path, std::string* error = nullptr) const;
  // Parses a JSON file; a failure logs "PATH: error: ..." and gives nothing.
  std::optional<Json> ReadJson(std::string_view path) const;
  // Reads and parses a JSON file without logging; thread safe.
  ParsedFile ReadParsed(std::string_view path) const;
  // The file at `path` and, up to `depth` steps away, the content files its
  // texts name ("characters/Cat.json"), read and parsed ahead of their load
  // (at most kMaxReadAhead files in all, the file itself first). Thread
  // safe: for the loader thread (LoaderThread.h), handing the main thread
  // what a load will need, for LoadReadAhead. Files in `loaded` (sorted, as
  // LoadedPaths gives them) are in the cache already and are neither read
  // nor followed.
  std::vector<ParsedFile> ReadAhead(std::string_view path, int depth,
                                    const std::vector<std::string>& loaded = {}) const;
  // The paths of every asset in the cache, sorted (main thread).
  std::vector<std::string> LoadedPaths() const;
  bool Exists(std::string_view path) const;

  std::shared_ptr<const DataAsset> LoadAny(std::string_view path);
  template <class T> std::shared_ptr<const T> Load(std::string_view path);
  // Loads the first of `files` (ReadAhead's) as Load does, the same errors
  // logged, taking every file the load needs that is among `files` from
  // there instead of reading it again.
  template <class T> std::shared_ptr<const T> LoadReadAhead(std::vector<ParsedFile> files);
  // Files read ahead of their loads (ReadAhead's): until withdrawn, the load
  // of one takes it from here instead of reading the file. Gives the paths
  // it took (those not loaded already), for Withdraw.
  std::vector<std::string> Offer(std::vector<ParsedFile> files);
  void Withdraw(const std::vector<std::string>& paths);
  std::shared_ptr<const TemplateAsset> LoadTemplate(std::string_view path) { return Load<TemplateAsset>(path); }

  // Builds a data asset from JSON already in memory (its "type" names the class).
  std::shared_ptr<DataAsset> FromJson(const Json& json, LoadContext& ctx);

  // Hot reload, for development: reads the file again and, when it loads
  // without error as the same type, copies the fresh fields into the cached
  // asset, so everything holding it sees the change (templates take the new
  // JSON; other kinds of file replace the cache entry). The one way a loaded
  // asset changes. False, with the old asset kept, when the file does not
  // load (logged as any load is); true without work when it was never loaded.
  bool Reload(std::string_view path);
  bool IsLoaded(std::string_view path) const { return cache_.find(path) != cache_.end(); }

  void RegisterLoader(std::string extension, Loader loader);
  // Loaders every asset cache knows from the start: the module that owns a
  // file kind registers it from a static initialiser, so a path of that kind
  // loads whatever was made first (ENG_ASSET_LOADER below).
  static bool RegisterDefaultLoader(std::string extension, Loader loader);
  void Clear();

private:
  std::shared_ptr<DataAsset> LoadUncached(const std::string& path);
  std::shared_ptr<const DataAsset> LoadAnyReadAhead(std::vector<ParsedFile> files);
  template <class T> static std::shared_ptr<const T> Typed(std::shared_ptr<const DataAsset> any, std::string_view path);

  std::string root_;
  std::string canonicalRoot_;        // the folder with every link resolved
  std::vector<std::string> loading_; // assets being loaded, outermost first (main thread)
  std::map<std::string, std::shared_ptr<const DataAsset>, std::less<>> cache_;
  std::map<std::string, Loader, std::less<>> loaders_;
  std::map<std::string, ParsedFile, std::less<>> readAhead_; // offered: files read already
};

template <class T> std::shared_ptr<const T> Assets::Load(std::string_view path) {
  return Typed<T>(LoadAny(path), path);
}

template <class T> std::shared_ptr<const T> Assets::LoadReadAhead(std::vector<ParsedFile> files) {
  const std::string path = files.empty() ? std::string() : files.front().path;
  return Typed<T>(LoadAnyReadAhead(std::move(files)), path);
}

template <class T> std::shared_ptr<const T> Assets::Typed(std::shared_ptr<const DataAsset> any, std::string_view path) {
  if (!any) return nullptr;
  auto typed = std::dynamic_pointer_cast<const T>(any);
  if (!typed) {
    LoadContext ctx{std::string(path)};
    ctx.Error(std::string("the asset is a '") + any->TypeName() + "', not a '" + T::kTypeName + "'");
  }
  return typed;
}

#define ENG_ASSET_LOADER_CAT2(a, b) a##b
#define ENG_ASSET_LOADER_CAT(a, b) ENG_ASSET_LOADER_CAT2(a, b)
// In one .cpp: ENG_ASSET_LOADER(".wav", [](const std::string& full, const std::string& path) {...});
#define ENG_ASSET_LOADER(extension, loader)                             \
  static const bool ENG_ASSET_LOADER_CAT(eng_asset_loader_, __LINE__) = \
      ::eng::Assets::RegisterDefaultLoader(extension, loader)

namespace detail {
std::shared_ptr<const DataAsset> LoadAssetForField(std::string_view path, LoadContext& ctx);
}

template <class T> struct FieldCodec<AssetRef<T>> {
  static bool Read(const Json& v, AssetRef<T>& out, LoadContext& ctx) {
    if (v.is_null() || (v.is_string() && v.get<std::string>().empty())) {
      out = {};
      return true;
    }
    if (!v.is_string()) return detail::ReportType(ctx, "an asset path", v), false;
    const std::string path = v.get<std::string>();
    auto any = detail::LoadAssetForField(path, ctx);
    if (!any) return false;
    auto typed = std::dynamic_pointer_cast<const T>(any);
    if (!typed) {
      ctx.Error("'" + path + "' is a '" + any->TypeName() + "', not a '" + T::kTypeName + "'");
      return false;
    }
    out = AssetRef<T>(path, typed);
    return true;
  }
  static void Write(const AssetRef<T>& v, Json& out) { out = v.path(); }
  static void Remap(AssetRef<T>&, const CloneMap&) {}
};

} // namespace eng
