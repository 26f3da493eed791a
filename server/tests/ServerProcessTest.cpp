/*
 * Runs the real server binary as a child process and judges it from outside, by its exit status,
 * printed lines, HTTP, TLS and raw socket replies, and its memory figures under /proc. A test
 * makes its temporary folder before its server, so the child is stopped before the folder object
 * goes. Tests that connect first wait for the port, which is known only from the server's printed
 * line. The memory tests note an idle figure and reset the kernel's peak mark before the load, so
 * their bounds are relative to that idle size.
 */
#include "server/tests/ServerProcess.h"
#include "server/ServerConfig.h"
#include "server/tests/RawConnection.h"
#include "server/tests/TempFolder.h"

#include <atomic>
#include <fstream>
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <set>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace orv {
namespace {

using nlohmann::json;

// Port 0 lets the system pick a free port, so two servers can run side by side as long as each
// gets its own `db`. The list is returned by value, and tests append further options to their
// copy.
std::vector<std::string> fastArgs(const std::filesystem::path& db) {
  return {"--port", "0", "--db", db.string(), "--argon2-ops", "1", "--argon2-mem", "8192"};
}

// Nothing is put between the two parts, so `p` has to bring its own leading slash.
std::string api(const std::string& p) {
  return std::string(ServerConfig::basePath) + p;
}

// Signs up `email`; the session token, or empty when the server refused.
std::string signupToken(httplib::Client& http, const std::string& email) {
  auto r =
      http.Post(api("/api/auth/signup"),
                json{{"email", email}, {"password", "Passw0rd"}, {"accepted_terms", true}}.dump(),
                "application/json");
  // `r` is false when no reply came at all, so it is tested before the status. That case ends in
  // the same empty string as a refusal, which callers catch by asserting that the token is not
  // empty.
  return r && r->status == 201 ? json::parse(r->body)["token"].get<std::string>() : "";
}

TEST(ServerProcessTest, RefusesUnsafeOrBrokenCommandLines) {
  test::TempFolder folder;
  // Each row pairs a command line with a part of the message it must produce.
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--address", "0.0.0.0", "--port", "0"}, "needs --tls-cert and --tls-key"},
      {{"--tls-cert", "c.pem"}, "go together"},
      {{"--llm-url", "http://192.0.2.1:8080"}, "on loopback"},
      {{"--llm-url", "https://127.0.0.1:8080"}, "on loopback"},
      {{"--port", "99999"}, "bad value for --port"},
      {{"--google-client-id", "g", "--google-token-url", "http://192.0.2.1/token"},
       "--google-token-url must be an https:// address"},
      {{"--google-client-id", "g", "--google-userinfo-url", "ftp://127.0.0.1/u"},
       "--google-userinfo-url must be an https:// address"},
      {{"--microsoft-client-secret-file", "secret.txt"}, "needs --microsoft-client-id"},
      {{"--microsoft-client-id", ""}, "--microsoft-client-id must not be empty"},
      {{"--frobnicate", "1"}, "unknown option"},
  };
  for (const auto& c : cases) {
    // Each row gets a fresh child that has to end by itself. One that kept running would be killed
    // after the 10 s and give 128 + 9 = 137, which fails the comparison with 2.
    test::ServerProcess server(c.args, folder.path());
    EXPECT_EQ(server.waitForExit(std::chrono::seconds(10)), 2) << c.message;
    EXPECT_NE(server.output().find(c.message), std::string::npos) << server.output();
  }
}

TEST(ServerProcessTest, AnUnreadableClientSecretStopsTheStart) {
  test::TempFolder folder;
  auto args = fastArgs(folder / "db.sqlite3");
  args.insert(args.end(), {"--google-client-id", "g", "--google-client-secret-file",
                           (folder / "missing.txt").string()});
  test::ServerProcess server(args, folder.path());
  // The expected status is 1 here, while the missing SMTP credentials file in the next test has to
  // give 2, so this case does not fit into that table.
  EXPECT_EQ(server.waitForExit(std::chrono::seconds(10)), 1);
  EXPECT_NE(server.output().find("cannot read the client secret file"), std::string::npos)
      << server.output();
}

TEST(ServerProcessTest, SmtpSettingsAreCheckedAtStart) {
  test::TempFolder folder;
  auto credentials = [&](const std::string& name, std::filesystem::perms perms) {
    auto file = folder / name;
    // The unnamed stream is closed at the end of this statement, so the content is written out
    // before the permissions change and before a server reads the file.
    std::ofstream(file) << "orvindle\nS3cret-pass\n";
    std::filesystem::permissions(file, perms);
    return file.string();
  };
  using P = std::filesystem::perms;
  // The group's read bit is the only thing wrong with this file; its two lines are well formed.
  std::string open = credentials("open.txt", P::owner_read | P::owner_write | P::group_read);
  // Readable by the owner alone, so that the missing second line is the only reason left to refuse
  // it.
  std::string oneLine = folder.path() / "one-line.txt";
  std::ofstream(oneLine) << "orvindle\n";
  std::filesystem::permissions(oneLine, P::owner_read);
  std::vector<std::string> smtp = {"--smtp-host", "127.0.0.1",   "--smtp-port",
                                   "2525",        "--smtp-from", "orvindle@example.org"};
  // Works on a copy of `smtp`, so each row starts from the same complete settings and the options
  // it adds are what gets it refused.
  auto with = [&](std::vector<std::string> more) {
    auto args = smtp;
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {with({"--smtp-credentials-file", open}), "may be read or changed by others"},
      {with({"--smtp-credentials-file", oneLine}), "the password on its second"},
      {with({"--smtp-credentials-file", folder.path().string()}), "not a regular file"},
      {with({"--smtp-credentials-file", (folder / "missing").string()}), "cannot read"},
      {{"--smtp-host", "127.0.0.1"}, "needs --smtp-from"},
      {{"--smtp-from", "a@example.org"}, "need --smtp-host"},
      {{"--smtp-host", "192.0.2.1", "--smtp-from", "a@example.org", "--smtp-security", "none"},
       "only reaches a relay on this machine"},
      {with({"--smtp-security", "ssl"}), "bad value for --smtp-security"},
      {with({"--public-url", "http://192.0.2.1:8787"}), "--public-url must be an https://"},
      {{"--config", (folder / "bad.conf").string()}, "bad.conf line 2: expected \"option value\""},
      {{"--config", (folder / "missing.conf").string()}, "cannot read the configuration file"},
  };
  std::ofstream(folder / "bad.conf") << "# mail\nsmtp-host\n";
  for (const auto& c : cases) {
    test::ServerProcess server(c.args, folder.path());
    EXPECT_EQ(server.waitForExit(std::chrono::seconds(10)), 2) << c.message;
    EXPECT_NE(server.output().find(c.message), std::string::npos) << server.output();
    // The open.txt row points at a file that holds this password, so a refusal that quoted the
    // file's content would fail here.
    EXPECT_EQ(server.output().find("S3cret-pass"), std::string::npos);
  }

  // An owner-only file is taken, and the start says where mail goes; without SMTP, that none
  // goes anywhere. The settings may come from a configuration file.
  std::ofstream(folder / "mail.conf")
      << "# The relay on this machine\nsmtp-host 127.0.0.1\n--smtp-port 2525\n"
         "smtp-security   none\nsmtp-from orvindle@example.org\n\nsmtp-credentials-file "
      << credentials("owner.txt", P::owner_read | P::owner_write) << "\n";
  auto args = fastArgs(folder / "db.sqlite3");
  // The settings come from both sources at once: database and port from the command line, mail
  // from the file. The file mixes names with and without the leading dashes, several spaces before
  // a value, a comment and a blank line, and all of these must be accepted.
  args.insert(args.end(), {"--config", (folder / "mail.conf").string()});
  test::ServerProcess withMail(args, folder.path());
  EXPECT_TRUE(withMail.waitForPort()) << withMail.output();
  // The output is read as soon as the "listening on" line is there, so this check relies on the
  // mail line being printed before it.
  EXPECT_NE(withMail.output().find("[Mail] sending mail through smtp://127.0.0.1:2525 (no TLS) as "
                                   "orvindle@example.org"),
            std::string::npos)
      << withMail.output();
  EXPECT_EQ(withMail.output().find("S3cret-pass"), std::string::npos);
  // Runs while `withMail` is still up, hence the second database file.
  test::ServerProcess without(fastArgs(folder / "db2.sqlite3"), folder.path());
  EXPECT_TRUE(without.waitForPort());
  EXPECT_NE(without.output().find("this server sends no mail"), std::string::npos);
}

TEST(ServerProcessTest, NewDatabaseGoesToTheDataFolderByDefault) {
  test::TempFolder folder;
  // No --db here, so the place follows from XDG_DATA_HOME, which ServerProcess sets to the folder
  // it is given.
  test::ServerProcess server({"--port", "0", "--argon2-ops", "1", "--argon2-mem", "8192"},
                             folder.path());
  ASSERT_TRUE(server.waitForPort()) << server.output();
  EXPECT_TRUE(std::filesystem::exists(folder / "orvindle-server/orvindle.sqlite3"));
  auto perms = std::filesystem::status(folder / "orvindle-server").permissions();
  // The mask drops the set-id and sticky bits before comparing. What is left must be exactly 0700,
  // with nothing for group or others.
  EXPECT_EQ(perms & std::filesystem::perms::all, std::filesystem::perms::owner_all);
  // stop() sends SIGTERM, so 0 means the server caught it and exited normally. Dying from the
  // signal would give 128 + 15 = 143.
  EXPECT_EQ(server.stop(), 0);
}

TEST(ServerProcessTest, ServesOverTlsWithItsCertificate) {
  test::TempFolder folder;
  auto cert = folder / "cert.pem", key = folder / "key.pem";
  // The client connects by address and checks the certificate against it, so the address is also
  // put in as a subjectAltName of type IP.
  std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                     "-addext subjectAltName=IP:127.0.0.1 -keyout " +
                     key.string() + " -out " + cert.string() + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(make.c_str()), 0);
  auto args = fastArgs(folder / "db.sqlite3");
  args.insert(args.end(), {"--tls-cert", cert.string(), "--tls-key", key.string()});
  test::ServerProcess server(args, folder.path());
  auto port = server.waitForPort();
  ASSERT_TRUE(port) << server.output();
  EXPECT_NE(server.output().find("https://"), std::string::npos);

  httplib::SSLClient tls("127.0.0.1", *port);
  // The certificate is self-signed, so it serves as its own authority, and verification succeeds
  // only if the server presents this very one.
  tls.set_ca_cert_path(cert.c_str());
  tls.enable_server_certificate_verification(true);
  tls.set_connection_timeout(10);
  tls.set_read_timeout(30);
  auto r = tls.Post(api("/api/auth/signup"),
                    R"({"email":"ann@example.com","password":"Passw0rd","accepted_terms":true})",
                    "application/json");
  ASSERT_TRUE(r) << httplib::to_string(r.error());
  EXPECT_EQ(r->status, 201);

  httplib::Client plain("127.0.0.1", *port);
  auto refused = plain.Get(api("/api/notes"));
  // Plain HTTP on the TLS port may end without a reply or with an error status; both pass, as long
  // as no note list is served.
  EXPECT_TRUE(!refused || refused->status != 200);
}

