/*
 * Turns styling calls into requests to a local model client and the replies into plain text or
 * structured answers. Both respond and generate settle the warm slot through takeSession, then
 * send one request whose callback passes failures through styled; generate also decodes the JSON
 * reply into a list or a meeting. The warm slot and the session count are shared state under one
 * mutex, which is released before the client is called.
 */
#include "app/dictation/styler/FoundationModelStyler.h"

#include "app/dictation/styler/GeneratedList.h"
#include "app/dictation/styler/GeneratedMeeting.h"
#include "app/dictation/text/ContextWindowExceeded.h"
#include "platform/llm/GeneratedSchema.h"
#include "platform/llm/LocalModelClient.h"
#include "platform/llm/LocalModelError.h"

namespace orv {

using OnDeviceStyler::OutputShape;
using OnDeviceStyler::StructuredAnswer;

namespace {

// The context overflow is the styler's own error; every other failure passes unchanged.
std::exception_ptr styled(std::exception_ptr error) {
  // Rethrowing is how the type behind an exception_ptr is found, so error must not be null. The
  // empty catch-all keeps foreign exceptions from escaping; they and the other LocalModelError
  // codes fall through to the last return.
  try {
    std::rethrow_exception(error);
  } catch (const LocalModelError& e) {
    if (e.code == LocalModelError::Code::contextWindowExceeded)
      return std::make_exception_ptr(OnDeviceStyler::ContextWindowExceeded{});
  } catch (...) {
  }
  return error;
}

// Generated is deduced from the converter, so passing &fromList also selects which type the text
// is decoded as. Text that does not decode becomes a malformedReply failure and the converter is
// not run.
template <class Generated>
Outcome<StructuredAnswer> structured(const std::string& text,
                                     StructuredAnswer (*convert)(Generated)) {
  auto decoded = decodeJson<Generated>(text);
  if (!decoded)
    return Outcome<StructuredAnswer>::failure(
        LocalModelError(LocalModelError::Code::malformedReply));
  return Outcome<StructuredAnswer>::success(convert(std::move(*decoded)));
}

StructuredAnswer fromList(OnDeviceStyler::GeneratedList list) {
  return StructuredAnswer::of(
      StructuredAnswer::List{std::move(list.heading), std::move(list.items)});
}

StructuredAnswer fromMeeting(OnDeviceStyler::GeneratedMeeting meeting) {
  StructuredAnswer::Meeting out{std::move(meeting.notes), std::move(meeting.decisions), {}};
  // A non-const reference, so that the strings can be moved out of the by-value argument.
  for (auto& a : meeting.actions)
    out.actions.push_back({std::move(a.owner), std::move(a.task), std::move(a.due)});
  return StructuredAnswer::of(std::move(out));
}

} // namespace

FoundationModelStyler::FoundationModelStyler(std::shared_ptr<LocalModelClient> client)
    : client_(std::move(client)) {}

void FoundationModelStyler::unavailableReason(Availability done) {
  client_->unavailableReason(std::move(done));
}

void FoundationModelStyler::prewarm(const std::string& instructions) {
  {
    std::lock_guard lock(lock_);
    // Prewarming the waiting instructions again sends nothing; different ones replace them and
    // count as another session.
    if (warm_ == instructions)
      return;
    warm_ = instructions;
    ++sessionsMade_;
  }
  // A new take: its availability, then the instructions read into the server's cache.
  client_->beginTake([client = client_, instructions](std::optional<std::string> reason) {
    // The slot was filled before this answer came and stays filled even when a reason stops the
    // request.
    if (reason)
      return;
    // There is no prompt, one token is the limit and the result is dropped. The callback holds the
    // client itself, not the styler, so it does not depend on the styler still existing.
    client->complete(ChatRequest{{}, instructions, std::nullopt, 1, std::nullopt, {}},
                     Cancellable(), [](Outcome<std::string>) {});
  });
}

void FoundationModelStyler::takeSession(const std::string& instructions) {
  std::lock_guard lock(lock_);
  // After prewarming "A" the count is 1; a call with "A" leaves it at 1, and a second call with
  // "A" makes it 2, because the first emptied the slot.
  if (warm_ != instructions)
    ++sessionsMade_;
  warm_.reset();
}

void FoundationModelStyler::respond(const std::string& instructions, const std::string& prompt,
                                    long maximumResponseTokens, Cancellable cancelled,
                                    Answer<std::string> done) {
  takeSession(instructions);
  client_->complete(ChatRequest{{}, instructions, prompt, maximumResponseTokens, std::nullopt, {}},
                    std::move(cancelled), [done = std::move(done)](Outcome<std::string> answer) {
                      done(answer.ok() ? answer
                                       : Outcome<std::string>::failure(styled(answer.error())));
                    });
}

void FoundationModelStyler::generate(const std::string& instructions, const std::string& prompt,
                                     OutputShape shape, long maximumResponseTokens,
                                     Cancellable cancelled, Answer<StructuredAnswer> done) {
  takeSession(instructions);
  // Every shape but list is treated as a meeting. The callback captures this flag, so the reply is
  // decoded as the type whose schema was sent.
  const bool list = shape == OutputShape::list;
  ChatRequest::Schema schema{list ? "GeneratedList" : "GeneratedMeeting",
                             list ? OnDeviceStyler::GeneratedList::schema()
                                  : OnDeviceStyler::GeneratedMeeting::schema()};
  // Must be built before the request below, which moves schema away.
  const std::string guided = GeneratedSchema::guidedPrompt(prompt, schema.schema);
  client_->complete(
      ChatRequest{{}, instructions, guided, maximumResponseTokens, std::move(schema), {}},
      std::move(cancelled), [done = std::move(done), list](Outcome<std::string> answer) {
        if (!answer.ok())
          done(Outcome<StructuredAnswer>::failure(styled(answer.error())));
        else if (list)
          done(structured(answer.value(), &fromList));
        else
          done(structured(answer.value(), &fromMeeting));
      });
}

std::optional<std::string> FoundationModelStyler::warmInstructions() const {
  std::lock_guard lock(lock_);
  return warm_;
}

std::uint64_t FoundationModelStyler::sessionsMade() const {
  std::lock_guard lock(lock_);
  return sessionsMade_;
}

} // namespace orv
