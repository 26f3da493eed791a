#pragma once

#include "base/RawEnum.h"

namespace orv::LiveTranscriberSelection {

// Which live engine serves a take: the on-device live transcriber, or none.
enum class Engine { onDevice, none };

} // namespace orv::LiveTranscriberSelection

namespace orv {

template <> struct EnumCases<LiveTranscriberSelection::Engine> {
  static constexpr std::string_view typeName = "LiveTranscriberSelection.Engine";
  static constexpr std::array cases{
      std::pair{LiveTranscriberSelection::Engine::onDevice, std::string_view("ondevice")},
      std::pair{LiveTranscriberSelection::Engine::none, std::string_view("none")},
  };
};

} // namespace orv
