/*
 * Holds the wording of the two built-in legal documents and assembles each one when it is first
 * asked for. A builder takes title, version, dates and footer from dated, adds its intro, and
 * passes untitled-by-number sections through numbered, so their order in the source decides their
 * numbers. The operator's details come from build macros and flow into the intros, the contact
 * sections and the paragraphs on deleting an account. Both accessors then return a reference to
 * the same constant object on every call.
 */
#include "app/account/LegalDocument.h"

#include <utility>

#include "app/settings/LegalOperator.h"

namespace orv {

namespace {

using Item = LegalItem;

// These file-level strings are set up during program start, in no fixed order relative to those of
// other source files. The builders read them, so the documents must not be requested from another
// file's static initialiser, which may run before the strings exist.
const std::string operatorName = ORV_OPERATOR_NAME;
// The one operator setting whose emptiness changes the wording: orWritingTo then adds nothing, and
// contactItems points the reader to the operator's lines instead of an address.
const std::string operatorContact = ORV_OPERATOR_CONTACT;
// Registration and location are not tested for emptiness. An empty setting still produces a
// paragraph in the contact section, with empty text.
const std::string operatorRegistration = ORV_OPERATOR_REGISTRATION;
const std::string operatorLocation = ORV_OPERATOR_LOCATION;
// Plain text that nothing here parses. It fills both date fields and the footer of both documents,
// so changing it redates the terms and the privacy policy together.
const std::string documentDate = "9 September 2026";

// Titles carry their position: "1. Name", "2. Name", ...
std::vector<LegalContentSection>
numbered(std::vector<std::pair<std::string, std::vector<LegalItem>>> sections) {
  // The sections arrive by value, so this function owns them and may empty their paragraph lists
  // into the result without affecting the caller.
  std::vector<LegalContentSection> out;
  // The number is one more than the sections already in the result, so "Accounts", second in the
  // terms, becomes "2. Accounts". The loop binds by non-const reference on purpose: with a const
  // one, std::move would still compile but would copy each paragraph list.
  for (auto& [name, items] : sections)
    out.push_back({std::to_string(out.size() + 1) + ". " + name, std::move(items)});
  return out;
}

// " or by writing to <address>" where the build names an address; nothing without one.
std::string orWritingTo() {
  // The phrase starts with a space and ends without punctuation because callers place it between
  // the last word of a sentence and the full stop. Without an address, "settings" is followed
  // directly by the full stop.
  return operatorContact.empty() ? std::string() : " or by writing to " + operatorContact;
}

// Builds the closing section for both documents, so the operator's lines cannot differ between
// them. The purpose must bring its own end punctuation, as in "Questions about these terms?",
// because another sentence is appended to it.
std::vector<LegalItem> contactItems(const std::string& purpose) {
  // Both variants begin with the space that separates them from the purpose. The variant without
  // an address says "named below", so the operator's name has to follow this paragraph.
  const std::string where = operatorContact.empty() ? " Write to the operator named below."
                                                    : " Write to " + operatorContact + ".";
  // There are four paragraphs whatever the settings hold, with the name alone emphasised.
  return {Item::plain(purpose + where), Item::strong(operatorName),
          Item::plain(operatorRegistration), Item::plain(operatorLocation)};
}

// A document dated like both built-in ones, with its closing line.
LegalDocument dated(std::string title, std::string version, const std::string& footerLead) {
  // Intro and sections stay empty here, and the builder fills them in afterwards.
  LegalDocument d;
  d.title = std::move(title);
  d.version = std::move(version);
  // Both dates come from the same constant, so a document revised after it took effect would need
  // these two assignments to differ.
  d.effectiveDate = documentDate;
  d.lastUpdated = documentDate;
  // The lead must bring its own verb, because one title is plural and the other singular: "These
  // Terms of Use are" and "This Privacy Policy is" both continue with " effective as of 9
  // September 2026."
  d.footer = footerLead + " effective as of " + documentDate + ".";
  return d;
}

// Builds a fresh copy on every call; terms() is what keeps one, so other code should go through
// that.
LegalDocument makeTerms() {
  // The version is shown text and is separate from the privacy policy's. The onboarding model
  // records consent under its own termsVersion value and does not read this field, so compare the
  // two when changing either.
  LegalDocument d = dated("Terms of Use", "1.2", "These Terms of Use are");
  // Each comma at this level ends a paragraph. Neighbouring string literals without a comma are
  // joined into one, so dropping the comma after "runs the service." would stop the build or merge
  // paragraphs, depending on what stands on either side.
  d.intro = {
      "These terms govern Orvindle: the desktop application for Linux, its dictation, notes and "
      "meeting features, and the Orvindle backend it connects to. " +
          operatorName + " runs the service.",
      "By creating an account or using the service you accept these terms.",
  };
  // Titles are written without numbers, since numbered adds them; a number typed here would appear
  // twice. Inserting a section renumbers those after it, which is harmless to the wording because
  // the paragraphs refer to the Privacy Policy by name and to no section by number. A bulleted
  // list is simply a run of bullet items after its lead-in paragraph, so their order matters. With
  // the present list, "Contact" comes out as "15. Contact".
  d.sections = numbered({
      {"What Orvindle Provides",
       {Item::plain("Orvindle turns your speech into text: it records what you dictate, "
                    "transcribes it, tidies it for where it is going and keeps notes of it."),
        Item::strong("Orvindle is a productivity tool. It is not a source of professional advice "
                     "and not an emergency or safety-critical service.")}},
      {"Accounts",
       {Item::plain("Give accurate details when you create an account and keep your password and "
                    "your sign-in secure. You are responsible for what happens under your "
                    "account."),
        Item::plain("You must be 18 or older to use Orvindle.")}},
      {"Recording Consent",
       {Item::plain("Before you record or transcribe a conversation, get any consent the law "
                    "requires from the people taking part."),
        Item::plain("Do not use Orvindle to record, transcribe or share conversations "
                    "unlawfully.")}},
      {"AI Outputs",
       {Item::plain("Transcription, tidying, rewriting, meeting summaries and suggested actions "
                    "use AI systems, on your computer or through the service's providers."),
        Item::plain("AI outputs can be wrong or incomplete. Review them before you rely on them "
                    "or send them to anyone.")}},
      {"Automations And Integrations",
       {Item::plain("Automations can turn notes into e-mail drafts, calendar events and reminders. "
                    "They depend on the providers you connect, such as Google and Microsoft."),
        Item::plain("You review drafts before anything is sent. You can switch automations off "
                    "and disconnect providers at any time.")}},
      {"Acceptable Use",
       {Item::plain("You agree not to use Orvindle to:"),
        Item::bullet("break the law or help anyone else break it;"),
        Item::bullet("record people without the consent the law requires;"),
        Item::bullet("harass, threaten or defame anyone;"),
        Item::bullet("infringe anyone's intellectual property or privacy;"),
        Item::bullet("upload malware or attack the service or its users;"),
        Item::bullet("get around the service's limits or security;"),
        Item::bullet("resell or copy the service without permission."),
        Item::plain("Accounts that break these rules may be suspended or closed.")}},
      {"Your Content",
       {Item::plain("You keep ownership of your recordings, notes and other content. You give us "
                    "only the permission needed to run the service for you."),
        Item::plain("You are responsible for the content you create and share with Orvindle.")}},
      {"Privacy And Data",
       {Item::plain("The Privacy Policy explains how your information is handled. By using the "
                    "service you accept it.")}},
      {"Service Availability",
       {Item::plain("We work to keep Orvindle available but do not promise that it will run "
                    "without interruption or errors."),
        Item::plain("Features may change, be added or be removed over time.")}},
      {"Disclaimers",
       {Item::plain("The service is provided as is and as available, without warranties of any "
                    "kind, as far as the law allows."),
        Item::note("Nothing in these terms takes away consumer rights that the law does not let "
                   "a contract exclude.")}},
      {"Liability",
       {Item::plain("We are not liable for indirect or consequential loss, such as lost profits "
                    "or lost data."),
        Item::plain("Our total liability is limited to the amount you paid for the service in the "
                    "twelve months before the claim.")}},
      {"Termination",
       {Item::plain("You can stop using Orvindle at any time and delete your account in the "
                    "application's settings" +
                    orWritingTo() + ". We may end access for accounts that break these terms."),
        Item::plain("When your account ends, your right to use the service ends and your data is "
                    "deleted as the Privacy Policy describes.")}},
      {"Changes",
       {Item::plain("We announce changes to these terms in the application or by e-mail before "
                    "they take effect. Using the service afterwards accepts them.")}},
      {"Governing Law",
       {Item::plain("These terms are governed by the law of the place where the operator is "
                    "registered.")}},
      {"Contact", contactItems("Questions about these terms?")},
  });
  return d;
}

// Follows the same steps as makeTerms, so a change to the common frame belongs in dated, numbered
// or contactItems rather than in one builder.
LegalDocument makePrivacy() {
  // This version moves independently of the terms' version, though the date is shared.
  LegalDocument d = dated("Privacy Policy", "1.3", "This Privacy Policy is");
  // The operator's name opens a sentence here, so the setting has to read as its subject; an empty
  // one would leave " is responsible for it." standing alone. The + operators join that sentence
  // to the one before, making a single paragraph, and the second list entry makes another.
  d.intro = {
      "This policy covers the information Orvindle handles when you use the application and its "
      "backend. " +
          operatorName + " is responsible for it.",
      "We aim to comply with the privacy laws that apply to us and to you, such as the GDPR.",
  };
  // Some statements appear in both documents and have to change together: the minimum age of 18,
  // the way an account is deleted, and the notice given before changes. The deletion paragraph
  // gets its optional address from orWritingTo, as in the terms. Periods such as the 90 days for
  // backups are wording only; nothing in this builder enforces them. The list yields thirteen
  // sections, ending in "13. Contact".
  d.sections = numbered({
      {"Information We Collect",
       {Item::plain("We collect what you give us, what the application creates as you use it, and "
                    "what connected providers share with your permission."),
        Item::bullet("Account information: your name, e-mail address and password (stored only "
                     "as a hash)."),
        Item::bullet("Voice and note content: the text of your dictations, notes and meeting "
                     "notes."),
        Item::bullet("Contacts and calendar data, only when you connect them."),
        Item::bullet("E-mail provider data needed to create drafts, only when you connect a "
                     "mail account."),
        Item::bullet("Technical data: the application's version, errors and basic usage "
                     "counts."),
        Item::accent("We do not sell your personal information and we use no advertising "
                     "trackers.")}},
      {"Audio Handling",
       {Item::strong("Your audio is transcribed on your computer."),
        Item::plain("Dictation and meeting audio is processed by the on-device recognisers; no "
                    "recoverable audio file is stored on our servers."),
        Item::plain("A saved note may keep an encrypted copy of its recording on your computer "
                    "for playback there."),
        Item::plain("Notes that sync to your account hold text and metadata only."),
        Item::plain("When a feature uses an AI provider, the provider may process the text (and, "
                    "where a feature says so, the audio) only to answer that request.")}},
      {"How We Use Information",
       {Item::plain("We use information to:"), Item::bullet("create and secure your account;"),
        Item::bullet("transcribe your speech and generate notes and drafts;"),
        Item::bullet("personalise drafts and formatting to your style;"),
        Item::bullet("send account messages such as verification codes and password resets;"),
        Item::bullet("meet our legal obligations.")}},
      {"Automations And Provider Permissions",
       {Item::plain("Automations create drafts, calendar events and reminders that you review "
                    "before anything is sent."),
        Item::plain("From Google we ask only for the permissions these features need, such as "
                    "creating Gmail drafts and calendar events."),
        Item::plain("From Microsoft we ask only for the permissions to create Outlook drafts and "
                    "calendar events."),
        Item::plain("You can switch automations off in the settings and revoke a provider's "
                    "permissions there or in your provider account.")}},
      {"Sharing And Service Providers",
       {Item::plain("We share information only as needed to run the service:"),
        Item::bullet("the on-device speech recognisers (Whisper and pocketsphinx), which run on "
                     "your computer and send nothing to us;"),
        Item::bullet("AI providers that tidy or rewrite text when you use those features;"),
        Item::bullet("cloud infrastructure providers that host the backend;"),
        Item::bullet("e-mail providers that deliver account messages;"),
        Item::bullet("Google's and Microsoft's interfaces, when you connect those accounts."),
        Item::note("Data from Google's interfaces is handled under Google's API Services User "
                   "Data Policy, including its Limited Use requirements."),
        Item::bullet("Professional advisers and authorities, where the law requires it.")}},
      {"Overseas Processing",
       {Item::plain("Our providers may process data in other countries, including the United "
                    "States and countries of the European Union."),
        Item::plain("Where they do, we use safeguards such as standard contractual clauses.")}},
      {"Security",
       {Item::plain("Data travels encrypted and is protected at rest; the session token is kept "
                    "in your desktop's secret store where one runs."),
        Item::plain("The application runs as your own process with the access you grant it: the "
                    "microphone, the accessibility features it uses to paste, and your contacts "
                    "and calendars only when you connect them."),
        Item::plain("No service is completely secure, but we work to protect your data.")}},
      {"Retention",
       {Item::bullet("Audio: not kept on our servers; local recordings stay until you delete the "
                     "note."),
        Item::bullet("Notes and other content: kept until you delete them or your account."),
        Item::bullet("Meeting capture transcripts: kept with their meeting note."),
        Item::bullet("Provider tokens: kept until you disconnect the provider."),
        Item::bullet("Deleted data: removed from backups within 90 days.")}},
      {"Your Rights And Choices",
       {Item::plain("You may ask to see, correct, export or delete your information."),
        Item::plain("You can delete your account and its data in the application's settings" +
                    orWritingTo() + "."),
        Item::plain("You can complain to your data protection authority.")}},
      {"Children",
       {Item::plain("Orvindle is not for anyone under 18. If we learn that a child's data was "
                    "collected, we delete it.")}},
      {"Cookies And Local Storage",
       {Item::plain("We use only the local storage the application needs to work. We use no "
                    "advertising cookies.")}},
      {"Changes",
       {Item::plain("We announce changes to this policy in the application or by e-mail before "
                    "they take effect.")}},
      {"Contact", contactItems("Privacy requests and questions?")},
  });
  return d;
}

} // namespace

// The reference stays valid until the program's statics are destroyed, so callers may keep it
// instead of copying the whole document.
const LegalDocument& LegalDocument::terms() {
  // The first call builds the document; threads arriving meanwhile wait for it to finish. If
  // building throws, nothing is stored and the next call tries again.
  static const LegalDocument document = makeTerms();
  return document;
}

// Has its own static, so showing the privacy policy does not build the terms, and the reverse.
const LegalDocument& LegalDocument::privacy() {
  static const LegalDocument document = makePrivacy();
  return document;
}

} // namespace orv
