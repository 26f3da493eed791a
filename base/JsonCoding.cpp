/*
 * Converts single JSON values to and from C++ types with strict checks, reporting null, a wrong
 * kind and an unfit number as separate errors. The decoders go straight on after a report, so they
 * count on the reader's error calls not returning. The encoders refuse values that JSON cannot
 * carry and pass the path on to the error.
 */
#include "base/JsonCoding.h"

#include "base/Utf8.h"

namespace orv {

std::string JsonCoding<std::string>::decode(const JsonReader& r) {
  const auto& v = r.json();
  if (v.is_null())
    r.valueNotFound(typeName);
  if (!v.is_string())
    r.typeMismatch(typeName);
  return v.get_ref<const std::string&>();
}

bool JsonCoding<bool>::decode(const JsonReader& r) {
  const auto& v = r.json();
  if (v.is_null())
    r.valueNotFound(typeName);
  if (!v.is_boolean())
    r.typeMismatch(typeName);
  return v.get<bool>();
}

int64_t JsonCoding<int64_t>::decode(const JsonReader& r) {
  const auto& v = r.json();
  if (v.is_null())
    r.valueNotFound(typeName);
  // nlohmann counts unsigned numbers as integers too, so they are left to the next branch, where
  // the upper bound is checked.
  if (v.is_number_integer() && !v.is_number_unsigned())
    return v.get<int64_t>();
  if (v.is_number_unsigned()) {
    auto u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(INT64_MAX))
      r.dataCorrupted("Parsed JSON number does not fit in Int64.");
    return static_cast<int64_t>(u);
  }
  // A whole number written as a float is accepted: 3.0 and 1e3 decode to 3 and 1000, while 3.5 is
  // refused.
  if (v.is_number_float()) {
    double d = v.get<double>();
    // 2^63 is exactly representable; every double below it and at or above -2^63 fits.
    if (!std::isfinite(d) || d != std::trunc(d) || d < -9223372036854775808.0 ||
        d >= 9223372036854775808.0)
      r.dataCorrupted("Parsed JSON number does not fit in Int64.");
    return static_cast<int64_t>(d);
  }
  r.typeMismatch(typeName);
}

double JsonCoding<double>::decode(const JsonReader& r) {
  const auto& v = r.json();
  if (v.is_null())
    r.valueNotFound(typeName);
  if (!v.is_number())
    r.typeMismatch(typeName);
  double d = v.get<double>();
  if (!std::isfinite(d))
    r.dataCorrupted("Parsed JSON number is not representable as Double.");
  return d;
}

nlohmann::json JsonCoding<std::string>::encode(const std::string& v, const std::string& path) {
  if (!Utf8::isValid(v))
    throw EncodeError(path, "Unable to encode a String that is not valid UTF-8 in JSON.");
  return v;
}

nlohmann::json JsonCoding<double>::encode(double v, const std::string& path) {
  // nlohmann would write NaN or infinity as null, losing the value without an error.
  if (!std::isfinite(v))
    throw EncodeError(path, "Unable to encode a non-finite Double in JSON.");
  return v;
}

} // namespace orv
