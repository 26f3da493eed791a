/*
 * Brings the files of one model variant into its folder, one after another, and reports a single
 * outcome. A downloader built by with() makes a Run and posts start() to an executor. From there
 * next() either accepts a file in place or opens a temporary and sends a request; the body goes to
 * take() and the end of the transfer to ended(), which renames the file and calls next() again.
 * The fields of a Run describe the current file only, so two files must not be in transfer at
 * once. Failures inside a Run end in fail(), which removes the temporary.
 */
#include "app/dictation/transcription/WhisperModelDownload.h"

#include "base/AtomicFile.h"
#include "base/Crypto.h"
#include "base/Log.h"
#include "base/SettingsStore.h"
#include "base/WorkerPool.h"
#include "platform/http/HttpAddress.h"
#include "platform/http/HttpSession.h"

#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace orv {
namespace {

namespace fs = std::filesystem;

std::string serverAnswered(int status) {
  return "the server answered with HTTP status " + std::to_string(status);
}

// A whole sentence ("Could not connect to the server.") as the part after a colon.
std::string sentencePart(std::string text) {
  while (!text.empty() && (text.back() == '.' || text.back() == ' '))
    text.pop_back();
  // The second letter decides: "Could" becomes "could", while an abbreviation such as "TLS" keeps
  // its capitals. The size test keeps text[1] in range.
  if (text.size() > 1 && std::isupper((unsigned char)text[0]) &&
      !std::isupper((unsigned char)text[1]))
    text[0] = char(std::tolower((unsigned char)text[0]));
  return text;
}

// One download of a variant's files, one after the other. Runs on the session's thread.
class Run : public std::enable_shared_from_this<Run> {
public:
  Run(WhisperModelDownload::Options options, WhisperModelDisk disk,
      std::vector<WhisperModelCatalog::File> files, WhisperModelDownload::Progress progress,
      WhisperModelDownload::Done done)
      : options_(std::move(options)), disk_(std::move(disk)), files_(std::move(files)),
        progress_(std::move(progress)), done_(std::move(done)) {}
  ~Run() { discardTemporary(); }

  void start(const std::string& address) {
    address_ = address;
    // next() puts its own slash between address and file name, so trailing ones are dropped here.
    while (!address_.empty() && address_.back() == '/')
      address_.pop_back();
    if (!makeFolders())
      return fail(WhisperModelFailure::download,
                  "the model folder " + disk_.modelFolder.string() + " cannot be made");
    removeStaleTemporaries();
    next();
  }

private:
  bool makeFolders() {
    // Every level from the models' folder down is owner-only.
    fs::path level = disk_.directory;
    if (!ensureOwnerOnlyFolder(level))
      return false;
    // Walks down one path component at a time, because a folder created in a single call for the
    // whole path would leave the levels between unchecked.
    for (const auto& part : fs::relative(disk_.modelFolder, disk_.directory)) {
      level /= part;
      if (!ensureOwnerOnlyFolder(level))
        return false;
    }
    return true;
  }

  // Leftovers of a download that never finished (the application quit on the way).
  void removeStaleTemporaries() {
    std::error_code error;
    // This matches the temporaries of any run, so no other run may be downloading into the same
    // folder when start() gets here. A folder that cannot be opened gives an empty loop.
    for (const auto& entry : fs::directory_iterator(disk_.modelFolder, error)) {
      std::string name = entry.path().filename().string();
      // Both marks are required, so a model file under its own name is never removed here.
      if (name.starts_with(".") && name.find(".download-") != std::string::npos)
        fs::remove(entry.path(), error);
    }
  }

