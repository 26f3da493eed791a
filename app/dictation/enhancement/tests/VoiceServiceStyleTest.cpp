// The destination rewrite of a matched take: the person road, the coding path and its guards,
// the on-device rewrite's request.
#include "EnhancementFixture.h"

#include "app/dictation/coding/CodingPrompt.h"
#include "app/dictation/corrections/PersonalCorrections.h"
#include "app/dictation/corrections/SpokenCorrections.h"
#include "app/dictation/destination/SourceContextStyle.h"
#include "base/Crypto.h"
#include "base/SystemAccount.h"

namespace orv {
namespace {

using Draft = OnDeviceStyler::Draft;
using OnDeviceStyler::Engine;

// A style model that answers every free-text call with `answer` and keeps the prompts.
class ScriptedStyleModel final : public OnDeviceStyleModel {
public:
  // Read at the moment of each call, so a test can change it between two rewrites.
  std::string answer;
  void unavailableReason(Availability done) override { done(std::nullopt); }
  void prewarm(const std::string&) override {}
  void respond(const std::string&, const std::string& prompt, long, Cancellable,
               Answer<std::string> done) override {
    {
      // The lock covers only the recording. The completion runs outside it and may therefore call
      // prompts() without a deadlock.
      std::lock_guard lock(mutex_);
      prompts_.push_back(prompt);
    }
    done(Outcome<std::string>::success(answer));
  }
  void generate(const std::string&, const std::string&, OnDeviceStyler::OutputShape, long,
                Cancellable, Answer<OnDeviceStyler::StructuredAnswer> done) override {
    // Structured answers fail in every case, so a rewrite in these tests can succeed only through
    // respond.
    done(Outcome<OnDeviceStyler::StructuredAnswer>::failure(std::runtime_error("no shapes")));
  }
  std::vector<std::string> prompts() const {
    // Returns a copy made under the lock, so the caller can go through it while further prompts
    // are recorded. The mutex is mutable for the sake of this const method.
    std::lock_guard lock(mutex_);
    return prompts_;
  }

private:
  mutable std::mutex mutex_;
  std::vector<std::string> prompts_;
};

const NoteSourceContext terminal{"Terminal", "com.apple.Terminal", {}};
// The app is a browser, so it is the host in the third field that makes this an AI chat.
const NoteSourceContext chatSite{"Google Chrome", "com.google.Chrome", "chatgpt.com"};
const NoteSourceContext notes{"Notes", "com.apple.Notes", {}};

class VoiceServiceStyleTest : public test::EnhancementTest {
protected:
  void SetUp() override {
    // In place before the base SetUp runs. It reads personDraft when it is called, so a test can
    // still change the draft later, and it records its input and the two names as "Sam/Ana" for
    // the checks.
    personRewrite = [this](const std::string& input, const PersonStyle& person,
                           const std::string& firstName, WallTime, auto, auto done) {
      personInput = input;
      personName = person.name + "/" + firstName;
      done(Outcome<Draft>::success(personDraft));
    };
    EnhancementTest::SetUp();
    // "Zed" is the custom word whose loss the term guards have to notice.
    settings->set("customDictionary", std::vector<std::string>{"Zed"});
    settings->set("userName", std::string("Ana Lopez"));
  }
  void linkPerson(const std::string& key) {
    const PersonStyle sam = personStyles.findOrCreateAppStyle({key}, "Sam");
    ASSERT_EQ(personStyles.styleIDForApp(key), sam.id);
  }
  Draft style(const std::string& text, const std::optional<NoteSourceContext>& source,
              PocketType pocket = PocketType::text) {
    auto r = run<Draft>([&](auto done) { voice->style(text, pocket, source, {}, model, done); });
    // A failed outcome becomes an exception, which ends the test at once instead of comparing a
    // draft that does not exist.
    if (!r.ok())
      throw std::runtime_error("the rewrite failed");
    return r.value();
  }

