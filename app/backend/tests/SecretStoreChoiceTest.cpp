#include "platform/keychain/SecretStoreChoice.h"
#include "platform/keychain/ScriptedSecretStore.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace orv;
using Presence = SecretServiceStore::Presence;

namespace {

// A choice over two scripted stores, its probe answering from a script (then its last answer).
struct ScriptedChoice {
  explicit ScriptedChoice(std::deque<Presence> script) : answers(std::move(script)) {}

  std::deque<Presence> answers;
  int probes = 0, secretServicesMade = 0, fileStoresMade = 0;
  ScriptedSecretStore* secretService = nullptr;
  ScriptedSecretStore* files = nullptr;
  SecretStoreChoice choice{[this] {
                             ++probes;
                             Presence p = answers.front();
                             if (answers.size() > 1)
                               answers.pop_front();
                             return p;
                           },
                           [this] {
                             ++secretServicesMade;
                             auto s = std::make_unique<ScriptedSecretStore>();
                             secretService = s.get();
                             return s;
                           },
                           [this] {
                             ++fileStoresMade;
                             auto s = std::make_unique<ScriptedSecretStore>();
                             files = s.get();
                             return s;
                           }};
};

TEST(SecretStoreChoice, ASureAnswerChoosesOnceAndForAll) {
  struct Case {
    Presence presence;
    bool secretService;
  };
  for (const Case c : {Case{Presence::running, true}, Case{Presence::none, false}}) {
    ScriptedChoice s({c.presence, Presence::noAnswer});
    EXPECT_TRUE(s.choice.save("svc", "acct", "v"));
    EXPECT_EQ(s.choice.readChecked("svc", "acct").value, "v");
    EXPECT_TRUE(s.choice.remove("svc", "acct"));
    EXPECT_EQ(s.probes, 1);
    EXPECT_EQ(s.secretServicesMade, c.secretService ? 1 : 0);
    EXPECT_EQ(s.fileStoresMade, c.secretService ? 0 : 1);
  }
}

// A bus that answers late is neither the Secret Service nor its absence: nothing is read or
// stored anywhere (a file store chosen then would hold new secrets that replace the real ones),
// and the next call asks again.
TEST(SecretStoreChoice, ABusThatDoesNotAnswerChoosesNothingYet) {
  ScriptedChoice s({Presence::noAnswer, Presence::noAnswer, Presence::running});
  EXPECT_EQ(s.choice.readChecked("svc", "acct").status, SecretRead::Status::unreadable);
  EXPECT_FALSE(s.choice.save("svc", "acct", "v"));
  EXPECT_EQ(s.fileStoresMade + s.secretServicesMade, 0);
  EXPECT_EQ(s.probes, 2);

  EXPECT_EQ(s.choice.kind(), "scripted");
  ASSERT_EQ(s.secretServicesMade, 1);
  EXPECT_EQ(s.choice.readChecked("svc", "acct").status, SecretRead::Status::absent);
  EXPECT_TRUE(s.choice.save("svc", "acct", "v"));
  EXPECT_EQ(s.secretService->read("svc", "acct"), "v");
  EXPECT_EQ(s.probes, 3);
  EXPECT_EQ(s.fileStoresMade, 0);
}

TEST(SecretStoreChoice, ItsKindSaysWhenNothingIsChosen) {
  ScriptedChoice s({Presence::noAnswer});
  EXPECT_EQ(s.choice.kind(), "undecided");
  EXPECT_FALSE(s.choice.remove("svc", "acct"));
}

// The store a run used is remembered; the next run that finds the other one reads the
// remembered one first. Files to a keyring that runs now: the secrets move over (the files
// again while it cannot take them); a remembered keyring that does not run: nothing is chosen,
// never the empty files.
TEST(SecretStoreChoice, TheRememberedStoreIsReadFirstAndItsSecretsMoveOver) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    std::optional<std::string> remembered;
    Presence presence;
    bool filesHoldToken, keyringLocked;
    // What the run reads, where the token ends up, what is remembered after.
    SecretRead::Status read;
    bool inKeyring, inFiles;
    std::optional<std::string> rememberedAfter;
  };
  using S = SecretRead::Status;
  const Case cases[] = {
      {"a first run with a keyring", std::nullopt, Presence::running, false, false, S::absent,
       false, false, "secret-service"},
      {"the files last time, a keyring now", "file", Presence::running, true, false, S::found, true,
       false, "secret-service"},
      {"an earlier version's files, a keyring now", std::nullopt, Presence::running, true, false,
       S::found, true, false, "secret-service"},
      {"the files last time, a keyring now but locked", "file", Presence::running, true, true,
       S::found, false, true, "file"},
      {"the keyring last time, none now", "secret-service", Presence::none, true, false,
       S::unreadable, false, true, "secret-service"},
      {"the files last time and now", "file", Presence::none, true, false, S::found, false, true,
       "file"},
  };
  const fs::path folder =
      fs::temp_directory_path() / ("orv-choice-memory-" + std::to_string(::getpid()));
  for (const Case& c : cases) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path memory = folder / "secret-store";
    if (c.remembered)
      std::ofstream(memory) << *c.remembered;
    auto keyring = std::make_shared<ScriptedSecretStore>();
    keyring->failSaves = c.keyringLocked;
    auto files = std::make_shared<ScriptedSecretStore>();
    if (c.filesHoldToken)
      files->save("svc", "authToken", "token");
    struct Shared final : SecretStore { // hands out a store the test keeps
      std::shared_ptr<ScriptedSecretStore> s;
      explicit Shared(std::shared_ptr<ScriptedSecretStore> store) : s(std::move(store)) {}
      bool store(SecretLocation l, const std::string& v, const std::string& a,
                 std::string_view x) override {
        return s->store(l, v, a, x);
      }
      SecretRead find(SecretLocation l, const std::string& v, const std::string& a) override {
        return s->find(l, v, a);
      }
      bool erase(SecretLocation l, const std::string& v, const std::string& a) override {
        return s->erase(l, v, a);
      }
      std::string kind() const override { return "shared"; }
      std::vector<SecretName> list() override { return s->list(); }
    };
    SecretStoreChoice choice([&] { return c.presence; },
                             [&] { return std::make_unique<Shared>(keyring); },
                             [&] { return std::make_unique<Shared>(files); }, memory);
    EXPECT_EQ(choice.readChecked("svc", "authToken").status, c.read) << c.what;
    EXPECT_EQ(keyring->read("svc", "authToken").has_value(), c.inKeyring) << c.what;
    EXPECT_EQ(files->read("svc", "authToken").has_value(), c.inFiles) << c.what;
    std::ifstream in(memory);
    std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(after, c.rememberedAfter.value_or("")) << c.what;
    if (c.read == S::unreadable)
      EXPECT_FALSE(choice.save("svc", "authToken", "new")) << c.what << ": nothing is chosen";
  }
  fs::remove_all(folder);
}

} // namespace
