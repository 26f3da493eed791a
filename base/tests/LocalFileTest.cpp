/*
 * Puts harmful or odd things where a program expects its own file, and checks how the reader and
 * the settings store cope. The reader reports a refusal as a failure value, and keeps a missing
 * file apart from a damaged one. The store builds on that distinction: what it cannot use is moved
 * aside under another name, and it starts empty. The tests work in a folder named after the
 * running test, inside a parent that serves as the outside for links.
 */
#include "base/LocalFile.h"
#include "base/AtomicFile.h"
#include "base/Log.h"
#include "base/SettingsStore.h"
#include "base/testing/DamagedFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace orv;
using orv::testing::FileDamage;

namespace {

// Gives an empty folder named own and wipes what an earlier call in the same test left, so loops
// start afresh on each pass. It needs a running test, because the name comes from the current test
// info.
fs::path localFileFolder() {
  auto p = fs::temp_directory_path() /
           ("local-file-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  fs::remove_all(p);
  fs::create_directories(p / "own");
  return p / "own";
}

// Links that leave the folder are reported as such, even when they lead to a device; damages not
// listed here count as not being a regular file.
LocalFile::Failure expectedFailure(FileDamage damage) {
  switch (damage) {
  case FileDamage::huge:
    return LocalFile::Failure::tooLarge;
  case FileDamage::linkToDevZero:
  case FileDamage::linkOutside:
    return LocalFile::Failure::linkOutside;
  default:
    return LocalFile::Failure::notAFile;
  }
}

} // namespace

TEST(LocalFile, RefusesEveryDamageWithoutBlockingOrReadingPastTheCap) {
  for (FileDamage damage : orv::testing::allFileDamages()) {
    if (damage == FileDamage::deep)
      continue; // a regular file: its decoder refuses it
    SCOPED_TRACE(orv::testing::fileDamageName(damage));
    auto file = localFileFolder() / "store.json";
    ASSERT_TRUE(orv::testing::makeDamagedFile(file, damage));
    auto read = LocalFile::read(file);
    EXPECT_FALSE(read.bytes);
    // Fatal, because the next line dereferences the failure.
    ASSERT_TRUE(read.failure);
    EXPECT_EQ(*read.failure, expectedFailure(damage));
    EXPECT_TRUE(read.damaged());
  }
}

TEST(LocalFile, ReadsPlainFilesAndLinksInsideTheirFolder) {
  auto folder = localFileFolder();
  ASSERT_TRUE(writeFileAtomically(folder / "real.json", "{\"a\":1}"));
  // The target is relative, so it resolves beside the link and stays inside the folder.
  fs::create_symlink("real.json", folder / "alias.json");
  EXPECT_EQ(LocalFile::read(folder / "real.json").bytes, "{\"a\":1}");
  EXPECT_EQ(LocalFile::read(folder / "alias.json").bytes, "{\"a\":1}");
  auto missing = LocalFile::read(folder / "none.json");
  EXPECT_EQ(missing.failure, LocalFile::Failure::missing);
  EXPECT_FALSE(missing.damaged());
  // A missing parent folder gives the same answer as a missing file.
  EXPECT_EQ(LocalFile::read(folder / "sub" / "none.json").failure, LocalFile::Failure::missing);

  LocalFile::Limits anywhere;
  anywhere.linksMayLeaveFolder = true;
  ASSERT_TRUE(orv::testing::makeDamagedFile(folder / "out.json", FileDamage::linkOutside));
  EXPECT_EQ(LocalFile::read(folder / "out.json", anywhere).bytes, "{}");
  ASSERT_TRUE(orv::testing::makeDamagedFile(folder / "zero", FileDamage::linkToDevZero));
  // Allowing links out of the folder does not lift the demand for a regular file: the device has
  // no end and is still refused, now for what it is and not for where it lies.
  EXPECT_EQ(LocalFile::read(folder / "zero", anywhere).failure, LocalFile::Failure::notAFile);
}

TEST(LocalFile, CapsTheBytesAndTheCostOfTheirJson) {
  auto folder = localFileFolder();
  ASSERT_TRUE(writeFileAtomically(folder / "big", std::string(2000, 'x')));
  LocalFile::Limits small;
  // The cap is inclusive: 2000 bytes are refused at 1999 and read whole at 2000.
  small.maxBytes = 1999;
  EXPECT_EQ(LocalFile::read(folder / "big", small).failure, LocalFile::Failure::tooLarge);
  small.maxBytes = 2000;
  EXPECT_EQ(LocalFile::read(folder / "big", small).bytes->size(), 2000u);
  // Over the cap this returns nothing, not the first 1999 bytes.
  EXPECT_EQ(readWholeFile(folder / "big", 1999), std::nullopt);

  // Empty arrays are two bytes of text and far more of tree.
  std::string costly = "[";
  for (int i = 0; i < 10000; ++i)
    costly += "[],";
  costly += "[]]";
  ASSERT_TRUE(writeFileAtomically(folder / "costly.json", costly));
  LocalFile::Limits json;
  // The text is 1 + 10000 * 3 + 3 = 30004 bytes, so the limit is 120016. The 10001 empty arrays
  // are estimated above that, and the file is refused although its byte count is modest.
  json.maxTreeCost = costly.size() * 4;
  EXPECT_EQ(LocalFile::read(folder / "costly.json", json).failure, LocalFile::Failure::tooLarge);
  // Zero turns the cost check off, so the same file is read.
  json.maxTreeCost = 0;
  EXPECT_TRUE(LocalFile::read(folder / "costly.json", json).bytes);
}

TEST(LocalFile, SetAsideKeepsTheFileAndSaysSoOnce) {
  auto folder = localFileFolder();
  std::vector<std::string> lines;
  Log::setSink([&](const std::string& line) { lines.push_back(line); });
  ASSERT_TRUE(orv::testing::makeDamagedFile(folder / "store.json", FileDamage::fifo));
  auto aside = LocalFile::setAside(folder / "store.json", "Store", "it is not a regular file");
  Log::setSink({});
  ASSERT_TRUE(aside);
  // The thing is moved as it is: the pipe is still a pipe under its new name, with no attempt to
  // copy its content.
  EXPECT_TRUE(fs::is_fifo(*aside));
  // symlink_status looks at the name itself, so even a dangling link left there would be noticed.
  EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "store.json")));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("set aside"), std::string::npos);
}

