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

// Uses lstat, so a symlink is reported as a link and not as the file it points to; the S_ISREG
// check on a second export depends on this.
mode_t modeOf(const std::filesystem::path& p) {
  struct stat st {};
  EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
  return st.st_mode;
}

// Reads the first page only, and gives its size in points from the media box. When poppler cannot
// load the file the out-parameters stay as they were, so callers start them at 0 and their page
// and size checks then fail.
std::string pageText(const std::filesystem::path& file, int* pages, double* width, double* height) {
  std::unique_ptr<poppler::document> doc(poppler::document::load_from_file(file.string()));
  if (!doc)
    return "<unreadable>";
  *pages = doc->pages();
  std::unique_ptr<poppler::page> page(doc->create_page(0));
  auto box = page->page_rect(poppler::media_box);
  *width = box.width();
  *height = box.height();
  // to_utf8() gives a plain byte array with no terminator, so the string is built from the range
  // and not from a pointer.
  auto bytes = page->text().to_utf8();
  return std::string(bytes.begin(), bytes.end());
}

// The rows hold these rules: a slash or colon becomes "-", control characters go, leading dots are
// dropped, and a name with nothing left becomes "Voice Note". So "../../etc/passwd" turns into
// "..-..-etc-passwd" and, without its first dots, "-..-etc-passwd.pdf". The limit of 50 counts
// characters, not bytes: the accented word and its space are 5 characters in 6 bytes, and 45 of
// the 49 letters after them still fit.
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
                        {"../../etc/passwd", "-..-etc-passwd.pdf"},
                        {".hidden", "hidden.pdf"},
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
  // The marker stands at the very end of the text, so its absence from the page shows that the
  // overflow was cut and not squeezed in.
  body += " LASTWORDS";
  auto file = makeNotePDF("Plan 1/2: draft", body, folder);
  ASSERT_TRUE(file);
  EXPECT_EQ(file->filename(), "Plan 1-2- draft.pdf");
  int pages = 0;
  double width = 0, height = 0;
  const std::string text = pageText(*file, &pages, &width, &height);
  EXPECT_EQ(pages, 1);
  // A4 is 595.28 by 841.89 points, hence the tolerance of 1.
  EXPECT_NEAR(width, 595, 1);
  EXPECT_NEAR(height, 842, 1);
  EXPECT_NE(text.find("Orvindle"), std::string::npos) << text;
  EXPECT_NE(text.find("Plan 1/2: draft"), std::string::npos) << text;
  EXPECT_NE(text.find("First line of the body."), std::string::npos) << text;
  EXPECT_EQ(text.find("LASTWORDS"), std::string::npos); // cut at the page's box

  // An owner-only file in the given folder.
  EXPECT_EQ(file->parent_path(), folder.folder());
  // The mask takes off the file type bits that st_mode carries beside the permissions.
  EXPECT_EQ(modeOf(*file) & 0777, 0600u);
}

// Exports go to a folder the user keeps (Documents), so nothing there is ever replaced: a
// later export of the same title takes the next free number, past a planted symlink too.
TEST(NotePDF, AFileAlreadyThereIsNeverReplacedNorFollowed) {
  pdfApp();
  test::TempFolder parent;
  NoteExportFolder folder(parent.path() / "Documents"); // made when missing
  auto first = makeNotePDF("Voice", "one", folder);
  ASSERT_TRUE(first);
  EXPECT_EQ(*first, parent.path() / "Documents" / "Voice.pdf");
  // The link sits on the name that the second export would take next. A check that followed links,
  // or a plain open for writing, would end up in victim.txt.
  const auto victim = parent.path() / "victim.txt";
  std::ofstream(victim) << "keep me";
  std::filesystem::create_symlink(victim, parent.path() / "Documents" / "Voice 2.pdf");

  auto again = makeNotePDF("Voice", "two", folder);
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, parent.path() / "Documents" / "Voice 3.pdf");
  // modeOf() does not follow links, so this shows that the export itself is a regular file.
  EXPECT_TRUE(S_ISREG(modeOf(*again)));
  int pages = 0;
  double width = 0, height = 0;
  EXPECT_NE(pageText(*first, &pages, &width, &height).find("one"), std::string::npos);
  // Read back after the second export, to show that nothing was written through the link.
  std::ifstream in(victim);
  std::string kept((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(kept, "keep me");
  // Three entries are expected: the first export, the planted link and the second export. A name
  // starting with a dot would be a temporary file that was not renamed or removed.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.folder())) {
    EXPECT_NE(entry.path().filename().string()[0], '.') << "a part file left behind";
    ++files;
  }
  EXPECT_EQ(files, 3);
}

