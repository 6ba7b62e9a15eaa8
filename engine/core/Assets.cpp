/*
 * Loads content by path and shares each result through one cache. LoadAny answers from the cache,
 * refuses a path that is already being loaded, and otherwise has LoadUncached pick a registered
 * loader by extension or build the asset from JSON. That JSON comes from the files offered ahead
 * if the path is among them, else from disk by way of Resolve, ReadText and ParseJson. Reading an
 * asset's fields can enter LoadAny again for the assets they name, so the list of running loads
 * works as a stack.
 */
#include "engine/core/Assets.h"

#include <fmt/format.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

std::shared_ptr<DataAsset> DataAsset::Clone() const {
  // A template holds raw JSON instead of reflected fields, so it is copied by hand without the
  // type registry.
  if (auto* templ = dynamic_cast<const TemplateAsset*>(this)) {
    auto copy = std::make_shared<TemplateAsset>();
    copy->root = templ->root;
    copy->path_ = path_;
    return copy;
  }
  const TypeInfo* info = TypeRegistry::Get().Find(TypeName());
  if (!info || !info->makeAsset) {
    Log::Error(fmt::format("Clone: data asset type '{}' is not registered", TypeName()));
    return nullptr;
  }
  auto copy = info->makeAsset();
  // Only reflected fields are copied, so OnLoaded has to run on the copy to build its derived
  // data. The path is set before that, so the hook can read it.
  CopyFields(*info, *copy, *this, {});
  copy->path_ = path_;
  LoadContext ctx(path_);
  copy->OnLoaded(ctx);
  return copy;
}

namespace {
std::map<std::string, Assets::Loader, std::less<>>& DefaultLoaders() {
  // A static inside the function is built on first use, so static initialisers elsewhere can
  // register loaders in whatever order they run.
  static std::map<std::string, Assets::Loader, std::less<>> loaders;
  return loaders;
}
} // namespace

bool Assets::RegisterDefaultLoader(std::string extension, Loader loader) {
  DefaultLoaders()[std::move(extension)] = std::move(loader);
  return true;
}

// The default loaders are copied here: one registered as a default afterwards does not reach this
// cache, while RegisterLoader does.
Assets::Assets(std::string root) : root_(std::move(root)), loaders_(DefaultLoaders()) {
  std::error_code ec;
  // Resolve compares real locations with this one. Were the root's own links left in, a root
  // reached through a link would match none of its files.
  canonicalRoot_ = std::filesystem::weakly_canonical(root_.empty() ? "." : root_, ec).string();
}

namespace {

// The deepest nesting of objects and lists in JSON text, read without
// parsing (strings skipped), stopping as soon as `limit` is passed.
bool NestingWithin(std::string_view text, int limit, std::size_t& at) {
  int depth = 0;
  bool inString = false;
  for (at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (inString) {
      // Steps over the escaped character, so an escaped quote does not end the string and brackets
      // after it still count as text.
      if (c == '\\') ++at;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      // With a limit of 2, the text [[[ fails at its third bracket and leaves `at` at 2, the byte
      // the error message reports.
      if (++depth > limit) return false;
    } else if (c == '}' || c == ']') {
      // Unmatched closers can take the depth below zero; the parser then stops at them with an
      // error.
      --depth;
    }
  }
  return true;
}

} // namespace

std::optional<Json> Assets::ParseJson(std::string_view text, std::string& error) {
  if (std::size_t at = 0; !NestingWithin(text, kMaxJsonDepth, at)) {
    error = fmt::format("nests objects and lists more than {} deep (at byte {})", kMaxJsonDepth, at);
    return std::nullopt;
  }
  try {
    return Json::parse(text);
  } catch (const Json::exception& e) {
    error = std::string("not valid JSON: ") + e.what();
    return std::nullopt;
  }
}

std::optional<std::string> Assets::Resolve(std::string_view path) const {
  // Backslashes and colons can act as separators and drive letters on Windows, and a null byte
  // would end the name early in a C file call.
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
      path.find(':') != std::string_view::npos || path.find('\0') != std::string_view::npos)
    return std::nullopt;
  std::string_view rest = path;
  while (!rest.empty()) {
    const auto slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    // Only a whole part equal to ".." is refused: "a/../b" fails, while "a..b/c" passes.
    if (part == "..") return std::nullopt;
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
  }
  std::string full = root_ + "/" + std::string(path);
  // A symbolic link may not lead out of the content folder.
  std::error_code ec;
  const std::string real = std::filesystem::weakly_canonical(full, ec).string();
  // The prefix must end at a folder boundary. With the root /data/content, the file
  // /data/content2/x shares the prefix but has '2' where '/' is required.
  if (ec || real.compare(0, canonicalRoot_.size(), canonicalRoot_) != 0 ||
      (real.size() > canonicalRoot_.size() && real[canonicalRoot_.size()] != '/'))
    return std::nullopt;
  return full;
}

