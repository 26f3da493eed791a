/*
 * Checks the readers of four boolean settings against a SettingsStore backed by a file in a
 * temporary folder. The first test walks each key through absent, false, true and absent again.
 * The second feeds non-boolean values to one reader, isAutoCopyEnabled, to pin down how they
 * convert.
 */
#include "app/dictation/capture/TakeSettings.h"
#include "platform/audio/tests/AudioTestSupport.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(TakeSettingsTest, EachReaderIsOnUntilFalseIsStored) {
  testing::TempFolder folder;
  SettingsStore store(folder.path() / "settings.json");
  struct Reader {
    const char* key;
    bool (*read)(const SettingsStore&);
  };
  for (const Reader& r : {Reader{"dictationSoundsEnabled", isDictationSoundsEnabled},
                          Reader{"autoCopyEnabled", isAutoCopyEnabled},
                          Reader{"autoPasteEnabled", isAutoPasteEnabled},
                          Reader{"cmdFnFollowUpsEnabled", isCmdFnFollowUpsEnabled}}) {
    // The four keys share the same assertion lines, so a failure message needs the key to tell
    // them apart.
    SCOPED_TRACE(r.key);
    EXPECT_TRUE(r.read(store));
    store.set(r.key, false);
    EXPECT_FALSE(r.read(store));
    store.set(r.key, true);
    EXPECT_TRUE(r.read(store));
    store.remove(r.key);
    EXPECT_TRUE(r.read(store)); // absent again: on, and nothing written back
    EXPECT_FALSE(store.contains(r.key));
  }
}

TEST(TakeSettingsTest, OtherStoredValuesFollowTheStoresConversion) {
  testing::TempFolder folder;
  SettingsStore store(folder.path() / "settings.json");
  struct Case {
    SettingsStore::Value value;
    bool expected;
  };
  // The vector case shows that a stored value with no boolean reading counts as off, although a
  // missing key counts as on.
  for (const Case& c : {Case{int64_t(0), false}, Case{int64_t(2), true}, Case{0.0, false},
                        Case{std::string("YES"), true}, Case{std::string("no"), false},
                        Case{std::vector<std::string>{"x"}, false}}) {
    store.set("autoCopyEnabled", c.value);
    EXPECT_EQ(isAutoCopyEnabled(store), c.expected) << c.value.index();
  }
}

} // namespace
} // namespace orv
