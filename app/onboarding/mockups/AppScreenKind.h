#pragma once

#include "base/RawEnum.h"

#include <array>
#include <string_view>
#include <utility>

namespace orv {

// The four mock applications the onboarding draws: a web mail client, a desktop chat client, a
// browser video call and an AI chat, in this order. The raw value is also the identity.
enum class AppScreenKind { gmail, whatsapp, meet, claude };

template <> struct EnumCases<AppScreenKind> {
  static constexpr std::string_view typeName = "AppScreenKind";
  static constexpr std::array cases{
      std::pair{AppScreenKind::gmail, std::string_view("gmail")},
      std::pair{AppScreenKind::whatsapp, std::string_view("whatsapp")},
      std::pair{AppScreenKind::meet, std::string_view("meet")},
      std::pair{AppScreenKind::claude, std::string_view("claude")}};
};

} // namespace orv
