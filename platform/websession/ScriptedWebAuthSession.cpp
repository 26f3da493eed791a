/*
 * Plays browser sign-ins for tests without opening a browser. A session made by the factory gets a
 * number, and start() stores its completion in the shared Script under that number. That map entry
 * is what makes the session running: respond() and cancel() both finish through end(), which takes
 * the entry out and posts the completion to the executor. Whichever gets there first reports the
 * result, and a later attempt finds no entry.
 */
#include "platform/websession/ScriptedWebAuthSession.h"

#include "base/URLComponents.h"

namespace orv {

bool ScriptedWebAuthSession::Script::respond(std::optional<std::string> callbackURL,
                                             std::optional<WebAuthSessionError> error) {
  int session = 0;
  {
    std::lock_guard lock(mutex_);
    // Factory numbers begin at 1, so the initial 0 in `latest_` matches no session before the
    // first start.
    if (!running_.count(latest_))
      return false;
    session = latest_;
  }
  // The lock above must be gone by now, because end() takes the same non-recursive mutex.
  end(session, std::move(callbackURL), error);
  return true;
}

void ScriptedWebAuthSession::Script::end(int session, std::optional<std::string> url,
                                         std::optional<WebAuthSessionError> error) {
  Completion done;
  {
    std::lock_guard lock(mutex_);
    auto it = running_.find(session);
    if (it == running_.end())
      return;
    done = std::move(it->second);
    running_.erase(it);
  }
  // Posted outside the lock, so a completion that calls back into the script cannot deadlock.
  executor_->post([done = std::move(done), url = std::move(url), error] { done(url, error); });
}

bool ScriptedWebAuthSession::Script::isRunning() const {
  std::lock_guard lock(mutex_);
  return !running_.empty();
}

int ScriptedWebAuthSession::Script::sessionsMade() const {
  std::lock_guard lock(mutex_);
  return made_;
}

int ScriptedWebAuthSession::Script::cancels() const {
  std::lock_guard lock(mutex_);
  return cancels_;
}

std::vector<std::string> ScriptedWebAuthSession::Script::preparedRedirects() const {
  std::lock_guard lock(mutex_);
  return prepared_;
}

std::vector<std::string> ScriptedWebAuthSession::Script::startedURLs() const {
  std::lock_guard lock(mutex_);
  return started_;
}

std::vector<std::string> ScriptedWebAuthSession::Script::callbackSchemes() const {
  std::lock_guard lock(mutex_);
  return schemes_;
}

WebAuthSession::Factory ScriptedWebAuthSession::factory(std::shared_ptr<Script> script,
                                                        Executor& executor) {
  script->executor_ = &executor;
  return [script]() -> std::unique_ptr<WebAuthSession> {
    int number = 0;
    {
      std::lock_guard lock(script->mutex_);
      number = ++script->made_;
    }
    return std::make_unique<ScriptedWebAuthSession>(script, number);
  };
}

ScriptedWebAuthSession::ScriptedWebAuthSession(std::shared_ptr<Script> script, int number)
    : script_(std::move(script)), number_(number) {}

ScriptedWebAuthSession::~ScriptedWebAuthSession() {
  cancel();
}

std::optional<std::string> ScriptedWebAuthSession::prepareRedirect(const std::string& redirectURI) {
  std::lock_guard lock(script_->mutex_);
  if (script_->refusePrepare)
    return std::nullopt;
  std::string answer = redirectURI;
  auto uri = URLComponents::parse(redirectURI);
  if (uri && uri->scheme == "http" && uri->host == "127.0.0.1") {
    uri->port = script_->port;
    answer = uri->string();
  }
  script_->prepared_.push_back(answer);
  return answer;
}

bool ScriptedWebAuthSession::start(const std::string& url, const std::string& callbackScheme,
                                   Completion done) {
  std::lock_guard lock(script_->mutex_);
  if (script_->refuseStart || started_)
    return false;
  started_ = true;
  script_->started_.push_back(url);
  script_->schemes_.push_back(callbackScheme);
  script_->running_[number_] = std::move(done);
  script_->latest_ = number_;
  return true;
}

void ScriptedWebAuthSession::cancel() {
  {
    std::lock_guard lock(script_->mutex_);
    if (!script_->running_.count(number_))
      return;
    // Counts cancels that found a running session, including one made by the destructor.
    ++script_->cancels_;
  }
  script_->end(number_, std::nullopt,
               WebAuthSessionError(WebAuthSessionError::Code::canceledLogin));
}

} // namespace orv
