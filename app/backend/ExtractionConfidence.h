#pragma once

#include "base/RawEnum.h"

#include <array>
#include <string_view>
#include <utility>

namespace orv {

// How sure the backend is of an extracted item.
enum class ExtractionConfidence { high, low };

template <> struct EnumCases<ExtractionConfidence> {
  static constexpr std::string_view typeName = "ExtractionConfidence";
  static constexpr std::array cases{
      std::pair{ExtractionConfidence::high, std::string_view("high")},
      std::pair{ExtractionConfidence::low, std::string_view("low")},
  };
};

} // namespace orv
