/*
 * Forwards calls to one real store, picked at the first call that gets a clear answer: the Secret
 * Service when one runs, otherwise owner-only files. chosen() probes under the mutex and passes
 * the outcome to choose(), which weighs it against the kind remembered on disk and may first move
 * secrets out of the files. Once made, the choice stays for the life of the object. Until then
 * stores and erases fail, finds are unreadable, and the next call probes again.
 */
#include "platform/keychain/SecretStoreChoice.h"

#include "base/AtomicFile.h"
#include "base/LocalFile.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "platform/keychain/FileSecretStore.h"

namespace orv {

// An empty `memory` path turns remembering off, and with it the move out of the files.
SecretStoreChoice::SecretStoreChoice(Probe probe, Factory secretService, Factory files,
                                     std::filesystem::path memory)
    : probe_(std::move(probe)), secretService_(std::move(secretService)), files_(std::move(files)),
      memory_(std::move(memory)) {}

SecretStoreChoice::SecretStoreChoice()
    : SecretStoreChoice(
          [] { return SecretServiceStore::presence(); },
          [] { return std::make_unique<SecretServiceStore>(); },
          [] { return std::make_unique<FileSecretStore>(FileSecretStore::defaultRoot()); },
          memoryFile()) {}

std::filesystem::path SecretStoreChoice::memoryFile() {
  return Paths::configFolder() / "secret-store";
}

// The content must be exactly one of the two kind names; even an added newline makes it count as
// nothing remembered.
std::optional<std::string> SecretStoreChoice::recalled() const {
  if (memory_.empty())
    return std::nullopt;
  LocalFile::Limits limits;
  limits.maxBytes = 64;
  auto read = LocalFile::read(memory_, limits);
  if (!read.bytes || (*read.bytes != secretServiceKind && *read.bytes != fileKind))
    return std::nullopt;
  return read.bytes;
}

void SecretStoreChoice::remember(const std::string& kind) const {
  if (memory_.empty() || recalled() == kind)
    return;
  if (!writeFileAtomically(memory_, kind))
    Log::line("Keychain", "which store holds the secrets could not be remembered");
}

namespace {

// Copies every secret of `from` into `to`, then removes them from `from`; false, with `from`
// as it was, when one could not be read or kept.
bool moveSecrets(SecretStore& from, SecretStore& to) {
  // Nothing is erased until all are copied. If the third of five fails, `from` still has all five;
  // the two copies already in `to` are stored again at the next attempt.
  const std::vector<SecretName> names = from.list();
  for (const SecretName& name : names) {
    const SecretRead read = from.find(name.location, name.service, name.account);
    if (read.status == SecretRead::Status::unreadable)
      return false;
    if (read.status == SecretRead::Status::found &&
        !to.store(name.location, name.service, name.account, read.value))
      return false;
  }
  for (const SecretName& name : names)
    from.erase(name.location, name.service, name.account);
  if (!names.empty())
    Log::line("Keychain", std::to_string(names.size()) +
                              " secrets kept in owner-only files were moved to the Secret Service");
  return true;
}

} // namespace

// Runs with mutex_ held and no store chosen yet. Null means that the choice stays open.
SecretStore* SecretStoreChoice::choose(bool keyring) const {
  std::optional<std::string> used = recalled();
  if (!keyring) {
    // Secrets written to the files now would be missed later: while the memory names the Secret
    // Service, the files are not looked at.
    if (used == secretServiceKind) {
      if (!unreachableLogged_)
        Log::line("Keychain", "the Secret Service that held the secrets in an earlier run does "
                              "not run; they cannot be read until it does (the files are not "
                              "used in its place)");
      unreachableLogged_ = true;
      return nullptr;
    }
    store_ = files_();
    Log::line("Keychain", "no Secret Service runs; secrets are kept in owner-only files");
    remember(fileKind);
    return store_.get();
  }
  std::unique_ptr<SecretStore> service = secretService_();
  std::unique_ptr<SecretStore> files;
  // An earlier version's run kept its secrets in the files without remembering it.
  if (!used && !memory_.empty()) {
    files = files_();
    if (!files->list().empty())
      used = fileKind;
  }
  if (used == fileKind && !files)
    files = files_();
  if (used == fileKind && !moveSecrets(*files, *service)) {
    Log::line("Keychain", "the Secret Service cannot take the secrets kept in owner-only files "
                          "yet (locked?); the files are used once more and the move is tried at "
                          "the next start");
    // Nothing is remembered on this path, so the next start finds the files in use again and
    // retries.
    store_ = std::move(files);
    return store_.get();
  }
  store_ = std::move(service);
  Log::line("Keychain", "secrets are kept in the Secret Service (while it is locked, they cannot "
                        "be read and nothing is stored)");
  // Written only after the move, so a run that ends midway does not record the Secret Service too
  // early.
  remember(secretServiceKind);
  return store_.get();
}

SecretStore* SecretStoreChoice::chosen() const {
  // Needs no lock: the pointer is set once, never cleared, and refers to the object that store_
  // owns.
  if (SecretStore* store = chosen_.load())
    return store;
  std::lock_guard lock(mutex_);
  // Another thread may have finished the choice while this one waited for the mutex.
  if (store_)
    return store_.get();
  // The probe and a possible move run under the lock, so concurrent first calls wait for one
  // shared outcome.
  const SecretServiceStore::Presence presence = probe_();
  if (presence == SecretServiceStore::Presence::noAnswer) {
    if (!waitLogged_)
      Log::line("Keychain", "the session bus did not answer in time; secrets cannot be read until "
                            "it does (no other store is chosen meanwhile)");
    waitLogged_ = true;
    return nullptr;
  }
  SecretStore* store = choose(presence == SecretServiceStore::Presence::running);
  if (store)
    chosen_.store(store);
  return store;
}

bool SecretStoreChoice::store(SecretLocation location, const std::string& service,
                              const std::string& account, std::string_view secret) {
  SecretStore* store = chosen();
  return store && store->store(location, service, account, secret);
}

SecretRead SecretStoreChoice::find(SecretLocation location, const std::string& service,
                                   const std::string& account) {
  SecretStore* store = chosen();
  return store ? store->find(location, service, account) : SecretRead::unreadable();
}

bool SecretStoreChoice::erase(SecretLocation location, const std::string& service,
                              const std::string& account) {
  SecretStore* store = chosen();
  return store && store->erase(location, service, account);
}

// Asking for the name also triggers the choice, so it can take as long as a first look-up.
std::string SecretStoreChoice::kind() const {
  SecretStore* store = chosen();
  return store ? store->kind() : "undecided";
}

} // namespace orv
