/*
 * Sends mails through libcurl from one worker thread, so callers of enqueue never wait for the
 * SMTP server. New mails wait in one queue per requester and are taken in turn; failed ones go to
 * retries_, ordered by the time they are due. The queues and counters are shared between callers
 * and worker under mutex_, and delivery itself runs without the lock. Setting stopping_ ends both
 * the waiting and a transfer in progress.
 */
#include "server/SmtpMailer.h"

#include "base/Log.h"
#include "server/MailAddress.h"
#include "server/Sodium.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <curl/curl.h>

namespace orv {
namespace {

// Holds a reference, not a copy: the message text has to outlive the transfer, as it does in
// deliver.
struct Upload {
  const std::string& text;
  size_t offset = 0;
};

// libcurl calls this repeatedly until it returns 0, which marks the end of the mail. That happens
// once offset has reached the size of the text.
size_t readUpload(char* buffer, size_t size, size_t count, void* user) {
  auto* upload = static_cast<Upload*>(user);
  size_t n = std::min(size * count, upload->text.size() - upload->offset);
  std::memcpy(buffer, upload->text.data() + upload->offset, n);
  upload->offset += n;
  return n;
}

// A result other than 0 makes libcurl give up the transfer with an error.
int abortWhenStopping(void* stopping, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<std::atomic<bool>*>(stopping)->load() ? 1 : 0;
}

// Uses the system time in UTC, not clock_, so a clock driven by hand doesn't change the Date
// header.
std::string rfc5322Date() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[64];
  std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S +0000", &utc);
  return text;
}

// Waits for a retry are looked at again at least this often, for a clock driven by hand.
constexpr Duration retryPoll = std::chrono::milliseconds(200);

// Minutes appear only when they come out even: 120 s gives "2 min", 90 s stays "90 s", and 500 ms,
// which rounds down to 0 s, gives "500 ms".
std::string waitText(Duration wait) {
  const auto s = std::chrono::duration_cast<std::chrono::seconds>(wait).count();
  if (s >= 60 && s % 60 == 0)
    return std::to_string(s / 60) + " min";
  if (s >= 1)
    return std::to_string(s) + " s";
  return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(wait).count()) +
         " ms";
}

// Drops each CR and writes CRLF for each LF, so "a\nb" and "a\r\nb" both become "a\r\nb" and no
// line end is doubled.
std::string withCrlf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n')
      out += "\r\n";
    else if (c != '\r')
      out += c;
  }
  return out;
}

} // namespace

SmtpMailer::SmtpMailer(SmtpConfig config, std::optional<SmtpCredentials> credentials,
                       const Clock& clock)
    : config_(std::move(config)), credentials_(std::move(credentials)), clock_(clock) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  // Started last, when the members are initialized, because run() uses them at once.
  worker_ = std::thread([this] { run(); });
}