  // Handles files from index_ on until one needs the network or all are done. It calls itself
  // after a file in place; after a fetched one, ended() calls it.
  void next() {
    if (index_ == files_.size())
      return complete();
    const auto& file = files_[index_];
    if (isInPlace(file)) {
      ++index_;
      if (progress_)
        progress_(double(index_) / double(files_.size()));
      return next();
    }
    std::string url = address_ + "/" + file.name;
    // Checked only once a file really has to be fetched: a model whose files are all in place
    // completes whatever the address is.
    if (!HttpAddress::isPermitted(url))
      return fail(WhisperModelFailure::download,
                  "the download address must be https, or http to this machine: " + address_);
    temporary_ =
        disk_.modelFolder / ("." + file.name + ".download-" + Crypto::hex(Crypto::randomBytes(6)));
    // O_EXCL makes the open fail if the name already exists, so the run writes only to a file it
    // created itself. The six random bytes (12 hex digits) make such a clash unlikely.
    fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd_ < 0)
      return fail(WhisperModelFailure::download,
                  "nothing can be written in the model folder " + disk_.modelFolder.string());
    // Everything take() and ended() consult starts afresh for each file; a length or digest kept
    // from the previous one would fail the next.
    digest_.emplace(Crypto::Digest::Algorithm::sha1);
    received_ = 0;
    announced_.reset();
    stop_.reset();

    HttpRequest request;
    request.url = url;
    request.timeout = options_.idleTimeout;
    request.followRedirects = true;
    // Both callbacks hold the Run, which has no other owner once start() has returned.
    auto self = shared_from_this();
    request.bodySink = [self](const HttpResponseHead& head, std::string_view piece) {
      return self->take(head, piece);
    };
    options_.http->send(std::move(request), Cancellable{},
                        [self](HttpSession::Outcome outcome) { self->ended(std::move(outcome)); });
  }

  // A file already under its own name in the model folder (put there by the user, or a
  // download whose marker was lost) is kept when its SHA-1 is the pinned one; any other is
  // fetched again.
  bool isInPlace(const WhisperModelCatalog::File& file) {
    const fs::path placed = disk_.modelFolder / file.name;
    std::error_code error;
    if (!fs::is_regular_file(placed, error))
      return false;
    const auto sha1 = fileSha1(placed);
    if (!sha1) {
      Log::line("Whisper", "Cannot read " + placed.string() + "; it is downloaded again");
      // Kept even though the file is fetched again: if that fetch fails, fail() passes this text
      // on beside the new reason. A later refused file overwrites it, and a successful run does
      // not report it.
      refused_ = "The model file " + file.name +
                 " in the model folder could not be read, so it "
                 "is downloaded again.";
      return false;
    }
    if (*sha1 != file.sha1) {
      Log::line("Whisper", placed.string() + " does not match its SHA-1 (" + file.sha1 +
                               "); it is downloaded again");
      refused_ = "The model file " + file.name +
                 " in the model folder was checked and "
                 "refused: its SHA-1 is " +
                 *sha1 + ", not " + file.sha1 + ".";
      return false;
    }
    Log::line("Whisper", "Using " + placed.string() + ", already in place: its SHA-1 matches");
    return true;
  }

  // Reads in pieces of 1 MiB, so a large model is never held in memory whole. No value means the
  // file could not be opened or read, which isInPlace() tells apart from a wrong hash.
  static std::optional<std::string> fileSha1(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
      return std::nullopt;
    Crypto::Digest digest(Crypto::Digest::Algorithm::sha1);
    std::vector<char> buffer(1 << 20);
    for (;;) {
      const ssize_t n = ::read(fd, buffer.data(), buffer.size());
      if (n < 0 && errno == EINTR)
        continue;
      if (n < 0) {
        ::close(fd);
        return std::nullopt;
      }
      if (n == 0)
        break;
      digest.update(std::string_view(buffer.data(), size_t(n)));
    }
    ::close(fd);
    return Crypto::hex(digest.finish());
  }

