/*
 * Runs the Whisper model download against an HTTP server on this machine, first alone and then
 * inside a WhisperModelStore that loads the fetched file and transcribes with it. A Mirror holds
 * the server, the session, the target folder and the content; its options() points a download at
 * them, and its download() turns the callbacks into a blocking call. The tests then compare what
 * the server was asked for, what lies on disk and which phases the store published. The completion
 * marker links these: it may appear only once the model file has its expected SHA-1.
 */
#include "WhisperStoreTestSupport.h"

#include "app/dictation/transcription/WhisperFinalPassError.h"
#include "app/dictation/transcription/WhisperModelDownload.h"
#include "base/Crypto.h"
#include "platform/http/HttpSession.h"
#include "platform/http/testing/RecordingServer.h"
#include "platform/whisper/WhisperCppRecognizer.h"
#include "platform/whisper/testing/RandomWhisperModel.h"

#include <sys/stat.h>

using namespace orv;
using namespace orv::test;
using Phase = WhisperModelStore::Phase;

namespace {

// Gives the same hex form as the catalog's pinned hashes, so a test can pin whatever content it
// serves.
std::string sha1(std::string_view data) {
  Crypto::Digest digest(Crypto::Digest::Algorithm::sha1);
  digest.update(data);
  return Crypto::hex(digest.finish());
}

// A file that cannot be opened reads as an empty string, so a comparison with real content fails
// and nothing is thrown.
std::string readAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

unsigned mode(const std::filesystem::path& path) {
  // Zeroed first, so that a path stat cannot read gives mode 0, which matches neither 0700 nor
  // 0600.
  struct stat info {};
  ::stat(path.c_str(), &info);
  // Drops the file type bits: a folder's 040700 becomes 0700.
  return info.st_mode & 0777;
}

std::vector<std::string> leftovers(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  // With the error_code a missing folder gives the end iterator, so it counts as a folder without
  // leftovers. A download that is refused early need not have created it.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    if (entry.path().filename().string().find(".download-") != std::string::npos)
      names.push_back(entry.path().filename().string());
  return names;
}

// A mirror of the model files on a local server, and a download into a folder of its own.
struct Mirror {
  // The order of these members matters: disk takes its path from folder, which must be built
  // first. On the way out the session goes before the server, and the folder is removed last.
  TemporaryFolder folder;
  RecordingServer server;
  HttpSession http{HttpSession::Configuration{5, 0, {}}};
  std::string content;
  // The variant has to be the one options() lists files for, or the download finds nothing pinned.
  WhisperModelDisk disk =
      WhisperModelDisk::make(folder.path / "WhisperModels", "owner/repo", "tiny");
  // The room the download is told of; with nullopt no figure is known and the download goes ahead.
  std::optional<uint64_t> freeSpace;
  std::string address;

  explicit Mirror(std::string file) : content(std::move(file)) {
    // The port is known only once the server is up. The download adds the file name itself, so
    // "/mirror" is requested as "/mirror/ggml-tiny.bin".
    address = "http://127.0.0.1:" + std::to_string(server.port()) + "/mirror";
  }

  // The result points into this Mirror, which must therefore outlive the download. Address and
  // free space are looked up when the download asks, so a test can still change those fields
  // afterwards; the hash is copied in here.
  WhisperModelDownload::Options options(std::string expectedSha1) {
    WhisperModelDownload::Options o;
    o.http = &http;
    o.address = [this] { return address; };
    o.files =
        [expectedSha1](
            std::string_view variant) -> std::optional<std::vector<WhisperModelCatalog::File>> {
      if (variant != "tiny")
        return std::nullopt;
      return std::vector<WhisperModelCatalog::File>{{"ggml-tiny.bin", expectedSha1}};
    };
    o.freeSpace = [this](const std::filesystem::path&) { return freeSpace; };
    o.idleTimeout = 60; // a loaded machine can keep the mirror quiet for a while
    return o;
  }