// A "VmRSS" or "VmHWM" figure of /proc/<pid>/status, in kB.
long memoryKb(pid_t pid, const std::string& field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  // The colon is part of the match, so a field whose name merely starts the same is not taken. For
  // "VmRSS:    5120 kB", stol skips the padding, stops at the unit and gives 5120.
  for (std::string line; std::getline(status, line);)
    if (line.rfind(field + ":", 0) == 0)
      return std::stol(line.substr(field.size() + 1));
  // Reached when the process is gone or has no such field.
  return -1;
}

// The process's resident size once it falls under `limitKb`, or as it stands `seconds` later.
long residentOnceUnder(pid_t pid, long limitKb, int seconds) {
  long kb = memoryKb(pid, "VmRSS");
  // The first reading is taken before any sleep, so a process already under the limit costs no
  // time. After that it polls ten times a second: 10 seconds make at most 100 polls.
  for (int i = 0; i < seconds * 10 && kb > limitKb; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    kb = memoryKb(pid, "VmRSS");
  }
  return kb;
}

TEST(ServerProcessTest, HundredMegabyteChunkedPostsLeaveTheServersMemoryAlone) {
  test::TempFolder folder;
  test::ServerProcess server(fastArgs(folder / "db.sqlite3"), folder.path());
  auto port = server.waitForPort();
  ASSERT_TRUE(port) << server.output();
  httplib::Client http("127.0.0.1", *port);
  // Signing up comes before the peak is reset, so the memory that hashing the password takes does
  // not count against the posts.
  const std::string token = signupToken(http, "ann@example.com");
  ASSERT_FALSE(token.empty());

  // From here on the peak counts only what the posts below make the server hold.
  std::ofstream(std::to_string(server.pid()).insert(0, "/proc/") + "/clear_refs") << "5";
  long idleKb = memoryKb(server.pid(), "VmRSS");
  ASSERT_GT(idleKb, 0);
  constexpr size_t offered = 100 << 20;
  // The first pass has no token and must be refused with 401, the second is signed in and must be
  // refused for its size with 413.
  for (const std::string& auth : {std::string(), "Authorization: Bearer " + token + "\r\n"}) {
    test::RawConnection raw(*port);
    ASSERT_TRUE(raw.send("POST " + api("/api/notes") + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + auth +
                         "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n"));
    // The server has to cut the upload short instead of taking in all 100 MB, and its reply must
    // still be readable afterwards.
    EXPECT_LT(raw.sendChunks(offered, 64 << 10), offered);
    auto reply = raw.readReply();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, auth.empty() ? 401 : 413);
  }
  long peakKb = memoryKb(server.pid(), "VmHWM");
  // With 12,000 kB idle the peak must stay under 24,000 kB, while a single body held whole would
  // add 102,400 kB.
  EXPECT_LT(peakKb, 2 * idleKb) << "idle " << idleKb << " kB";

  auto notes = http.Get(api("/api/notes"), httplib::Headers{{"Authorization", "Bearer " + token}});
  ASSERT_TRUE(notes && notes->status == 200);
  EXPECT_TRUE(json::parse(notes->body)["notes"].empty());
}

