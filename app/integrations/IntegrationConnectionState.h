#pragma once

#include "base/RawEnum.h"

#include <array>
#include <string_view>
#include <utility>

namespace orv {

// Where an integration stands; JSON carries the raw value.
enum class IntegrationConnectionState {
  disconnected, // no credentials or no permission
  connecting,   // a connect is in progress
  connected,    // usable
  error,        // the last connect failed unexpectedly
};

template <> struct EnumCases<IntegrationConnectionState> {
  static constexpr std::string_view typeName = "IntegrationConnectionState";
  static constexpr std::array cases{
      std::pair{IntegrationConnectionState::disconnected, std::string_view("disconnected")},
      std::pair{IntegrationConnectionState::connecting, std::string_view("connecting")},
      std::pair{IntegrationConnectionState::connected, std::string_view("connected")},
      std::pair{IntegrationConnectionState::error, std::string_view("error")},
  };
};

} // namespace orv