  struct Run {
    std::optional<WhisperModelDownloadFailure> failure;
    std::vector<double> progress;
  };
  // Starts a download and blocks until its end is reported. The callbacks may come on another
  // thread, so they share the mutex with the waiting code, and progress is kept in the order it
  // arrived.
  Run download(WhisperModelDownload::Options o, const WhisperModelDisk& target) {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    Run run;
    WhisperModelDownload::with(std::move(o))(
        target,
        [&](double p) {
          std::lock_guard lock(mutex);
          run.progress.push_back(p);
        },
        [&](std::optional<WhisperModelDownloadFailure> f) {
          std::lock_guard lock(mutex);
          run.failure = f;
          done = true;
          finished.notify_all();
        });
    std::unique_lock lock(mutex);
    // The done flag is tested before sleeping, so an end reported before this line is not missed.
    // The lock is held again afterwards, which makes it sound to read run.
    EXPECT_TRUE(finished.wait_for(lock, std::chrono::seconds(30), [&] { return done; }));
    return run;
  }
};

// Repeats the same bytes on each run, as the seed is fixed. The first state is 3 * 1664525 +
// 1013904223 = 1018897798, whose top byte is 60, the character "<". The tests that put "x" in its
// place therefore do change the content.
std::string randomContent(size_t size) {
  std::string s(size, '\0');
  uint32_t x = 3;
  for (auto& c : s) {
    x = x * 1664525u + 1013904223u;
    // The top byte is taken because the low bits of such a generator repeat quickly: the lowest
    // one merely alternates.
    c = char(x >> 24);
  }
  return s;
}

} // namespace

TEST(WhisperModelDownload, FetchesVerifiesAndMarksTheModelComplete) {
  Mirror mirror(randomContent(3 << 20));
  mirror.server.replyAlways({200, mirror.content, "application/octet-stream"});
  auto run = mirror.download(mirror.options(sha1(mirror.content)), mirror.disk);
  EXPECT_FALSE(run.failure);
  // Fatal on a mismatch, since the next line reads the first request.
  ASSERT_EQ(mirror.server.count(), 1u);
  EXPECT_EQ(mirror.server.requests()[0].target, "/mirror/ggml-tiny.bin");
  EXPECT_EQ(readAll(mirror.disk.modelFile()), mirror.content);
  EXPECT_TRUE(mirror.disk.isComplete());
  EXPECT_TRUE(leftovers(mirror.disk.modelFolder).empty());
  ASSERT_FALSE(run.progress.empty());
  // Equal neighbours pass, a step backwards does not.
  EXPECT_TRUE(std::is_sorted(run.progress.begin(), run.progress.end()));
  EXPECT_EQ(run.progress.back(), 1.0);
  // Owner-only: every folder from the models' folder down, the file and the marker.
  for (auto p = mirror.disk.modelFolder; p != mirror.disk.directory.parent_path();
       p = p.parent_path())
    EXPECT_EQ(mode(p), 0700u) << p;
  EXPECT_EQ(mode(mirror.disk.modelFile()), 0600u);
  EXPECT_EQ(mode(mirror.disk.completionMarker()), 0600u);
}