TEST(ServerProcessTest, BodiesThatWouldGrowOnceParsedLeaveTheServersMemoryAlone) {
  test::TempFolder folder;
  test::ServerProcess server(fastArgs(folder / "db.sqlite3"), folder.path());
  auto port = server.waitForPort();
  ASSERT_TRUE(port) << server.output();
  httplib::Client http("127.0.0.1", *port);
  const std::string token = signupToken(http, "ann@example.com");
  ASSERT_FALSE(token.empty());
  const httplib::Headers auth{{"Authorization", "Bearer " + token}};

  // 2 MB of text, some 60 MB once parsed; posted by 16 clients at once, three times each.
  std::string body = R"({"transcript":"t","extra":[{})";
  // The text above already holds one {}, so the loop starts at 1 and brings the array to 690,000
  // objects. At three bytes each that makes the 2 MB.
  for (int i = 1; i < 690000; ++i)
    body += ",{}";
  body += "]}";
  std::ofstream(std::to_string(server.pid()).insert(0, "/proc/") + "/clear_refs") << "5";
  const long idleKb = memoryKb(server.pid(), "VmRSS");
  ASSERT_GT(idleKb, 0);
  // Counted from sixteen threads at once, so it has to be atomic.
  std::atomic<int> refused{0};
  std::vector<std::thread> clients;
  for (int c = 0; c < 16; ++c)
    clients.emplace_back([&] {
      // One client per thread, so the posts really run side by side on connections of their own.
      httplib::Client client("127.0.0.1", *port);
      client.set_read_timeout(60);
      for (int i = 0; i < 3; ++i) {
        auto reply = client.Post(api("/api/notes"), auth, body, "application/json");
        // The message is compared too, so a 413 given merely for the body's length does not count.
        if (reply && reply->status == 413 &&
            json::parse(reply->body)["error"] == "Request body is too complex")
          ++refused;
      }
    });
  for (auto& client : clients)
    client.join();
  // 16 clients times 3 posts; a single lost or different reply makes the count fall short.
  EXPECT_EQ(refused, 48);
  // Generous bounds: unbounded, these bodies took the server past 2.5 GB and kept it there.
  EXPECT_LT(memoryKb(server.pid(), "VmHWM"), idleKb + 300 * 1024) << "idle " << idleKb << " kB";
  // The peak mark never falls by itself, so whether memory is given back is measured on the
  // current size, with up to 10 s for it to drop.
  const long nowKb = residentOnceUnder(server.pid(), idleKb + 40 * 1024, 10);
  EXPECT_LT(nowKb, idleKb + 40 * 1024) << "still held 10 s later; idle " << idleKb << " kB";

  auto notes = http.Get(api("/api/notes"), auth);
  ASSERT_TRUE(notes && notes->status == 200);
  EXPECT_TRUE(json::parse(notes->body)["notes"].empty());
}

