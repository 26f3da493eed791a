/*
 * Describes the JSON bodies of sign-up, login, verification, password reset, Google sign-in,
 * dictionary, notification and text enhancement calls. Each record pairs a decode that reads it
 * from a JsonReader with an encode that writes the same keys, so both must change together. The
 * decoders fill the structs by position, which ties the order of the reads to the order of the
 * members.
 */
#pragma once

// Stand-ins for request records that the shared wire-record layer does not provide yet.
// Same names and JSON keys as theirs will have; removed as soon as theirs are on main.

#include "base/StrictJson.h"

#include <optional>
#include <string>
#include <vector>

namespace orv {

// The name may be left out, but the acceptance of the terms must be present even when it is false,
// so the default of the member never stands in for a missing key.
struct SignupRequest {
  std::string email;
  std::string password;
  std::optional<std::string> name;
  bool acceptedTerms = false;
  static constexpr std::string_view jsonTypeName = "SignupRequest";
  static SignupRequest decode(const JsonReader& r) {
    // Values go to the members in declaration order. Swapping email and password here would still
    // compile, since both are strings.
    return {r.required<std::string>("email"), r.required<std::string>("password"),
            r.optional<std::string>("name"), r.required<bool>("accepted_terms")};
  }
  void encode(JsonWriter& w) const {
    w.put("email", email);
    w.put("password", password);
    w.put("name", name);
    w.put("accepted_terms", acceptedTerms);
  }
};

// Carries the same two keys as the start of SignupRequest, both required.
struct LoginRequest {
  std::string email;
  std::string password;
  static constexpr std::string_view jsonTypeName = "LoginRequest";
  static LoginRequest decode(const JsonReader& r) {
    return {r.required<std::string>("email"), r.required<std::string>("password")};
  }
  void encode(JsonWriter& w) const {
    w.put("email", email);
    w.put("password", password);
  }
};

// The code is text and not a number, which preserves leading zeros: "004217" stays six characters
// long.
struct VerifyRequest {
  std::string code;
  static constexpr std::string_view jsonTypeName = "VerifyRequest";
  static VerifyRequest decode(const JsonReader& r) { return {r.required<std::string>("code")}; }
  void encode(JsonWriter& w) const { w.put("code", code); }
};

struct ForgotRequest {
  std::string email;
  static constexpr std::string_view jsonTypeName = "ForgotRequest";
  static ForgotRequest decode(const JsonReader& r) { return {r.required<std::string>("email")}; }
  void encode(JsonWriter& w) const { w.put("email", email); }
};

// Brings the three values that OAuthProviderClient::exchangeCode needs from the application: the
// code, the PKCE verifier and the redirect URI. The JSON keys use snake case where the members use
// camel case.
struct GoogleRequest {
  std::string code;
  std::string codeVerifier;
  std::string redirectUri;
  static constexpr std::string_view jsonTypeName = "GoogleRequest";
  static GoogleRequest decode(const JsonReader& r) {
    return {r.required<std::string>("code"), r.required<std::string>("code_verifier"),
            r.required<std::string>("redirect_uri")};
  }
  void encode(JsonWriter& w) const {
    w.put("code", code);
    w.put("code_verifier", codeVerifier);
    w.put("redirect_uri", redirectUri);
  }
};

// The list itself is required; it has the same JSON shape as DictionaryResponse, so a change to
// the key belongs in both.
struct DictionaryRequest {
  std::vector<std::string> words;
  static constexpr std::string_view jsonTypeName = "DictionaryRequest";
  static DictionaryRequest decode(const JsonReader& r) {
    return {r.required<std::vector<std::string>>("words")};
  }
  void encode(JsonWriter& w) const { w.put("words", words); }
};

struct DictionaryResponse {
  std::vector<std::string> words;
  static constexpr std::string_view jsonTypeName = "DictionaryResponse";
  static DictionaryResponse decode(const JsonReader& r) {
    return {r.required<std::vector<std::string>>("words")};
  }
  void encode(JsonWriter& w) const { w.put("words", words); }
};

// Unlike the multi-word keys of the other records here, these are camel case in the JSON as well.
// All five are required, so a client sends the full set and not just the one it changed.
struct NotifPrefs {
  bool weeklyDigest = false;
  bool voiceLetter = false;
  bool weeklyTip = false;
  bool softwareUpdates = false;
  bool crmUpdates = false;
  static constexpr std::string_view jsonTypeName = "NotifPrefs";
  static NotifPrefs decode(const JsonReader& r) {
    // Five values of the same type are matched by position alone, so a new preference must take
    // the same place here as among the members.
    return {r.required<bool>("weeklyDigest"), r.required<bool>("voiceLetter"),
            r.required<bool>("weeklyTip"), r.required<bool>("softwareUpdates"),
            r.required<bool>("crmUpdates")};
  }
  void encode(JsonWriter& w) const {
    w.put("weeklyDigest", weeklyDigest);
    w.put("voiceLetter", voiceLetter);
    w.put("weeklyTip", weeklyTip);
    w.put("softwareUpdates", softwareUpdates);
    w.put("crmUpdates", crmUpdates);
  }
};

// Text, pocket type and industry are required, and the rest may be absent. The optional bool has
// three states, which lets a reader of the record tell an omitted "cleanup_only" from an explicit
// false.
struct EnhanceRequest {
  std::string text;
  std::string pocketType;
  std::string industry;
  std::optional<std::string> customPrompt;
  std::optional<std::string> writingStyle;
  std::optional<std::string> userName;
  std::optional<std::string> customDictionary;
  std::optional<bool> cleanupOnly;
  static constexpr std::string_view jsonTypeName = "EnhanceRequest";
  static EnhanceRequest decode(const JsonReader& r) {
    // Adding a member in the middle of the struct shifts each later value, so this list has to be
    // extended at the same place.
    return {r.required<std::string>("text"),
            r.required<std::string>("pocket_type"),
            r.required<std::string>("industry"),
            r.optional<std::string>("custom_prompt"),
            r.optional<std::string>("writing_style"),
            r.optional<std::string>("user_name"),
            r.optional<std::string>("custom_dictionary"),
            r.optional<bool>("cleanup_only")};
  }
  void encode(JsonWriter& w) const {
    w.put("text", text);
    w.put("pocket_type", pocketType);
    w.put("industry", industry);
    w.put("custom_prompt", customPrompt);
    w.put("writing_style", writingStyle);
    w.put("user_name", userName);
    w.put("custom_dictionary", customDictionary);
    w.put("cleanup_only", cleanupOnly);
  }
};

} // namespace orv
