#pragma once

#include "base/RawEnum.h"

namespace orv {

// Where a take is shown: the notch pill, or the floating recording window.
enum class DictationSurface { pill, window };

template <> struct EnumCases<DictationSurface> {
  static constexpr std::string_view typeName = "DictationSurface";
  static constexpr std::array cases{
      std::pair{DictationSurface::pill, std::string_view("pill")},
      std::pair{DictationSurface::window, std::string_view("window")},
  };
};

} // namespace orv