std::optional<std::string> Assets::ReadText(std::string_view path, std::string* error) const {
  auto full = Resolve(path);
  if (!full) {
    if (error) *error = "not a path inside the content folder";
    return std::nullopt;
  }
  std::ifstream in(*full, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open the file";
    return std::nullopt;
  }
  std::error_code ec;
  if (const auto size = std::filesystem::file_size(*full, ec); ec || size > kMaxFileBytes) {
    if (error) *error = ec ? "cannot read the file" : fmt::format("the file is larger than {} bytes", kMaxFileBytes);
    return std::nullopt;
  }
  std::ostringstream text;
  // An empty file sets the fail bit of `text` alone, so it comes back as an empty string and not
  // as an error.
  text << in.rdbuf();
  if (in.bad()) {
    if (error) *error = "cannot read the file";
    return std::nullopt;
  }
  return text.str();
}

bool Assets::Exists(std::string_view path) const {
  auto full = Resolve(path);
  std::error_code ec;
  return full && std::filesystem::is_regular_file(*full, ec);
}

ParsedFile Assets::ReadParsed(std::string_view path) const {
  ParsedFile file{std::string(path), std::nullopt, {}};
  if (auto text = ReadText(path, &file.error)) file.json = ParseJson(*text, file.error);
  return file;
}

namespace {

// Logging is kept out of ReadParsed, so a file that failed while read ahead is reported only when
// a load takes it.
std::optional<Json> Logged(ParsedFile file) {
  if (!file.json) Log::Error(fmt::format("{}: error: {}", file.path, file.error));
  return std::move(file.json);
}

bool NamesAJsonFile(const Json& value) {
  if (!value.is_string()) return false;
  const auto& text = value.get_ref<const std::string&>();
  // The name needs something before the extension: ".json" alone has 5 characters and does not
  // count.
  return text.size() > 5 && text.ends_with(".json");
}

} // namespace

std::optional<Json> Assets::ReadJson(std::string_view path) const { return Logged(ReadParsed(path)); }

std::vector<std::string> Assets::LoadedPaths() const {
  std::vector<std::string> paths;
  paths.reserve(cache_.size());
  for (const auto& entry : cache_) paths.push_back(entry.first); // the map keeps them sorted
  return paths;
}

std::vector<ParsedFile> Assets::ReadAhead(std::string_view path, int depth,
                                          const std::vector<std::string>& loaded) const {
  std::vector<ParsedFile> files;
  // A name is noted when first met, even if it is turned down later, so files that name each other
  // are not followed in circles.
  std::vector<std::string> seen{std::string(path)};
  files.push_back(ReadParsed(path));
  // Goes breadth first: files from `from` up to `to` are the level just read, and the names in
  // them make the next. With depth 1 and a file naming A and B, the single pass adds A and B and
  // does not look for names inside them.
  for (std::size_t from = 0; depth-- > 0 && from < files.size();) {
    const std::size_t to = files.size();
    std::vector<std::string> named;
    for (std::size_t i = from; i < to; ++i) {
      if (!files[i].json) continue;
      std::vector<const Json*> todo{&*files[i].json}; // walked with a stack: content nests up to kMaxJsonDepth
      while (!todo.empty()) {
        const Json* at = todo.back();
        todo.pop_back();
        if (at->is_structured())
          for (const auto& child : *at) todo.push_back(&child);
        else if (NamesAJsonFile(*at) &&
                 std::find(seen.begin(), seen.end(), at->get_ref<const std::string&>()) == seen.end())
          named.push_back(seen.emplace_back(at->get<std::string>()));
      }
    }
    for (const auto& name : named)
      if (files.size() < kMaxReadAhead && !std::binary_search(loaded.begin(), loaded.end(), name) && Exists(name))
        files.push_back(ReadParsed(name));
    from = to;
  }
  return files;
}

std::shared_ptr<const DataAsset> Assets::LoadAny(std::string_view path) {
  if (auto it = cache_.find(path); it != cache_.end()) return it->second;
  if (auto it = std::find(loading_.begin(), loading_.end(), path); it != loading_.end()) {
    std::string cycle;
    // If a.json needs b.json and that needs a.json, this gives "a.json -> b.json -> " and the
    // message adds the closing a.json. Loads outside the cycle are left out.
    for (; it != loading_.end(); ++it) cycle += *it + " -> ";
    Log::Error(fmt::format("{}: error: the asset needs itself while it loads: {}{}", path, cycle, path));
    return nullptr;
  }
  loading_.emplace_back(path);
  // Removes the entry on every way out, exceptions included; a leftover one would make the next
  // load of this path look like a cycle.
  struct Pop {
    std::vector<std::string>& list;
    ~Pop() { list.pop_back(); }
  } pop{loading_};
  auto asset = LoadUncached(std::string(path));
  if (asset) cache_.emplace(std::string(path), asset); // failures are retried on the next load
  return asset;
}