// Every damage in place of the settings file: the store starts empty, keeps the damaged thing
// aside, and saves a new file.
TEST(SettingsStore, StartsOverEveryDamagedFileAndKeepsItAside) {
  // This loop includes the deeply nested file, which the reader lets through and the store's
  // decoding has to refuse.
  for (FileDamage damage : orv::testing::allFileDamages()) {
    SCOPED_TRACE(orv::testing::fileDamageName(damage));
    auto file = localFileFolder() / "settings.json";
    ASSERT_TRUE(orv::testing::makeDamagedFile(file, damage));
    SettingsStore store(file);
    EXPECT_FALSE(store.contains("k"));
    ASSERT_TRUE(store.movedAsideFile());
    EXPECT_TRUE(fs::exists(fs::symlink_status(*store.movedAsideFile())));
    store.set("k", true);
    // A second store reads the file while the first still exists, so set must have written it to
    // disk already.
    EXPECT_EQ(SettingsStore(file).boolean("k"), true);
  }
  // Each pass wipes the parent folder, so this file comes from the last one. It lies outside own
  // and must survive both the moving aside and the saving.
  EXPECT_TRUE(fs::exists(fs::temp_directory_path() /
                         "local-file-StartsOverEveryDamagedFileAndKeepsItAside" /
                         "settings.json.elsewhere"));
}

TEST(SettingsStore, WrongTypesInTheFileNeverThrow) {
  for (std::string text : {R"({"k": null})", R"([1,2])", R"("text")", R"({"k": [1, "a"]})",
                           R"({"k": [1.5, 2]})", "\xff\xfe"}) {
    SCOPED_TRACE(text);
    auto file = localFileFolder() / "settings.json";
    ASSERT_TRUE(writeFileAtomically(file, text));
    SettingsStore store(file);
    // One value of an unsupported type, such as null or a mixed array, sets the whole file aside,
    // as does a top level that is not an object.
    EXPECT_TRUE(store.movedAsideFile());
  }
}
