/*
 * Turns a failed backend call into the texts shown while the account record is missing: of()
 * reduces the failure to two kinds, and the text methods choose their wording by that kind.
 */
#include "app/state/AccountLoadFailure.h"

namespace orv {
namespace {

// The failure's text as a sentence of its own.
std::string sentence(std::string text) {
  // An empty text stays empty; "Timed out" gains a full stop and "Timed out." stays as it is.
  if (!text.empty() && text.back() != '.')
    text += '.';
  return text;
}

} // namespace

AccountLoadFailure AccountLoadFailure::of(const BackendFailure& failure) {
  // Any kind but `unreachable` counts as refused.
  const Kind kind =
      failure.kind == BackendFailure::Kind::unreachable ? Kind::unreachable : Kind::refused;
  return {kind, failure.description};
}

std::string AccountLoadFailure::title() const {
  return kind == Kind::unreachable ? "Can't reach the server" : "Your account couldn't load";
}

std::string AccountLoadFailure::message() const {
  if (kind == Kind::unreachable)
    return "Orvindle can't reach its server, so your account and notes can't load. Check your "
           "connection, then refresh (Ctrl+Shift+R).";
  return "The server answered with an error: " + sentence(detail) +
         " Refresh (Ctrl+Shift+R) to try again.";
}

std::string AccountLoadFailure::accountLine() const {
  if (kind == Kind::unreachable)
    return "Can't reach the server. Your account shows here once it's back.";
  return "The server couldn't load your account: " + sentence(detail);
}

} // namespace orv
