#include "server/SmtpMailer.h"
#include "server/tests/LocalUser.h"
#include "server/tests/RawConnection.h"
#include "server/tests/ServerFixture.h"
#include "server/tests/ServerProcess.h"
#include "server/tests/SmtpSink.h"

#include <map>
#include <pwd.h>
#include <regex>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>

namespace orv {
namespace {

using nlohmann::json;

// The first match of `pattern`'s group 1 in `text`, or empty.
std::string firstMatch(const std::string& text, const std::string& pattern) {
  std::smatch m;
  return std::regex_search(text, m, std::regex(pattern)) ? m[1].str() : std::string();
}

std::string mailedCode(const std::string& mail) {
  return firstMatch(mail, "\\n    ([0-9]{6})\\r?\\n");
}

std::string mailedToken(const std::string& mail) {
  return firstMatch(mail, "/api/auth/reset-password\\?token=([A-Za-z0-9_-]+)");
}

// A sign-up sent to the server on `port` from the loopback address `from`: its status and body.
std::pair<int, std::string> signupFrom(int port, const char* from, const std::string& email) {
  test::RawConnection c(port, from);
  std::string body =
      json{{"email", email}, {"password", "Passw0rd"}, {"accepted_terms", true}}.dump();
  c.send("POST " + std::string(ServerConfig::basePath) + "/api/auth/signup" +
         " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
         "Content-Type: application/json\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body);
  auto reply = c.readReply(std::chrono::seconds(30));
  return reply ? std::pair{reply->status, reply->body} : std::pair{0, std::string()};
}

// The in-process server with mail going to a real SMTP server on 127.0.0.1.
class MailDeliveryTest : public test::ServerFixture {
protected:
  void configure(ServerConfig& config) override {
    if (!sink)
      sink = std::make_unique<test::SmtpSink>(sinkMode);
    ASSERT_GT(sink->port, 0) << "python3 with smtpd is needed";
    config.address = listenAddress;
    config.smtp.host = "127.0.0.1";
    config.smtp.port = smtpPort ? smtpPort : sink->port;
    config.smtp.security = security;
    config.smtp.from = "orvindle@example.org";
    // Due at once: these tests do not drive the retries' clock.
    config.smtp.retryDelays = retryDelays;
    config.smtp.attemptTimeout = std::chrono::seconds(10);
    config.smtp.queueCapacity = queueCapacity;
  }
  // Starts again with mail going elsewhere.
  void restart(const std::string& mode, int port = 0,
               SmtpSecurity newSecurity = SmtpSecurity::none) {
    stop();
    sink.reset();
    sinkMode = mode;
    smtpPort = port;
    security = newSecurity;
    start();
  }

  Reply form(const std::string& p, const std::string& body) {
    return copy(client->Post(path(p), body, "application/x-www-form-urlencoded"));
  }
  int login(const std::string& email, const std::string& password) {
    return post("/api/auth/login", json{{"email", email}, {"password", password}}.dump())->status;
  }
  // Waits for a log line holding `needle` (and `also`).
  std::string waitForLog(const std::string& needle, const std::string& also = "") {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < until) {
      for (const auto& line : logLines())
        if (line.find(needle) != std::string::npos && line.find(also) != std::string::npos)
          return line;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return {};
  }
  void expectNoSecretLogged(const std::vector<std::string>& secrets) {
    for (const auto& line : logLines()) {
      EXPECT_EQ(line.rfind("[Verification]", 0), std::string::npos) << line;
      for (const auto& secret : secrets)
        if (!secret.empty())
          EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
  }

  std::pair<int, std::string> signupFrom(const char* from, const std::string& email) {
    return orv::signupFrom(port, from, email);
  }
  // Waits up to a minute for a mail to `address`: its place among the mails received (1 for
  // the first), or 0.
  size_t waitForMailTo(const std::string& address) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < until) {
      auto all = sink->mails();
      for (size_t i = 0; i < all.size(); ++i)
        if (all[i].find("X-Envelope-To: " + address + "\r\n") != std::string::npos)
          return i + 1;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
  }

  std::string sinkMode = "accept";
  std::string listenAddress = "127.0.0.1";
  std::vector<Duration> retryDelays = {Duration(0), Duration(0)};
  size_t queueCapacity = 200;
  int smtpPort = 0;
  SmtpSecurity security = SmtpSecurity::none;
  std::unique_ptr<test::SmtpSink> sink;
};

TEST_F(MailDeliveryTest, TheVerificationCodeIsMailedAndAResendMailsANewOne) {
  EXPECT_TRUE(parsed(get("/api/auth/mail-delivery"))["sends_mail"].get<bool>());
  std::string token = signup("Ann@Example.com");
  auto first = sink->waitForMail(1);
  ASSERT_TRUE(first) << "no mail";
  EXPECT_NE(first->find("X-Envelope-To: ann@example.com"), std::string::npos) << *first;
  EXPECT_NE(first->find("Subject: Your Orvindle verification code"), std::string::npos);
  EXPECT_NE(first->find("The code works for 24 hours, until "), std::string::npos) << *first;
  std::string code = mailedCode(*first);
  ASSERT_EQ(code.size(), 6u) << *first;

  // A resend within the minute is refused and leaves the mailed code good.
  auto tooSoon = post("/api/auth/resend-verification", "{}", token);
  EXPECT_EQ(tooSoon->status, 429);
  EXPECT_NE(tooSoon->body.find("Wait: one email a minute, five an hour."), std::string::npos);
  clock.setWallNow(clock.wallNow() + std::chrono::seconds(61));
  EXPECT_EQ(post("/api/auth/resend-verification", "{}", token)->status, 200);
  auto second = sink->waitForMail(2);
  ASSERT_TRUE(second);
  std::string newCode = mailedCode(*second);
  ASSERT_EQ(newCode.size(), 6u);
  if (newCode != code)
    EXPECT_EQ(post("/api/auth/verify-email", json{{"code", code}}.dump(), token)->status, 400);
  auto verified = post("/api/auth/verify-email", json{{"code", newCode}}.dump(), token);
  EXPECT_EQ(verified->status, 200) << verified->body;
  EXPECT_TRUE(parsed(verified)["user"]["email_verified"].get<bool>());
  EXPECT_NE(waitForLog("[Mail] verification mail sent to ann@example.com"), "");
  expectNoSecretLogged({code, newCode});
}

TEST_F(MailDeliveryTest, MailToOneAddressIsLimitedToOneAMinuteAndFiveAnHour) {
  std::string token = signup("ann@example.com");
  ASSERT_TRUE(sink->waitForMail(1));
  for (int i = 2; i <= 5; ++i) {
    clock.setWallNow(clock.wallNow() + std::chrono::seconds(61));
    // A reset mail counts against the same address.
    auto r = i == 3 ? post("/api/auth/forgot-password", json{{"email", "ann@example.com"}}.dump())
                    : post("/api/auth/resend-verification", "{}", token);
    EXPECT_EQ(r->status, 200) << i << r->body;
    ASSERT_TRUE(sink->waitForMail(size_t(i))) << i;
  }
  clock.setWallNow(clock.wallNow() + std::chrono::seconds(61));
  EXPECT_EQ(post("/api/auth/resend-verification", "{}", token)->status, 429);
  // A refused reset says what every reset says, and mails nothing.
  auto reset = post("/api/auth/forgot-password", json{{"email", "ann@example.com"}}.dump());
  EXPECT_EQ(reset->status, 200);
  EXPECT_NE(waitForLog("password reset mail to ann@example.com not sent: too many mails"), "");
  // Another address is not held back, and after the hour the first one may have mail again.
  signup("bob@example.com");
  ASSERT_TRUE(sink->waitForMail(6));
  EXPECT_NE(sink->mails()[5].find("X-Envelope-To: bob@example.com"), std::string::npos);
  clock.setWallNow(clock.wallNow() + std::chrono::hours(1));
  EXPECT_EQ(post("/api/auth/resend-verification", "{}", token)->status, 200);
  EXPECT_TRUE(sink->waitForMail(7));
}

TEST_F(MailDeliveryTest, TheMailedLinkSetsANewPasswordAndEndsEverySession) {
  std::string first = signup("ann@example.com");
  std::string second =
      parsed(post("/api/auth/login",
                  json{{"email", "ann@example.com"}, {"password", "Passw0rd"}}.dump()))["token"];
  ASSERT_TRUE(sink->waitForMail(1));
  clock.setWallNow(clock.wallNow() + std::chrono::seconds(61));

  // Known and unknown addresses get the same answer; only the known one gets mail.
  auto unknown = post("/api/auth/forgot-password", json{{"email", "nobody@example.com"}}.dump());
  auto known = post("/api/auth/forgot-password", json{{"email", " ANN@example.com"}}.dump());
  EXPECT_EQ(unknown->status, known->status);
  EXPECT_EQ(unknown->body, known->body);
  auto mail = sink->waitForMail(2);
  ASSERT_TRUE(mail);
  EXPECT_NE(mail->find("Subject: Reset your Orvindle password"), std::string::npos);
  EXPECT_NE(mail->find("for 1 hour, until"), std::string::npos) << *mail;
  std::string resetToken = mailedToken(*mail);
  ASSERT_FALSE(resetToken.empty()) << *mail;
  std::string link = "http://127.0.0.1:" + std::to_string(port) + ServerConfig::basePath +
                     "/api/auth/reset-password?token=" + resetToken;
  EXPECT_NE(mail->find(link), std::string::npos) << *mail;

  auto page = get("/api/auth/reset-password?token=" + resetToken);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(page.contentType, "text/html; charset=utf-8");
  EXPECT_NE(page->body.find("<form method=\"post\" action=\"reset-password\">"), std::string::npos);
  EXPECT_NE(page->body.find("name=\"token\" value=\"" + resetToken + "\""), std::string::npos);
  auto raw = client->Get(path("/api/auth/reset-password?token=" + resetToken));
  ASSERT_TRUE(raw);
  EXPECT_EQ(raw->get_header_value("Referrer-Policy"), "no-referrer");
  EXPECT_EQ(raw->get_header_value("Cache-Control"), "no-store");

  // The sign-up rules hold, and a mismatch is caught; neither uses the link up.
  auto weak =
      form("/api/auth/reset-password", "token=" + resetToken + "&password=short&confirm=short");
  EXPECT_EQ(weak->status, 400);
  EXPECT_NE(weak->body.find("at least 8 characters"), std::string::npos);
  auto differ = form("/api/auth/reset-password",
                     "token=" + resetToken + "&password=N3wPassword&confirm=N3wPasswort");
  EXPECT_EQ(differ->status, 400);
  EXPECT_NE(differ->body.find("not the same"), std::string::npos);
  auto done = form("/api/auth/reset-password",
                   "token=" + resetToken + "&password=N3w+P%40ss&confirm=N3w+P%40ss");
  EXPECT_EQ(done->status, 200) << done->body;
  EXPECT_NE(done->body.find("Your password is changed"), std::string::npos);

  EXPECT_EQ(login("ann@example.com", "Passw0rd"), 401);
  EXPECT_EQ(login("ann@example.com", "N3w P@ss"), 200);
  EXPECT_EQ(get("/api/auth/me", first)->status, 401);
  EXPECT_EQ(get("/api/auth/me", second)->status, 401);

  // Used once: the link is void now.
  EXPECT_EQ(get("/api/auth/reset-password?token=" + resetToken)->status, 410);
  auto again = form("/api/auth/reset-password",
                    "token=" + resetToken + "&password=An0therOne&confirm=An0therOne");
  EXPECT_EQ(again->status, 410);
  EXPECT_EQ(login("ann@example.com", "N3w P@ss"), 200);
  expectNoSecretLogged({resetToken});
}

TEST_F(MailDeliveryTest, AnExpiredReplacedOrMadeUpLinkIsRefused) {
  signup("ann@example.com");
  ASSERT_TRUE(sink->waitForMail(1));
  auto ask = [&](size_t n) {
    clock.setWallNow(clock.wallNow() + std::chrono::seconds(61));
    post("/api/auth/forgot-password", json{{"email", "ann@example.com"}}.dump());
    auto mail = sink->waitForMail(n);
    return mail ? mailedToken(*mail) : std::string();
  };
  std::string older = ask(2), newer = ask(3);
  ASSERT_FALSE(older.empty());
  ASSERT_FALSE(newer.empty());
  EXPECT_EQ(get("/api/auth/reset-password?token=" + older)->status, 410); // replaced
  EXPECT_EQ(get("/api/auth/reset-password?token=" + newer)->status, 200);
  clock.setWallNow(clock.wallNow() + std::chrono::minutes(59));
  EXPECT_EQ(get("/api/auth/reset-password?token=" + newer)->status, 200);
  clock.setWallNow(clock.wallNow() + std::chrono::minutes(1));
  auto expired = form("/api/auth/reset-password",
                      "token=" + newer + "&password=N3wPassword&confirm=N3wPassword");
  EXPECT_EQ(expired->status, 410);
  EXPECT_NE(expired->body.find("expired or has already been used"), std::string::npos);
  EXPECT_EQ(login("ann@example.com", "Passw0rd"), 200);

  // What the page shows of a made-up token is escaped.
  auto madeUp = get("/api/auth/reset-password?token=%3Cscript%3E");
  EXPECT_EQ(madeUp->status, 410);
  EXPECT_EQ(madeUp->body.find("<script>"), std::string::npos);
  EXPECT_EQ(get("/api/auth/reset-password")->status, 410);
}

TEST_F(MailDeliveryTest, AnSmtpServerDownOrRefusingLeavesTheSignUpWhole) {
  struct Case {
    std::string mode;
    bool down;
    SmtpSecurity security;
    std::string logged;
  } cases[] = {
      // A refusal for good (550) is not tried again.
      {"refuse", false, SmtpSecurity::none, "failed (try 1 of 3)"},
      {"accept", true, SmtpSecurity::none, "failed (try 3 of 3)"},
      // Asked for STARTTLS, a server without it gets nothing in the clear.
      {"accept", false, SmtpSecurity::starttls, "STARTTLS not supported"},
  };
  int n = 0;
  for (const auto& c : cases) {
    int closedPort = 0;
    if (c.down) {
      test::SmtpSink gone;
      closedPort = gone.port; // free again once the sink has gone
    }
    restart(c.mode, closedPort, c.security);
    std::string email = "user" + std::to_string(++n) + "@example.com";
    std::string token = signup(email);
    ASSERT_FALSE(token.empty()) << c.mode;
    std::string line = waitForLog("verification mail to " + email, "; not sent");
    EXPECT_NE(line.find(c.logged), std::string::npos) << line;
    EXPECT_TRUE(sink->mails().empty());
    // The account, its session and its pending code are all there: a later resend works.
    EXPECT_EQ(get("/api/auth/me", token)->status, 200);
    EXPECT_TRUE(runtime->store().verificationCode(runtime->store().userByEmail(email)->id));
    EXPECT_EQ(
        post("/api/auth/signup",
             json{{"email", email}, {"password", "Passw0rd"}, {"accepted_terms", true}}.dump())
            ->status,
        409);
    expectNoSecretLogged({token});
  }
  // A passing refusal (451) is tried again and the mail arrives.
  restart("busy-once");
  signup("late@example.com");
  auto mail = sink->waitForMail(1);
  ASSERT_TRUE(mail);
  EXPECT_NE(waitForLog("failed (try 1 of 3)"), "");
  EXPECT_EQ(mailedCode(*mail).size(), 6u);
}

// A relay that answers 451 for one domain, with the real retry schedule: sign-ups to that
// domain wait for their retries aside, and another sign-up's code goes out at once.
TEST_F(MailDeliveryTest, SignUpsAnSmtpServerDefersHoldUpNoOtherCode) {
  retryDelays = SmtpConfig{}.retryDelays;
  restart("defer:slow.example");
  for (int i = 1; i <= 3; ++i)
    signup("user" + std::to_string(i) + "@slow.example");
  for (int i = 1; i <= 3; ++i)
    ASSERT_NE(waitForLog("mail to user" + std::to_string(i) + "@slow.example failed (try 1 of 4)",
                         "trying again in 5 s"),
              "");
  // The clock stands still: no retry is due, and the thread is free for this code.
  signup("ann@example.com");
  auto mail = sink->waitForMail(1);
  ASSERT_TRUE(mail) << "the code waited behind the deferred mails";
  EXPECT_NE(mail->find("X-Envelope-To: ann@example.com"), std::string::npos) << *mail;
  EXPECT_EQ(mailedCode(*mail).size(), 6u);
}

// An SMTP server that takes a second a mail, a flood of sign-ups from one client and a newcomer
// who is another local user: the flood is held to its client's share and the newcomer's code goes
// out in its turn, not behind the flood's backlog.
TEST_F(MailDeliveryTest, AFloodFromOneClientNeitherFillsTheQueueNorHoldsUpANewcomersCode) {
  const auto other = test::otherLocalUser();
  if (!other)
    GTEST_SKIP() << "needs root to be a second local user: on loopback a client is its user";
  restart("slow");
  std::map<int, int> statuses;
  std::string refusal;
  for (int i = 0; i < 300; ++i) {
    auto [status, body] = signupFrom("127.0.0.2", "flood" + std::to_string(i) + "@example.org");
    ++statuses[status];
    if (status == 429)
      refusal = body;
  }
  const int perMinute = int(AccountPolicy{}.mailsPerClientMinute);
  EXPECT_EQ(statuses[201], perMinute);
  EXPECT_EQ(statuses[429], 300 - perMinute);
  EXPECT_NE(refusal.find("Too many requests from here"), std::string::npos) << refusal;

  const size_t delivered = sink->mails().size();
  auto [status, body] = [&] {
    test::AsLocalUser newcomer(*other);
    return signupFrom("127.0.0.3", "newcomer@example.org");
  }();
  ASSERT_EQ(status, 201) << body;
  // At most the flood's mail on its way and one more of its turns go first.
  const size_t place = waitForMailTo("newcomer@example.org");
  ASSERT_GT(place, 0u) << "the newcomer's code never came";
  EXPECT_LE(place, delivered + 3) << "it waited behind the flood's backlog";
  EXPECT_LT(place, size_t(perMinute) + 1);
}

// Every client on this machine comes from 127.0.0.1: another local user's flood from there
// uses up only that user's share, and this user's sign-up is still mailed its code.
TEST_F(MailDeliveryTest, ALocalFloodFromAnotherUserLeavesThisUsersSignUpItsCode) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "needs root to connect as another user";
  auto* nobody = ::getpwnam("nobody");
  ASSERT_NE(nobody, nullptr);
  const std::string flood =
      "for i in $(seq 1 40); do curl -s -o /dev/null -w '%{http_code}\\n' "
      "-H 'Content-Type: application/json' -d "
      "\"{\\\"email\\\":\\\"f$i@example.org\\\",\\\"password\\\":\\\"Passw0rd\\\","
      "\\\"accepted_terms\\\":true}\" http://127.0.0.1:" +
      std::to_string(port) + path("/api/auth/signup") + "; done";
  const uid_t uid = nobody->pw_uid;
  const gid_t gid = nobody->pw_gid;
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  pid_t child = ::fork();
  if (child == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::close(out[0]);
    ::close(out[1]);
    if (::setgid(gid) != 0 || ::setuid(uid) != 0)
      ::_exit(126);
    ::execl("/bin/sh", "sh", "-c", flood.c_str(), nullptr);
    ::_exit(127);
  }
  ::close(out[1]);
  std::string printed;
  char buffer[4096];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
    printed.append(buffer, size_t(n));
  ::close(out[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  std::istringstream lines(printed);
  std::map<std::string, int> answered;
  for (std::string line; std::getline(lines, line);)
    ++answered[line];
  EXPECT_EQ(answered["201"], int(AccountPolicy{}.mailsPerClientMinute));
  EXPECT_EQ(answered["429"], 40 - int(AccountPolicy{}.mailsPerClientMinute));

  auto mine = signupFrom("127.0.0.1", "ann@example.com");
  EXPECT_EQ(mine.first, 201) << mine.second;
  EXPECT_GT(waitForMailTo("ann@example.com"), 0u);
}

// One local user signs up from 200 loopback addresses, or from ::1 with the server there: all
// of it is one client, held to one client's share, and another local user's sign-up gets its
// code.
TEST_F(MailDeliveryTest, OneLocalUserOnManyLoopbackAddressesIsOneClient) {
  const auto other = test::otherLocalUser();
  if (!other)
    GTEST_SKIP() << "needs root to be a second local user";
  struct Case {
    const char* listenOn;
    bool manyAddresses; // 127.0.0.2 to 127.0.0.201, else the listening address
  } cases[] = {{"127.0.0.1", true}, {"::1", false}};
  const int perMinute = int(AccountPolicy{}.mailsPerClientMinute);
  int round = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.listenOn);
    listenAddress = c.listenOn;
    restart("accept");
    std::map<int, int> statuses;
    {
      test::AsLocalUser flood(*other);
      ASSERT_TRUE(flood.changed());
      for (int i = 0; i < 200; ++i) {
        const std::string from =
            c.manyAddresses ? "127.0.0." + std::to_string(2 + i) : std::string(c.listenOn);
        ++statuses[signupFrom(from.c_str(), "flood" + std::to_string(round) + "-" +
                                                std::to_string(i) + "@example.org")
                       .first];
      }
    }
    EXPECT_EQ(statuses[201], perMinute);
    EXPECT_EQ(statuses[429], 200 - perMinute);
    const std::string mine = "ann" + std::to_string(++round) + "@example.com";
    auto [status, body] = signupFrom(c.manyAddresses ? "127.0.0.1" : c.listenOn, mine);
    EXPECT_EQ(status, 201) << body;
    EXPECT_GT(waitForMailTo(mine), 0u) << "the other user's code never came";
  }
}

// A mail the queue has no room for is counted against nobody, and the answer says why.
TEST_F(MailDeliveryTest, AMailTheQueueRefusesCountsAgainstNobodyAndTheAnswerSaysTheServerIsBusy) {
  queueCapacity = 2;
  restart("slow");
  int accepted = 0;
  std::pair<int, std::string> busy;
  for (int i = 0; i < 8 && busy.first != 503; ++i) {
    busy = signupFrom("127.0.0.2", "early" + std::to_string(i) + "@example.org");
    accepted += busy.first == 201;
  }
  ASSERT_EQ(busy.first, 503) << "the queue never filled";
  EXPECT_NE(busy.second.find("Busy sending email"), std::string::npos) << busy.second;
  auto refused = signupFrom("127.0.0.3", "newcomer@example.org");
  EXPECT_EQ(refused.first, 503) << refused.second;
  // Nothing was made of it, and nothing counted: once there is room the same sign-up goes
  // through within the same minute and its code is mailed.
  ASSERT_TRUE(sink->waitForMail(size_t(accepted)));
  auto again = signupFrom("127.0.0.3", "newcomer@example.org");
  EXPECT_EQ(again.first, 201) << again.second;
  EXPECT_GT(waitForMailTo("newcomer@example.org"), 0u);
}

// Whatever an account's address holds, a mail is built only for a plain one.
TEST(SmtpMailerTest, OnlyPlainAddressesAreQueued) {
  SmtpConfig config;
  config.host = "127.0.0.1";
  config.port = 9; // never reached
  config.security = SmtpSecurity::none;
  config.from = "orvindle@example.org";
  SmtpMailer mailer(config, std::nullopt);
  for (const char* to : {"x>,<victim@evil.org", "a@b.org>\r\nRCPT TO:<c@d.org", "\"a\"@b.org",
                         "a;b@c.org", "anné@example.org"})
    EXPECT_FALSE(mailer.enqueue(OutgoingMail{to, "s", "b", "verification", "127.0.0.1"})) << to;
}

// Log lines that hold `needle`, as they come; a log sink for tests without the server fixture.
class LogLines {
public:
  LogLines() {
    Log::setSink([this](const std::string& line) {
      std::lock_guard lock(mutex_);
      lines_.push_back(line);
    });
  }
  ~LogLines() { Log::setSink({}); }
  size_t count(const std::string& needle) {
    std::lock_guard lock(mutex_);
    return size_t(std::count_if(lines_.begin(), lines_.end(), [&](const std::string& line) {
      return line.find(needle) != std::string::npos;
    }));
  }
  // Waits up to 30 s until `n` lines hold `needle`.
  bool waitFor(const std::string& needle, size_t n) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (count(needle) < n && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return count(needle) >= n;
  }

private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

// Three mails the relay defers (451) wait for their retries, 5 s, 30 s and 2 min apart on the
// mailer's clock, each keeping its requester's place in the queue; meanwhile other mails go
// out at once, and a retry that is due goes before the mail that came after it.
TEST(SmtpMailerTest, DeferredMailsWaitAsideOnTheirScheduleWhileOthersGoOut) {
  LogLines log;
  test::SmtpSink sink("defer:slow.example");
  ASSERT_GT(sink.port, 0) << "python3 with smtpd is needed";
  ManualClock clock;
  SmtpConfig config;
  config.host = "127.0.0.1";
  config.port = sink.port;
  config.security = SmtpSecurity::none;
  config.from = "orvindle@example.org";
  config.queuePerRequester = 1;
  SmtpMailer mailer(config, std::nullopt, clock);
  for (const char* who : {"a", "b", "c"})
    ASSERT_TRUE(mailer.enqueue(
        OutgoingMail{std::string(who) + "@slow.example", "s", "b", "verification", who}));
  ASSERT_TRUE(log.waitFor("failed (try 1 of 4)", 3));
  EXPECT_EQ(log.count("trying again in 5 s"), 3u);
  EXPECT_FALSE(mailer.hasRoomFor("a")) << "a mail waiting for its retry holds its place";

  size_t delivered = 0;
  // A mail to another domain goes out now; a retry not yet due is not tried before it.
  auto sendOther = [&](const std::string& what) {
    ASSERT_TRUE(mailer.enqueue(OutgoingMail{"d@example.org", "s", "b", "verification", "d"}));
    auto mail = sink.waitForMail(++delivered);
    ASSERT_TRUE(mail) << what;
    EXPECT_NE(mail->find("X-Envelope-To: d@example.org"), std::string::npos) << what;
  };
  struct Step {
    double wait;        // seconds since the last tries, in all
    const char* tried;  // the tries made once that is up
    const char* logged; // what they say next
  } steps[] = {
      {5, "failed (try 2 of 4)", "trying again in 30 s"},
      {30, "failed (try 3 of 4)", "trying again in 2 min"},
      {120, "failed (try 4 of 4)", "; not sent"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.tried);
    clock.advance(seconds(step.wait - 0.1));
    sendOther("before the retries are due");
    EXPECT_EQ(log.count(step.tried), 0u) << "a retry came early";
    clock.advance(seconds(0.1));
    ASSERT_TRUE(log.waitFor(step.tried, 3));
    EXPECT_EQ(log.count(step.logged), 3u);
    sendOther("while the retries are under way");
  }
  EXPECT_TRUE(mailer.hasRoomFor("a")) << "its place is free once it is given up";
  EXPECT_EQ(sink.mails().size(), delivered) << "no deferred mail was taken";
}

// SIGTERM while an attempt hangs on an SMTP server that never answers (a tarpit): the server
// ends at once, and the log names each mail that was not sent.
TEST(MailStopTest, SigtermEndsAnAttemptThatHangsAndSaysWhichMailsWereNotSent) {
  int tarpit = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(::bind(tarpit, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(tarpit, 8), 0);
  ::getsockname(tarpit, reinterpret_cast<sockaddr*>(&address), &length);
  const int smtpPort = ntohs(address.sin_port);

  test::TempFolder folder;
  test::ServerProcess server({"--port", "0", "--db", (folder.path() / "db.sqlite3").string(),
                              "--argon2-ops", "1", "--argon2-mem", "8192", "--smtp-host",
                              "127.0.0.1", "--smtp-port", std::to_string(smtpPort),
                              "--smtp-security", "none", "--smtp-from", "orvindle@example.org"},
                             folder.path());
  auto port = server.waitForPort();
  ASSERT_TRUE(port) << server.output();
  httplib::Client client("127.0.0.1", *port);
  for (const char* email : {"ann@example.com", "bob@example.com"}) {
    auto r = client.Post(
        std::string(ServerConfig::basePath) + "/api/auth/signup",
        json{{"email", email}, {"password", "Passw0rd"}, {"accepted_terms", true}}.dump(),
        "application/json");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 201) << r->body;
  }
  // The first mail's attempt is under way: the tarpit holds its connection, saying nothing.
  pollfd p{tarpit, POLLIN, 0};
  ASSERT_EQ(::poll(&p, 1, 30000), 1) << server.output();
  int held = ::accept(tarpit, nullptr, nullptr);
  ASSERT_GE(held, 0);

  const auto signalled = std::chrono::steady_clock::now();
  ::kill(server.pid(), SIGTERM);
  EXPECT_EQ(server.waitForExit(std::chrono::seconds(30)), 0) << server.output();
  const auto took = std::chrono::steady_clock::now() - signalled;
  // The attempt alone may take 15 s; a stop ends it within a second or so.
  EXPECT_LT(took, std::chrono::seconds(6)) << server.output();
  const std::string log = server.output();
  EXPECT_NE(log.find("verification mail to ann@example.com not sent: the server stopped"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("verification mail to bob@example.com not sent: the server stopped"),
            std::string::npos)
      << log;
  ::close(held);
  ::close(tarpit);
}

// Without an SMTP server: said at start, codes in the log, and no reset.
class NoMailTest : public test::ServerFixture {};

TEST_F(NoMailTest, TheServerSaysItSendsNoMailAndKeepsCodesInItsLog) {
  bool said = false;
  for (const auto& line : logLines())
    said = said || line.find("this server sends no mail") != std::string::npos;
  EXPECT_TRUE(said);
  EXPECT_FALSE(parsed(get("/api/auth/mail-delivery"))["sends_mail"].get<bool>());
  std::string token = signup("ann@example.com");
  EXPECT_EQ(lastVerificationCode().size(), 6u);
  // Resends are not limited: they only reach the log.
  EXPECT_EQ(post("/api/auth/resend-verification", "{}", token)->status, 200);
  EXPECT_EQ(post("/api/auth/resend-verification", "{}", token)->status, 200);
  auto reset = post("/api/auth/forgot-password", json{{"email", "ann@example.com"}}.dump());
  EXPECT_EQ(reset->status, 200);
  EXPECT_NE(reset->body.find("cannot send a password reset link"), std::string::npos);
  EXPECT_EQ(get("/api/auth/reset-password?token=abc")->status, 410);
}

// New accounts are limited per client and hour, mail or not: another address of the same local
// user is the same client, another user is not held back, and after the hour the client may
// make accounts again.
TEST_F(NoMailTest, AccountsMadeByOneClientAreLimitedPerHour) {
  const int perHour = int(AccountPolicy{}.accountsPerClientHour);
  for (int i = 0; i < perHour; ++i)
    EXPECT_EQ(signupFrom(port, "127.0.0.2", "a" + std::to_string(i) + "@example.org").first, 201);
  for (const char* from : {"127.0.0.2", "127.0.0.3"}) {
    auto refused = signupFrom(port, from, "one-more@example.org");
    EXPECT_EQ(refused.first, 429) << from;
    EXPECT_NE(refused.second.find("Too many accounts made here"), std::string::npos)
        << refused.second;
  }
  if (auto other = test::otherLocalUser()) {
    test::AsLocalUser elsewhere(*other);
    ASSERT_TRUE(elsewhere.changed());
    EXPECT_EQ(signupFrom(port, "127.0.0.3", "elsewhere@example.org").first, 201);
  }
  clock.setWallNow(clock.wallNow() + std::chrono::hours(1));
  EXPECT_EQ(signupFrom(port, "127.0.0.2", "one-more@example.org").first, 201);
  if (!test::otherLocalUser())
    GTEST_SKIP() << "another local user's sign-up needs root, and was not tried";
}

} // namespace
} // namespace orv
