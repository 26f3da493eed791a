// Text out of documents made by the test, and the zip reader's caps.
#include "platform/documents/DocumentText.h"
#include "platform/documents/RtfReader.h"
#include "platform/documents/ZipArchive.h"
#include "platform/documents/tests/DocumentFixtures.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// Two paragraphs, each ending in a line feed. The second joins "See you " with its trailing space,
// a tab and "soon"; the field instruction "HYPERLINK" must not appear in the result.
const std::string docxBody =
    R"(<?xml version="1.0"?><w:document xmlns:w="urn:w"><w:body>)"
    R"(<w:p><w:r><w:t>Hi Sam,</w:t></w:r></w:p>)"
    R"(<w:p><w:r><w:t xml:space="preserve">See you </w:t><w:tab/><w:t>soon</w:t></w:r>)"
    R"(<w:r><w:instrText>HYPERLINK</w:instrText></w:r></w:p></w:body></w:document>)";
// The heading and the paragraph each end a line, `text:c="2"` becomes two spaces and the line
// break a line feed, which gives "Notes", "One  two" and "three" on separate lines.
const std::string odtBody =
    R"(<?xml version="1.0"?><office:document-content xmlns:office="urn:o" xmlns:text="urn:t">)"
    R"(<office:body><office:text><text:h>Notes</text:h>)"
    R"(<text:p>One<text:s text:c="2"/>two<text:line-break/>three</text:p>)"
    R"(</office:text></office:body></office:document-content>)";

// Runs every reader through one table. A row whose `text` is empty expects the reader to give
// nothing, which covers both input of the wrong kind and a well-formed PDF that draws only a line.
TEST(DocumentTextTest, EachKindGivesItsText) {
  struct KindRow {
    std::string name;
    std::optional<std::string> (*read)(std::string_view);
    std::string bytes;
    std::optional<std::string> text;
  };
  // In the html row the first line feed comes from the end of the p and the second from br; "two"
  // sits directly in the body, which is not a block, so none follows it. In the rtf row, byte e9
  // becomes the two UTF-8 bytes of an accented e, and the dash replaces its "?" fallback.
  const std::vector<KindRow> rows = {
      {"pdf", &DocumentText::pdf, test::makePdf("BT /F1 12 Tf 72 720 Td (Hello there) Tj ET"),
       "Hello there"},
      {"pdf without text", &DocumentText::pdf, test::makePdf("0 0 m 100 100 l S"), std::nullopt},
      {"not a pdf", &DocumentText::pdf, "plain words", std::nullopt},
      {"docx", &DocumentText::docx, test::makeZip({{"word/document.xml", docxBody}}),
       "Hi Sam,\nSee you \tsoon\n"},
      {"docx without its document", &DocumentText::docx, test::makeZip({{"a.xml", docxBody}}),
       std::nullopt},
      {"docx of plain text", &DocumentText::docx, "Dear Sam, plain text", std::nullopt},
      {"odt", &DocumentText::odt, test::makeZip({{"content.xml", odtBody}}),
       "Notes\nOne  two\nthree\n"},
      {"html", &DocumentText::html,
       "<html><head><title>T</title><style>p{}</style></head><body><p>Hi &amp; bye</p>"
       "<script>x()</script>line<br>two</body></html>",
       "Hi & bye\nline\ntwo"},
      {"rtf", &DocumentText::rtf,
       R"({\rtf1\ansi{\fonttbl{\f0 Helvetica;}}{\*\generator x;}\f0 Caf\'e9 \u8212?ok\par )"
       R"(Two\{\}\tab end})",
       "Caf\xC3\xA9 \xE2\x80\x94ok\nTwo{}\tend"},
      {"not rtf", &DocumentText::rtf, "plain", std::nullopt},
  };
  for (const auto& row : rows) {
    auto text = row.read(row.bytes);
    // The looser search applies only when the pdf row gave some text; if it gave nothing, the
    // exact comparison below fails and prints the row's name.
    if (row.text && text && row.name == "pdf")
      EXPECT_NE(text->find(*row.text), std::string::npos) << *text; // poppler may add a break
    else
      EXPECT_EQ(text, row.text) << row.name;
  }
}

TEST(DocumentTextTest, TheZipReaderKeepsToItsCaps) {
  // The middle entry holds 1000 bytes, one more than the 999 cap used below, and "c.txt" comes
  // third so that a cap of two entries hides it.
  const std::string zip =
      test::makeZip({{"a.txt", "first"}, {"b.txt", std::string(1000, 'b')}, {"c.txt", "third"}});
  EXPECT_EQ(ZipArchive::entryNames(zip), (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));
  EXPECT_EQ(ZipArchive::entry(zip, "c.txt"), "third");
  EXPECT_EQ(ZipArchive::entry(zip, "b.txt", {10, 999}), std::nullopt);    // over the size cap
  EXPECT_EQ(ZipArchive::entry(zip, "c.txt", {2, 1 << 20}), std::nullopt); // past the count cap
  // The same count cap that makes entry() give nothing merely shortens the list of names here.
  EXPECT_EQ(ZipArchive::entryNames(zip, {2, 1 << 20}),
            (std::vector<std::string>{"a.txt", "b.txt"}));
  EXPECT_EQ(ZipArchive::entryNames("not a zip"), std::nullopt);
  // Half of the archive lacks the central directory at its end; the expected answer is nothing,
  // not part of an entry.
  EXPECT_EQ(ZipArchive::entry(zip.substr(0, zip.size() / 2), "c.txt"), std::nullopt);
}

} // namespace
} // namespace orv
