#include "app/styles/FirstUseStyle.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <set>

namespace orv::FirstUseStyle {

namespace {

// Code-point order after canonical composition, so that one text typed two ways sorts as one.
std::string canonical(const std::string& text) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status))
    return text;
  icu::UnicodeString normal = nfc->normalize(icu::UnicodeString::fromUTF8(text), status);
  if (U_FAILURE(status))
    return text;
  std::string out;
  normal.toUTF8String(out);
  return out;
}

} // namespace

void markExplicitPick(const std::vector<std::string>& keys, SettingsStore& defaults) {
  std::vector<std::string> fresh;
  for (const auto& key : keys)
    if (!key.empty())
      fresh.push_back(key);
  if (fresh.empty())
    return;
  std::set<std::string> set;
  for (const auto& key : defaults.stringList(explicitPicksKey).value_or(std::vector<std::string>{}))
    set.insert(canonical(key));
  for (const auto& key : fresh)
    set.insert(canonical(key));
  // UTF-8 byte order is code-point order.
  defaults.set(explicitPicksKey, std::vector<std::string>(set.begin(), set.end()));
}

} // namespace orv::FirstUseStyle