SmtpMailer::~SmtpMailer() {
  {
    // The flag is atomic, but it is set under the lock all the same: otherwise the worker could
    // test it, miss the notification and then wait for good.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  // After the join no worker touches the queues, so the loops below read them without the lock.
  worker_.join();
  for (const auto& [requester, mails] : waiting_)
    for (const auto& mail : mails)
      Log::line("Mail", mail.kind + " mail to " + mail.to + " not sent: the server stopped");
  for (const auto& [due, retry] : retries_)
    Log::line("Mail",
              retry.mail.kind + " mail to " + retry.mail.to + " not sent: the server stopped");
}

std::string SmtpMailer::describe() const {
  std::string scheme = config_.security == SmtpSecurity::tls ? "smtps" : "smtp";
  std::string via = config_.security == SmtpSecurity::starttls ? " (STARTTLS)"
                    : config_.security == SmtpSecurity::none   ? " (no TLS)"
                                                               : "";
  return scheme + "://" + config_.host + ":" + std::to_string(config_.effectivePort()) + via;
}

// The caller must hold mutex_. queued_ counts waiting mails and retries together, but not the one
// being delivered.
bool SmtpMailer::roomFor(const std::string& requester) const {
  if (stopping_ || queued_ >= config_.queueCapacity)
    return false;
  return heldBy(requester) < config_.queuePerRequester;
}

size_t SmtpMailer::heldBy(const std::string& requester) const {
  auto waiting = waiting_.find(requester);
  auto retrying = retriesBy_.find(requester);
  return (waiting == waiting_.end() ? 0 : waiting->second.size()) +
         (retrying == retriesBy_.end() ? 0 : retrying->second);
}

// The answer may be outdated as soon as the lock is released, so enqueue asks again and its result
// is the one that counts.
bool SmtpMailer::hasRoomFor(const std::string& requester) {
  std::lock_guard lock(mutex_);
  return roomFor(requester);
}

bool SmtpMailer::enqueue(OutgoingMail mail) {
  // Checked again here, where the message is built from it.
  if (!MailAddress::isPlain(mail.to)) {
    Log::line("Mail", mail.kind + " mail not sent: its address is not a plain address");
    return false;
  }
  {
    std::lock_guard lock(mutex_);
    if (!roomFor(mail.requester)) {
      Log::line("Mail", mail.kind + " mail to " + mail.to + " not sent: the queue is full");
      return false;
    }
    // A requester stands in turns_ exactly once while it has waiting mails. takeNext erases
    // emptied queues, so an empty one here is new and needs a turn. The room check comes first, so
    // a refused mail leaves no empty entry behind.
    auto& mails = waiting_[mail.requester];
    if (mails.empty())
      turns_.push_back(mail.requester);
    mails.push_back(std::move(mail));
    ++queued_;
  }
  changed_.notify_all();
  return true;
}

// Needs mutex_ held and turns_ not empty. If A has three mails waiting and B then adds one, they
// leave as A, B, A, A, so one busy requester can't hold up the others.
OutgoingMail SmtpMailer::takeNext() {
  std::string requester = std::move(turns_.front());
  turns_.pop_front();
  auto it = waiting_.find(requester);
  OutgoingMail mail = std::move(it->second.front());
  it->second.pop_front();
  --queued_;
  if (it->second.empty())
    waiting_.erase(it);
  else
    turns_.push_back(std::move(requester)); // its next mail waits for the others' turns
  return mail;
}

std::string SmtpMailer::message(const OutgoingMail& mail, const std::string& from) {
  auto at = from.find('@');
  std::string domain = at == std::string::npos ? "localhost" : from.substr(at + 1);
  std::string head = "Date: " + rfc5322Date() + "\n" + "From: Orvindle <" + from + ">\n" + "To: <" +
                     mail.to + ">\n" + "Subject: " + mail.subject + "\n" + "Message-ID: <" +
                     Sodium::randomToken(16) + "@" + domain + ">\n" + "MIME-Version: 1.0\n" +
                     "Content-Type: text/plain; charset=UTF-8\n" +
                     "Content-Transfer-Encoding: 8bit\n" + "Auto-Submitted: auto-generated\n";
  // head already ends its last line, so the added "\n" makes the empty line that separates the
  // headers from the body.
  return withCrlf(head + "\n" + mail.body);
}

void SmtpMailer::run() {
  for (;;) {
    OutgoingMail mail;
    // A new mail is on its first try; a retry brings its own number below.
    size_t attempt = 1;
    {
      std::unique_lock lock(mutex_);
      for (;;) {
        if (stopping_)
          return;
        const TimePoint now = clock_.now();
        // A retry that is due goes first: it has waited longest.
        if (!retries_.empty() && retries_.begin()->first <= now) {
          auto due = retries_.extract(retries_.begin());
          attempt = due.mapped().attempt;
          mail = std::move(due.mapped().mail);
          // Entries that reach zero are erased, so the map doesn't keep every requester that ever
          // had a failed mail.
          if (auto held = retriesBy_.find(mail.requester); --held->second == 0)
            retriesBy_.erase(held);
          --queued_;
          break;
        }
        if (!turns_.empty()) {
          mail = takeNext();
          break;
        }
        // With nothing to retry only a new mail or a stop can matter, and both notify. Otherwise
        // the wait ends when the next retry is due, or after 200 ms at the latest.
        if (retries_.empty())
          changed_.wait(lock);
        else // the clock may be driven by hand: it is looked at again now and then
          changed_.wait_for(lock, std::min<Duration>(retries_.begin()->first - now, retryPoll));
      }
    }
    // Runs after the lock is released, so enqueue isn't blocked for as long as a delivery takes.
    if (!tryOnce(std::move(mail), attempt))
      return;
  }
}

// Returns false only when the server is stopping, which ends the worker. A mail given up for good
// returns true, as the next one may still go through.
bool SmtpMailer::tryOnce(OutgoingMail mail, size_t attempt) {
  const size_t tries = config_.retryDelays.size() + 1;
  Attempt outcome = deliver(mail);
  // A stop aborts the transfer, which looks like any other failure; testing for it first avoids
  // planning a retry.
  if (!outcome.sent && stopping_) {
    Log::line("Mail", mail.kind + " mail to " + mail.to + " not sent: the server stopped");
    return false;
  }
  if (outcome.sent) {
    Log::line("Mail", mail.kind + " mail sent to " + mail.to);
    return true;
  }
  std::string what = mail.kind + " mail to " + mail.to + " failed (try " + std::to_string(attempt) +
                     " of " + std::to_string(tries) + "): " + outcome.error;
  if (outcome.final || attempt >= tries) {
    Log::line("Mail", what + "; not sent");
    return true;
  }
  // With the default waits of 5, 30 and 120 s there are four tries. Try 1 uses index 0 and try 3
  // uses index 2; try 4 has returned above, so the index stays in range.
  const Duration delay = config_.retryDelays[attempt - 1];
  Log::line("Mail", what + "; trying again in " + waitText(delay));
  {
    std::lock_guard lock(mutex_);
    // The stop may have come after the check above, so it is tested again under the lock.
    if (stopping_) {
      Log::line("Mail", mail.kind + " mail to " + mail.to + " not sent: the server stopped");
      return false;
    }
    // It was in the queue already: it keeps its place there, whatever came in meanwhile.
    ++retriesBy_[mail.requester];
    // roomFor isn't asked here, so a returning mail can push the count above queueCapacity; new
    // mails are then refused until it falls.
    ++queued_;
    retries_.emplace(clock_.now() + delay, Retry{std::move(mail), attempt + 1});
  }
  return true;
}

// Makes one attempt. The result tells whether the mail was sent, whether the failure is final, and
// why it failed.
SmtpMailer::Attempt SmtpMailer::deliver(const OutgoingMail& mail) {
  CURL* curl = curl_easy_init();
  if (!curl)
    return {false, false, "cannot start libcurl"};
  std::string scheme = config_.security == SmtpSecurity::tls ? "smtps://" : "smtp://";
  std::string url = scheme + config_.host + ":" + std::to_string(config_.effectivePort());
  std::string text = message(mail, config_.from);
  Upload upload{text};
  std::string from = "<" + config_.from + ">", to = "<" + mail.to + ">";
  // libcurl doesn't copy this list, so it is freed only after the transfer. The same goes for
  // upload and error, which live on this stack frame.
  curl_slist* recipients = curl_slist_append(nullptr, to.c_str());
  char error[CURL_ERROR_SIZE] = {};
  long seconds =
      long(std::chrono::duration_cast<std::chrono::seconds>(config_.attemptTimeout).count());
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
  // Keeps libcurl from using signals for timeouts, which don't suit a program with several
  // threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // Called at least once a second, even while the server says nothing: a stop ends the attempt.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, abortWhenStopping);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &stopping_);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
  // The default 30 s give 15 s to connect and 30 s in all. The minimum of 1 matters because
  // libcurl reads 0 as its own default for connecting and as no limit for the whole transfer.
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, std::max(1L, seconds / 2));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, std::max(1L, seconds));
  // Demands the upgrade: if the server doesn't offer STARTTLS the attempt fails, before any login
  // or mail is sent in the clear.
  if (config_.security == SmtpSecurity::starttls)
    curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
  if (credentials_) {
    curl_easy_setopt(curl, CURLOPT_USERNAME, credentials_->user.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, credentials_->password.c_str());
  }
  curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.c_str());
  curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
  curl_easy_setopt(curl, CURLOPT_READFUNCTION, readUpload);
  curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
  curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
  CURLcode code = curl_easy_perform(curl);
  long reply = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply);
  curl_slist_free_all(recipients);
  curl_easy_cleanup(curl);
  if (code == CURLE_OK)
    return {true, false, {}};
  // The buffer holds the more exact text, but libcurl may leave it empty; the general text for the
  // code then takes its place.
  std::string why = error[0] ? error : curl_easy_strerror(code);
  if (reply > 0)
    why += " (server reply " + std::to_string(reply) + ")";
  // A 5xx reply refuses the mail for good (unknown recipient, sender refused, bad login).
  return {false, reply >= 500 && reply < 600, why};
}

} // namespace orv
