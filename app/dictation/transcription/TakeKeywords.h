#pragma once

#include <string>
#include <vector>

namespace orv {

// The current take's extra recognition words, as the take-start step hands them over.
class TakeKeywords {
public:
  virtual ~TakeKeywords() = default;
  // Stores the list only; a live engine that already runs is not told.
  virtual void setTakeKeywords(std::vector<std::string> keywords) = 0;
  // Stores the list and gives a running live engine its new vocabulary.
  virtual void updateTakeKeywords(std::vector<std::string> keywords) = 0;
};

} // namespace orv
