#pragma once

#include <map>
#include <string>
#include <vector>

namespace orv {

// One request as the endpoints see it: the path below the base path, split into
// percent-decoded segments, so an encoded "/" inside an identifier stays inside it.
struct ApiRequest {
  std::string method;
  std::vector<std::string> segments; // "/api/notes/7" -> {"api", "notes", "7"}
  std::multimap<std::string, std::string> query;
  std::string authorization;
  std::string idempotencyKey; // "Idempotency-Key"
  std::string body;
  // Whose share of the body parse budget this request's body takes: "account:<id>", or
  // "address:<client>" on a route without an account; empty for callers inside the server.
  std::string parseOwner;
  // The client as the server counts it (ClientName): its address, or on loopback its user
  // ("local user 1000"); empty for callers inside the server.
  std::string clientAddress;

  // The first value of a query parameter, or nothing.
  const std::string* queryValue(const std::string& name) const {
    auto it = query.find(name);
    return it == query.end() ? nullptr : &it->second;
  }
};

} // namespace orv
