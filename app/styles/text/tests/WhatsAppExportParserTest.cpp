/*
 * Checks the way from the bytes of a WhatsApp chat export to messages and senders.
 * decodeExportText turns the bytes into UTF-8, parse finds the header lines, joins the lines that
 * follow to their message and drops system texts, and senders counts what remains. Tests build
 * exports from one valid header, so a failure points to the part that varies.
 */
#include "app/styles/text/WhatsAppExportParser.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

namespace W = WhatsAppExportParser;
using Messages = std::vector<W::Message>;

using namespace std::literals;

const std::string header = "[31/01/2024, 9:15:07 pm] ";

TEST(WhatsAppExportParser, HeaderForms) {
  // Brackets or a dash, 12 or 24 hours, either order of day and month, a narrow no-break space and
  // invisible marks at the edges must all give the same message. The date is read only to
  // recognise the header; the expected message holds just sender and text.
  const std::string forms[] = {
      "[31/01/2024, 9:15:07\u202Fpm] Ann: hello",
      "[31/01/2024, 9:15:07 pm] Ann: hello",
      "[31/01/2024 9:15 PM] Ann: hello",
      "[1.2.24, 09.15.07 a.m.] Ann: hello",
      "31/01/2024, 21:15 - Ann: hello",
      "31/01/2024, 21:15 \u2013 Ann: hello",
      "1/31/24, 9:15\u202FPM - Ann: hello",
      "\u200E[31/01/2024, 9:15:07 pm] \u200FAnn: hello\uFEFF",
  };
  for (const auto& line : forms)
    EXPECT_EQ(W::parse(line), (Messages{{"Ann", "hello"}})) << line;

  // With no message before them these lines have nothing to continue, so a line that is not a
  // header leaves the result empty.
  const std::string notHeaders[] = {
      "31/01/2024, 21:15 Ann: hello",    // no dash
      "31/01/2024 - Ann: hello",         // no time
      "[31/01/2024, 9:15:07 pm Ann: hi", // no closing bracket
  };
  for (const auto& line : notHeaders)
    EXPECT_TRUE(W::parse(line).empty()) << line;
}

TEST(WhatsAppExportParser, LinesAndContinuations) {
  // The notice before the first header belongs to nobody and is dropped. Blank lines inside a
  // message are kept, while the line break that ends it is not.
  const std::string lf = "Messages and calls are end-to-end encrypted.\n" + header +
                         "Ann: first\nsecond\n\nthird\n" + header + "Bob: hi there\n";
  const Messages expected{{"Ann", "first\nsecond\n\nthird"}, {"Bob", "hi there"}};
  EXPECT_EQ(W::parse(lf), expected);
  std::string crlf;
  // The same export with Windows line ends must give the same messages, with no carriage return
  // left in a text.
  for (char c : lf)
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(W::parse(crlf), expected);

  // A header line that gives no message drops the lines after it up to the next header.
  const std::string sixty(60, 'x'), sixtyOne(61, 'x');
  // Three headers fail, for want of a sender, for a blank one and for one of 61 characters. "stray
  // line" and "more" must vanish with them and not join another message.
  const std::string text = header + "You created group \"Trip\"\nstray line\n" + header +
                           " \t: a\n" + header + sixtyOne + ": long\nmore\n" + header + sixty +
                           ": kept";
  EXPECT_EQ(W::parse(text), (Messages{{sixty, "kept"}}));
}