// Clients that ask for a long note list and read it slowly or never, beside a normal client
// of another account on the same address.
TEST(ServerProcessTest, ReadersOfLongListsThatNeverReadCostBoundedMemoryAndDelayNoOne) {
  test::TempFolder folder;
  test::ServerProcess server(fastArgs(folder / "db.sqlite3"), folder.path());
  auto port = server.waitForPort();
  ASSERT_TRUE(port) << server.output();
  httplib::Client http("127.0.0.1", *port);
  const std::string token = signupToken(http, "ann@example.com");
  // This account has no notes, so its list is short and the times measured below are waiting, not
  // transfer.
  const std::string other = signupToken(http, "bob@example.com");
  ASSERT_FALSE(token.empty());
  const httplib::Headers auth{{"Authorization", "Bearer " + token}};
  const std::string transcript(60 * 1024, 'n');
  for (int i = 0; i < 75; ++i) // a list of about 4.5 MB
    ASSERT_TRUE(http.Post(api("/api/notes"), auth, json{{"transcript", transcript}}.dump(),
                          "application/json"));
  // Lists read whole by many clients at once first, so the database's caches count as idle.
  std::vector<std::thread> warmers;
  for (int i = 0; i < 16; ++i)
    warmers.emplace_back([&] {
      httplib::Client reader("127.0.0.1", *port);
      reader.Get(api("/api/notes"), auth);
    });
  for (auto& t : warmers)
    t.join();
  const long idleKb = memoryKb(server.pid(), "VmRSS");
  std::ofstream("/proc/" + std::to_string(server.pid()) + "/clear_refs") << "5";

  const std::string list = "GET " + api("/api/notes") +
                           " HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " + token + "\r\n\r\n";
  std::vector<std::unique_ptr<test::RawConnection>> attackers;
  for (int i = 0; i < 90; ++i) { // one list each
    attackers.push_back(std::make_unique<test::RawConnection>(*port));
    // The result is not checked, so a send that the server cuts off does not fail the test.
    attackers.back()->send(list);
  }
  std::string pipelined;
  for (int i = 0; i < 50; ++i)
    pipelined += list;
  for (int i = 0; i < 20; ++i) { // fifty lists each, one behind the other
    attackers.push_back(std::make_unique<test::RawConnection>(*port));
    attackers.back()->send(pipelined);
  }
  for (int round = 0; round < 8; ++round) {
    // The clock starts before connecting, so time spent waiting to be accepted counts as well.
    auto started = std::chrono::steady_clock::now();
    test::RawConnection mine(*port);
    ASSERT_TRUE(mine.send("GET " + api("/api/notes") +
                          " HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " + other + "\r\n\r\n"));
    // Waits longer than the one second allowed below, so a late answer is reported as slow and not
    // as missing.
    auto reply = mine.readReply(std::chrono::seconds(5));
    ASSERT_TRUE(reply) << "round " << round;
    EXPECT_EQ(reply->status, 200);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1))
        << "round " << round;
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  const long peakKb = memoryKb(server.pid(), "VmHWM");
  // The 90 single lists and 20 times 50 pipelined ones make 1,090 lists of about 4.5 MB, close to
  // 5 GB if all were built and held.
  EXPECT_LT(peakKb, idleKb + 150 * 1024) << "idle " << idleKb << " kB";

  // Destroying the connections closes them, after which the memory held for their replies has to
  // come back.
  attackers.clear();
  const long afterKb = residentOnceUnder(server.pid(), idleKb + 32 * 1024, 5);
  EXPECT_LT(afterKb, idleKb + 32 * 1024) << "idle " << idleKb << " kB, 5 s after the readers went";
}

