/*
 * Holds the legal and help texts as structured data: two documents made of titled cards, each card
 * a list of typed elements, and a list of questions with answers. Small builder functions make the
 * elements, and the operator's details from LegalOperator.h enter both documents through shared
 * helpers. Each public function builds its content on its first call and afterwards returns a
 * reference to the same object, so a text doesn't change while the program runs. The Terms get
 * their card numbers from code, while the Privacy Policy carries them in its titles.
 */
#include "app/settings/SettingsLegalContent.h"

#include "app/settings/LegalOperator.h"

namespace orv {
namespace {

using Kind = SettingsLegalContent::Kind;
using Element = SettingsLegalContent::Element;
using Section = SettingsLegalContent::Section;

// These four strings are filled during static initialisation, whose order across source files
// isn't fixed. A static initialiser in another file must therefore not ask for either document,
// because it could read these strings before they are constructed and the result would be kept for
// the whole run.
const std::string operatorName = ORV_OPERATOR_NAME;
// Empty means that no contact is named. companyLine, emailLine and the Privacy Policy's rights
// card each test for that and word their text without it, so any new use needs the same test.
const std::string operatorContact = ORV_OPERATOR_CONTACT;
// Has to be a complete sentence with its own label and full stop, as the default is: companyLine
// sets it between other sentences and adds only blanks around it.
const std::string operatorRegistration = ORV_OPERATOR_REGISTRATION;
// Read in two settings: as a sentence inside companyLine and as a paragraph of its own in both
// contact cards. A build's value has to make sense in each.
const std::string operatorLocation = ORV_OPERATOR_LOCATION;

// The element builders take their text by value and move it into the element, so a literal or a
// composed string can be passed alike. The last number of an element is the extra space above it,
// in points; 0 adds none.
Element p(std::string text) {
  return {Kind::paragraph, std::move(text), 0};
}
// One call makes one bullet. A list is just a run of these calls within a card, with no element to
// open or close it, and the text carries no bullet sign because the kind alone marks it.
Element row(std::string text) {
  return {Kind::bullet, std::move(text), 0};
}
// A sub-heading stands 4 points further down, none when it opens its card.
Element sub(std::string text, int above = 4) {
  // The default of 4 suits a sub-heading that follows other elements. A card that begins with one
  // passes 0, as "Audio Recordings" does, and "Important: Transcription Accuracy" passes 8 to
  // stand further away from the bullets before it.
  return {Kind::subheading, std::move(text), above};
}
// Used for the sentence that opens the Privacy Policy's sharing card. It has a kind of its own so
// that it can be told from an ordinary paragraph, and takes no extra space because it stands
// first.
Element leadIn(std::string text) {
  return {Kind::leadIn, std::move(text), 0};
}
// The space above has no default here, so each use must decide: the statement closing the "How We
// Use Your Information" card passes 4 after its bullets, and the one in the local storage card
// passes 0 after a paragraph.
Element emphasis(std::string text, int above) {
  return {Kind::emphasis, std::move(text), above};
}
// Becomes an accentNote element, which keeps a remark apart from the bullets around it. The
// Privacy Policy uses it between the transcription provider's bullets and the next sub-heading, to
// say what happens to a copy kept on the device.
Element note(std::string text) {
  return {Kind::accentNote, std::move(text), 0};
}
// Takes no text, so both contact cards show the same name that companyLine uses. The name is
// copied into the element when the document is built.
Element nameLine() {
  return {Kind::nameLine, operatorName, 0};
}

// Works on its own copy of the list and hands that back. With cards A, B and C the titles become
// "A", "1. B" and "2. C", so the index is the number itself. An empty list or a single card passes
// through unchanged, since the loop starts at 1. Titles given to it must not carry a number
// already, or they would show two.
std::vector<Section> numbered(std::vector<Section> sections) {
  // The first card carries no number; the rest are numbered in order without a gap.
  for (size_t i = 1; i < sections.size(); ++i)
    sections[i].title = std::to_string(i) + ". " + sections[i].title;
  // Returning the parameter moves it out, so the numbered cards aren't copied a second time here.
  return sections;
}

// Composes the first paragraph of both documents, so the operator is described in the same words
// in each. With nothing set by the build it names the default operator, then says that
// registration and location are not set, and ends there without a contact.
std::string companyLine() {
  std::string line = operatorName + " is a New Zealand limited company. " + operatorRegistration +
                     " " + operatorLocation;
  // The label and the closing full stop are added only together with a contact, so an unset one
  // leaves no dangling "Contact:" behind. The value itself should come without a full stop, since
  // one is added after it.
  if (!operatorContact.empty())
    line += " Contact: " + operatorContact + ".";
  return line;
}

// The "Email:" line of a contact card: none where the build names no address.
std::vector<Element> emailLine() {
  // An empty vector rather than an element with empty text: joined then adds nothing, and the card
  // has no blank line where the address would be.
  if (operatorContact.empty())
    return {};
  // A list of one element, so that callers can treat both outcomes alike and pass the result
  // straight to joined.
  return {p("Email: " + operatorContact)};
}

// Needed because a braced list of elements has a fixed length, while the contact cards have a line
// that may be absent. Each part is a vector that may be empty. For both contact cards the parts
// hold 3, 0 or 1, and 1 elements, which makes 4 without a contact and 5 with one.
std::vector<Element> joined(std::initializer_list<std::vector<Element>> parts) {
  std::vector<Element> out;
  // Parts are appended in the order given, so the e-mail line lands between the location and the
  // closing line. Elements of an initializer_list are const, so they are copied rather than moved.
  for (const auto& part : parts)
    out.insert(out.end(), part.begin(), part.end());
  return out;
}

} // namespace

// The returned reference stays valid until the program's statics are destroyed, so a caller can
// hold it without copying the document. The first call does the building; since C++11 the language
// makes concurrent first calls wait for that one construction.
const SettingsLegalContent::Document& SettingsLegalContent::termsOfService() {
  // The members are filled by position: title, date, introduction, cards, closing statement. The
  // cards go in without numbers, and numbered adds them: "Company Information" stays bare, "What
  // We Do" becomes "1. What We Do" and "Contact Us" ends as "13. Contact Us". A card put in
  // between shifts the later numbers by itself, so the text should not refer to a card by number.
  // Adjacent literals are joined with nothing between them, so each broken line must keep its
  // blank at the end.
  static const Document document{
      "Terms of Service", lastUpdated,
      "Welcome to Orvindle. These terms govern your use of our AI-powered voice transcription "
      "service, including the Orvindle desktop app and the web service. By using Orvindle you "
      "agree to these terms; if you do not agree, please do not use the service.",
      numbered({
          {"Company Information", {p(companyLine())}},
          {"What We Do",
           {p("Orvindle turns your voice recordings into text with current AI transcription "
              "technology and can optionally enhance that text with AI processing. You get:"),
            row("Voice-to-text transcription"),
            row("AI-powered text enhancement and formatting (e.g. emails, meeting minutes, "
                "summaries)"),
            row("Storage of your transcribed and enhanced notes"),
            row("Search and organisation tools"), sub("Important: Transcription Accuracy", 8),
            p("Transcriptions are not guaranteed to be accurate. AI transcription can make "
              "mistakes because of audio quality, accents, background noise, technical terms "
              "and other factors. Always review a transcription before you rely on it."),
            p("Don't use transcriptions for: medical records, legal documents, financial "
              "records, safety-critical uses, or any situation where errors could cause harm "
              "or liability. We are not responsible for decisions made on transcription "
              "errors.")}},
          {"Your Account",
           {p("You must be 18 or older to use Orvindle and you must keep your password secure. "
              "One account per person, unless we authorise business use."),
            p("Inactive accounts: after 9, 11 and 11.5 months without a sign-in we send "
              "reminder e-mails; after 12 months the account and its data may be deleted.")}},
          {"Recording Consent \u2014 READ CAREFULLY",
           {p("You are responsible for getting proper consent before recording anyone. "
              "Recording laws vary by place: some require everyone's consent (two-party "
              "consent), others one person's (one-party consent)."),
            sub("Quick Reference"), row("New Zealand: Generally one-party consent"),
            row("Australia: Varies by state \u2014 check your state laws"),
            row("UK: Generally one-party for personal use"),
            row("Canada: One-party consent federally"),
            row("USA: Federal one-party, but 11 states require all-party consent (CA, CT, FL, "
                "IL, MD, MA, MI, MT, NH, PA, WA)"),
            p("This is general information, not legal advice. Laws change and depend on your "
              "circumstances; when in doubt, get everyone's consent or consult a lawyer. "
              "Illegal recording can bring criminal charges and civil liability.")}},
          {"Your Content and Privacy",
           {sub("Audio Recordings", 0),
            p("Voice recordings pass through the AI transcription service for transient "
              "processing and are not stored as recoverable audio files in our cloud storage. "
              "On supported native apps, saving a note may keep an encrypted, account-scoped "
              "copy of the recording on that device for playback until the note is deleted or "
              "you sign out."),
            sub("Transcribed Notes"),
            p("You own your notes. We store them to provide the service; you can export or "
              "delete them at any time. Backups may be kept for up to 90 days."),
            sub("Data Retention"), row("Active accounts: Notes kept indefinitely"),
            row("Inactive (12+ months no login): Account and data deleted within 90 days"),
            p("International transfers: your data may be processed in the United States and "
              "other countries with different privacy laws; by using the service you consent "
              "to that.")}},
          {"What You Can't Do",
           {p("Don't:"), row("Record without proper consent"),
            row("Create multiple accounts without permission"),
            row("Share your account with others"),
            row("Upload illegal, harmful, or harassing content"),
            row("Violate anyone's privacy or intellectual property rights"),
            row("Try to hack, reverse engineer, or misuse the service"),
            row("Use the service commercially without written permission"),
            p("We can suspend or terminate your account for violations.")}},
          {"Third-Party AI Services",
           {p("We use AI transcription and text-processing providers. Your audio goes through "
              "the transcription processing; our cloud storage keeps the resulting note text "
              "and metadata rather than a recoverable audio file, and a supported native app "
              "may separately keep an encrypted local copy of the recording for playback."),
            p("We may change AI providers without notice to keep the best service quality, and "
              "we are not responsible for providers' outages or technical issues.")}},
          {"Disclaimers and Limitations",
           {sub("Service Provided \"As Is\"", 0),
            p("Orvindle is provided as-is, without warranties. We do not guarantee:"),
            row("Transcription accuracy or completeness"),
            row("Uninterrupted or error-free service"),
            row("Data security (though we take reasonable measures)"),
            row("Third-party service reliability"), sub("Limitation of Liability"),
            p("We're not liable for: lost data, lost profits, business interruption, decisions "
              "based on transcriptions, actions of others, or any indirect or consequential "
              "damages."),
            p("Maximum liability: our liability is capped at no more than NZ$100."),
            p("NZ Consumer Rights: these limitations do not apply where the law prohibits "
              "them; you keep every right under the Consumer Guarantees Act 1993 that cannot "
              "be excluded.")}},
          {"Your Responsibility",
           {p("You agree to defend and compensate us for any claims, damages or legal costs "
              "arising from:"),
            row("Your illegal recordings"), row("Your violation of these terms"),
            row("Your violation of others' rights"), row("Your content or conduct")}},
          {"Termination",
           {p("Either party can end this agreement. You can delete your account at any time; "
              "we can suspend or terminate an account for violations or at our discretion.")}},
          {"Changes and Availability",
           {p("We may change these terms (updating the date under the page title), modify the "
              "service or shut it down. We will try to give notice of major changes but are "
              "not bound to; continued use means you accept the changes."),
            p("The service may be unavailable through maintenance, outages or technical "
              "issues; we are not liable for downtime.")}},
          {"Disputes",
           {p("These terms are governed by New Zealand law. A dispute is first to be settled "
              "informally (30 days); failing that, disputes under NZ$25,000 can be arbitrated "
              "remotely, and larger ones are arbitrated in our home town under the Arbitration "
              "Act 1996."),
            p("Your consumer rights under New Zealand law cannot be waived by arbitration.")}},
          {"General",
           {row("Entire agreement: These terms are the complete agreement"),
            row("Assignment: We can transfer our rights; you can't without permission"),
            row("Severability: If part is invalid, the rest remains"),
            row("No waiver: Our failure to enforce doesn't waive rights"),
            row("Electronic communications: You agree to electronic notices and signatures")}},
          {"Contact Us", joined({{p("Questions? Contact us at:"), nameLine(), p(operatorLocation)},
                                 emailLine(),
                                 {p("We typically respond within 2 business days.")}})},
      }),
      "By using Orvindle, you acknowledge that you have read, understood, and agree to be bound "
      "by these Terms of Service."};
  // The same object on every call. The operator's details were copied in when it was built.
  return document;
}

// Built once on the first call like the Terms, and independent of them: asking for one document
// doesn't build the other. What they share is the date, the company paragraph and the operator's
// contact details.
const SettingsLegalContent::Document& SettingsLegalContent::privacyPolicy() {
  // The numbers are part of the titles here, so this list must not go through numbered, which
  // would turn the second card into "1. 1. What Information We Collect". Adding or removing a card
  // means renumbering the later titles by hand, up to "12. Contact Us". The rights card chooses
  // its sentence by whether a contact is set: without one it points only to signing in, and with
  // one it also offers writing and names the 20 working days for an answer.
  static const Document document{
      "Privacy Policy",
      lastUpdated,
      "This policy explains how we (\"we\", \"us\", \"our\") collect, use and protect your "
      "information when you use our AI-powered voice transcription service, including the "
      "Orvindle desktop app and the web service.",
      {
          {"Company Information",
           {p(companyLine()),
            p("By using the service you agree to this policy; if you do not agree, please do "
              "not use Orvindle.")}},
          {"1. What Information We Collect",
           {sub("Information You Provide", 0), row("Account: Email address and encrypted password"),
            row("Audio: Voice recordings are processed only in passing for transcription; "
                "supported native apps may keep an encrypted copy on your device for playback"),
            row("Transcriptions: Text notes generated from your audio, plus any edits you make"),
            row("Profile Photo: If you set one, it is stored only on your device and never "
                "uploaded"),
            sub("Automatically Collected"), row("Login/logout dates and times"),
            row("Basic usage stats (when you create transcriptions, use features)"),
            row("Device type and platform (to improve compatibility)"),
            sub("What We DON'T Collect"), row("IP addresses (except briefly for security)"),
            row("Location data"), row("Cookies or cross-app/cross-site tracking"),
            row("Browsing or in-app behaviour analytics")}},
          {"2. How We Use Your Information",
           {p("We use your information only to:"),
            row("Provide the service: Transcribe audio, store notes, manage your account"),
            row("Improve our service: Understand what features work well, fix bugs"),
            row("Communicate: Only essential e-mails, such as password resets and security "
                "alerts"),
            row("Security: Prevent fraud and abuse"),
            emphasis("We do NOT: sell your data, use it for advertising, track you across the "
                     "web or train AI models on your content.",
                     4)}},
          {"3. Who We Share Your Information With",
           {leadIn("We don't sell your data. We share it only with essential service providers."),
            sub("AI Transcription Provider"),
            row("What: Your audio is sent as a real-time pass-through to the AI transcription "
                "service"),
            row("Why: To turn speech into text with current AI transcription technology"),
            row("Storage: No recoverable audio file stays in cloud storage after transcription"),
            row("What we keep: Note text and metadata in cloud storage; supported native apps "
                "may keep an encrypted copy of the recording on your device"),
            note("A device copy belongs to the signed-in account, is not synced to the cloud, "
                 "and is removed when its note is deleted or you sign out."),
            sub("Hosting Provider"), row("What: All data (account info, transcriptions)"),
            row("Where: Primarily United States"), row("Why: Infrastructure to run the service"),
            sub("Legal Requirements"),
            p("We share information when the law requires it (court orders, law enforcement) or "
              "to protect rights and safety.")}},
          {"4. International Data Transfers",
           {p("Your data is processed in the United States and other countries whose privacy "
              "laws may differ from New Zealand's. By using Orvindle you consent to that "
              "transfer."),
            p("Data in the United States may be open to access by the United States government "
              "under laws such as the CLOUD Act and the PATRIOT Act.")}},
          {"5. How Long We Keep Your Data",
           {row("Audio: Backend processing is transient; a supported native app may keep an "
                "encrypted copy on your device until its note is deleted or you sign out"),
            row("Transcriptions: Kept until you delete them or your account"),
            row("Account: Active as long as you log in within 12 months"),
            row("Inactive accounts: Deleted after 12 months of no login (with email warnings)"),
            row("Backups: Deleted data may persist in backups for up to 90 days")}},
          {"6. Your Privacy Rights",
           {p("You have the right to:"), row("Access: View and download your data"),
            row("Correct: Update inaccurate information"),
            row("Delete: Delete your account and data anytime"),
            row("Export: Download your transcriptions"),
            row("Complain: File a complaint with the New Zealand Privacy Commissioner "
                "(privacy.org.nz)"),
            p(operatorContact.empty()
                  ? std::string("To use these rights, sign in to your account.")
                  : "To use these rights, sign in to your account or write to " + operatorContact +
                        "; we answer within 20 working days."),
            p("Note: data already shared with third parties is beyond our control; please ask "
              "those parties directly.")}},
          {"7. Security",
           {p("We protect your data with:"), row("Encrypted connections (HTTPS/TLS)"),
            row("Encrypted data storage (AES-256)"), row("Hashed passwords (bcrypt)"),
            row("Secure authentication tokens"), row("Regular security updates"),
            p("However: no system is completely secure and we cannot promise absolute "
              "security. You are responsible for keeping your password safe."),
            p("Data breaches: a breach that may cause serious harm is reported to you and to "
              "the New Zealand Privacy Commissioner as the law requires.")}},
          {"8. Children's Privacy",
           {p("The service is not for anyone under 18 and we do not knowingly collect "
              "information from children."),
            p("Data found to have come from anyone under 18 is deleted at once.")}},
          {"9. Local Storage and Tracking",
           {p("We use no cookies or web tracking. On your computer the app keeps its data on "
              "the device (authentication tokens in the secret store, preferences in the "
              "settings file), where you control it."),
            emphasis("No web analytics, no advertising pixels, no tracking by outside services, "
                     "and no tracking across apps or websites.",
                     0)}},
          {"10. Changes to This Policy",
           {p("This policy may change. Major changes are announced by e-mail 30 days in "
              "advance, and the \"Last updated\" date shows when it last changed."),
            p("Continuing to use Orvindle after a change means accepting the new policy; if you "
              "disagree, delete your account before the change takes effect.")}},
          {"11. Your Consumer Rights",
           {p("New Zealand: this policy complies with the Privacy Act 2020 and limits none of "
              "your rights under New Zealand consumer protection law."),
            p("Other jurisdictions: we extend similar privacy rights to users in Australia, the "
              "United Kingdom, the European Union, the United States and Canada where "
              "reasonably practicable, although we are not bound to comply with every "
              "international privacy law.")}},
          {"12. Contact Us",
           joined({{p("Questions about privacy? Contact us:"), nameLine(), p(operatorLocation)},
                   emailLine(),
                   {p("NZ Privacy Commissioner: privacy.org.nz | 0800 803 909")}})},
      },
      "By using Orvindle, you acknowledge that you have read and understood this Privacy "
      "Policy."};
  // The contact card was settled during construction too: it holds an "Email:" line only if the
  // build names a contact, and the line for the Privacy Commissioner comes last in either case.
  return document;
}

// Each item is a question followed by its answer, both plain text without the cards and kinds of
// the legal documents. The answers use none of the operator's settings, so they read the same in
// every build. They describe how the app behaves, such as where audio is transcribed and what
// works offline, so a change to that behaviour needs a matching change here.
const std::vector<SettingsLegalContent::HelpItem>& SettingsLegalContent::helpItems() {
  // What this build does: Whisper on this computer, a language model only where one answers,
  // notes in the account on the Orvindle server, recordings only on the computer that made them.
  static const std::vector<HelpItem> items{
      {"How does voice transcription work?",
       "Orvindle transcribes your voice on this computer with the Whisper speech model: your "
       "audio is not uploaded, and the transcript is ready in seconds. Where a language model "
       "answers (one on this computer, or the Orvindle server's), it then puts in punctuation "
       "and capitals and takes out fillers such as \"um\" and repeated words; without one, your "
       "words are pasted as Whisper wrote them, with your own corrections."},
      {"Can I use Orvindle offline?",
       "Yes, once the speech model is installed. Orvindle downloads it the first time it starts "
       "with a connection; after that, recording and transcription run on this computer, with "
       "no connection. Until the model is installed, dictation uses a basic recogniser with "
       "rough results. To install it without a connection, put the model file in the folder the "
       "Dictation page names (with the file's name and checksum) and press Retry there. The "
       "Orvindle server's tidying and saving your notes to your account need a connection: "
       "offline, a language model on this computer still tidies your words, and each take's "
       "note waits on this computer until the server has it."},
      {"How do I sync across devices?",
       "Your notes are kept in your account on the Orvindle server, so Orvindle on another "
       "computer signed into the same account lists them too: when it starts, and when you "
       "press Refresh on its Notes page. Your own words (the dictionary) are kept with the "
       "account as well. Settings, styles and recordings stay on the computer they were made "
       "on."},
      {"Is my data secure?",
       "Yes. Your audio is transcribed on this computer and is never uploaded. A note's text "
       "goes to your account on the Orvindle server, over HTTPS unless the server runs on this "
       "computer. Its recording stays on this computer, encrypted for your account, for "
       "playback: it is not sent to the server and not copied to your other computers."},
  };
  // Items come back in the order written above, and the list is const, so a caller that wants to
  // filter or reorder it has to work on a copy.
  return items;
}

} // namespace orv
