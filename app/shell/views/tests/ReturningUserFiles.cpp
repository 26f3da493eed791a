/*
 * Fills a home folder with a settings file and a session token, saved through the keychain classes
 * so that it has the form they read back.
 */
#include "app/shell/views/tests/ReturningUserFiles.h"

#include "app/backend/KeychainManager.h"
#include "platform/keychain/FileSecretStore.h"

#include <gtest/gtest.h>

#include <fstream>

namespace orv::testing {

void writeReturningUserFiles(const std::filesystem::path& home, const std::string& token) {
  std::filesystem::create_directories(home / ".config" / "Orvindle");
  // The temporary stream closes with this statement, so the settings are written out before the
  // token is saved.
  std::ofstream(home / ".config" / "Orvindle" / "settings.json")
      << R"({"globalHotkeyEnabled": true, "dictationSoundsEnabled": false,
             "whisperModelDownloadAddress": "http://127.0.0.1:9"})";
  FileSecretStore files(home / ".local" / "share" / "OrvindleMac" / "Keychain");
  KeychainManager keychain(files, ORV_BUNDLE_ID);
  ASSERT_TRUE(keychain.save(token, KeychainManager::tokenKey));
}

} // namespace orv::testing
