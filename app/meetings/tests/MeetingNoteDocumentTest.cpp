/*
 * Checks how a meeting note is joined from a summary and a transcript and taken apart again into
 * paragraphs, speakers and people. The functions form a round trip: compose joins the texts, parts
 * splits them into a clean and a full reading, and renameSpeaker turns those parts into new text.
 * That text can go back into parts as the current version beside the unchanged stored one. The
 * functions are called statically on plain text, and the tests share only a constant transcript.
 */
#include "app/meetings/MeetingNoteDocument.h"

#include <gtest/gtest.h>

using namespace orv;
using Doc = MeetingNoteDocument;
using Side = MeetingParagraph::Side;

namespace {

TEST(MeetingNoteDocumentTest, compose) {
  EXPECT_EQ(Doc::compose(std::nullopt, "  x  "), "x");
  // A blank summary counts as none: the separator is left out and only the trimmed transcript
  // remains.
  EXPECT_EQ(Doc::compose(std::string("   "), "x"), "x");
  EXPECT_EQ(Doc::compose(std::string(" S\n"), "\nT "), "S\n\nTranscript\n\nT");
}

TEST(MeetingNoteDocumentTest, looksLikeTranscript) {
  EXPECT_TRUE(Doc::looksLikeTranscript("[00:01] 🙋 You: hi"));
  EXPECT_TRUE(Doc::looksLikeTranscript("👥 x"));
  EXPECT_TRUE(Doc::looksLikeTranscript("You: a\nThem: b"));
  // Text without a marker needs more than one "You:" line to pass; the pair of You and Them above
  // is enough.
  EXPECT_FALSE(Doc::looksLikeTranscript("You: a"));
  // The marker counts only with a space after it.
  EXPECT_FALSE(Doc::looksLikeTranscript("🙋You"));
  EXPECT_FALSE(Doc::looksLikeTranscript(std::string(4000, 'x') + "🙋 You: hi"));
  // Only the start of the text is examined. After 3998 letters the marker and its space are
  // characters 3999 and 4000 and are still seen; after 4000 letters the marker comes too late.
  EXPECT_TRUE(Doc::looksLikeTranscript(std::string(3998, 'x') + "🙋 You: hi"));
}

TEST(MeetingNoteDocumentTest, parseParagraphTable) {
  struct Case {
    std::string block;
    MeetingParagraph expected;
  };
  // A marker decides the side, even with an empty name. Without one, the names You and Them decide
  // it, and another name such as Sam gets no side. An unmarked name is accepted only in a narrow
  // form: "Sam Lee" with its space, the 33 letters, and "Note" without a time all stay in the
  // text. The dated stamp is not read as a time, so that whole block stays text.
  const std::vector<Case> cases{
      {"[03:07] 🙋 You: so we ship", {4, "03:07", "You", Side::you, "so we ship"}},
      {"[03:07] 👥 Sam: hi", {4, "03:07", "Sam", Side::them, "hi"}},
      {"[03:07] 👥 : hi", {4, "03:07", "", Side::them, "hi"}},
      {"[03:07] Sam: hi", {4, "03:07", "Sam", Side::none, "hi"}},
      {"[03:07] Them: hi", {4, "03:07", "Them", Side::them, "hi"}},
      {"You: hi", {4, std::nullopt, "You", Side::you, "hi"}},
      {"Note: remember this", {4, std::nullopt, std::nullopt, Side::none, "Note: remember this"}},
      {"[03:07] Sam Lee: hi", {4, "03:07", std::nullopt, Side::none, "Sam Lee: hi"}},
      {"[2024-03-07 10:00] You: hi",
       {4, std::nullopt, std::nullopt, Side::none, "[2024-03-07 10:00] You: hi"}},
      {"[03:37] (About 30 seconds here could not be transcribed.)",
       {4, "03:37", std::nullopt, Side::none, "(About 30 seconds here could not be transcribed.)"}},
      {"[00:01] " + std::string(33, 'x') + ": far",
       {4, "00:01", std::nullopt, Side::none, std::string(33, 'x') + ": far"}},
  };
  // The id 4 is supplied by the caller and comes back unchanged in each result.
  for (const auto& c : cases)
    EXPECT_EQ(Doc::parseParagraph(c.block, 4), c.expected) << c.block;
}

TEST(MeetingNoteDocumentTest, paragraphsMergeRunsAndDropGapsWhenClean) {
  const std::string text = "With: You, Sam\n\n[03:07] 🙋 You: a\n\n[03:12] 🙋 You: b\n\n"
                           "[03:40] (About 30 seconds here could not be transcribed.)\n\n"
                           "[04:00] 👥 Them: c\n\n[04:05] 🙋 You:   \n\nloose text";
  const std::vector<MeetingParagraph> clean{
      {0, "03:07", "You", Side::you, "a b"},
      {1, "04:00", "Them", Side::them, "c"},
      {2, "04:05", "You", Side::you, ""},
      {3, std::nullopt, std::nullopt, Side::none, "loose text"}};
  auto merged = Doc::paragraphs(text, true);
  // An empty spoken line still starts a run (it is merged into, not collected alone).
  ASSERT_EQ(merged.size(), 3u);
  // The lines at 03:07 and 03:12 are both from You, so they become one paragraph with the earlier
  // time and the texts joined by a space.
  EXPECT_EQ(merged[0], clean[0]);
  // Id 1 follows id 0 although a gap note was dropped between them: ids count the paragraphs kept,
  // not the blocks read.
  EXPECT_EQ(merged[1], clean[1]);
  EXPECT_EQ(merged[2].text, "loose text");
  const auto full = Doc::paragraphs(text, false);
  ASSERT_EQ(full.size(), 5u);
  // The full reading keeps the two You lines apart and the gap note in place, so the note has
  // index 2. The people line ahead of them takes no id.
  EXPECT_EQ(full[2], (MeetingParagraph{2, "03:40", std::nullopt, Side::none,
                                       "(About 30 seconds here could not be transcribed.)"}));
  EXPECT_EQ(full[4].id, 4);
}

TEST(MeetingNoteDocumentTest, peopleAndRender) {
  // The empty entry between two commas is skipped.
  EXPECT_EQ(Doc::people("With: You, Sam, , Kelly\n\n[00:01] 🙋 You: hi"),
            (std::vector<std::string>{"You", "Sam", "Kelly"}));
  EXPECT_TRUE(Doc::people("[00:01] With: You").empty());
  // Rendering writes time and name but no side marker. A paragraph with neither time nor speaker
  // comes out as its bare text.
  EXPECT_EQ(Doc::render({{0, "03:07", "Sam", Side::them, "hi"},
                         {1, std::nullopt, std::nullopt, Side::none, "note"}}),
            "[03:07] Sam: hi\n\nnote");
}

// Holds a people line, a filler word and two Them lines in a row, so that the clean and full
// readings differ in both wording and number of paragraphs.
const std::string transcript = "With: You, Sam\n\n[03:07] 🙋 You: um so we ship\n\n"
                               "[03:12] 👥 Them: hi\n\n[03:14] 👥 Them: ok";

TEST(MeetingNoteDocumentTest, partsOfATranscriptAlone) {
  const auto parts = Doc::parts(transcript, std::nullopt);
  EXPECT_FALSE(parts.summary);
  EXPECT_EQ(parts.fullSource, transcript);
  // Cleaning removes "um" and capitalises each line but leaves the lines separate. Only the clean
  // paragraph list joins the two Them lines, hence two entries there against three in the full
  // list.
  EXPECT_EQ(parts.cleanSource, "With: You, Sam\n\n[03:07] 🙋 You: So we ship\n\n"
                               "[03:12] 👥 Them: Hi\n\n[03:14] 👥 Them: Ok");
  ASSERT_EQ(parts.clean.size(), 2u);
  EXPECT_EQ(parts.clean[1].text, "Hi Ok");
  EXPECT_EQ(parts.full.size(), 3u);
  // People come from the "With:" line and speakers from the paragraph heads, which is why Sam
  // appears here and Them below.
  EXPECT_EQ(parts.people, (std::vector<std::string>{"You", "Sam"}));
  EXPECT_EQ(parts.speakers,
            (std::vector<MeetingNoteSpeaker>{{Side::you, "You", 1}, {Side::them, "Them", 2}}));
  // A current text equal to the stored one after trimming, or empty, changes nothing.
  EXPECT_EQ(Doc::parts(transcript, "  " + transcript + "\n"), parts);
  EXPECT_EQ(Doc::parts(transcript, std::string("  ")), parts);
}

TEST(MeetingNoteDocumentTest, partsReadTheSummaryFromEitherText) {
  const auto stored = Doc::compose(std::string("Summary\nOld"), transcript);
  const auto fromStored = Doc::parts(stored, std::nullopt);
  EXPECT_EQ(fromStored.summary, "Summary\nOld");
  EXPECT_EQ(fromStored.fullSource, transcript);

  const auto edited = Doc::compose(std::string("Edited "), "[03:07] 🙋 Kelly: mine");
  // With a readable current text, the summary and the clean source come from it and not from the
  // stored note. The same trimming and capitalising apply to it.
  const auto fromCurrent = Doc::parts(stored, edited);
  EXPECT_EQ(fromCurrent.summary, "Edited");
  EXPECT_EQ(fromCurrent.cleanSource, "[03:07] 🙋 Kelly: Mine");
  EXPECT_EQ(fromCurrent.full[0].speaker, "Kelly"); // relabelled from the clean text

  // Free text that does not read as a transcript is ignored.
  EXPECT_EQ(Doc::parts(stored, std::string("just notes")), fromStored);

  // A "summary" that itself reads as a transcript is no summary.
  const auto odd = "[00:01] 🙋 You: a" + std::string(Doc::separator) + "b";
  const auto oddParts = Doc::parts(odd, std::nullopt);
  EXPECT_FALSE(oddParts.summary);
  // The whole text is then taken as transcript, so the separator's own word becomes a paragraph
  // between the spoken line and "b".
  ASSERT_EQ(oddParts.full.size(), 3u);
  EXPECT_EQ(oddParts.full[1],
            (MeetingParagraph{1, std::nullopt, std::nullopt, Side::none, "Transcript"}));
}

TEST(MeetingNoteDocumentTest, renameSpeakerRefusals) {
  const auto parts = Doc::parts(transcript, std::nullopt);
  EXPECT_FALSE(Doc::renameSpeaker(parts, Side::them, std::string(41, 'x')));
  // Forty characters is the longest name accepted.
  EXPECT_TRUE(Doc::renameSpeaker(parts, Side::them, std::string(40, 'x')));
  // Paragraphs without a side have no speaker to rename.
  EXPECT_FALSE(Doc::renameSpeaker(parts, Side::none, "Sam"));
  // The name is trimmed before it is compared, so this equals the present label and would change
  // nothing.
  EXPECT_FALSE(Doc::renameSpeaker(parts, Side::them, " Them "));
  // Once colons and white space are removed, no name is left.
  EXPECT_FALSE(Doc::renameSpeaker(parts, Side::them, " :\n "));
  const auto themOnly = Doc::parts("[00:01] 👥 Them: hi", std::nullopt);
  // A side that has no paragraph in the transcript cannot be renamed.
  EXPECT_FALSE(Doc::renameSpeaker(themOnly, Side::you, "Kelly"));
  // A colon would end the head too early when the text is read again, so it is taken out of the
  // name.
  EXPECT_EQ(Doc::renameSpeaker(themOnly, Side::them, "Dr: Lee"), "[00:01] 👥 Dr Lee: Hi");
}

TEST(MeetingNoteDocumentTest, renameSpeakerRewritesHeadsAndSummary) {
  const auto stored =
      Doc::compose(std::string("Them said hi to Sam.\n- Send deck (Them)"), transcript);
  const auto parts = Doc::parts(stored, std::nullopt);
  const auto renamed = Doc::renameSpeaker(parts, Side::them, "Sam");
  ASSERT_TRUE(renamed);
  // In the summary only the bracketed "(Them)" changes. "Them" at the start of the sentence stays,
  // since it can be an ordinary word and not a label. The transcript is written from the cleaned
  // text, and its people line stays as it was.
  EXPECT_EQ(*renamed, "Them said hi to Sam.\n- Send deck (Sam)\n\nTranscript\n\nWith: You, Sam"
                      "\n\n[03:07] 🙋 You: So we ship\n\n[03:12] 👥 Sam: Hi\n\n[03:14] 👥 Sam: Ok");
  // The stored note still says Them. The new label reaches the full paragraphs through the current
  // text passed beside it.
  const auto after = Doc::parts(stored, renamed);
  EXPECT_EQ(after.speakers[1].label, "Sam");
  EXPECT_EQ(after.full[1].speaker, "Sam");
  EXPECT_EQ(after.clean[1].speaker, "Sam");
  EXPECT_EQ(after.people, (std::vector<std::string>{"You", "Sam"}));

  // A named side: whole words of the old name change, "$" in the new name stays literal.
  const auto again = Doc::renameSpeaker(after, Side::them, "A$1n\\");
  ASSERT_TRUE(again);
  // Sam is a real name, so each whole word changes, including the one that stood in the summary
  // before the first rename.
  EXPECT_EQ(again->substr(0, again->find("\n\nTranscript")),
            "Them said hi to A$1n\\.\n- Send deck (A$1n\\)");
  const auto samParts = Doc::parts(
      Doc::compose(std::string("Sam's plan, not Samuel's"), "[00:01] 👥 Sam: hi"), std::nullopt);
  // The apostrophe ends the word, so "Sam's" changes, while "Samuel's" only begins with the name
  // and stays.
  EXPECT_EQ(Doc::renameSpeaker(samParts, Side::them, "Ann"),
            "Ann's plan, not Samuel's\n\nTranscript\n\n[00:01] 👥 Ann: Hi");
}

TEST(MeetingNoteDocumentTest, renameSpeakerOnUnmarkedHeads) {
  // Here one line break, not a blank line, parts the paragraphs. The rename keeps that layout and
  // adds no marker.
  const auto parts = Doc::parts("[00:01] Them: hi\n[00:02] Them: again", std::nullopt);
  EXPECT_EQ(Doc::renameSpeaker(parts, Side::them, "Sam"), "[00:01] Sam: Hi\n[00:02] Sam: Again");
}

} // namespace