  // Receives each piece of the body and writes, hashes and counts it. False means a reason has
  // been stored in stop_ for ended() to report.
  bool take(const HttpResponseHead& head, std::string_view piece) {
    if (head.status != 200)
      return stopWith(WhisperModelFailure::download, serverAnswered(head.status));
    // Runs for the first piece only, before anything is written, so a file that does not fit
    // leaves no partial data behind.
    if (!announced_) {
      if (!head.contentLength)
        return stopWith(WhisperModelFailure::download,
                        "the server did not announce the file's length");
      announced_ = head.contentLength;
      auto free = options_.freeSpace(disk_.modelFolder);
      // When the free space is unknown the download goes ahead, and a full disk then shows up as a
      // failed write below. The message rounds up to whole MiB: 1,048,577 bytes are given as 2 MB.
      if (free && *free < *announced_ + options_.headroom)
        return stopWith(WhisperModelFailure::diskFull,
                        "the disk has too little room for the " +
                            std::to_string((*announced_ + (1 << 20) - 1) >> 20) + " MB file");
    }
    // Tested before writing: with 100 bytes announced and 90 received, a piece of 20 is refused
    // whole.
    if (received_ + piece.size() > *announced_)
      return stopWith(WhisperModelFailure::download, "the server sent more than it announced");
    while (!piece.empty()) {
      ssize_t wrote = ::write(fd_, piece.data(), piece.size());
      if (wrote < 0 && errno == EINTR)
        continue;
      if (wrote <= 0)
        return stopWith(errno == ENOSPC || errno == EDQUOT ? WhisperModelFailure::diskFull
                                                           : WhisperModelFailure::download,
                        "the download cannot be written in the model folder");
      // write() may take only part of a piece. Hashing and counting just the bytes written keeps
      // the digest and received_ in step with the file.
      digest_->update(piece.substr(0, size_t(wrote)));
      received_ += uint64_t(wrote);
      piece.remove_prefix(size_t(wrote));
    }
    // Each file has an equal share whatever its size: halfway through the second of two files this
    // gives (1 + 0.5) / 2 = 0.75.
    if (progress_)
      progress_((double(index_) + double(received_) / double(*announced_)) / double(files_.size()));
    return true;
  }

  bool stopWith(WhisperModelFailure failure, std::string why) {
    stop_ = std::make_pair(failure, std::move(why));
    return false;
  }

  void ended(HttpSession::Outcome outcome) {
    // A reason stored by take() comes first, since it says more than the outcome of a transfer
    // that was broken off.
    if (stop_)
      return fail(stop_->first, stop_->second);
    if (auto* error = std::get_if<TransportError>(&outcome)) {
      if (!error->detail.empty())
        Log::line("Whisper", "Model download: " + error->detail);
      return fail(WhisperModelFailure::download, sentencePart(error->description()));
    }
    const auto& response = std::get<HttpResponse>(outcome);
    // A response without a body may never reach take(), so the status is tested here too.
    if (response.status != 200)
      return fail(WhisperModelFailure::download, serverAnswered(response.status));
    const auto& file = files_[index_];
    // Catches a transfer that ended early, and also one that delivered no piece at all, where
    // announced_ is still empty.
    if (!announced_ || received_ != *announced_)
      return fail(WhisperModelFailure::download, file.name + " arrived incomplete");
    if (Crypto::hex(digest_->finish()) != file.sha1)
      return fail(WhisperModelFailure::download,
                  "the downloaded " + file.name + " does not match its SHA-1");
    // The data is flushed to disk before the rename, so that the final name does not come to stand
    // for contents that were never stored.
    if (::fsync(fd_) != 0 || ::close(fd_) != 0) {
      fd_ = -1;
      return fail(WhisperModelFailure::download,
                  file.name + " cannot be saved in the model folder");
    }
    fd_ = -1;
    std::error_code error;
    // Both names are in the same folder, so the rename replaces a refused file in one step,
    // without a moment in which a partial file has the final name.
    fs::rename(temporary_, disk_.modelFolder / file.name, error);
    if (error)
      return fail(WhisperModelFailure::download,
                  file.name + " cannot be saved in the model folder");
    // The file now belongs to the model folder; with the path cleared, discardTemporary() has
    // nothing to remove.
    temporary_.clear();
    fetched_ = true;
    ++index_;
    next();
  }

