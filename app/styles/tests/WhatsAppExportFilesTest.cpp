// Chat exports as files written by the test: archives of several shapes, plain files, and the
// caps on what is read.
#include "app/styles/WhatsAppExportFiles.h"
#include "app/dictation/testing/DictationTestSupport.h"
#include "base/AtomicFile.h"

#include "platform/documents/tests/DocumentFixtures.h"

#include <sys/stat.h>

namespace orv::whatsapp_files_test {
namespace {

namespace W = WhatsAppExportParser;
using Entries = std::vector<std::pair<std::string, std::string>>;

// Writes archives and plain files into a temporary folder and checks which chat text, or which
// error, comes back. The first two tests call unzipChatText on its own, for the choice of entry
// and the caps; the last goes through importFile, which also parses the messages and counts the
// senders. This one-message chat marks the entry that should be chosen, while the decoys hold
// other text.
const std::string chat = "[31/01/2024, 9:15:07 pm] Ann: from the chat\n";

using orv::test::makeZip;

class WhatsAppExportFilesTest : public ::testing::Test {
protected:
  // Uses EXPECT because a fatal assertion is not allowed in a function that returns a value.
  std::filesystem::path write(const std::string& name, const std::string& bytes) {
    auto path = folder / name;
    EXPECT_TRUE(writeFileAtomically(path, bytes));
    return path;
  }
  // Errors are turned into their description in parentheses, so texts and failures can be compared
  // as strings in one table.
  std::string textOf(const W::TextResult& result) {
    auto* text = std::get_if<std::string>(&result);
    return text ? *text : "(" + W::description(std::get<W::ImportError>(result)) + ")";
  }
  std::filesystem::path folder = test::tempFolder("whatsapp");
  const std::string unreadable = "(" + W::description(W::ImportError::unreadable) + ")";
};

// The preferred entry comes last in the first case, so the name outranks the position. Folder and
// letter case are ignored when names are matched. With no such name, archive order decides, not
// the alphabet: b.txt wins over a.txt. An entry named just "txt" has no extension and does not
// count.
TEST_F(WhatsAppExportFilesTest, ChoosingTheChatFileInAnArchive) {
  struct Case {
    std::string label;
    Entries entries;
    std::string expected;
  } cases[] = {
      {"chat file first by name",
       {{"notes.txt", "n"}, {"WhatsApp Chat with Ann.txt", "w"}, {"_chat.txt", chat}},
       chat},
      {"a WhatsApp Chat name in any case",
       {{"notes.txt", "n"}, {"media/whatsapp CHAT - Ann.TXT", chat}},
       chat},
      {"else the first .txt", {{"IMG-0001.jpg", "jpeg"}, {"b.txt", chat}, {"a.txt", "a"}}, chat},
      {"metadata entries are skipped",
       {{"__MACOSX/._chat.txt", "\x00\x05\x16\x07"}, {"__MACOSX/x.txt", "x"}, {"chat.txt", chat}},
       chat},
      {"no .txt", {{"IMG-0001.jpg", "jpeg"}, {"txt", "x"}}, unreadable},
      {"an empty archive", {}, unreadable},
  };
  for (const auto& c : cases)
    EXPECT_EQ(textOf(W::unzipChatText(write("export.zip", makeZip(c.entries)))), c.expected)
        << c.label;

  // Plain text under a .zip name is not read as a chat, and a missing file or a folder gives the
  // same error.
  EXPECT_EQ(textOf(W::unzipChatText(write("fake.zip", chat))), unreadable);
  EXPECT_EQ(textOf(W::unzipChatText(folder / "missing.zip")), unreadable);
  EXPECT_EQ(textOf(W::unzipChatText(folder)), unreadable);
}

TEST_F(WhatsAppExportFilesTest, ArchivesOverTheCapsSayWhichCap) {
  // A chat entry that unpacks past the cap (it compresses to a few kilobytes).
  const auto bomb =
      write("bomb.zip", makeZip({{"_chat.txt", std::string(W::maximumChatBytes + 1, 'a')}}));
  // The archive itself is under 1 MiB, so its file size cannot be what gets it refused; the
  // unpacked size has to be.
  EXPECT_LT(std::filesystem::file_size(bomb), 1u << 20);
  EXPECT_EQ(textOf(W::unzipChatText(bomb)),
            "(That chat is too large to read: chats of up to 64 MiB are read.)");

  Entries many;
  // The inclusive bound makes 10,001 entries, and the chat is one more.
  for (size_t i = 0; i <= W::maximumArchiveEntries; ++i)
    many.push_back({"f" + std::to_string(i), ""});
  many.push_back({"_chat.txt", chat});
  EXPECT_EQ(textOf(W::unzipChatText(write("many.zip", makeZip(many)))),
            "(That archive holds too many files to read: archives of up to 10,000 files are "
            "read. Drop the chat's .txt file here instead.)");
  // Removing two leaves 9,999 fillers and the chat: exactly 10,000, which is still accepted.
  many.erase(many.begin(), many.begin() + 2);
  EXPECT_EQ(textOf(W::unzipChatText(write("enough.zip", makeZip(many)))), chat);
}

TEST_F(WhatsAppExportFilesTest, ImportingAFile) {
  std::string utf16 = "\xFF\xFE";
  for (char c : chat)
    utf16 += std::string{c, '\0'};
  // Covers an upper-case extension and UTF-16 text inside an archive together.
  const auto zip = write("Chat.ZIP", makeZip({{"_chat.txt", utf16}}));
  // The repeated line counts twice, and the last line uses a different time format within the same
  // file.
  const auto text = write("chat.txt", chat + chat + "[1/2/24, 10:00] Bo: hi\n");
  struct Case {
    std::filesystem::path file;
    size_t messages;
    std::vector<W::Sender> senders;
  } cases[] = {{zip, 1, {{"Ann", 1}}}, {text, 3, {{"Ann", 2}, {"Bo", 1}}}};
  for (const auto& c : cases) {
    auto result = W::importFile(c.file);
    ASSERT_TRUE(std::holds_alternative<W::Import>(result)) << c.file;
    EXPECT_EQ(std::get<W::Import>(result).messages.size(), c.messages);
    EXPECT_EQ(std::get<W::Import>(result).senders, c.senders);
  }

  // A successful import gives no value, so it can never match an expected error.
  auto failure = [](const std::filesystem::path& file) {
    auto result = W::importFile(file);
    auto* error = std::get_if<W::ImportError>(&result);
    return error ? std::optional(*error) : std::nullopt;
  };
  EXPECT_EQ(failure(write("notes.txt", "just some notes\n")), W::ImportError::noMessages);
  // A byte order mark followed by half a code unit; the explicit length keeps the final zero byte.
  EXPECT_EQ(failure(write("broken.txt", std::string("\xFF\xFE\x00", 3))),
            W::ImportError::unreadable);
  EXPECT_EQ(failure(folder / "missing.txt"), W::ImportError::unreadable);
  EXPECT_EQ(failure(folder), W::ImportError::unreadable);
  // A FIFO is never opened for reading.
  const auto fifo = folder / "pipe.txt";
  // With no writer at the other end, opening it for reading would block the test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(failure(fifo), W::ImportError::unreadable);
  // A plain file over the cap (sparse: nothing is written).
  const auto big = folder / "big.txt";
  // The empty file is created first because resize_file needs an existing one; it then ends one
  // byte over the cap.
  std::filesystem::resize_file(write("big.txt", ""), W::maximumChatBytes + 1);
  EXPECT_EQ(failure(big), W::ImportError::tooLarge);
}

} // namespace
} // namespace orv::whatsapp_files_test
