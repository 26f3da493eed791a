#include "base/FeatureModule.h"

#include "base/Log.h"

#include <gmodule.h>

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace orv {

namespace {

namespace fs = std::filesystem;

std::string moduleErrorText(FeatureModuleError::Code code, const std::string& module,
                            const std::string& detail) {
  const std::string file = FeatureModule::fileName(module);
  switch (code) {
  case FeatureModuleError::Code::missing:
    return "Orvindle's " + module + " module (" + file + ") is not installed beside the program (" +
           detail + "): install Orvindle again.";
  case FeatureModuleError::Code::unloadable:
    return "Orvindle's " + module + " module could not be loaded (" + detail +
           "): install the libraries it needs, or Orvindle again.";
  case FeatureModuleError::Code::noEntryPoint:
    return "Orvindle's " + module + " module (" + detail +
           ") is not the one this program was built with: install Orvindle again.";
  }
  return {};
}

// Entry points already answered, by module file and symbol.
struct OpenedModules {
  std::mutex mutex;
  std::map<std::pair<std::string, std::string>, const void*> tables;
};

OpenedModules& openedModules() {
  static OpenedModules opened;
  return opened;
}

// The start's hold on opens from other threads (FeatureModule::holdUntilStarted).
struct StartHold {
  std::mutex mutex;
  std::condition_variable released;
  bool held = false;
  std::thread::id holder;
  std::chrono::steady_clock::time_point until;
};

StartHold& startHold() {
  static StartHold hold;
  return hold;
}

void waitForTheStart() {
  auto& hold = startHold();
  std::unique_lock lock(hold.mutex);
  if (hold.held && std::this_thread::get_id() != hold.holder)
    hold.released.wait_until(lock, hold.until, [&] { return !hold.held; });
}

} // namespace

FeatureModuleError::FeatureModuleError(Code c, std::string m, std::string d)
    : code(c), module(std::move(m)), detail(std::move(d)),
      text_(moduleErrorText(code, module, detail)) {}

std::string FeatureModuleError::errorCaseDescription() const {
  switch (code) {
  case Code::missing:
    return "missing";
  case Code::unloadable:
    return "unloadable";
  case Code::noEntryPoint:
    return "noEntryPoint";
  }
  return {};
}

std::vector<fs::path> FeatureModule::folders() {
  std::vector<fs::path> result;
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (!error) {
    result.push_back(self.parent_path() / "orvindle-modules");
    result.push_back((self.parent_path() / ".." / "lib" / "orvindle").lexically_normal());
  }
#ifdef ORV_BUILD_MODULE_DIR
  // The application of this build looks there first already.
  if (std::find(result.begin(), result.end(), fs::path(ORV_BUILD_MODULE_DIR)) == result.end())
    result.emplace_back(ORV_BUILD_MODULE_DIR);
#endif
  return result;
}

namespace {

// Opens the module; throws what failed.
const void* openModule(const std::string& name, const char* symbol,
                       const std::vector<fs::path>& folders) {
  const std::string file = FeatureModule::fileName(name);
  fs::path found;
  std::string looked;
  for (const auto& folder : folders) {
    std::error_code error;
    if (fs::is_regular_file(folder / file, error)) {
      found = folder / file;
      break;
    }
    looked += (looked.empty() ? "" : ", ") + folder.string();
  }
  if (found.empty())
    throw FeatureModuleError(FeatureModuleError::Code::missing, name,
                             looked.empty() ? "no folder to look in" : "looked in " + looked);

  auto& opened = openedModules();
  std::lock_guard lock(opened.mutex);
  const auto key = std::make_pair(found.string(), std::string(symbol));
  if (auto it = opened.tables.find(key); it != opened.tables.end())
    return it->second;
  // Its libraries bound now, so that a missing symbol fails here and not in the middle of the
  // feature's work; kept to itself, so that nothing it brings is seen by the rest. Opened through
  // GModule, whose lock it takes before the loader's: libraries a module brings (libsoup) open
  // modules of their own from their constructors, and GLib opening its GIO modules on another
  // thread meanwhile (the desktop's settings at the start) would otherwise wait on the loader
  // while the module's constructor waited on GModule.
  GModule* handle = g_module_open(found.c_str(), G_MODULE_BIND_LOCAL);
  if (!handle) {
    const char* why = g_module_error();
    throw FeatureModuleError(FeatureModuleError::Code::unloadable, name, why ? why : file);
  }
  using EntryPoint = const void* (*)();
  gpointer entry = nullptr;
  const void* table =
      g_module_symbol(handle, symbol, &entry) ? reinterpret_cast<EntryPoint>(entry)() : nullptr;
  if (!table) {
    g_module_close(handle);
    throw FeatureModuleError(FeatureModuleError::Code::noEntryPoint, name,
                             found.string() + " has no " + symbol);
  }
  opened.tables.emplace(key, table);
  return table;
}

} // namespace

const void* FeatureModule::open(const std::string& name, const char* symbol,
                                const std::vector<fs::path>& folders) {
  waitForTheStart();
  try {
    return openModule(name, symbol, folders);
  } catch (const FeatureModuleError& error) {
    Log::line("Modules", error.userText() + " " + error.reasonTag());
    throw;
  }
}

std::optional<std::string> FeatureModule::unavailable(const std::string& name, const char* symbol) {
  try {
    open(name, symbol);
    return std::nullopt;
  } catch (const FeatureModuleError& error) {
    return error.userText();
  }
}

void FeatureModule::holdUntilStarted(std::chrono::milliseconds limit) {
  auto& hold = startHold();
  std::lock_guard lock(hold.mutex);
  hold.held = true;
  hold.holder = std::this_thread::get_id();
  hold.until = std::chrono::steady_clock::now() + limit;
}

void FeatureModule::releaseHeld() {
  auto& hold = startHold();
  {
    std::lock_guard lock(hold.mutex);
    hold.held = false;
  }
  hold.released.notify_all();
}

} // namespace orv