// The hash is the last line of defence here. A body announced 10 bytes short arrives as 1048566
// bytes and is complete as far as HTTP can tell, so the checksum alone shows that the end is
// missing. The truncated transfer is different: 1048576 bytes are announced and half of them come,
// which the connection itself reports.
TEST(WhisperModelDownload, FailuresLeaveNoMarkerAndNoTemporaries) {
  std::string content = randomContent(1 << 20);
  using Reply = RecordingServer::Reply;
  struct Case {
    const char* name;
    // The fourth value makes the server stall until release(); the fifth is the length it
    // announces in place of the body's own.
    Reply reply;
    // The case with too little room offers 1048576 + 1000 bytes, more than the file itself, and is
    // still refused: the download wants a margin above the file size.
    std::optional<uint64_t> freeSpace;
    std::string address; // empty: the mirror's own
    WhisperModelFailure expected;
    // Compared word for word, so a change to a message in the download has to be made here too.
    std::string reason;
  } cases[] = {
      {"a truncated transfer",
       {200, content.substr(0, content.size() / 2), "application/octet-stream", false,
        content.size()},
       std::nullopt,
       "",
       WhisperModelFailure::download,
       "the network connection was lost"},
      {"a wrong hash",
       {200, "x" + content.substr(1), "application/octet-stream"},
       std::nullopt,
       "",
       WhisperModelFailure::download,
       "the downloaded ggml-tiny.bin does not match its SHA-1"},
      {"a shorter file served honestly",
       {200, content.substr(0, 1000), "application/octet-stream"},
       std::nullopt,
       "",
       WhisperModelFailure::download,
       "the downloaded ggml-tiny.bin does not match its SHA-1"},
      {"a server that announces less than the file",
       {200, content, "application/octet-stream", false, content.size() - 10},
       std::nullopt,
       "",
       WhisperModelFailure::download,
       "the downloaded ggml-tiny.bin does not match its SHA-1"},
      {"an HTTP error",
       {404, "missing", "text/plain"},
       std::nullopt,
       "",
       WhisperModelFailure::download,
       "the server answered with HTTP status 404"},
      {"too little room",
       {200, content, "application/octet-stream"},
       content.size() + 1000,
       "",
       WhisperModelFailure::diskFull,
       "the disk has too little room for the 1 MB file"},
      {"plain http to another host",
       {200, content, "application/octet-stream"},
       std::nullopt,
       "http://example.com/mirror",
       WhisperModelFailure::download,
       "the download address must be https, or http to this machine: http://example.com/mirror"},
      {"a stalled server",
       {200, content, "application/octet-stream", true},
       std::nullopt,
       "",
       WhisperModelFailure::download,
       "the request timed out"},
  };
  for (const auto& c : cases) {
    // A new Mirror for each case, so that neither files nor request counts carry over.
    Mirror mirror(content);
    mirror.server.replyAlways(c.reply);
    mirror.freeSpace = c.freeSpace;
    if (!c.address.empty())
      mirror.address = c.address;
    auto options = mirror.options(sha1(content));
    // Must stay well below the 30 seconds download() waits, or the stalled case would run out
    // there without a reported failure.
    options.idleTimeout = 1; // the stalled server
    auto run = mirror.download(options, mirror.disk);
    // This comparison looks at the kind of failure; the text is checked separately below.
    EXPECT_EQ(run.failure, c.expected) << c.name;
    // Why, as the Dictation page's card tells it.
    EXPECT_EQ(run.failure ? run.failure->reason : "", c.reason) << c.name;
    EXPECT_FALSE(std::filesystem::exists(mirror.disk.completionMarker())) << c.name;
    EXPECT_FALSE(std::filesystem::exists(mirror.disk.modelFile())) << c.name;
    EXPECT_TRUE(leftovers(mirror.disk.modelFolder).empty()) << c.name;
    if (!c.address.empty()) {
      EXPECT_EQ(mirror.server.count(), 0u) << c.name;
    }
    // Ends the reply the stalled case still holds before its Mirror is destroyed.
    mirror.server.release();
  }
}

// A model file put in the model folder by hand is taken when its SHA-1 is the pinned one, with
// nothing fetched; any other file there is fetched again and replaced.
TEST(WhisperModelDownload, AFileAlreadyInPlaceIsKeptWhenItsChecksumMatches) {
  Mirror mirror(randomContent(1 << 20));
  mirror.server.replyAlways({200, mirror.content, "application/octet-stream"});
  // An ofstream does not create folders, and no download has run yet that would have.
  std::filesystem::create_directories(mirror.disk.modelFolder);
  // The temporary stream closes at the end of the statement, so the whole file is on disk before
  // the download reads it.
  std::ofstream(mirror.disk.modelFile(), std::ios::binary) << mirror.content;
  auto run = mirror.download(mirror.options(sha1(mirror.content)), mirror.disk);
  EXPECT_FALSE(run.failure);
  EXPECT_EQ(mirror.server.count(), 0u);
  EXPECT_TRUE(mirror.disk.isComplete());
  // Progress reaches 1.0 even though nothing was transferred.
  ASSERT_FALSE(run.progress.empty());
  EXPECT_EQ(run.progress.back(), 1.0);

  // The marker records just a size, and the file written next has the same size with another first
  // byte. With the marker gone, the SHA-1 has to tell them apart.
  std::filesystem::remove(mirror.disk.completionMarker());
  std::ofstream(mirror.disk.modelFile(), std::ios::binary) << "x" << mirror.content.substr(1);
  run = mirror.download(mirror.options(sha1(mirror.content)), mirror.disk);
  EXPECT_FALSE(run.failure);
  // The first download made no request, so this one belongs to the second.
  EXPECT_EQ(mirror.server.count(), 1u);
  EXPECT_EQ(readAll(mirror.disk.modelFile()), mirror.content);
  EXPECT_TRUE(mirror.disk.isComplete());
}