  std::shared_ptr<ScriptedStyleModel> model = std::make_shared<ScriptedStyleModel>();
  // The fields are text, engine, reason, fell back to raw, milliseconds and model text. The text
  // spells "Zed" as the dictionary does, so this default passes the term guard.
  Draft personDraft{"Hey Zed, see you at noon.", Engine::onDevice, {}, false, 12, "raw answer"};
  std::string personInput, personName;
};

TEST_F(VoiceServiceStyleTest, APersonStyleComesFirstEvenForACodingTool) {
  // Links the terminal to Sam. The terminal is also a coding tool, so both roads would apply and
  // the test shows which one wins.
  linkPerson("com.apple.Terminal");
  auto rules = std::vector<PersonalCorrections::Rule>{{Crypto::randomUUID(), "zedd", "Zed"}};
  ASSERT_FALSE(PersonalCorrections::save(rules, *settings));
  struct Case {
    const char* name;
    Draft person;
    Draft expected;
  };
  // Spoken retractions are resolved first and the personal rules are applied to what remains. The
  // same text is expected as the input of the person rewrite and as the fallback.
  const std::string corrected = PersonalCorrections::apply(
      applySpokenSelfCorrections("hey zedd see you at two no wait at noon"), rules);
  // In the second case "zed" does not count as "Zed", so the corrected input replaces the rewrite.
  // The draft's own reason "kept" is overwritten, the 12 milliseconds stay, and the refused text
  // takes the place of "raw answer" as the model text. The third draft already is a fallback and
  // keeps its reason "person:timeout".
  const std::vector<Case> cases = {
      {"used", personDraft, personDraft},
      {"a lost term gives the corrected input",
       {"Hey zed, see you at noon.", Engine::onDevice, "kept", false, 12, "raw answer"},
       {corrected, Engine::onDevice, "person-guard:term-lost", true, 12,
        "Hey zed, see you at noon."}},
      {"a fallback is handed on unchanged",
       {corrected, Engine::onDevice, "person:timeout", true, 40, {}},
       {corrected, Engine::onDevice, "person:timeout", true, 40, {}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    personDraft = c.person;
    EXPECT_EQ(style("hey zedd see you at two no wait at noon", terminal), c.expected);
    EXPECT_EQ(personInput, corrected);
    EXPECT_EQ(personName, "Sam/Ana");
  }
  // Without this check the comparisons above would also hold if the rule did nothing, since both
  // sides are built with it.
  EXPECT_EQ(corrected.find("zedd"), std::string::npos) << "the correction was not applied";
  EXPECT_TRUE(model->prompts().empty()) << "the on-device rewrite ran as well";
}

TEST_F(VoiceServiceStyleTest, CodingToolGuardsAndLayout) {
  windowWords.setWords({"OrderStore", "user_id"});
  const std::vector<std::string> window = windowWords.words();
  auto vocabulary = CodingPrompt::builtInTerms();
  // Casing is fixed from the built-in terms and the words in the window together, so "OrderStore"
  // is known although it belongs to no general vocabulary.
  vocabulary.insert(vocabulary.end(), window.begin(), window.end());
  // The text before the model, and the local tidy a coding tool falls back to.
  auto before = [&](const std::string& take) {
    // Read from the inside out: retractions, spoken code, casing, dotted terms. The guards compare
    // the answer with the result of these steps and not with the take.
    return CodingPrompt::applyDottedTerms(
        CodingPrompt::applyVocabularyCasing(
            CodingPrompt::rewriteSpokenCode(applySpokenSelfCorrections(take), false, window),
            vocabulary),
        window);
  };
  auto localTidy = [&](const std::string& text) {
    // Also from the inside out: fillers go first, then the filler "like", then the sections are
    // shaped, and the backticks come last.
    return CodingPrompt::wrapCodeInBackticks(
        CodingPrompt::shapeSections(
            CodingPrompt::likeFillerPattern().replaceAll(CodingPrompt::tidyFillers(text), "")),
        window);
  };
  // The coding tool's own pocket, so that its coding-prompt guide applies.
  const PocketType pocket = suggestedPocket(terminal, *settings).value_or(PocketType::note);
  struct Case {
    const char* name;
    std::string take, answer;
    std::string reason; // empty: the answer was used
  };
  // The take's "api" has become "API" before the model is asked, so an answer with "api" has lost
  // a code term although it matches what was said. A negation counts as a code term too, so losing
  // "never" refuses the answer. A changed custom word gives "term-lost" instead of
  // "code-term-lost".
  const std::vector<Case> cases = {
      {"accepted and laid out", "ask Zed to fix the OrderStore crash and don't touch the api",
       "Ask Zed to fix the OrderStore crash and don't touch the API.", ""},
      {"a code term written otherwise", "rename user_id to account_id in the OrderStore",
       "Rename userid to account_id in the OrderStore.", "coding-tidy:guard:code-term-lost"},
      {"a code term in another case", "ask Zed to fix the OrderStore crash and don't touch the api",
       "Ask Zed to fix the OrderStore crash and don't touch the api.",
       "coding-tidy:guard:code-term-lost"},
      {"a negation lost", "fix the OrderStore crash and never touch the API",
       "Fix the OrderStore crash and touch the API.", "coding-tidy:guard:code-term-lost"},
      {"a custom word lost", "ask Zed to fix the OrderStore crash",
       "Ask zed to fix the OrderStore crash.", "coding-tidy:guard:term-lost"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    model->answer = c.answer;
    Draft d = style(c.take, terminal, pocket);
    // Holds for refused answers as well: they are replaced by the local tidy, which does not count
    // as falling back to the raw text.
    EXPECT_FALSE(d.fellBackToRaw);
    EXPECT_EQ(d.engine, Engine::onDevice);
    // The model's answer is kept as it came, even when the text of the draft is another one.
    EXPECT_EQ(d.modelText, c.answer);
    if (c.reason.empty()) {
      EXPECT_FALSE(d.reason);
      EXPECT_EQ(d.text,
                CodingPrompt::wrapCodeInBackticks(CodingPrompt::shapeSections(c.answer), window));
      // The line above compares with the same layout helpers and would pass if they did nothing;
      // this one asks for the backticks themselves.
      EXPECT_NE(d.text.find("`OrderStore`"), std::string::npos) << d.text;
    } else {
      EXPECT_EQ(d.reason, c.reason);
      // A refused answer leaves no trace in the text, which is made from the prepared take alone.
      EXPECT_EQ(d.text, localTidy(before(c.take)));
    }
  }
}

TEST_F(VoiceServiceStyleTest, FinishingACodingDraft) {
  windowWords.setWords({"OrderStore"});
  const std::string before = "so like 3 things, like, fix the OrderStore crash";
  Draft fellBack{"raw", Engine::cloud, {}, true, 5, "model"};
  // The false marks a coding tool. The draft fell back, so its text "raw" is dropped and the
  // prepared text is tidied instead, which is why `OrderStore` can appear. Engine, milliseconds
  // and model text are carried over.
  Draft d = voice->finishCodingDraft(fellBack, false, before);
  EXPECT_EQ(d.reason, "coding-tidy:fallback");
  EXPECT_FALSE(d.fellBackToRaw);
  EXPECT_EQ(d.engine, Engine::cloud);
  EXPECT_EQ(d.modelMilliseconds, 5);
  EXPECT_EQ(d.modelText, "model");
  EXPECT_NE(d.text.find("`OrderStore`"), std::string::npos);
  // A reason already present is kept behind the "coding-tidy:" prefix; "fallback" only stands in
  // for a missing one.
  fellBack.reason = "timeout";
  EXPECT_EQ(voice->finishCodingDraft(fellBack, false, before).reason, "coding-tidy:timeout");
  // This draft did not fall back, so its own text is shaped and its reason stays without a prefix.
  // The filler in "like 3 bugs" is removed from it.
  Draft used{"Fix like 3 bugs in OrderStore.", Engine::onDevice, "tidied", false, 5, {}};
  Draft shaped = voice->finishCodingDraft(used, false, before);
  EXPECT_EQ(shaped.reason, "tidied");
  EXPECT_EQ(shaped.text.find("like 3"), std::string::npos);
  // Other destinations pass unchanged.
  EXPECT_EQ(voice->finishCodingDraft(fellBack, true, before), fellBack);
  EXPECT_EQ(voice->finishCodingDraft(fellBack, std::nullopt, before), fellBack);
}

TEST_F(VoiceServiceStyleTest, AiChatGetsTheSafeRulesOnlyAndOthersNone) {
  // The names "anti gravity" and "swift data" are joined by both rule sets, while "dash dash
  // verbose" is meant to tell them apart.
  const std::string take = "try anti gravity and swift data with dash dash verbose";
  struct Case {
    const char* name;
    std::optional<NoteSourceContext> source;
    std::string before; // what the model is asked about
  };
  // Each expected text stops at "with", because what follows is the spoken flag, which must not
  // become "--verbose" for any of these destinations.
  const std::vector<Case> cases = {
      {"AI chat", chatSite, "try Antigravity and SwiftData with"},
      {"another destination", notes, "try anti gravity and swift data with"},
      {"no destination", std::nullopt, "try anti gravity and swift data with"},
  };
  // If both rule sets gave the same text for this take, the cases below could not show which one
  // was applied.
  EXPECT_NE(CodingPrompt::rewriteSpokenCode(take, true, {}),
            CodingPrompt::rewriteSpokenCode(take, false, {}))
      << "the take does not tell the rule sets apart";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    model->answer = c.before;
    // The prompts pile up across the cases, so each case checks that exactly one was added before
    // it looks at the last.
    const size_t asked = model->prompts().size();
    Draft d = style(take, c.source, PocketType::social);
    ASSERT_EQ(model->prompts().size(), asked + 1);
    EXPECT_NE(model->prompts().back().find(c.before), std::string::npos) << model->prompts().back();
    EXPECT_EQ(model->prompts().back().find("--verbose"), std::string::npos);
    EXPECT_EQ(d.text.find('`'), std::string::npos) << "no coding layout: " << d.text;
  }
}

TEST_F(VoiceServiceStyleTest, TheRewriteRequest) {
  auto rules = std::vector<PersonalCorrections::Rule>{{Crypto::randomUUID(), "zedd", "Zed"}};
  ASSERT_FALSE(PersonalCorrections::save(rules, *settings));
  auto r = voice->styleRequest("tell zedd", PocketType::email, notes);
  EXPECT_EQ(r.text, "tell Zed");
  EXPECT_EQ(r.pocket, "email");
  EXPECT_EQ(r.userName, "Ana Lopez");
  // "Zed" stands in the custom dictionary and is also the replacement of the rule; both entries
  // stay, so the list is not freed of duplicates.
  EXPECT_EQ(r.vocabulary, (std::vector<std::string>{"Orvindle", "Zed", "Zed"}));
  EXPECT_TRUE(r.examples.empty());
  EXPECT_FALSE(r.voice);
  auto given = voice->styleRequest("x", PocketType::text, notes,
                                   std::vector<StyleExample>{{"said", "wrote"}});
  ASSERT_EQ(given.examples.size(), 1u);
  EXPECT_EQ(given.examples[0].styled, "wrote");
  // An empty stored name leaves the field out of the request instead of sending an empty string.
  settings->set("userName", std::string(""));
  EXPECT_FALSE(voice->styleRequest("x", PocketType::text, notes).userName);
}

TEST_F(VoiceServiceStyleTest, FirstName) {
  const std::string account = VoiceService::accountFullName();
  struct Case {
    std::optional<std::string> stored;
    std::string first;
  };
  // Without a space in the name, find returns npos and substr keeps the whole name.
  std::string accountFirst = account.substr(0, account.find(' '));
  // Leading spaces are skipped, so "  Ana  Lopez" gives "Ana". A name of spaces alone comes back
  // unchanged; only an empty or absent one falls back to the account's first name.
  const std::vector<Case> cases = {{"Ana Lopez", "Ana"},
                                   {"  Ana  Lopez", "Ana"},
                                   {"   ", "   "},
                                   {"", accountFirst},
                                   {std::nullopt, accountFirst}};
  for (const auto& c : cases) {
    // Clears what SetUp or the case before stored, without which the absent case would read an old
    // name.
    settings->remove("userName");
    if (c.stored)
      settings->set("userName", *c.stored);
    EXPECT_EQ(voice->userFirstName(), c.first) << c.stored.value_or("(absent)");
  }
  // The system account's full name, never its login ("root").
  EXPECT_EQ(account, SystemAccount::fullName());
}

} // namespace
} // namespace orv