// The inner scope destroys the folder object before the check, so a destructor that cleaned up its
// folder would fail here.
TEST(NotePDF, ExportsStayWhenTheFolderObjectGoes) {
  pdfApp();
  test::TempFolder parent;
  {
    NoteExportFolder folder(parent.path());
    ASSERT_TRUE(makeNotePDF("", "body", folder));
  }
  EXPECT_TRUE(std::filesystem::exists(parent.path() / "Voice Note.pdf"));
}

// The Documents folder as xdg-user-dir reads it from the user's user-dirs.dirs.
TEST(NoteExportFolder, TheDocumentsFolderIsTheUsersOwn) {
  test::TempFolder home;
  const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
  // Copied into a string because the pointer from getenv may not outlive the changes to the
  // environment below; afterwards the pointer serves only to tell set from unset.
  const std::string config = savedConfig ? savedConfig : "";
  setenv("HOME", home.path().c_str(), 1);
  // With this variable set, the lookup would go to the real configuration and not to .config under
  // the temporary home.
  unsetenv("XDG_CONFIG_HOME");
  struct Row {
    const char* dirs; // user-dirs.dirs, nullptr for none
    std::filesystem::path expected;
  } rows[] = {
      {nullptr, home.path() / "Documents"},
      {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n",
       home.path() / "Dokumente"},
      {"XDG_DOCUMENTS_DIR=\"/srv/papers\"\n", "/srv/papers"},
      {"XDG_DOCUMENTS_DIR=relative\n", home.path() / "Documents"},
  };
  // The rows cover no file at all, a path under $HOME, an absolute path and a relative one. The
  // relative path is not accepted, so the result falls back to Documents in the home folder.
  for (const auto& row : rows) {
    // Each row starts without the file of the row before; otherwise the nullptr case would depend
    // on its place in the list.
    std::filesystem::remove_all(home.path() / ".config");
    if (row.dirs) {
      std::filesystem::create_directories(home.path() / ".config");
      std::ofstream(home.path() / ".config" / "user-dirs.dirs") << row.dirs;
    }
    EXPECT_EQ(NoteExportFolder::documentsFolder(), row.expected) << (row.dirs ? row.dirs : "-");
  }
  setenv("HOME", savedHome.c_str(), 1);
  // The variable was unset above, so it is set again only if it had a value at the start.
  if (savedConfig)
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
}

TEST(NoteSharePicker, EntriesStartFixedProgramsWithoutAShell) {
  pdfApp(); // no session bus: the folder is opened instead of asking the file manager
  // The name holds a space, a semicolon and a command, which a shell would split and run. It has
  // to arrive as one unchanged argument.
  const std::filesystem::path file = "/run/user/1/orvindle-share-x/Plan; rm -rf ~.pdf";
  std::vector<std::vector<std::string>> started;
  NoteSharePicker menu(file, [&](const std::vector<std::string>& argv) {
    started.push_back(argv);
    return true;
  });
  // The folder runner is static and so shared by all pickers, unlike the program runner given to
  // the constructor. It is cleared again below because this lambda refers to locals of the test.
  NoteSharePicker::setFolderRunner(
      [&](const std::vector<std::string>& argv, std::function<void(bool)> done) {
        started.push_back(argv);
        done(true);
      });
  auto actions = menu.actions();
  ASSERT_EQ(actions.size(), 4);
  EXPECT_EQ(actions[0]->text(), "Saved as " + QString::fromStdString(file.string()));
  EXPECT_FALSE(actions[0]->isEnabled());
  EXPECT_EQ(actions[1]->text(), "Open");
  EXPECT_EQ(actions[2]->text(), "Send by E-mail");
  EXPECT_EQ(actions[3]->text(), "Show in Folder");
  // Triggering a disabled action does nothing in Qt, so the "Saved as" line adds no entry and four
  // actions start three programs.
  for (auto* a : actions)
    a->trigger();
  NoteSharePicker::setFolderRunner({});
  ASSERT_EQ(started.size(), 3u);
  EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-open", file.string()}));
  EXPECT_EQ(started[1], (std::vector<std::string>{"xdg-email", "--attach", file.string()}));
  // Show in Folder passes the parent folder as a file URL, while the other entries pass the file's
  // plain path.
  EXPECT_EQ(started[2],
            (std::vector<std::string>{"xdg-open", "file:///run/user/1/orvindle-share-x"}));
}

// An enhanced text that is present but empty is shared as it stands; only a missing one falls back
// to the transcript.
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
