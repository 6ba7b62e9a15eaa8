#pragma once
// An object whose fields are kept in the save table.
//
// A saved field is declared right after the field, with its key:
//
//   int gamesStarted = 0;
//   SAVED_AS("Pelno.GameService.GamesStarted", gamesStarted);
//
// The declaration enters the field into this object's list when the object
// is constructed, so a field cannot be saved without a key or keyed without
// being saved; the save service walks the list (SavedFields) in declaration
// order. Saved fields are bool, int, float, double or std::string; any other
// type does not compile. Only instance fields can be declared (the macro
// needs `this`), never static ones. Savable objects are not copyable: the
// list points into the object itself.
//
// A count or an index that can never be negative is declared with
// SAVED_COUNT instead: a value read from a damaged or edited save file is
// brought into 0..INT_MAX, so no later arithmetic starts from nonsense.
#include <climits>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace game {

// Where a saved field lives, with its type.
using SavedFieldRef = std::variant<bool*, int*, float*, double*, std::string*>;

struct SavedField {
  std::string key;
  SavedFieldRef field;
  int minInt = INT_MIN; ///< an int read from the table is brought into [minInt, maxInt]
  int maxInt = INT_MAX;
};

// The empty member SAVED_AS leaves behind.
struct SavedAsTag {};

template <class F> inline constexpr bool kIsSavableField = std::is_same_v<F, bool> || std::is_same_v<F, int> ||
    std::is_same_v<F, float> || std::is_same_v<F, double> || std::is_same_v<F, std::string>;

class ISavable {
public:
  ISavable() = default;
  ISavable(const ISavable&) = delete;
  ISavable& operator=(const ISavable&) = delete;
  virtual ~ISavable() = default;

  virtual void Load() = 0;
  virtual void Save() = 0;

  const std::vector<SavedField>& SavedFields() const { return savedFields_; }

protected:
  template <class F> SavedAsTag RegisterSavedField(const char* key, F& field, int minInt = INT_MIN) {
    static_assert(kIsSavableField<F>, "a saved field is bool, int, float, double or std::string");
    savedFields_.push_back({key, SavedFieldRef(&field), minInt, INT_MAX});
    return {};
  }

private:
  std::vector<SavedField> savedFields_;
};

} // namespace game

#define SAVED_AS(key, field)                                             \
  static_assert(sizeof(key) > 1, "a saved field needs a non-empty key"); \
  [[no_unique_address]] ::game::SavedAsTag savedAs_##field = this->RegisterSavedField(key, this->field)

#define SAVED_COUNT(key, field)                                                   \
  static_assert(sizeof(key) > 1, "a saved field needs a non-empty key");          \
  static_assert(std::is_same_v<decltype(field), int>, "a saved count is an int"); \
  [[no_unique_address]] ::game::SavedAsTag savedAs_##field = this->RegisterSavedField(key, this->field, 0)
