#pragma once

#include "base/StrictJson.h"

#include <string>

namespace orv {

// An e-mail draft's request to attach an invoice, named by number or by name.
struct ExtractedAttachInvoice {
  enum class Kind { number, name };

  Kind kind = Kind::number;
  std::string reference;

  static constexpr std::string_view jsonTypeName = "ExtractedAttachInvoice";
  static ExtractedAttachInvoice decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const ExtractedAttachInvoice&) const = default;
};

template <> struct EnumCases<ExtractedAttachInvoice::Kind> {
  static constexpr std::string_view typeName = "Kind";
  static constexpr std::array cases{
      std::pair{ExtractedAttachInvoice::Kind::number, std::string_view("number")},
      std::pair{ExtractedAttachInvoice::Kind::name, std::string_view("name")},
  };
};

} // namespace orv
