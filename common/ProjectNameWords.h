#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orv {

// The words of a project or folder name, as people would say them: glued capitals are split
// first ("MyAPIServer" reads "My API Server"), then the text is cut at every character that is
// not a letter, mark or number. Case is kept; empty words are dropped.
class ProjectNameWords {
public:
  static std::vector<std::string> split(std::string_view name);
};

} // namespace orv