std::vector<std::string> Assets::Offer(std::vector<ParsedFile> files) {
  std::vector<std::string> offered;
  for (auto& file : files) {
    // Copied because `file` is moved away below. A path that was already offered is not returned,
    // so its first offerer remains the one to withdraw it.
    std::string name = file.path;
    if (!IsLoaded(name) && readAhead_.emplace(name, std::move(file)).second) offered.push_back(std::move(name));
  }
  return offered;
}

void Assets::Withdraw(const std::vector<std::string>& paths) {
  for (const auto& name : paths) readAhead_.erase(name); // what no load needed
}

std::shared_ptr<const DataAsset> Assets::LoadAnyReadAhead(std::vector<ParsedFile> files) {
  if (files.empty()) return nullptr;
  const std::string path = files.front().path;
  const auto offered = Offer(std::move(files));
  auto asset = LoadAny(path);
  Withdraw(offered);
  return asset;
}

std::shared_ptr<DataAsset> Assets::LoadUncached(const std::string& path) {
  const auto dot = path.find_last_of('.');
  const std::string ext = dot == std::string::npos ? "" : path.substr(dot);
  std::shared_ptr<DataAsset> asset;
  if (auto it = loaders_.find(ext); it != loaders_.end()) {
    auto full = Resolve(path);
    if (!full) {
      Log::Error(fmt::format("{}: error: not a path inside the content folder", path));
      return nullptr;
    }
    asset = it->second(*full, path);
  } else {
    std::optional<Json> json;
    // An offered file serves one load and is then erased, so a later reload reads the disk.
    if (auto it = readAhead_.find(path); it != readAhead_.end()) {
      json = Logged(std::move(it->second));
      readAhead_.erase(it);
    } else {
      json = ReadJson(path);
    }
    if (!json) return nullptr;
    if (json->is_object() && json->contains("type")) {
      LoadContext ctx(path);
      asset = FromJson(*json, ctx);
      // One error drops the whole asset, so a partly read one never enters the cache.
      if (ctx.errors() > 0) asset = nullptr;
    } else {
      auto templ = std::make_shared<TemplateAsset>();
      templ->root = std::move(*json);
      asset = templ;
    }
  }
  // Set after OnLoaded has run, so during a load that hook must take the path from its context,
  // not from assetPath().
  if (asset) asset->path_ = path;
  return asset;
}

std::shared_ptr<DataAsset> Assets::FromJson(const Json& json, LoadContext& ctx) {
  if (!json.is_object() || !json.contains("type") || !json["type"].is_string()) {
    ctx.Error("a data asset needs a \"type\"");
    return nullptr;
  }
  const std::string type = json["type"].get<std::string>();
  const TypeInfo* info = TypeRegistry::Get().Find(type);
  if (!info || !info->makeAsset) {
    ctx.Error(fmt::format("unknown data asset type '{}'", type));
    return nullptr;
  }
  auto asset = info->makeAsset();
  static const std::vector<std::string> skip = {"type"};
  ReadFields(*info, *asset, json, ctx, skip);
  // The hook sees only fields that were read without error. The object is returned even after
  // errors, so the caller has to check the context.
  if (ctx.errors() == 0) asset->OnLoaded(ctx);
  return asset;
}

bool Assets::Reload(std::string_view path) {
  auto it = cache_.find(path);
  if (it == cache_.end()) return true;
  // Bypasses the cache for this path only; assets named in its fields still come from the cache.
  auto fresh = LoadUncached(std::string(path));
  if (!fresh) return false;
  auto* cached = const_cast<DataAsset*>(it->second.get()); // the one place a shared asset changes
  if (std::string_view(fresh->TypeName()) != cached->TypeName()) {
    Log::Error(
        fmt::format("{}: error: is now a '{}', was a '{}'; not reloaded", path, fresh->TypeName(), cached->TypeName()));
    return false;
  }
  if (auto* templ = dynamic_cast<TemplateAsset*>(cached)) {
    templ->root = static_cast<TemplateAsset&>(*fresh).root;
  } else if (const TypeInfo* info = TypeRegistry::Get().Find(cached->TypeName()); info && info->makeAsset) {
    CopyFields(*info, *cached, *fresh, {});
  } else {
    it->second = fresh; // pictures, sounds: new holders get the new file
  }
  return true;
}

void Assets::RegisterLoader(std::string extension, Loader loader) {
  loaders_[std::move(extension)] = std::move(loader);
}

// Assets still held elsewhere stay alive through their shared pointers, and the next load of such
// a path makes a separate object.
void Assets::Clear() { cache_.clear(); }

namespace detail {
std::shared_ptr<const DataAsset> LoadAssetForField(std::string_view path, LoadContext& ctx) {
  // This is how loading one asset loads those it names. The error added here makes the asking
  // asset fail too.
  auto asset = Engine::Current().assets().LoadAny(path);
  if (!asset) ctx.Error(fmt::format("cannot load the asset '{}'", path));
  return asset;
}
} // namespace detail

} // namespace eng
