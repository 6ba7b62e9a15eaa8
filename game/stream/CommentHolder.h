#pragma once
// One line of the chat: a viewer's name and what they said, or an empty
// placeholder line (isInitial) that pads the top of a fresh chat.
#include <string>
#include <utility>

namespace game {

struct CommentHolder {
  CommentHolder(bool isInitial, std::string username, std::string comment)
      : isInitial(isInitial), username(std::move(username)), comment(std::move(comment)) {}
  bool isInitial = false;
  std::string username;
  std::string comment;
};

} // namespace game
