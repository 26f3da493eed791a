// The note's PDF read back with poppler, its file names and the private folder it is written
// to, and the share menu's programs.
#include "app/notes/detail/views/NotePDF.h"
#include "app/notes/detail/NoteExportFolder.h"
#include "app/notes/detail/views/NoteShareButton.h"
#include "app/notes/detail/views/NoteSharePicker.h"
#include "app/notes/detail/views/tests/DetailTestApp.h"
#include "server/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>

#include <poppler-document.h>
#include <poppler-page.h>

#include <fstream>
#include <sys/stat.h>

namespace orv {
namespace {

QApplication& pdfApp() {
  return test::detailTestApp();
}

mode_t modeOf(const std::filesystem::path& p) {
  struct stat st {};
  EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
  return st.st_mode;
}

std::string pageText(const std::filesystem::path& file, int* pages, double* width, double* height) {
  std::unique_ptr<poppler::document> doc(poppler::document::load_from_file(file.string()));
  if (!doc)
    return "<unreadable>";
  *pages = doc->pages();
  std::unique_ptr<poppler::page> page(doc->create_page(0));
  auto box = page->page_rect(poppler::media_box);
  *width = box.width();
  *height = box.height();
  auto bytes = page->text().to_utf8();
  return std::string(bytes.begin(), bytes.end());
}

TEST(NoteExportFolder, FileNames) {
  struct Row {
    std::string title, name;
  };
  for (const auto& r :
       std::vector<Row>{{"Plan 1/2: draft", "Plan 1-2- draft.pdf"},
                        {"", "Voice Note.pdf"},
                        {"   ", "   .pdf"}, // spaces are a title: kept
                        {std::string(80, 'a'), std::string(50, 'a') + ".pdf"},
                        {"Tab\there\x01\x7f", "Tabhere.pdf"},
                        {".", "Voice Note.pdf"},
                        {"..", "Voice Note.pdf"},
                        {"../../etc/passwd", "..-..-etc-passwd.pdf"},
                        {std::string("caf\xC3\xA9 ") + std::string(49, 'b'),
                         std::string("caf\xC3\xA9 ") + std::string(45, 'b') + ".pdf"}}) {
    EXPECT_EQ(NoteExportFolder::fileName(r.title), r.name) << r.title;
  }
}

TEST(NotePDF, OnePageA4WithTheTextCutAtItsBox) {
  pdfApp();
  test::TempFolder parent;
  NoteExportFolder folder(parent.path());
  std::string body = "First line of the body.";
  for (int i = 0; i < 200; ++i) // about three pages of text
    body += " Line " + std::to_string(i) + " of a long meeting write-up that goes on.";
  body += " LASTWORDS";
  auto file = makeNotePDF("Plan 1/2: draft", body, folder);
  ASSERT_TRUE(file);
  EXPECT_EQ(file->filename(), "Plan 1-2- draft.pdf");
  int pages = 0;
  double width = 0, height = 0;
  const std::string text = pageText(*file, &pages, &width, &height);
  EXPECT_EQ(pages, 1);
  EXPECT_NEAR(width, 595, 1);
  EXPECT_NEAR(height, 842, 1);
  EXPECT_NE(text.find("Orvindle"), std::string::npos) << text;
  EXPECT_NE(text.find("Plan 1/2: draft"), std::string::npos) << text;
  EXPECT_NE(text.find("First line of the body."), std::string::npos) << text;
  EXPECT_EQ(text.find("LASTWORDS"), std::string::npos); // cut at the page's box

  // Owner-only folder and file, the folder made under the given parent.
  ASSERT_TRUE(folder.folder());
  EXPECT_EQ(folder.folder()->parent_path(), parent.path());
  EXPECT_EQ(modeOf(*folder.folder()) & 0777, 0700u);
  EXPECT_EQ(modeOf(*file) & 0777, 0600u);
}

TEST(NotePDF, APlantedSymlinkIsReplacedNotFollowed) {
  pdfApp();
  test::TempFolder parent;
  NoteExportFolder folder(parent.path());
  auto first = makeNotePDF("Voice", "one", folder);
  ASSERT_TRUE(first);
  const auto victim = parent.path() / "victim.txt";
  std::ofstream(victim) << "keep me";
  std::filesystem::remove(*first);
  std::filesystem::create_symlink(victim, *first);

  auto again = makeNotePDF("Voice", "two", folder);
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, *first);
  EXPECT_TRUE(S_ISREG(modeOf(*again)));
  std::ifstream in(victim);
  std::string kept((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(kept, "keep me");
  EXPECT_EQ(std::filesystem::directory_iterator(*folder.folder())->path().filename().string()[0],
            'V'); // no part file left behind

  const auto made = *folder.folder();
  { NoteExportFolder gone(parent.path() / "other"); } // never made: nothing to remove
  EXPECT_TRUE(std::filesystem::exists(made));
}

TEST(NotePDF, TheFolderGoesWithItsOwner) {
  pdfApp();
  test::TempFolder parent;
  std::filesystem::path made;
  {
    NoteExportFolder folder(parent.path());
    ASSERT_TRUE(makeNotePDF("", "body", folder));
    made = *folder.folder();
    EXPECT_TRUE(std::filesystem::exists(made / "Voice Note.pdf"));
  }
  EXPECT_FALSE(std::filesystem::exists(made));
}

TEST(NoteSharePicker, EntriesStartFixedProgramsWithoutAShell) {
  pdfApp(); // no session bus: the folder is opened instead of asking the file manager
  const std::filesystem::path file = "/run/user/1/orvindle-share-x/Plan; rm -rf ~.pdf";
  std::vector<std::vector<std::string>> started;
  NoteSharePicker menu(file, [&](const std::vector<std::string>& argv) {
    started.push_back(argv);
    return true;
  });
  auto actions = menu.actions();
  ASSERT_EQ(actions.size(), 3);
  EXPECT_EQ(actions[0]->text(), "Open");
  EXPECT_EQ(actions[1]->text(), "Send by E-mail");
  EXPECT_EQ(actions[2]->text(), "Show in Folder");
  for (auto* a : actions)
    a->trigger();
  ASSERT_EQ(started.size(), 3u);
  EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-open", file.string()}));
  EXPECT_EQ(started[1], (std::vector<std::string>{"xdg-email", "--attach", file.string()}));
  EXPECT_EQ(started[2],
            (std::vector<std::string>{"xdg-open", "file:///run/user/1/orvindle-share-x"}));
}

TEST(NoteShareButton, SharesTheStoredTextEvenWhenEmpty) {
  Note note;
  note.transcript = "spoken words";
  note.enhancedText = "";
  EXPECT_EQ(NoteShareButton::shareText(note), "");
  note.enhancedText.reset();
  EXPECT_EQ(NoteShareButton::shareText(note), "spoken words");
}

} // namespace
} // namespace orv
