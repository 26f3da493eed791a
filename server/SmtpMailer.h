#pragma once

#include "server/OutgoingMail.h"
#include "server/SmtpConfig.h"
#include "server/SmtpCredentials.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace orv {

// Sends mail through an SMTP server with libcurl, on a thread of its own: a request only queues
// its mail. The clients that asked for mail take turns, so a backlog of one never holds up the
// mail of another. A mail that fails for a passing reason is tried again after each of the
// configured delays; while it waits it keeps its place in the queue but not the thread, which
// sends the others meanwhile. A refusal by the server (5xx) is final. Stopping ends an attempt
// under way within a second or so. Outcomes are logged by kind and recipient, never with the
// mail's text.
class SmtpMailer {
public:
  // `clock` times the retries; it outlives the mailer.
  SmtpMailer(SmtpConfig config, std::optional<SmtpCredentials> credentials,
             const Clock& clock = Clock::system());
  ~SmtpMailer(); // mails still queued are dropped, and said to be, each
  SmtpMailer(const SmtpMailer&) = delete;
  SmtpMailer& operator=(const SmtpMailer&) = delete;

  // False when the queue, or the requester's share of it, is full: the mail is not sent.
  bool enqueue(OutgoingMail mail);
  // Whether a mail of `requester` would be queued now.
  bool hasRoomFor(const std::string& requester);
  // "smtps://host:port" and the like, for the start-up line.
  std::string describe() const;

  // The whole message as it goes over the wire, CRLF line ends.
  static std::string message(const OutgoingMail& mail, const std::string& from);

private:
  struct Attempt {
    bool sent = false;
    bool final = false; // no point trying again
    std::string error;
  };
  // A mail that failed for a passing reason, until its next try is due.
  struct Retry {
    OutgoingMail mail;
    size_t attempt = 0; // the try it waits for, 2 for the second
  };
  void run();
  // Tries `mail` once, and schedules its next try when it may have one; false when the mailer
  // is stopping.
  bool tryOnce(OutgoingMail mail, size_t attempt);
  Attempt deliver(const OutgoingMail& mail);
  bool roomFor(const std::string& requester) const;  // under the mutex
  OutgoingMail takeNext();                           // under the mutex, with a mail waiting
  size_t heldBy(const std::string& requester) const; // under the mutex

  SmtpConfig config_;
  std::optional<SmtpCredentials> credentials_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::string, std::deque<OutgoingMail>> waiting_; // by requester
  std::deque<std::string> turns_; // requesters with mail waiting, next first
  // Mails waiting for their next try, by when it is due; they count in the queue.
  std::multimap<TimePoint, Retry> retries_;
  std::map<std::string, size_t> retriesBy_; // by requester
  size_t queued_ = 0;                       // waiting for a first try or for a retry
  const Clock& clock_;
  std::atomic<bool> stopping_ = false;
  std::thread worker_;
};

} // namespace orv
