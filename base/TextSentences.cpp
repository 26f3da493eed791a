#include "base/TextSentences.h"

#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <memory>

namespace orv {
namespace {

// A break iterator is not safe to share, so each thread keeps its own.
icu::BreakIterator* sentenceBreaks() {
  thread_local std::unique_ptr<icu::BreakIterator> it = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> made(
        icu::BreakIterator::createSentenceInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status))
      made.reset();
    return made;
  }();
  return it.get();
}

} // namespace

std::vector<std::string_view> TextSentences::split(std::string_view text) {
  std::vector<std::string_view> out;
  icu::BreakIterator* it = sentenceBreaks();
  if (text.empty())
    return out;
  if (!it) {
    out.push_back(text);
    return out;
  }
  UErrorCode status = U_ZERO_ERROR;
  UText* ut = utext_openUTF8(nullptr, text.data(), int64_t(text.size()), &status);
  if (U_FAILURE(status)) {
    utext_close(ut);
    out.push_back(text);
    return out;
  }
  it->setText(ut, status);
  int32_t start = it->first();
  for (int32_t end = it->next(); end != icu::BreakIterator::DONE; end = it->next()) {
    out.push_back(text.substr(size_t(start), size_t(end - start)));
    start = end;
  }
  // Leave no pointer to the caller's text behind in the per-thread iterator.
  UText* empty = utext_openUTF8(nullptr, "", 0, &status);
  it->setText(empty, status);
  utext_close(empty);
  utext_close(ut);
  return out;
}

} // namespace orv
