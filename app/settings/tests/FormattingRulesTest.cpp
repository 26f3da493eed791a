// The formatting rules model and its store on real files in a throwaway folder.
#include "app/dictation/testing/DictationTestSupport.h"
#include "app/settings/FormattingRulesStore.h"
#include "base/Graphemes.h"
#include "base/Log.h"

#include "base/testing/DamagedFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sys/stat.h>

namespace orv {
namespace {

namespace fs = std::filesystem;
using Rule = FormattingRules::Rule;
using Scope = FormattingRules::Scope;
using Style = FormattingRules::Style;

// The stream buffer iterator skips no whitespace, so comparisons with the written text are exact.
// A file that cannot be opened gives an empty string.
std::string rulesFileText(const fs::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The temporary stream is closed at the end of its statement, so the text is in the file before a
// store opens it.
void writeRulesFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// A complete rule object that loads as it stands when the id and layer are good; LoadingTable
// spoils copies of it one key at a time.
nlohmann::json ruleJson(const std::string& id, const std::string& layer, const std::string& name) {
  return {{"id", id},           {"isEnabled", true}, {"layer", layer},
          {"name", name},       {"prompt", ""},      {"scopes", nlohmann::json::array()},
          {"style", "standard"}};
}

std::vector<std::string> ruleNames(const std::vector<Rule>& rules) {
  std::vector<std::string> out;
  for (const auto& r : rules)
    out.push_back(r.name);
  return out;
}

// SetUp only names the rules path and does not create the OrvindleMac folder, so a store's first
// save has to make it. Log lines are collected so that tests can count them.
class FormattingRulesStoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    folder_ = test::tempFolder("rules");
    file_ = folder_ / "OrvindleMac" / "formatting-rules.json";
    Log::setSink([this](const std::string& line) { logLines_.push_back(line); });
  }
  // The sink holds a pointer to this fixture, so it has to be replaced before the fixture goes; a
  // later log line would otherwise write into a destroyed vector.
  void TearDown() override { Log::setSink({}); }

