/*
 * Opens a small probe module from a list of folders, calls through its function table and checks
 * the error for each way of failing. Folders are searched in the order given, and the first one
 * that has the file decides the outcome, even when that file cannot be loaded. The tests therefore
 * put an empty or a broken folder before the real one.
 */
#include "base/FeatureModule.h"

#include <gtest/gtest.h>

#include <fstream>

namespace orv {
namespace {

namespace fs = std::filesystem;

struct ProbeTable {
  int (*twice)(int);
};

const fs::path probeFolder = ORV_PROBE_MODULE_DIR;

FeatureModuleError openFailure(const std::string& name, const char* symbol,
                               const std::vector<fs::path>& folders) {
  try {
    FeatureModule::open(name, symbol, folders);
  } catch (const FeatureModuleError& error) {
    return error;
  }
  ADD_FAILURE() << name << " opened";
  return {FeatureModuleError::Code::missing, name, ""};
}

TEST(FeatureModuleTest, OpensTheFirstFolderHoldingTheModuleOnceAndCallsItsTable) {
  const fs::path empty = fs::temp_directory_path() / "modules-empty";
  fs::create_directories(empty);
  const auto& table =
      FeatureModule::table<ProbeTable>("probe", "orvProbeModule", {empty, probeFolder});
  EXPECT_EQ(table.twice(21), 42);
  // Same address, although the folder list differs: the module is loaded once and its table
  // reused.
  EXPECT_EQ(&FeatureModule::table<ProbeTable>("probe", "orvProbeModule", {probeFolder}), &table);
}

TEST(FeatureModuleTest, EachFailureSaysWhatIsWrongAndNamesItsCase) {
  const fs::path broken = fs::temp_directory_path() / "modules-broken";
  fs::create_directories(broken);
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // module is looked for.
  std::ofstream(broken / "orvindle-probe.so") << "not a shared object";

  const auto missing = openFailure("calendar", "orvCalendarModule", {broken});
  EXPECT_EQ(missing.code, FeatureModuleError::Code::missing);
  EXPECT_NE(missing.userText().find("orvindle-calendar.so"), std::string::npos);
  EXPECT_NE(missing.userText().find(broken.string()), std::string::npos);
  EXPECT_EQ(missing.reasonTag(), "error:FeatureModuleError.missing");
  // A file that is not a module, found before the real one.
  const auto unloadable = openFailure("probe", "orvProbeModule", {broken, probeFolder});
  EXPECT_EQ(unloadable.code, FeatureModuleError::Code::unloadable);
  EXPECT_EQ(unloadable.reasonTag(), "error:FeatureModuleError.unloadable");
  EXPECT_NE(unloadable.userText().find("could not be loaded"), std::string::npos);

  // Here the file exists and loads, but it lacks the requested symbol.
  const auto other = openFailure("probe", "orvCalendarModule", {probeFolder});
  EXPECT_EQ(other.code, FeatureModuleError::Code::noEntryPoint);
  EXPECT_NE(other.userText().find("not the one this program was built with"), std::string::npos);
}

TEST(FeatureModuleTest, TheProgramsFolderComesFirst) {
  const auto folders = FeatureModule::folders();
  ASSERT_GE(folders.size(), 2u);
  const fs::path self = fs::read_symlink("/proc/self/exe");
  EXPECT_EQ(folders[0], self.parent_path() / "orvindle-modules");
  EXPECT_EQ(folders[1], (self.parent_path().parent_path() / "lib" / "orvindle"));
}

} // namespace
} // namespace orv
