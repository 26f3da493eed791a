#include "platform/keychain/SecretStoreChoice.h"
#include "platform/keychain/ScriptedSecretStore.h"

#include <gtest/gtest.h>

#include <deque>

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

} // namespace
