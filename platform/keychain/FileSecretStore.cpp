#include "platform/keychain/FileSecretStore.h"

#include "base/AtomicFile.h"
#include "base/Crypto.h"
#include "base/LocalFile.h"
#include "base/Paths.h"

#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace orv {
namespace fs = std::filesystem;
namespace {

// A file name that stays inside its folder whatever the caller passes: bytes outside
// [A-Za-z0-9_.-] and a leading dot are percent-encoded; very long names become a digest.
std::string encodeName(const std::string& name) {
  static const char* hex = "0123456789ABCDEF";
  std::string out = name.empty() ? "%" : "";
  for (size_t i = 0; i < name.size(); ++i) {
    auto c = static_cast<unsigned char>(name[i]);
    bool plain = std::isalnum(c) || c == '_' || c == '-' || (c == '.' && i > 0);
    if (plain && c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 0xF];
    }
  }
  if (out.size() > 200) {
    std::string digest;
    for (uint8_t b : Crypto::sha256(name)) {
      digest += hex[b >> 4];
      digest += hex[b & 0xF];
    }
    return "%sha256-" + digest;
  }
  return out;
}

// encodeName's inverse; none for a digest or a name it never makes.
std::optional<std::string> decodeName(const std::string& name) {
  if (name == "%")
    return std::string();
  if (name.rfind("%sha256-", 0) == 0)
    return std::nullopt;
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] != '%') {
      out += name[i];
      continue;
    }
    if (i + 2 >= name.size() || !std::isxdigit(static_cast<unsigned char>(name[i + 1])) ||
        !std::isxdigit(static_cast<unsigned char>(name[i + 2])))
      return std::nullopt;
    out += static_cast<char>(std::stoi(name.substr(i + 1, 2), nullptr, 16));
    i += 2;
  }
  return out;
}

const char* folderName(SecretLocation location) {
  return location == SecretLocation::standard ? "default" : "data-protection";
}

} // namespace

FileSecretStore::FileSecretStore(fs::path root) : root_(std::move(root)) {}

fs::path FileSecretStore::defaultRoot() {
  return Paths::storeFolder() / "Keychain";
}

fs::path FileSecretStore::fileFor(SecretLocation location, const std::string& service,
                                  const std::string& account) const {
  return root_ / folderName(location) / encodeName(service) / encodeName(account);
}

bool FileSecretStore::store(SecretLocation location, const std::string& service,
                            const std::string& account, std::string_view secret) {
  fs::path file = fileFor(location, service, account);
  for (const fs::path& folder : {root_, root_ / folderName(location), file.parent_path()})
    if (!ensureOwnerOnlyFolder(folder))
      return false;
  // Temporary file, fsync, rename: the old value stays until the new one is on disk.
  return writeFileAtomically(file, secret);
}

SecretRead FileSecretStore::find(SecretLocation location, const std::string& service,
                                 const std::string& account) {
  fs::path file = fileFor(location, service, account);
  // A secret is small; a FIFO or a device in its place is never waited on.
  LocalFile::Limits limits;
  limits.maxBytes = 1u << 20;
  auto read = LocalFile::read(file, limits);
  if (read.bytes)
    return SecretRead::found(std::move(*read.bytes));
  // Only "nothing there" is absent; a file that cannot be opened may hold the secret.
  if (read.failure == LocalFile::Failure::missing)
    return SecretRead::absent();
  return SecretRead::unreadable();
}

bool FileSecretStore::erase(SecretLocation location, const std::string& service,
                            const std::string& account) {
  fs::path file = fileFor(location, service, account);
  if (::unlink(file.c_str()) == 0 || errno == ENOENT || errno == ENOTDIR)
    return true;
  return false;
}

std::vector<SecretName> FileSecretStore::list() {
  std::vector<SecretName> names;
  for (SecretLocation location : {SecretLocation::standard, SecretLocation::dataProtection}) {
    std::error_code ec;
    for (auto service = fs::directory_iterator(root_ / folderName(location), ec);
         !ec && service != fs::directory_iterator(); service.increment(ec)) {
      auto serviceName = decodeName(service->path().filename().string());
      std::error_code inner;
      for (auto account = fs::directory_iterator(service->path(), inner);
           serviceName && !inner && account != fs::directory_iterator(); account.increment(inner)) {
        auto accountName = decodeName(account->path().filename().string());
        if (accountName && account->is_regular_file(inner))
          names.push_back({location, *serviceName, *accountName});
      }
    }
  }
  return names;
}

} // namespace orv