TEST(ServerProcessTest, AServerOutOfDescriptorsStillAnswersANewcomer) {
  // This test holds many connections itself.
  rlimit own{};
  getrlimit(RLIMIT_NOFILE, &own);
  if (own.rlim_max != RLIM_INFINITY && own.rlim_max < 1200)
    GTEST_SKIP() << "needs 1,200 descriptors";
  rlimit raised = own;
  // Only the soft limit moves, up to 4096 or the hard limit if that is lower: a hard limit of 2000
  // gives 2000. The server does not keep this raised limit, as ServerProcess sets its own 300 in
  // the child.
  raised.rlim_cur = own.rlim_max == RLIM_INFINITY ? 4096 : std::min<rlim_t>(own.rlim_max, 4096);
  setrlimit(RLIMIT_NOFILE, &raised);

  test::TempFolder folder;
  test::ServerProcess server(fastArgs(folder / "db.sqlite3"), folder.path(), 300);
  auto port = server.waitForPort();
  ASSERT_TRUE(port) << server.output();
  std::vector<std::unique_ptr<test::RawConnection>> idle;
  for (int i = 0; i < 900; ++i) // from nine addresses, each within its share
    idle.push_back(std::make_unique<test::RawConnection>(
        *port, ("127.0.0." + std::to_string(2 + i % 9)).c_str()));
  for (int round = 0; round < 3; ++round) {
    test::RawConnection mine(*port);
    // An unknown path is enough: a 404 shows that the connection was accepted, read and answered.
    ASSERT_TRUE(mine.send("GET " + api("/api/nothing-here") + " HTTP/1.1\r\nHost: x\r\n\r\n"));
    auto reply = mine.readReply(std::chrono::seconds(3));
    ASSERT_TRUE(reply) << "round " << round << ": no answer from a server out of descriptors";
    EXPECT_EQ(reply->status, 404);
  }
  idle.clear();
  // The limit belongs to the whole test process, so it is put back for the tests that follow, once
  // the connections are closed.
  setrlimit(RLIMIT_NOFILE, &own);
}

