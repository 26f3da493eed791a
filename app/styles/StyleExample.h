#pragma once

#include "base/Clock.h"
#include "base/HashCombine.h"
#include "base/JsonReader.h"
#include "base/JsonWriter.h"
#include "base/RawEnum.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace orv {

// One learnt example of the user's writing: what was said (for an edit) and how the user wrote
// it, the destination it was learnt in and where it came from.
struct StyleExample {
  enum class Source { onboarding, fieldContext, edit, pasted };

  std::string raw;
  std::string styled;
  std::string appKey;
  Source source = Source::edit;
  WallTime date{};

  bool operator==(const StyleExample&) const = default;

  static constexpr std::string_view jsonTypeName = "StyleExample";
  static StyleExample decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
};

template <> struct EnumCases<StyleExample::Source> {
  using S = StyleExample::Source;
  static constexpr std::string_view typeName = "Source";
  static constexpr std::array cases{std::pair{S::onboarding, std::string_view("onboarding")},
                                    std::pair{S::fieldContext, std::string_view("fieldContext")},
                                    std::pair{S::edit, std::string_view("edit")},
                                    std::pair{S::pasted, std::string_view("pasted")}};
};

} // namespace orv

template <> struct std::hash<orv::StyleExample> {
  size_t operator()(const orv::StyleExample& e) const {
    size_t seed = 0;
    orv::hashCombine(seed, e.raw);
    orv::hashCombine(seed, e.styled);
    orv::hashCombine(seed, e.appKey);
    orv::hashCombine(seed, std::string_view(orv::rawValue(e.source)));
    orv::hashCombine(seed, e.date.time_since_epoch().count());
    return seed;
  }
};
