#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace orv {

// Enumerations carried as a fixed raw text. Specialise EnumCases<E> beside the enumeration:
//   template <> struct EnumCases<PocketType> {
//     static constexpr std::string_view typeName = "PocketType";
//     static constexpr std::array cases{std::pair{PocketType::email, std::string_view("email")},
//     ...};
//   };
// The cases are listed in declaration order; that order is also allCases().
template <class E> struct EnumCases;

template <class E>
concept RawEnum = requires {
  EnumCases<E>::typeName;
  EnumCases<E>::cases;
};

template <RawEnum E> constexpr std::string_view rawValue(E value) {
  for (const auto& [c, raw] : EnumCases<E>::cases)
    if (c == value)
      return raw;
  return {};
}

// Exact, case-sensitive match; any other text gives nothing.
template <RawEnum E> constexpr std::optional<E> fromRawValue(std::string_view raw) {
  for (const auto& [c, text] : EnumCases<E>::cases)
    if (text == raw)
      return c;
  return std::nullopt;
}

template <RawEnum E> constexpr auto allCases() {
  constexpr auto& cases = EnumCases<E>::cases;
  std::array<E, cases.size()> out{};
  for (size_t i = 0; i < cases.size(); ++i)
    out[i] = cases[i].first;
  return out;
}

} // namespace orv
