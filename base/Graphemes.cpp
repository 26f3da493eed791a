#include "base/Graphemes.h"

#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <memory>

namespace orv {
namespace {

bool isSimple(std::string_view text) {
  return Graphemes::oneCharacterPerByte(text);
}

// A break iterator is not safe to share, so each thread keeps its own.
icu::BreakIterator* characterBreaks() {
  thread_local std::unique_ptr<icu::BreakIterator> it = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> made(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status))
      made.reset();
    return made;
  }();
  return it.get();
}

} // namespace

bool Graphemes::oneCharacterPerByte(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80 || c == '\r')
      return false;
  return true;
}

std::vector<std::size_t> Graphemes::boundaries(std::string_view text) {
  std::vector<std::size_t> out;
  out.reserve(text.size() + 1);
  if (isSimple(text)) {
    for (std::size_t i = 0; i <= text.size(); ++i)
      out.push_back(i);
    return out;
  }
  auto* it = characterBreaks();
  UErrorCode status = U_ZERO_ERROR;
  UText* ut = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
  if (!it || U_FAILURE(status)) {
    utext_close(ut);
    for (std::size_t i = 0; i <= text.size(); ++i) // fall back to bytes rather than fail
      out.push_back(i);
    return out;
  }
  it->setText(ut, status);
  for (int32_t b = it->first(); b != icu::BreakIterator::DONE; b = it->next())
    out.push_back(static_cast<std::size_t>(b));
  // Leave no pointer to the caller's text behind in the per-thread iterator.
  UText* empty = utext_openUTF8(nullptr, "", 0, &status);
  it->setText(empty, status);
  utext_close(empty);
  utext_close(ut);
  if (out.empty() || out.back() != text.size())
    out.push_back(text.size());
  return out;
}

std::size_t Graphemes::count(std::string_view text) {
  if (isSimple(text))
    return text.size();
  return boundaries(text).size() - 1;
}

std::string_view Graphemes::prefix(std::string_view text, std::size_t n) {
  // Between two ASCII characters other than a carriage return there is always a boundary, so
  // ASCII up to the character after the last one asked for settles it without the rest.
  if (n < text.size() && isSimple(text.substr(0, n + 1)))
    return text.substr(0, n);
  if (isSimple(text))
    return text.substr(0, n);
  auto b = boundaries(text);
  return n + 1 >= b.size() ? text : text.substr(0, b[n]);
}

std::string_view Graphemes::suffix(std::string_view text, std::size_t n) {
  if (isSimple(text))
    return n >= text.size() ? text : text.substr(text.size() - n);
  auto b = boundaries(text);
  return n + 1 >= b.size() ? text : text.substr(b[b.size() - 1 - n]);
}

std::vector<std::string_view> Graphemes::split(std::string_view text) {
  auto b = boundaries(text);
  std::vector<std::string_view> out;
  out.reserve(b.size());
  for (std::size_t i = 1; i < b.size(); ++i)
    out.push_back(text.substr(b[i - 1], b[i] - b[i - 1]));
  return out;
}

} // namespace orv
