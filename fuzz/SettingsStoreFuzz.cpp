// Feeds arbitrary bytes to the settings store as its file at start: none may crash, hang or
// touch memory it does not own; a file that is not read is moved aside, never overwritten, and
// a file that is read saves back to one that reads the same.
#include "base/AtomicFile.h"
#include "base/Log.h"
#include "base/SettingsStore.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace orv;
namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path folder = [] {
    Log::setSink([](const std::string&) {}); // a line per moved file is noise here
    // In the system's temporary folder (TMPDIR), which the fuzz run removes when it ends.
    std::string pattern = (fs::temp_directory_path() / "orv-fuzz-settings.XXXXXX").string();
    return fs::path(::mkdtemp(pattern.data()));
  }();
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(folder, ignored))
    fs::remove(entry.path(), ignored);
  const fs::path file = folder / "settings.json";
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (!writeFileAtomically(file, bytes))
    return 0;
  SettingsStore store(file);
  if (auto aside = store.movedAsideFile()) {
    if (readWholeFile(*aside) != std::string(bytes))
      std::abort(); // the unread file was changed
    return 0;
  }
  for (const char* key : {"dictationPlacement", "globalHotkeyEnabled", "k", "a"}) {
    store.boolean(key);
    store.string(key);
    store.object(key);
  }
  store.set("fuzzWritten", true);
  SettingsStore again(file);
  if (again.movedAsideFile())
    std::abort(); // what the store wrote does not read back
  return 0;
}
