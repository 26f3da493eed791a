// The first-use card's model: which pastes it takes, what it says about the others, the stage
// flow and the answers it hands back, over a pasteboard of the test's own.
#include "app/styles/FirstUseStyleModel.h"
#include "platform/paste/ScriptedPasteboard.h"

#include <gtest/gtest.h>

namespace orv::first_use_model_test {
namespace {

using Stage = FirstUseStyleModel::Stage;
using Kind = FirstUseStyle::PasteKind;

FirstUseAsk askOf(Kind kind) {
  FirstUseAsk ask;
  ask.context = {"Mail", std::string("org.example.Mail"), std::string("WWW.Example.com")};
  ask.askKey = "org.example.Mail";
  ask.ids = {"org.example.Mail"};
  ask.name = "Mail";
  ask.kind = kind;
  return ask;
}

// A model over its own pasteboard, already loaded with a question. The pasteboard is declared
// first because the model is built from it, and the finish handler captures `this`, so a Fixture
// must stay where it was created.
struct Fixture {
  ScriptedPasteboard pasteboard;
  FirstUseStyleModel model{pasteboard};
  std::vector<FirstUseOutcome> finished;
  explicit Fixture(Kind kind = Kind::other) {
    model.load(askOf(kind), "Sam");
    model.onFinish = [this](const FirstUseOutcome& outcome) { finished.push_back(outcome); };
  }
  // Sets the clipboard and pastes in one step; none stands for a clipboard without text.
  void paste(std::optional<std::string> text) {
    pasteboard.current = std::move(text);
    model.pasteFromClipboard();
  }
};

TEST(FirstUseStyleModelTest, LoadTakesTheQuestion) {
  Fixture f(Kind::email);
  EXPECT_EQ(f.model.appName, "Mail");
  EXPECT_EQ(f.model.bundleId, std::optional<std::string>("org.example.Mail"));
  EXPECT_EQ(f.model.host, std::optional<std::string>("example.com"));
  EXPECT_EQ(f.model.kind, Kind::email);
  EXPECT_EQ(f.model.userName, "Sam");
  // The size in place before a controller has measured a screen.
  EXPECT_EQ(f.model.notch.get(), (FirstUseStyleModel::Size{185, 32}));
}

TEST(FirstUseStyleModelTest, PastesAcceptedAndRefused) {
  // One below and exactly at the limit: 19 characters are refused, 20 are accepted.
  const std::string nineteen(19, 'a');
  const std::string twenty(20, 'b');
  struct Case {
    Kind kind;
    std::optional<std::string> clipboard;
    std::optional<std::string> message; // none: accepted
    // What is kept after trimming; left empty in the rows that are refused.
    std::string stored;
  } cases[] = {
      {Kind::other, nineteen, "That one is a bit short. Paste a whole message.", ""},
      {Kind::message, nineteen, "That one is a bit short. Paste a whole message.", ""},
      {Kind::email, nineteen, "That one is a bit short. Paste a whole email.", ""},
      {Kind::other, twenty, std::nullopt, twenty},
      // Spaces and line breaks round the text neither count nor are kept.
      {Kind::other, " \n\t" + nineteen + "\n ", "That one is a bit short. Paste a whole message.",
       ""},
      {Kind::other, "  \r\n" + twenty + "\n\n", std::nullopt, twenty},
      // Four user-perceived characters made of eight code points each count as four.
      {Kind::other, std::string(19, 'x') + "e\u0301", std::nullopt,
       std::string(19, 'x') + "e\u0301"},
      {Kind::other, std::nullopt, "Nothing to paste. Copy something you wrote first.", ""},
      {Kind::email, std::string(" \n "), "Nothing to paste. Copy an email you wrote first.", ""},
      {Kind::message, std::string(""), "Nothing to paste. Copy a message you wrote first.", ""},
  };
  for (const auto& c : cases) {
    // A fresh model for each row, so no sample counts as a duplicate of an earlier one.
    Fixture f(c.kind);
    f.paste(c.clipboard);
    SCOPED_TRACE(c.clipboard.value_or("(none)"));
    EXPECT_EQ(f.model.message.get(), c.message);
    // A refusal leaves the card in the ask stage with nothing stored; an accepted paste moves it
    // to read and fills the chips.
    if (c.message) {
      EXPECT_TRUE(f.model.pastes.get().empty());
      EXPECT_EQ(f.model.stage.get(), Stage::ask);
    } else {
      EXPECT_EQ(f.model.pastes.get(), std::vector<std::string>{c.stored});
      EXPECT_EQ(f.model.stage.get(), Stage::read);
      EXPECT_FALSE(f.model.chips.get().empty());
    }
  }
}

TEST(FirstUseStyleModelTest, DuplicatesAndLongSamples) {
  Fixture f;
  const std::string sample = "Are we still on for Friday at ten?";
  f.paste(sample);
  // The text is trimmed before it is compared, so the added line break and space don't make it a
  // new sample.
  f.paste("\n" + sample + " ");
  EXPECT_EQ(f.model.message.get(), std::optional<std::string>("Already got that one."));
  EXPECT_EQ(f.model.pastes.get(), std::vector<std::string>{sample});

  Fixture g;
  std::string big;
  for (int i = 0; i < 2500; ++i)
    big += "abcdefghi ";
  // Ends the text in a letter, so trimming takes nothing away and the full 2500 * 10 + 1 = 25001
  // characters reach the length cap.
  big += "z";
  ASSERT_EQ(big.size(), 25001u);
  g.paste(big);
  ASSERT_EQ(g.model.pastes.get().size(), 1u);
  // A long sample is cut to its first 20000 characters, not refused. The cut falls after a whole
  // "abcdefghi " group, so the kept text ends in a space: it is not trimmed again after the cut.
  EXPECT_EQ(g.model.pastes.get()[0], big.substr(0, 20000));
}

TEST(FirstUseStyleModelTest, RefusedPasteInReadChangesOnlyTheMessage) {
  Fixture f;
  f.paste("Are we still on for Friday at ten?");
  // These are copies, so they still hold the old values if the model changes.
  const auto pastes = f.model.pastes.get();
  const auto chips = f.model.chips.get();
  int stageChanges = 0, pasteChanges = 0, chipChanges = 0, messageChanges = 0;
  f.model.stage.changed.connect([&] { ++stageChanges; });
  f.model.pastes.changed.connect([&] { ++pasteChanges; });
  f.model.chips.changed.connect([&] { ++chipChanges; });
  f.model.message.changed.connect([&] { ++messageChanges; });
  f.paste(std::nullopt);
  EXPECT_EQ(f.model.stage.get(), Stage::read);
  EXPECT_EQ(f.model.pastes.get(), pastes);
  EXPECT_EQ(f.model.chips.get(), chips);
  // The message changes once, with no passing state that would make the card redraw twice.
  EXPECT_EQ(messageChanges, 1);
  EXPECT_EQ(stageChanges + pasteChanges + chipChanges, 0);
  // "Add another" clears the message before the ask content shows.
  f.model.addAnother();
  EXPECT_EQ(f.model.message.get(), std::nullopt);
  EXPECT_EQ(f.model.stage.get(), Stage::ask);
  // Back returns to the samples unchanged; another paste in read adds and stays in read.
  f.model.showSamples();
  EXPECT_EQ(f.model.stage.get(), Stage::read);
  EXPECT_EQ(f.model.pastes.get(), pastes);
  f.paste("A second message, long enough to keep.");
  EXPECT_EQ(f.model.pastes.get().size(), 2u);
  EXPECT_EQ(f.model.stage.get(), Stage::read);
}

TEST(FirstUseStyleModelTest, AnswersAndSubtitles) {
  Fixture f(Kind::message);
  // Without this guard an empty set of samples would go out as an answer.
  f.model.confirm(); // no samples: nothing delivered
  EXPECT_TRUE(f.finished.empty());
  f.paste("Are we still on for Friday at ten?");
  EXPECT_EQ(f.model.readSubtitle(), "From 1 message");
  f.model.confirm();
  ASSERT_EQ(f.finished.size(), 1u);
  EXPECT_EQ(f.finished[0], FirstUseOutcome::ofPasted({"Are we still on for Friday at ten?"}));
  // Confirming does not clear the samples, so these two bring the count to three.
  f.paste("Second one: see you at the station.");
  f.paste("Third one: running ten minutes late.");
  EXPECT_EQ(f.model.readSubtitle(), "From 3 messages");
  // A preset goes out as it is, even while samples are held.
  f.model.choose(FirstUseOutcome::ofPreset(OnboardingStylePreset::professional));
  EXPECT_EQ(f.finished.back(), FirstUseOutcome::ofPreset(OnboardingStylePreset::professional));

  Fixture e(Kind::email);
  e.paste("Please find the report attached below.");
  // The noun follows the kind (message, email or sample) and gets its plural from two on.
  EXPECT_EQ(e.model.readSubtitle(), "From 1 email");
  Fixture o(Kind::other);
  o.paste("Please find the report attached below.");
  o.paste("Notes from the planning session today.");
  EXPECT_EQ(o.model.readSubtitle(), "From 2 samples");

  // Without a handler nothing is delivered and nothing fails.
  o.model.onFinish = nullptr;
  o.model.choose(FirstUseOutcome::ofSkip());
  o.model.confirm();
}

TEST(FirstUseStyleModelTest, ASecondQuestionStartsEmpty) {
  Fixture f;
  // Together these pastes leave a sample, the read stage and a pending message behind, so each
  // check after load() has something that had to be reset.
  f.paste(std::nullopt);
  f.paste("Are we still on for Friday at ten?");
  f.paste(std::nullopt);
  f.model.isOpen.set(true);
  f.model.load(askOf(Kind::message), "Sam");
  EXPECT_EQ(f.model.stage.get(), Stage::ask);
  EXPECT_TRUE(f.model.pastes.get().empty());
  EXPECT_TRUE(f.model.chips.get().empty());
  EXPECT_EQ(f.model.message.get(), std::nullopt);
  EXPECT_TRUE(f.model.isOpen.get()); // left to the controller
}

} // namespace
} // namespace orv::first_use_model_test