// A disk that fills up (a 4 MB disk of the server's own): a write that finds no room is
// answered 507 with what happened, every note saved before it is still there, and the server
// goes on answering.
TEST(ServerProcessTest, AFullDiskIsAnsweredAsOutOfSpaceAndLosesNoNote) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "needs root to mount a small disk";
  test::TempFolder folder;
  // The mount point must exist before the child mounts on it. The mount is visible only in the
  // child's namespace, so this test can look at the notes only through the server.
  std::filesystem::create_directories(folder / "disk");
  test::ServerProcess server(fastArgs(folder / "disk" / "db.sqlite3"), folder.path(), std::nullopt,
                             test::ServerProcess::SmallDisk{folder / "disk", 4 << 20});
  auto port = server.waitForPort();
  ASSERT_TRUE(port) << server.output();
  httplib::Client http("127.0.0.1", *port);
  const std::string token = signupToken(http, "ann@example.com");
  ASSERT_FALSE(token.empty()) << server.output();
  const httplib::Headers auth{{"Authorization", "Bearer " + token}};

  std::set<int64_t> saved;
  std::optional<httplib::Result> full;
  // 60 notes of 200 KiB come to about 12 MB, nearly three times the 4 MB disk, so the loop ends
  // with a refusal well before its last turn.
  const std::string transcript(200 << 10, 'w');
  for (int i = 0; i < 60 && !full; ++i) {
    auto reply =
        http.Post(api("/api/notes"), auth,
                  json{{"transcript", transcript + std::to_string(i)}}.dump(), "application/json");
    // A dropped connection is no answer: running out of space still has to produce a reply.
    ASSERT_TRUE(reply);
    // Only notes confirmed with 201 are recorded. The first other reply is kept in `full` and ends
    // the loop.
    if (reply->status == 201)
      saved.insert(json::parse(reply->body)["note"]["id"].get<int64_t>());
    else
      full = std::move(reply);
  }
  ASSERT_TRUE(full) << "the disk never filled up";
  EXPECT_EQ((*full)->status, 507) << (*full)->body;
  EXPECT_EQ(json::parse((*full)->body)["error"],
            "The server is out of space, so nothing was saved. Try again later.");
  // Without at least one saved note, the comparison at the end would hold for two empty sets.
  EXPECT_FALSE(saved.empty());

  auto notes = http.Get(api("/api/notes"), auth);
  ASSERT_TRUE(notes && notes->status == 200) << (notes ? notes->body : "");
  std::set<int64_t> listed;
  const json list = json::parse(notes->body);
  for (const auto& note : list["notes"])
    listed.insert(note["id"].get<int64_t>());
  // Equality works both ways: a confirmed note that is gone fails it, and so does a refused one
  // that was stored after all.
  EXPECT_EQ(listed, saved) << "a confirmed note was lost";
}

} // namespace
} // namespace orv