TEST(WhisperModelDownload, AVariantWithoutAPinnedHashIsNotFetched) {
  Mirror mirror("content");
  // The list in options() answers for "tiny" alone, so "huge" fails before a request is made.
  auto other = WhisperModelDisk::make(mirror.folder.path / "WhisperModels", "owner/repo", "huge");
  auto run = mirror.download(mirror.options(sha1("content")), other);
  EXPECT_EQ(run.failure, WhisperModelFailure::download);
  EXPECT_EQ(mirror.server.count(), 0u);
  // The build's own list pins whisper.cpp's published hashes.
  auto base = WhisperModelCatalog::files("base");
  ASSERT_TRUE(base);
  EXPECT_EQ(base->at(0).name, "ggml-base.bin");
  EXPECT_EQ(base->at(0).sha1, "465707469ff3a37a2b9b8d8f89f2f99de7299dac");
  // A name that merely begins like a listed variant gets no files.
  EXPECT_FALSE(WhisperModelCatalog::files("base.en-custom"));
}

// Loads with whisper.cpp itself in place of the scripted recogniser; the explicit shared_ptr gives
// the lambda the interface as its return type.
WhisperRecognizerLoader tinyLoader() {
  return [](const std::filesystem::path& file) {
    return std::shared_ptr<WhisperRecognizer>(WhisperCppRecognizer::load(file, {2}));
  };
}

// The whole road on the random tiny model: download from the mirror, verify, mark, load, and a
// real pass on it.
TEST(WhisperModelStoreOnTheTinyModel, DownloadsLoadsAndTranscribes) {
  Mirror mirror(readAll(RandomWhisperModel::tiny()));
  mirror.server.replyAlways({200, mirror.content, "application/octet-stream"});
  StoreBench bench(/*realWorker=*/true);
  // All three are set before prepare() uses them. The store must look in the very folder the
  // mirror's download writes to.
  bench.modelDisk = mirror.disk;
  bench.loader = tinyLoader();
  bench.download = WhisperModelDownload::with(mirror.options(sha1(mirror.content)));

  std::vector<Phase> phases;
  bool markerBeforeLoading = false;
  // The marker is checked inside the observer because the moment matters: after the run it is
  // there in any case.
  bench.store->observePhase([&](const Phase& p) {
    if (p.kind == Phase::Kind::downloading && mirror.disk.isComplete())
      ADD_FAILURE() << "the marker came before the download ended";
    if (p.kind == Phase::Kind::loading)
      markerBeforeLoading = mirror.disk.isComplete();
    phases.push_back(p);
  });
  bench.store->prepare();
  EXPECT_EQ(bench.store->phase().kind, Phase::Kind::downloading);
  ASSERT_TRUE(pumpUntil(
      bench.clock, [&] { return !bench.store->preparation().isRunning(); }, 60));
  ASSERT_EQ(bench.store->phase(), Phase::ready());
  EXPECT_TRUE(markerBeforeLoading);
  // How many downloading phases appear depends on the progress reports, so just the last two
  // phases are pinned exactly.
  ASSERT_GE(phases.size(), 3u);
  EXPECT_EQ(phases[phases.size() - 2], Phase::loading());
  for (size_t i = 0; i + 2 < phases.size(); ++i)
    EXPECT_EQ(phases[i].kind, Phase::Kind::downloading);

  std::optional<Outcome<std::string>> result;
  bench.store->transcribeSamples(toneInSilence(2, 0.5, 1.5), "en", Cancellable{},
                                 [&](Outcome<std::string> o) { result = o; });
  // The count rises within the call itself, and a busy store is not ready.
  EXPECT_EQ(bench.store->transcriptionsInFlight(), 1);
  EXPECT_FALSE(bench.store->isReady());
  ASSERT_TRUE(pumpUntil(
      bench.clock, [&] { return result.has_value(); }, 120));
  EXPECT_EQ(bench.store->transcriptionsInFlight(), 0);
  EXPECT_TRUE(bench.store->isReady());
  // Random weights say nothing sensible: some text, or none at all.
  EXPECT_TRUE(result->ok() || result->failedWith<WhisperFinalPassError>());
}

