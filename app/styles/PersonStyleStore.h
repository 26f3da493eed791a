#pragma once

#include "app/backend/NoteSourceContext.h"
#include "app/styles/PersonStyle.h"
#include "base/Clock.h"
#include "base/SettingsStore.h"
#include "base/Signal.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// The person styles (people-styles.json) and the application mapping that ties application
// keys (bundle identifiers, web hosts, destination identifiers) to them. The list and the file
// sit behind one lock, so every operation may be called from any thread; the list is published
// to views (`people`, `changed`) on the main executor, at once when the change runs there.
// Nothing throws: a file that cannot be written leaves the change in memory for the run.
class PersonStyleStore {
public:
  static constexpr const char* linksKey = "personStyleForApp.v1";
  static constexpr const char* migratedKey = "personStyleBecameAppStyle.v1";
  static constexpr const char* fileName = "people-styles.json";
  static constexpr const char* backupFileName = "people-styles.before-app-styles.json";
  static constexpr size_t sampleLimit = 1500;          // samples kept per style
  static constexpr size_t sampleCharacterLimit = 1500; // characters kept per sample

  // An application key to a display name, for the migration; nothing when it has none.
  using Naming = std::function<std::optional<std::string>(const std::string& key)>;

  // The user's data folder ("Orvindle") and the standard settings store.
  static PersonStyleStore& shared();

  // Loads the file and runs the one-time migration. Without a folder: the user's data folder;
  // without a naming function: the destination catalogue's names.
  PersonStyleStore(std::optional<std::filesystem::path> folder, SettingsStore& defaults,
                   Naming naming = {}, Clock& clock = Clock::system());
  ~PersonStyleStore();
  PersonStyleStore(const PersonStyleStore&) = delete;
  PersonStyleStore& operator=(const PersonStyleStore&) = delete;

  // The published copy (changed on the main executor after the load) and its change notice.
  std::vector<PersonStyle> people() const;
  // Changes the published copy only; the stored list and the file do not follow.
  void setPeople(std::vector<PersonStyle> people);
  Signal<> changed;

  std::optional<PersonStyle> styleForContext(const std::optional<NoteSourceContext>& context) const;
  std::optional<std::string> styleIDForApp(const std::string& key) const;
  void setStyleForApps(const std::optional<std::string>& id, const std::vector<std::string>& keys);
  int addSamples(const std::vector<std::string>& texts, PersonStyle::Sample::Source source,
                 const std::string& id);
  PersonStyle findOrCreateAppStyle(const std::vector<std::string>& keys, const std::string& name);
  PersonStyle addStyle(const std::string& name);
  void remove(const std::string& id);
  std::optional<PersonStyle> styleWithID(const std::string& id) const;
  std::map<std::string, std::string> appMapping() const;
  void notifyChange();
  void migrateToAppStyles(const Naming& naming);

  const std::filesystem::path& fileURL() const { return fileURL_; }
  const SettingsStore& settings() const { return defaults_; }

  // The sample key: lower case, runs of white space and line breaks as one space.
  static std::string sampleKey(std::string_view text);
  // A name trimmed of spaces and tabs, without a trailing " web" in any letter case.
  static std::string appStyleName(std::string_view name);

  // The file's JSON; nothing for bytes that are not a valid list.
  static std::string encode(const std::vector<PersonStyle>& styles);
  static std::optional<std::vector<PersonStyle>> decode(std::string_view bytes);

private:
  void save(); // under lock_
  void publish(std::vector<PersonStyle> list);
  // Runs `work` on the main executor, at once when already there; not after the store is gone.
  void onMain(std::function<void(PersonStyleStore&)> work);
  void storeMapping(const std::map<std::string, std::string>& mapping);
  void split(std::map<std::string, std::string>& mapping, const Naming& naming); // under lock_

  mutable std::mutex lock_;
  std::vector<PersonStyle> stored_;
  bool fileUnreadable_ = false; // kept aside before the next write
  std::filesystem::path fileURL_;
  SettingsStore& defaults_;
  Clock& clock_;
  // One application's look-up, creation and mapping at a time.
  std::mutex appStyleLock_;
  mutable std::mutex peopleLock_;
  std::vector<PersonStyle> people_;
  // Queued main-executor work reaches the store through this; emptied by the destructor.
  struct Life {
    std::mutex mutex;
    PersonStyleStore* store = nullptr;
  };
  std::shared_ptr<Life> life_ = std::make_shared<Life>();
};

} // namespace orv
