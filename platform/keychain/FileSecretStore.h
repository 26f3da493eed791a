#pragma once

#include "platform/keychain/SecretStore.h"

#include <filesystem>

namespace orv {

// Secrets as owner-only files (folders 0700, files 0600) written atomically, for machines
// without a Secret Service. The files are NOT encrypted: anyone who can read the user's files
// (or a backup of them) can read the secrets.
//
// Layout: <root>/<location>/<service>/<account>, names percent-encoded.
class FileSecretStore final : public SecretStore {
public:
  explicit FileSecretStore(std::filesystem::path root);
  // $XDG_DATA_HOME/OrvindleMac/Keychain
  static std::filesystem::path defaultRoot();

  bool store(SecretLocation location, const std::string& service, const std::string& account,
             std::string_view secret) override;
  SecretRead find(SecretLocation location, const std::string& service,
                  const std::string& account) override;
  bool erase(SecretLocation location, const std::string& service,
             const std::string& account) override;
  std::string kind() const override { return "file"; }
  // Names too long to be kept as they are (a digest on disk) are not listed.
  std::vector<SecretName> list() override;

  std::filesystem::path fileFor(SecretLocation location, const std::string& service,
                                const std::string& account) const;
  const std::filesystem::path& root() const { return root_; }

private:
  std::filesystem::path root_;
};

} // namespace orv
