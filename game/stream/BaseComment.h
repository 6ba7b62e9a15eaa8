#pragma once
// A chat line view of the recycling chat list: told which line to show by
// the list (onUpdateItem), it shows a viewer's name and comment.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/ListItemView.h"

namespace game {

class BaseComment : public eng::Component, public eng::ListItemView {
public:
  ENG_TYPE(BaseComment)
  virtual void onUpdateItem(int index) = 0;
  virtual void SetComment(const std::string& username, const std::string& comment) = 0;
  void OnUpdateItem(int index) override { onUpdateItem(index); }
};

} // namespace game
