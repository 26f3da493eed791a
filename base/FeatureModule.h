#pragma once

#include "base/CaseNamedError.h"

#include <chrono>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// A module of the application that could not be opened: its file is missing, the loader refused
// it (a library it needs is missing or broken), or it lacks its entry point.
struct FeatureModuleError : std::exception, CaseNamedError {
  enum class Code { missing, unloadable, noEntryPoint };
  Code code = Code::missing;
  std::string module; // the module's name, such as "calendar"
  std::string detail; // the loader's own text, or the folders looked in

  FeatureModuleError(Code c, std::string m, std::string d);
  // What the user reads where the feature cannot run.
  const std::string& userText() const { return text_; }
  const char* what() const noexcept override { return text_.c_str(); }
  std::string errorTypeName() const override { return "FeatureModuleError"; }
  std::string errorCaseDescription() const override;
  // As the logs name the failure: "error:FeatureModuleError.missing".
  std::string reasonTag() const {
    return "error:" + errorTypeName() + "." + errorCaseDescription();
  }

private:
  std::string text_;
};

// The libraries of features a start does not need (calendars, documents, the basic recogniser,
// spelling, audio files) are linked into modules of their own, opened at their first use so
// that the start loads none of them. Each module exports one C function, its entry point, that
// returns the table of what it offers. A module is opened once per process and never closed.
class FeatureModule {
public:
  // The folders a module is looked for in, in order: "orvindle-modules" beside the running
  // program, "../lib/orvindle" from it (an installed layout), and this build's own module
  // folder (for its test and benchmark programs).
  static std::vector<std::filesystem::path> folders();

  // The entry point `symbol` of module `name` (file "orvindle-<name>.so") in the first of
  // `folders` that holds it, called once and its answer kept. Throws FeatureModuleError (and
  // logs it).
  static const void*
  open(const std::string& name, const char* symbol,
       const std::vector<std::filesystem::path>& folders = FeatureModule::folders());

  // The same typed: the module's entry point returns a `const Table*`.
  template <class Table>
  static const Table&
  table(const std::string& name, const char* symbol,
        const std::vector<std::filesystem::path>& in = FeatureModule::folders()) {
    return *static_cast<const Table*>(open(name, symbol, in));
  }

  // Why module `name` cannot be opened (its error's text for the user), or none once it is open.
  static std::optional<std::string> unavailable(const std::string& name, const char* symbol);

  static std::string fileName(const std::string& name) { return "orvindle-" + name + ".so"; }

  // The application's start: from now on, a module asked for on another thread than this one
  // (the start's own background checks) is opened only once releaseHeld() was called, or
  // `limit` has passed, so that loading its libraries does not hold up the first window (the
  // loader's lock and the processor). Asked for on this thread it opens at once.
  static void holdUntilStarted(std::chrono::milliseconds limit);
  static void releaseHeld();
};

} // namespace orv