TEST(WhisperModelStoreOnTheTinyModel, ALaunchWithACompleteModelReachesReady) {
  StoreBench bench(/*realWorker=*/true);
  std::filesystem::create_directories(bench.modelDisk.modelFolder);
  // A link serves as well as a copy, since the store reads through it.
  std::filesystem::create_symlink(RandomWhisperModel::tiny(), bench.modelDisk.modelFile());
  // Has to follow the link: without a model file no marker is written.
  bench.modelDisk.markComplete();
  bench.loader = tinyLoader();
  int downloads = 0;
  // Counts and never reports an end, so a store that did ask for a download would not reach ready.
  bench.download = [&](auto&&...) { ++downloads; };
  std::vector<Phase> phases;
  bench.store->observePhase([&](const Phase& p) { phases.push_back(p); });
  bench.store->prepare();
  bench.store->prepare(); // one preparation at a time
  ASSERT_TRUE(pumpUntil(
      bench.clock, [&] { return !bench.store->preparation().isRunning(); }, 60));
  // The list starts with loading: registering an observer does not report the idle phase the store
  // is in.
  EXPECT_EQ(phases, (std::vector<Phase>{Phase::loading(), Phase::ready()}));
  EXPECT_EQ(downloads, 0);
  EXPECT_EQ(bench.loads, 1);
  EXPECT_TRUE(bench.store->supportsLanguage("fr"));
  EXPECT_FALSE(bench.store->supportsLanguage("xx"));
}

// Offline, the download fails; the model file put in place by hand is then taken on the next
// preparation (the card's Retry, or the next launch) without a request.
TEST(WhisperModelStoreOnTheTinyModel, AModelPutInPlaceByHandIsTakenOnTheNextPreparation) {
  Mirror mirror(readAll(RandomWhisperModel::tiny()));
  mirror.server.replyAlways({503, "offline", "text/plain"});
  StoreBench bench(/*realWorker=*/true);
  bench.modelDisk = mirror.disk;
  bench.loader = tinyLoader();
  bench.download = WhisperModelDownload::with(mirror.options(sha1(mirror.content)));
  bench.store->prepare();
  ASSERT_TRUE(pumpUntil(
      bench.clock, [&] { return !bench.store->preparation().isRunning(); }, 60));
  EXPECT_EQ(bench.store->phase(), Phase::failed({WhisperModelFailure::download,
                                                 "the server answered with HTTP status 503"}));
  EXPECT_EQ(mirror.server.count(), 1u);

  // copy_file creates no folders, so this relies on the failed download having left the model
  // folder in place.
  std::filesystem::copy_file(RandomWhisperModel::tiny(), mirror.disk.modelFile());
  // There is still no marker, so the download step runs again, finds the file, checks its SHA-1
  // and marks it complete. The request count therefore stays at 1.
  bench.store->prepare();
  ASSERT_TRUE(pumpUntil(
      bench.clock, [&] { return !bench.store->preparation().isRunning(); }, 60));
  EXPECT_EQ(bench.store->phase(), Phase::ready());
  EXPECT_EQ(mirror.server.count(), 1u);
  EXPECT_TRUE(mirror.disk.isComplete());
}
