/*
 * Turns a destination and its chosen tone into the instruction text for a rewrite. Tones and
 * custom guides come from two settings dictionaries, and a missing or malformed one falls back to
 * the balanced tone or to no guide. Data flows upwards: guideText joins guide and tone,
 * pocketGuide decides whether that text applies to the chosen pocket, and enhanceInstructions
 * wraps it in the fixed lines. prefersShortOutput and exampleText answer side questions from the
 * same tone and summary values.
 */
#include "app/dictation/destination/AppStyleGuide.h"

#include "app/dictation/destination/DestinationKey.h"
#include "app/dictation/destination/SourceContextStyle.h"
#include "base/UnicodeText.h"

namespace orv::AppStyleGuide {
namespace {

// Accepts the dictionary as a whole or not at all, so tone can convert an entry without checking
// its type again. A fractional number such as 2.0 also counts as malformed.
std::optional<nlohmann::json> toneEntries(const SettingsStore& defaults) {
  auto dict = defaults.dictionary(toneKey);
  if (!dict)
    return std::nullopt;
  for (auto it = dict->entries.begin(); it != dict->entries.end(); ++it)
    if (!it.value().is_number_integer())
      return std::nullopt; // not a dictionary of integers: read as missing
  return dict->entries;
}

// The key a destination's tone is stored under.
std::string toneKeyFor(const Destination& d, const std::string& key) {
  // A custom application has one tone for its whole family: with the id "com.example.app", the key
  // "com.example.app.helper" reads the tone of "com.example.app". Built-in destinations use the
  // key exactly as it was passed in.
  return d.summary == customSummary ? d.id : key;
}

// Puts the space in only when both parts have text, so a balanced tone or an empty guide leaves no
// stray blank.
std::string joined(const std::string& a, const std::string& b) {
  if (a.empty())
    return b;
  if (b.empty())
    return a;
  return a + " " + b;
}

} // namespace

// Checks the range before the cast, because stored numbers can be anything: 4 gives Tone::direct,
// 5 and -1 give nullopt.
std::optional<Tone> toneFromRaw(int64_t raw) {
  if (raw < 0 || raw > 4)
    return std::nullopt;
  return Tone(raw);
}

// Listed in the order of the raw values, 0 to 4, from loosest to most direct.
const std::vector<Tone>& allTones() {
  static const std::vector<Tone> tones{Tone::loose, Tone::relaxed, Tone::balanced, Tone::tight,
                                       Tone::direct};
  return tones;
}

std::string toneSentence(Tone tone) {
  switch (tone) {
  case Tone::loose:
    return "Keep it loose and conversational, close to how it was actually said. Full sentences, "
           "contractions and a natural run-on are all fine. Do not compress.";
  case Tone::relaxed:
    return "Keep it relaxed and natural. Tidy the wording without tightening the length.";
  case Tone::balanced:
    // Balanced adds no sentence, so the destination's guide stands alone.
    return "";
  case Tone::tight:
    return "Tighten it. Cut every word that is not carrying meaning, while keeping all facts, "
           "names and requests.";
  case Tone::direct:
    return "Make it as short and direct as it can be. Shortest wording that still carries every "
           "fact, name, number and request. No preamble, no sign-off, no softening.";
  }
  // Reached only by a value outside the enumerators, which a cast can produce.
  return "";
}

Tone tone(const std::string& key, const SettingsStore& defaults) {
  auto entries = toneEntries(defaults);
  // Tested before the lookup below, since operator[] on a mutable JSON object would insert a null
  // for an absent key and the conversion to an integer would then throw.
  if (!entries || !entries->contains(key))
    return Tone::balanced;
  // A stored integer outside 0 to 4 reads as balanced.
  return toneFromRaw((*entries)[key].get<int64_t>()).value_or(Tone::balanced);
}

// Keeps the other stored tones by starting from the current entries. A malformed dictionary reads
// as missing, so it is replaced by one with this single entry. Balanced is written as 2 like the
// others; the entry is not removed.
void setTone(Tone tone, const std::string& key, SettingsStore& defaults) {
  SettingsStore::Dictionary dict;
  if (auto entries = toneEntries(defaults))
    dict.entries = *entries;
  dict.entries[key] = int64_t(tone);
  defaults.set(toneKey, dict);
}

// Returns the user's own guide without surrounding whitespace, so a text of blanks and line breaks
// counts as no guide.
std::string customGuide(const std::string& id, const SettingsStore& defaults) {
  auto dict = defaults.dictionary(guidesKey);
  if (!dict)
    return "";
  for (auto it = dict->entries.begin(); it != dict->entries.end(); ++it)
    if (!it.value().is_string())
      return ""; // not a dictionary of texts
  auto found = dict->entries.find(id);
  if (found == dict->entries.end())
    return "";
  return UnicodeText::trimmedWhitespaceAndNewlines(found->get<std::string>());
}

// Combines the destination's guide with the sentence for its tone and cuts the result to 700
// graphemes.
std::string guideText(const std::string& key, const SettingsStore& defaults) {
  auto d = destination(key, defaults);
  // An application without a guide of its own still takes the tone chosen for it (the Styles
  // rows and the onboarding's style step set tones for any application); none: nothing.
  if (!d)
    return UnicodeText::graphemePrefix(toneSentence(tone(key, defaults)), guideLimit);
  // Text stored for a built-in destination's id is not read here; customGuide applies to custom
  // applications alone.
  std::string guide = d->summary == customSummary ? customGuide(d->id, defaults) : d->guide;
  // The tone comes last, so a long guide crowds it out first: after 650 graphemes of guide and the
  // joining space, 49 are left for the tone sentence.
  std::string text = joined(guide, toneSentence(tone(toneKeyFor(*d, key), defaults)));
  return UnicodeText::graphemePrefix(text, guideLimit);
}

// Gives the source's guide unless the chosen pocket contradicts the one suggested for that source.
// With no pocket chosen or none suggested there is no conflict, and the guide applies; two
// different pockets give an empty text.
std::string pocketGuide(std::optional<PocketType> pocket,
                        const std::optional<NoteSourceContext>& source,
                        const SettingsStore& defaults) {
  if (!source)
    return "";
  auto suggested = suggestedPocket(source);
  if (!pocket || !suggested || *pocket == *suggested)
    return guideText(destinationKey(source->bundleIdentifier, source->host), defaults);
  return "";
}

// Builds the block in a fixed order: the preservation line, the destination's guide if there is
// one, then the cleanup line for notes.
std::string enhanceInstructions(std::optional<PocketType> pocket,
                                const std::optional<NoteSourceContext>& source,
                                const SettingsStore& defaults) {
  std::string block = preservationLine;
  std::string guide = pocketGuide(pocket, source, defaults);
  if (!guide.empty())
    block += "\n" + guide;
  // No pocket is treated like a note.
  bool noteLike = !pocket || *pocket == PocketType::note;
  // The decision rests on the guide's wording, not on the destination's summary. The built-in
  // coding guide contains the phrase, and a custom guide that contains it in any case also drops
  // the cleanup line.
  if (noteLike && UnicodeText::lowercased(guide).find("coding prompt") == std::string::npos)
    block += std::string("\n") + basicCleanupLine;
  // With the present constants the limit is not reached: 140 characters of preservation line, at
  // most 700 of guide, about 120 of cleanup line and two line breaks stay under 1000.
  return UnicodeText::graphemePrefix(block, instructionLimit);
}

bool prefersShortOutput(std::optional<PocketType> pocket,
                        const std::optional<NoteSourceContext>& source,
                        const SettingsStore& defaults) {
  // An empty guide includes the case where the chosen pocket differs from the suggested one, so a
  // tone has no effect here when its guide is not used.
  if (!source || pocketGuide(pocket, source, defaults).empty())
    return false;
  std::string key = destinationKey(source->bundleIdentifier, source->host);
  auto d = destination(key, defaults);
  // Has to come before toneKeyFor, which needs an actual destination.
  if (!d)
    return false;
  Tone t = tone(toneKeyFor(*d, key), defaults);
  return t == Tone::tight || t == Tone::direct;
}

// Picks the row by the destination's summary and the text by the tone's raw value. For Slack with
// Tone::tight that is the "Short message" row at index 3: "Ten minutes late to the site visit."
// The tone must be one of the five enumerators, as the index is not checked.
std::string exampleText(const Destination& destination, Tone tone) {
  struct Row {
    const char* summary;
    // One text for each tone, in the order of the raw values; reordering the enum would mix up the
    // examples.
    const char* texts[5];
  };
  // The row with a null summary matches everything and must stay last, or the rows after it would
  // not be reached. "Cleanup only" and custom applications end there.
  static const Row rows[] = {
      {"Coding prompt",
       {"Have a look at the checkout flow. I think the discount code field drops the code when "
        "someone pays with Apple Pay, and it should keep it. Run `npm test` after.",
        "Fix the discount code on Apple Pay checkout.\n- The field drops the code on Apple Pay "
        "payments, it should keep it\n- Run `npm test` after",
        "Fix the checkout flow dropping the discount code on Apple Pay.\n- Keep the code through "
        "the Apple Pay payment\n- Run `npm test` after",
        "Keep the discount code on Apple Pay checkout.\n- Run `npm test` after",
        "Apple Pay drops the discount code. Fix it, then `npm test`."}},
      {"Task prompt",
       {"Could you have a look at the checkout flow, I think the discount code field is dropping "
        "the code when someone pays with Apple Pay, and it should keep it.",
        "Have a look at the checkout flow. The discount code field drops the code on Apple Pay "
        "payments, and it should keep it.",
        "Fix the checkout flow: the discount code field drops the code when paying with Apple "
        "Pay. It should be kept.",
        "Checkout: discount code is dropped on Apple Pay payments. Keep it.",
        "Keep the discount code on Apple Pay checkout. It is being dropped."}},
      {"Email prose",
       {"Hi Tom, just following up on the pricing for the new job, whenever you get a chance "
        "could you send it through so we can get it back to the client this week.",
        "Hi Tom, following up on the pricing for the new job. Could you send it through this "
        "week so we can get it back to the client?",
        "Hi Tom, could you send the pricing for the new job this week? We need it to get back to "
        "the client.",
        "Hi Tom, can you send the new pricing this week? The client is waiting.",
        "Tom, new pricing this week please. Client is waiting."}},
      {"Short message",
       {"Hey, just letting you know I am running about ten minutes behind for the site visit, "
        "still coming though.",
        "Hey, running about ten minutes late to the site visit. Still coming.",
        "Running ten minutes late to the site visit.", "Ten minutes late to the site visit.",
        "10 min late."}},
      {"Issue or comment",
       {"So the discount code field seems to be dropping the code when someone pays with Apple "
        "Pay, which it should not be doing, it is meant to keep it.",
        "The discount code field drops the code on Apple Pay payments. It should keep it.",
        "Discount code is dropped when paying with Apple Pay. It should be kept.",
        "Apple Pay checkout drops the discount code.", "Apple Pay drops the discount code."}},
      {"Public post",
       {"We spent about three months building the wrong thing because nobody actually rang a "
        "single customer, and I think that is more common than people admit.",
        "We spent three months building the wrong thing because nobody rang a customer. More "
        "common than people admit.",
        "Three months building the wrong thing, because nobody rang a customer.",
        "We built the wrong thing for three months. Nobody rang a customer.",
        "Nobody rang a customer. Three months wasted."}},
      {"Calendar entry",
       {"Site visit with Tom out at the new job on Thursday morning, somewhere around nine I "
        "think.",
        "Site visit with Tom at the new job, Thursday around 9am.",
        "Site visit with Tom, new job, Thursday 9am.", "Site visit with Tom, Thu 9am.",
        "Site visit, Tom, Thu 9am."}},
      {"Task line",
       {"I need to send the pricing for the new job over to Tom sometime before Friday.",
        "Send Tom the new pricing before Friday.", "Send Tom the new pricing by Friday.",
        "New pricing to Tom by Friday.", "New pricing to Tom, Friday."}},
      {nullptr,
       {"So the thing with the pricing is that we get him to quote it, and then we put our "
        "margin on top of that before it goes to the client.",
        "The pricing works like this: he quotes it, then we add our margin before it goes to the "
        "client.",
        "Pricing: he quotes it, we add our margin, then it goes to the client.",
        "He quotes, we add margin, it goes to the client.",
        "He quotes. We add margin. Client sees the total."}}};
  // The null test comes first because comparing a std::string with a null pointer is undefined.
  for (const Row& row : rows)
    if (!row.summary || destination.summary == row.summary)
      return row.texts[int(tone)];
  return "";
}

} // namespace orv::AppStyleGuide