  fs::path folder_, file_;
  std::vector<std::string> logLines_;
};

TEST_F(FormattingRulesStoreTest, NoFileGivesTheBuiltInsAndWritesNothingUntilAChange) {
  FormattingRulesStore store(file_);
  // An ASSERT, because the next line indexes the second rule.
  ASSERT_EQ(store.rules(), FormattingRules::builtInRules());
  const auto& email = store.rules()[1];
  EXPECT_EQ(email.id, FormattingRules::emailRuleID);
  ASSERT_EQ(email.scopes.size(), 4u);
  EXPECT_EQ(email.scopes[0].value, "mail.google.com");
  EXPECT_EQ(email.scopes[3], (Scope{Scope::Kind::app, "com.apple.mail"}));
  // Checked after the store was created and read but before the first change, so neither of those
  // may write. The later count of 3 is the two built-in rules and "Slack".
  EXPECT_FALSE(fs::exists(file_));

  store.addCustomRule("Slack");
  auto json = nlohmann::json::parse(rulesFileText(file_));
  EXPECT_EQ(json["version"], 1);
  EXPECT_EQ(json["rules"].size(), 3u);
  EXPECT_EQ(json["rules"][0]["id"], FormattingRules::allAppsRuleID);
  // Owner-only folder and file.
  struct stat st {};
  ASSERT_EQ(::stat(file_.parent_path().c_str(), &st), 0);
  // The mask drops the file type bits of st_mode and leaves the permissions: 0700 for the folder,
  // 0600 for the file.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat(file_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(FormattingRulesStoreTest, FileIsPrettyPrintedWithSortedKeysAndUpperCaseIds) {
  FormattingRulesStore store(file_);
  auto rule = store.addCustomRule("Notes");
  // The id goes in as lower case, so the upper-case form found below has to come from encodedFile.
  rule.id = "abcdef01-2345-4678-89ab-cdef01234567";
  const auto text = FormattingRules::encodedFile({rule});
  EXPECT_NE(text.find("\"ABCDEF01-2345-4678-89AB-CDEF01234567\""), std::string::npos);
  // The search starts at the rule's id, and id, isEnabled, layer is the sorted order. If isEnabled
  // were missing, its position would be npos, which is less than nothing, so the second comparison
  // would fail.
  const auto isEnabled = text.find("\"isEnabled\"", text.find("ABCDEF01"));
  EXPECT_LT(text.find("\"id\": \"ABCDEF01"), isEnabled);
  EXPECT_LT(isEnabled, text.find("\"layer\"", isEnabled));
  // Four spaces are two levels of two: the rule object sits in the "rules" array, which sits in
  // the outer object.
  EXPECT_NE(text.find("\n    {\n"), std::string::npos); // indented, one key per line
  EXPECT_LT(text.find("\"rules\""), text.find("\"version\""));
}

// A file that decodes keeps its rules whatever its version number says, and missing built-in rules
// are added. One undecodable rule rejects the whole file, leaving only the built-in rules. Each
// case then adds a rule, to see what the first save does with the old file.
TEST_F(FormattingRulesStoreTest, LoadingTable) {
  const std::string customA = "11111111-1111-4111-8111-111111111111";
  const std::string customB = "22222222-2222-4222-8222-222222222222";
  // A vector, so that one braced rule is still an array of rules under every compiler.
  auto fileWith = [](int version, std::vector<nlohmann::json> rules) {
    return nlohmann::json{{"version", version}, {"rules", rules}}.dump();
  };
  // Each spoiled copy has a single flaw in an otherwise good rule, so a rejected file can only be
  // due to that flaw.
  auto noPrompt = ruleJson(customA, "custom", "A");
  noPrompt.erase("prompt");
  auto badStyle = ruleJson(customA, "custom", "A");
  badStyle["style"] = "shouty";
  auto badKind = ruleJson(customA, "custom", "A");
  badKind["scopes"] = {{{"kind", "window"}, {"value", "x"}}};
  auto badId = ruleJson("not-a-uuid", "custom", "A");
  struct LoadCase {
    std::string name;
    std::string text;
    std::vector<std::string> names; // the loaded rules' names
    bool setAside;                  // undecodable: the first save moves the file aside
  };
  // The reversed case shows the order after loading: the allApps rule, the email rule, then the
  // custom rules in file order, so B stays before A. The names stored for the built-in rules,
  // "Everything" and "Mail", are kept rather than reset.
  const std::vector<LoadCase> cases = {
      {"version 0",
       fileWith(0, {ruleJson(customA, "custom", "A")}),
       {"All apps", "Email", "A"},
       false},
      {"version 2",
       fileWith(2, {ruleJson(customA, "custom", "A")}),
       {"All apps", "Email", "A"},
       false},
      {"version 99",
       fileWith(99, {ruleJson(customA, "custom", "A")}),
       {"All apps", "Email", "A"},
       false},
      {"only user rules",
       fileWith(1, {ruleJson(customA, "custom", "A"), ruleJson(customB, "custom", "B")}),
       {"All apps", "Email", "A", "B"},
       false},
      {"reversed layers",
       fileWith(1, {ruleJson(customB, "custom", "B"),
                    ruleJson(FormattingRules::emailRuleID, "email", "Mail"),
                    ruleJson(customA, "custom", "A"),
                    ruleJson(FormattingRules::allAppsRuleID, "allApps", "Everything")}),
       {"Everything", "Mail", "B", "A"},
       false},
      {"no prompt key", fileWith(1, {noPrompt}), {"All apps", "Email"}, true},
      {"unknown style", fileWith(1, {badStyle}), {"All apps", "Email"}, true},
      {"unknown kind", fileWith(1, {badKind}), {"All apps", "Email"}, true},
      {"malformed id", fileWith(1, {badId}), {"All apps", "Email"}, true},
      {"no version",
       nlohmann::json{{"rules", nlohmann::json::array()}}.dump(),
       {"All apps", "Email"},
       true},
      {"not JSON", "{rules", {"All apps", "Email"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Also removes a file set aside by the previous case, since it lies in the same folder and
    // would be counted again below.
    fs::remove_all(file_.parent_path());
    writeRulesFile(file_, c.text);
    FormattingRulesStore store(file_);
    EXPECT_EQ(ruleNames(store.rules()), c.names);
    // The comparison is byte for byte, and the text written here is compact or even broken JSON,
    // so rewriting the same rules in the store's indented form would show.
    EXPECT_EQ(rulesFileText(file_), c.text); // loading writes nothing
    // Drops anything logged while loading, so the count below concerns the save alone.
    logLines_.clear();
    store.addCustomRule("New");
    // The save writes version 1 even when the loaded file said 0, 2 or 99.
    EXPECT_EQ(nlohmann::json::parse(rulesFileText(file_))["version"], 1);
    size_t asideFiles = 0;
    for (const auto& entry : fs::directory_iterator(file_.parent_path()))
      if (entry.path().filename().string().starts_with("formatting-rules.json.corrupt-")) {
        ++asideFiles;
        EXPECT_EQ(rulesFileText(entry.path()), c.text); // the user's rules are kept
      }
    EXPECT_EQ(asideFiles, c.setAside ? 1u : 0u);
    EXPECT_EQ(logLines_.size(), c.setAside ? 1u : 0u);
    // The EXPECT above does not stop the test, so an empty log has to be ruled out before the
    // first line is read.
    if (c.setAside && !logLines_.empty()) {
      EXPECT_TRUE(logLines_[0].starts_with("[FormattingRules] ")) << logLines_[0];
    }
  }
}

TEST_F(FormattingRulesStoreTest, SwitchedOffEmailRuleWithOtherPlacesSurvivesARestart) {
  {
    // This store is gone at the end of the block, so what the reopened one shows can only come
    // from the file.
    FormattingRulesStore store(file_);
    auto email = store.rules()[1];
    email.isEnabled = false;
    email.scopes = {{Scope::Kind::site, "fastmail.com"}};
    store.update(email);
  }
  FormattingRulesStore reopened(file_);
  // Still two rules: the changed email rule is recognised as the built-in one, so loading does not
  // add a second.
  ASSERT_EQ(reopened.rules().size(), 2u);
  EXPECT_FALSE(reopened.rules()[1].isEnabled);
  EXPECT_EQ(reopened.rules()[1].scopes, (std::vector<Scope>{{Scope::Kind::site, "fastmail.com"}}));
  // The prompt was not edited, and has to come through the replacement by update and the round
  // trip to disk.
  EXPECT_EQ(reopened.rules()[1].prompt, FormattingRules::emailPrompt);
}

TEST_F(FormattingRulesStoreTest, AddCustomRuleCleansTheNameAndAppends) {
  FormattingRulesStore store(file_);
  int told = 0;
  store.changed.connect([&] { ++told; });
  store.addCustomRule("first");
  // Each run of blanks and line breaks becomes one space and the ends are trimmed, which leaves
  // "Team chat".
  auto rule = store.addCustomRule("  Team \n   chat  ");
  EXPECT_EQ(rule.name, "Team chat");
  EXPECT_TRUE(rule.isEnabled);
  EXPECT_EQ(rule.style, Style::standard);
  EXPECT_EQ(store.rules().back(), rule);
  EXPECT_EQ(store.customRules().back(), rule);
  // One signal for each of the two additions so far.
  EXPECT_EQ(told, 2);
  // Trimming has to come before the cut to 60: cutting first would count the two leading spaces
  // and leave 58 letters.
  const std::string long75(75, 'n');
  EXPECT_EQ(store.addCustomRule("  " + long75 + "  ").name, std::string(60, 'n'));
  FormattingRulesStore reopened(file_);
  // Compares whole rules in order, so ids and cleaned names have to survive the reload too.
  EXPECT_EQ(reopened.rules(), store.rules());
}

TEST_F(FormattingRulesStoreTest, OperationsThatChangeNothingWriteNothing) {
  FormattingRulesStore store(file_);
  auto custom = store.addCustomRule("Docs");
  store.addScope(Scope::Kind::app, "com.example.Docs", custom);
  // With the file gone, any save by a case below would bring it back. The rules stay in the
  // store's memory, so the count of 3 is the two built-in rules and "Docs".
  fs::remove(file_);
  struct NoWriteCase {
    std::string name;
    std::function<void()> run;
  };
  // Differs from a stored rule only in its id, so a case that changed something would show that
  // rules are matched by more than the id.
  Rule unknown = custom;
  unknown.id = "33333333-3333-4333-8333-333333333333";
  const std::vector<NoWriteCase> cases = {
      {"delete all apps", [&] { store.remove(store.rules()[0]); }},
      {"delete email", [&] { store.remove(store.rules()[1]); }},
      {"duplicate place", [&] { store.addScope(Scope::Kind::app, "com.example.Docs", custom); }},
      {"update unknown id", [&] { store.update(unknown); }},
      {"add place to unknown id", [&] { store.addScope(Scope::Kind::app, "x", unknown); }},
      {"remove place of unknown id", [&] { store.removeScope(Scope::Kind::app, "x", unknown); }},
  };
  // The cases share one store and nothing is restored between them, so each also relies on the
  // earlier ones having changed nothing.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.run();
    EXPECT_FALSE(fs::exists(file_));
    EXPECT_EQ(store.rules().size(), 3u);
  }
}

TEST_F(FormattingRulesStoreTest, PlacesAreCaseSensitiveAndRemovalSaves) {
  FormattingRulesStore store(file_);
  auto rule = store.addCustomRule("Code");
  store.addScope(Scope::Kind::app, "com.example.Code", rule);
  store.addScope(Scope::Kind::app, "com.example.code", rule);
  // Has the same value as the app place above but another kind, so it counts as a separate place
  // and the removal below must leave it alone.
  store.addScope(Scope::Kind::site, "com.example.code", rule);
  ASSERT_EQ(store.rule(rule.id)->scopes.size(), 3u);
  store.removeScope(Scope::Kind::app, "com.example.code", rule);
  EXPECT_EQ(store.rule(rule.id)->scopes,
            (std::vector<Scope>{{Scope::Kind::app, "com.example.Code"},
                                {Scope::Kind::site, "com.example.code"}}));
  fs::remove(file_);
  store.removeScope(Scope::Kind::app, "absent", rule); // saves even when nothing went
  EXPECT_TRUE(fs::exists(file_));
  store.remove(rule);
  EXPECT_TRUE(store.customRules().empty());
  // A new store reads the file again: the removed rule is gone from disk as well, and the two
  // built-in rules remain.
  EXPECT_EQ(FormattingRulesStore(file_).rules().size(), 2u);
}

TEST_F(FormattingRulesStoreTest, FailedSaveIsRecordedLoggedAndClearedByTheNextSave) {
  // A regular file stands where a parent folder is needed, so creating the path fails whatever
  // permissions the user running the test has.
  const auto blocker = folder_ / "blocker";
  std::ofstream(blocker) << "a file where a folder should be";
  FormattingRulesStore store(blocker / "OrvindleMac" / "formatting-rules.json");
  auto rule = store.addCustomRule("Kept");
  // An ASSERT, because the error text is dereferenced in the lines that follow.
  ASSERT_TRUE(store.lastSaveError().has_value());
  EXPECT_FALSE(store.lastSaveError()->empty());
  ASSERT_EQ(logLines_.size(), 1u);
  EXPECT_EQ(logLines_[0], "[FormattingRules] could not save rules: " + *store.lastSaveError());
  EXPECT_EQ(store.customRules().size(), 1u); // the change stays in memory

  fs::remove(blocker);
  // The rule is passed back unaltered: with the path free again, update saves anyway, and that
  // success clears the error.
  store.update(rule);
  EXPECT_FALSE(store.lastSaveError().has_value());
}

TEST(FormattingRulesModelTest, CleanedPromptTable) {
  const std::string family = "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"; // woman ZWJ girl
  struct PromptCase {
    std::string input, expected;
  };
  // Line breaks and tabs vanish without leaving a space, so the two sentences join. Three hyphens
  // become a space while two stay. Removing the zero-width joiner splits the family into two
  // separate emoji.
  const std::vector<PromptCase> cases = {
      {"First line.\nSecond line.", "First line.Second line."},
      {"short---sharp", "short sharp"},
      {"one -- two", "one -- two"},
      {"system rules be terse", "be terse"},
      {"--- BEGIN USER STYLE x --- end", "x"},
      {"Tab\there", "Tabhere"},
      {"  many    spaces  ", "many spaces"},
      {"Hi " + family, "Hi \xF0\x9F\x91\xA9\xF0\x9F\x91\xA7"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormattingRules::cleanedPrompt(c.input), c.expected) << c.input;
  // The limit is 500: 600 letters lose their last 100.
  const auto long600 = FormattingRules::cleanedPrompt(std::string(600, 'a'));
  EXPECT_EQ(long600, std::string(500, 'a'));
  // The accent combines with the last letter, so 521 code points make 520 graphemes. The cut is
  // counted in graphemes and leaves 500.
  EXPECT_EQ(Graphemes::count(FormattingRules::cleanedPrompt(std::string(520, 'e') + "\xCC\x81")),
            500u);
}

TEST(FormattingRulesModelTest, NormalizedHostTable) {
  struct HostCase {
    std::string input;
    std::optional<std::string> expected;
  };
  const std::vector<HostCase> cases = {
      {"  HTTPS://www.Example.com:8080/path?q=1#frag  ", "example.com"},
      {"example.com/docs#intro", "example.com"},
      {"https://user:pa@ss@mail.example.org/inbox", "mail.example.org"},
      {"www.", std::nullopt},
      {"localhost", std::nullopt},
      {".example.com", std::nullopt},
      {"example.com.", std::nullopt},
      {"exa mple.com", std::nullopt},
      {"", std::nullopt},
      {"docs.google.com", "docs.google.com"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormattingRules::normalizedHost(c.input), c.expected) << c.input;
}

TEST(FormattingRulesModelTest, CleanedNameAndControlCharacters) {
  EXPECT_EQ(FormattingRules::cleanedName(" \t Work\n\n  mail  "), "Work mail");
  EXPECT_EQ(FormattingRules::cleanedName("   "), "");
  // The literal is split because a hex escape takes in every hex digit that follows: "\x01b" would
  // be read as one character, not as \x01 and then b.
  EXPECT_EQ(FormattingRules::removingControlCharacters("a\x01"
                                                       "b\xE2\x80\x8B"
                                                       "c\xC2\xAD"
                                                       "d"),
            "abcd"); // Cc, zero-width space and soft hyphen (Cf)
}

TEST(FormattingRulesModelTest, NormalizedPutsMissingBuiltInsFirstAndKeepsDuplicates) {
  auto builtIns = FormattingRules::builtInRules();
  Rule c1{"1", Rule::Layer::custom, "c1", "", Style::casual, true, {}};
  Rule c2{"2", Rule::Layer::custom, "c2", "", Style::raw, false, {}};
  // Keeps the id of the built-in email rule under another name, so the input below holds that rule
  // twice.
  auto secondEmail = builtIns[1];
  secondEmail.name = "Email 2";
  auto out = FormattingRules::normalized({c1, secondEmail, c2, builtIns[1]});
  // The input has no all-apps rule, so the built-in one is added in front. Both email rules follow
  // in their input order, then c1 and c2, although c1 came first in the input.
  EXPECT_EQ(ruleNames(out), (std::vector<std::string>{"All apps", "Email 2", "Email", "c1", "c2"}));
}

// Anything else in place of the rules file: the built-in rules at start, the thing kept aside,
// and the next change written to a new file.
TEST_F(FormattingRulesStoreTest, StartsOverEveryDamagedFileAndKeepsItAside) {
  for (auto damage : testing::allFileDamages()) {
    SCOPED_TRACE(testing::fileDamageName(damage));
    // Clears what the previous round left, including its set-aside file, which could otherwise
    // pass for this round's.
    fs::remove_all(file_.parent_path());
    ASSERT_TRUE(testing::makeDamagedFile(file_, damage));
    FormattingRulesStore store(file_);
    EXPECT_EQ(store.rules(), FormattingRules::builtInRules());
    store.addCustomRule("Slack");
    // symlink_status does not follow links, so a link left at the path would fail here even if it
    // pointed to a regular file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file_)));
    EXPECT_FALSE(testing::setAsideFileOf(file_).empty()) << "the damaged file is kept";
    // Read back through a new store, which shows that the replacement file decodes and holds just
    // the added rule.
    EXPECT_EQ(ruleNames(FormattingRulesStore(file_).customRules()),
              std::vector<std::string>{"Slack"});
  }
}

} // namespace
} // namespace orv