TEST(WhatsAppExportParser, CleaningAndSystemTexts) {
  // System phrases match in any case and behind an invisible mark. Length protects real messages:
  // a location text is dropped at 38 characters and kept at 39, and one ending in "omitted" is
  // kept at 42. A link alone gives no message, but a link inside a sentence stays.
  struct Case {
    std::string raw;
    std::optional<std::string> text; // nothing: no message
  } cases[] = {
      {"<attached: 00000012-PHOTO-2024-01-31.jpg>", std::nullopt},
      {"look at this\n  <Attached: 00000012-PHOTO.jpg>", "look at this"},
      {"IMG_0001.JPG (file attached)\nnice", "nice"},
      {"fine by me <This message was edited>", "fine by me"},
      {"image omitted", std::nullopt},
      {"<Media omitted>", std::nullopt},
      {"This message was deleted", std::nullopt},
      {"MISSED VOICE CALL", std::nullopt},
      {"\u200Evideo call", std::nullopt},
      {"location: https://maps.google.com/?q=1", std::nullopt}, // 38 characters
      {"location: https://maps.google.com/?q=12", "location: https://maps.google.com/?q=12"},
      {"Sticker and a GIF omitted", std::nullopt}, // ends with omitted, under 40
      {"that part of the story was quietly omitted", "that part of the story was quietly omitted"},
      {"https://example.com/x", std::nullopt},
      {"see https://example.com/x later", "see https://example.com/x later"},
      {"null", std::nullopt},
      {"ok", "ok"},
  };
  for (const auto& c : cases) {
    auto messages = W::parse(header + "Ann: " + c.raw);
    if (!c.text) {
      EXPECT_TRUE(messages.empty()) << c.raw;
      continue;
    }
    EXPECT_EQ(messages, (Messages{{"Ann", *c.text}})) << c.raw;
  }
  // When only an attachment mark was there, cleaning leaves empty text, and parse gives no message
  // for that.
  EXPECT_EQ(W::cleanText("  \n<attached: a.pdf>\n"), "");
  // Adding or removing a phrase means changing this count.
  EXPECT_EQ(W::systemPhrases().size(), 21u);
}

TEST(WhatsAppExportParser, SendersByCount) {
  // Names are added out of order, so the expected result proves the sorting: highest count first,
  // and equal counts by name, Ann before Zoe.
  Messages messages;
  for (int i = 0; i < 5; ++i)
    messages.push_back({"Zoe", "z"});
  for (int i = 0; i < 9; ++i)
    messages.push_back({"Max", "m"});
  for (int i = 0; i < 5; ++i)
    messages.push_back({"Ann", "a"});
  EXPECT_EQ(W::senders(messages), (std::vector<W::Sender>{{"Max", 9}, {"Ann", 5}, {"Zoe", 5}}));
  EXPECT_TRUE(W::senders({}).empty());
}

TEST(WhatsAppExportParser, DecodesUtf8AndUtf16) {
  const std::string utf8 = header + "Ann: café ☕";
  // Builds the export as UTF-16 in either byte order, with or without a byte order mark, by
  // splitting each unit into its high and low byte.
  auto utf16 = [&](bool bigEndian, bool mark) {
    // The text's code points are all in the basic plane.
    std::u16string units = u"[31/01/2024, 9:15:07 pm] Ann: café ☕";
    std::string bytes;
    if (mark)
      bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t u : units) {
      const char hi = char(u >> 8), lo = char(u & 0xFF);
      bytes += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
    }
    return bytes;
  };
  // Text that is already UTF-8 passes through unchanged.
  EXPECT_EQ(W::decodeExportText(utf8), utf8);
  EXPECT_EQ(W::decodeExportText(utf16(false, true)), utf8);
  EXPECT_EQ(W::decodeExportText(utf16(true, true)), utf8);
  EXPECT_EQ(W::decodeExportText(utf16(false, false)), utf8); // little-endian without a mark
  EXPECT_EQ(W::parse(*W::decodeExportText(utf16(false, true))), (Messages{{"Ann", "café ☕"}}));
  // The sv suffix keeps the zero bytes; a plain literal would end at the first one and test a
  // shorter input.
  EXPECT_FALSE(W::decodeExportText("\xFF\xFE\x00"sv));     // odd length
  EXPECT_FALSE(W::decodeExportText("\xFF\xFE\x00\xD8"sv)); // lone surrogate
  EXPECT_EQ(W::description(W::ImportError::unreadable),
            "That file could not be read. Export the chat again from WhatsApp and drop the .txt "
            "or .zip here.");
  EXPECT_EQ(W::description(W::ImportError::noMessages),
            "No messages were found in that file. Check it is a WhatsApp chat export.");
}

} // namespace
} // namespace orv