  void complete() {
    std::error_code error;
    if (!disk_.markComplete(&error))
      return fail(WhisperModelFailure::download, "the model cannot be marked complete");
    if (progress_)
      progress_(1.0);
    Log::line("Whisper", "Model " + disk_.variant +
                             (fetched_ ? " downloaded and verified" : " in place and verified"));
    finish(std::nullopt);
  }

  void fail(WhisperModelFailure failure, const std::string& why) {
    Log::line("Whisper", "Model download failed: " + why);
    discardTemporary();
    finish(WhisperModelDownloadFailure{failure, why, refused_});
  }

  // The callback is moved out before it is called, so a second call finds it empty and does
  // nothing.
  void finish(std::optional<WhisperModelDownloadFailure> failure) {
    auto done = std::move(done_);
    done_ = nullptr;
    if (done)
      done(failure);
  }

  // Called by fail() and again by the destructor. Resetting fd_ and temporary_ makes the second
  // call harmless, where closing an old descriptor number twice could hit another open file.
  void discardTemporary() {
    if (fd_ >= 0)
      ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) {
      std::error_code error;
      fs::remove(temporary_, error);
      temporary_.clear();
    }
  }

  WhisperModelDownload::Options options_;
  WhisperModelDisk disk_;
  std::vector<WhisperModelCatalog::File> files_;
  WhisperModelDownload::Progress progress_;
  WhisperModelDownload::Done done_;
  std::string address_;
  // Both the position of the current file and the number of files already finished.
  size_t index_ = 0;
  bool fetched_ = false; // a file came over the network (not all were in place)
  std::string refused_;  // what the check of a file found in place said
  int fd_ = -1;
  fs::path temporary_;
  std::optional<Crypto::Digest> digest_;
  uint64_t received_ = 0;
  std::optional<uint64_t> announced_;
  std::optional<std::pair<WhisperModelFailure, std::string>> stop_;
};

} // namespace

std::optional<uint64_t> WhisperModelDownload::freeSpaceAt(const std::filesystem::path& folder) {
  struct statvfs info {};
  if (::statvfs(folder.c_str(), &info) != 0)
    return std::nullopt;
  // f_bavail counts the blocks open to unprivileged users, in units of f_frsize. Widening both
  // first keeps the product from overflowing a narrower type.
  return uint64_t(info.f_bavail) * uint64_t(info.f_frsize);
}

WhisperModelDownload::Downloader WhisperModelDownload::with(Options options) {
  return [options](const WhisperModelDisk& disk, Progress progress, Done done) {
    auto files = options.files(disk.variant);
    // With no hash to compare against nothing is fetched, and done is called before the downloader
    // returns.
    if (!files || files->empty()) {
      const std::string why =
          "no SHA-1 is pinned for the model variant " + disk.variant + ", so it is not downloaded";
      Log::line("Whisper", "Model download failed: " + why);
      return done(WhisperModelDownloadFailure{WhisperModelFailure::download, why});
    }
    auto run = std::make_shared<Run>(options, disk, std::move(*files), std::move(progress),
                                     std::move(done));
    // Checking a file already in place reads it whole: never on the caller's (main) thread.
    Executor& checks = options.checks ? *options.checks : WorkerPool::shared();
    // The address is read here, on the caller's thread, and handed over as a value; a setting
    // changed later affects the next download only.
    checks.post([run, address = options.address()] { run->start(address); });
  };
}

WhisperModelDownload::Downloader WhisperModelDownload::standard(SettingsStore& settings) {
  // Never destroyed, like the store: a download still running at exit must not call back into
  // an application that is being torn down.
  static HttpSession* session = new HttpSession(HttpSession::Configuration{60, 0, {}});
  Options options;
  options.http = session;
  // Holds a reference, so the settings must outlive the downloader. An empty setting counts as
  // unset.
  options.address = [&settings] {
    auto address = settings.string(addressKey);
    return address && !address->empty() ? *address
                                        : std::string(WhisperModelCatalog::defaultDownloadAddress);
  };
  return with(std::move(options));
}

} // namespace orv
