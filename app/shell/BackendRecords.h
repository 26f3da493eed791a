#pragma once

// Interim account and note records for the shell, until the backend's wire records land; only
// the fields the shell reads. JSON keys are the backend's snake-case keys.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orv {

struct User {
  int64_t id = 0;
  std::string email;
  std::optional<std::string> name;
  std::optional<bool> onboardingComplete;
  std::optional<bool> emailVerified;
  std::optional<bool> isAdmin;
  std::optional<std::string> emailVerificationDeadline;
  bool operator==(const User&) const = default;
};

struct Note {
  int64_t id = 0;
  int64_t userId = 0;
  std::string title;
  std::string transcript;
  std::optional<std::string> enhancedText;
  std::string createdAt;
  std::optional<std::string> sourceApp;
  std::optional<std::string> sourceBundleId;
  bool operator==(const Note&) const = default;
};

struct UserResponse {
  std::optional<User> user;
  bool authenticated = false;
  std::optional<std::string> token;
};

struct NoteSourceContext {
  std::string appName;
  std::optional<std::string> bundleIdentifier;
  std::optional<std::string> host; // never stored locally
  bool operator==(const NoteSourceContext&) const = default;
};

namespace records {
using json = nlohmann::json;

template <class T> void readOptional(const json& j, const char* key, std::optional<T>& out) {
  if (j.contains(key) && !j.at(key).is_null())
    out = j.at(key).get<T>();
}
template <class T> void writeOptional(json& j, const char* key, const std::optional<T>& v) {
  if (v)
    j[key] = *v;
}
} // namespace records

inline void from_json(const nlohmann::json& j, User& u) {
  u.id = j.at("id").get<int64_t>();
  u.email = j.at("email").get<std::string>();
  records::readOptional(j, "name", u.name);
  records::readOptional(j, "onboarding_complete", u.onboardingComplete);
  records::readOptional(j, "email_verified", u.emailVerified);
  records::readOptional(j, "is_admin", u.isAdmin);
  records::readOptional(j, "email_verification_deadline", u.emailVerificationDeadline);
}

inline void to_json(nlohmann::json& j, const User& u) {
  j = {{"id", u.id}, {"email", u.email}};
  records::writeOptional(j, "name", u.name);
  records::writeOptional(j, "onboarding_complete", u.onboardingComplete);
  records::writeOptional(j, "email_verified", u.emailVerified);
  records::writeOptional(j, "is_admin", u.isAdmin);
  records::writeOptional(j, "email_verification_deadline", u.emailVerificationDeadline);
}

inline void from_json(const nlohmann::json& j, Note& n) {
  n.id = j.at("id").get<int64_t>();
  n.userId = j.at("user_id").get<int64_t>();
  n.title = j.at("title").get<std::string>();
  n.transcript = j.at("transcript").get<std::string>();
  records::readOptional(j, "enhanced_text", n.enhancedText);
  n.createdAt = j.at("created_at").get<std::string>();
  records::readOptional(j, "source_app", n.sourceApp);
  records::readOptional(j, "source_bundle_id", n.sourceBundleId);
}

inline void to_json(nlohmann::json& j, const Note& n) {
  j = {{"id", n.id},
       {"user_id", n.userId},
       {"title", n.title},
       {"transcript", n.transcript},
       {"created_at", n.createdAt}};
  records::writeOptional(j, "enhanced_text", n.enhancedText);
  records::writeOptional(j, "source_app", n.sourceApp);
  records::writeOptional(j, "source_bundle_id", n.sourceBundleId);
}

inline void from_json(const nlohmann::json& j, UserResponse& r) {
  records::readOptional(j, "user", r.user);
  r.authenticated = j.at("authenticated").get<bool>();
  records::readOptional(j, "token", r.token);
}

inline void from_json(const nlohmann::json& j, NoteSourceContext& s) {
  s.appName = j.at("appName").get<std::string>();
  records::readOptional(j, "bundleIdentifier", s.bundleIdentifier);
}

inline void to_json(nlohmann::json& j, const NoteSourceContext& s) {
  j = {{"appName", s.appName}};
  records::writeOptional(j, "bundleIdentifier", s.bundleIdentifier);
}

} // namespace orv

namespace orv {

struct ProfileImageResponse {
  bool hasProfileImage = false;
  std::optional<std::string> data;
};

inline void from_json(const nlohmann::json& j, ProfileImageResponse& r) {
  r.hasProfileImage = j.at("hasProfileImage").get<bool>();
  records::readOptional(j, "data", r.data);
}

} // namespace orv
