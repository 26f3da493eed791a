/*
 * Builds repeatable benchmark text by cycling through five fixed sentences, as spoken or tidied,
 * until a word target is reached.
 */
#pragma once

#include <algorithm>
#include <string>

namespace orv::bench {

// A dictated note of about `words` words with names, numbers and questions (`written`: the
// model's tidied version of it).
inline std::string dictatedNote(int words, bool written) {
  const char* said[] = {
      "so we met with Dave and Kelly on monday about the venue for the launch",
      "they think the hall on Queen Street can hold about two hundred and fifty people",
      "can you check whether the catering quote of 4,500 dollars still stands",
      "the Kubernetes cluster needs three more nodes before the demo at half past two",
      "Sam will send the plans by friday and I will book the van for the equipment"};
  // Entry i restates entry i of the spoken list; both lists need five entries because the loop
  // indexes them with i % 5.
  const char* tidied[] = {
      "We met with Dave and Kelly on Monday about the venue for the launch.",
      "They think the hall on Queen Street can hold about 250 people.",
      "Can you check whether the catering quote of $4,500 still stands?",
      "The Kubernetes cluster needs 3 more nodes before the demo at 2:30.",
      "Sam will send the plans by Friday, and I will book the van for the equipment."};
  std::string out;
  int count = 0;
  // Whole sentences only, counted in the chosen wording: 900 words gives 63 spoken sentences (906
  // words) but 70 tidied ones (910). A target of zero or less gives an empty string.
  for (int i = 0; count < words; ++i) {
    std::string sentence = written ? tidied[i % 5] : said[i % 5];
    count += 1 + static_cast<int>(std::count(sentence.begin(), sentence.end(), ' '));
    out += sentence;
    out += ' ';
  }
  return out;
}

} // namespace orv::bench
