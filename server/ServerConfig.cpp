/*
 * Turns command-line arguments, with the options of configuration files mixed in, into one
 * ServerConfig or into a text that says why not. parse first puts each file's options in front of
 * the command line's own, then reads flag and value pairs, and at the end has problem() check the
 * settings against each other. Ranges are checked flag by flag; rules that span several flags,
 * such as TLS off loopback or a sender for SMTP, wait until all flags are read, so the order of
 * the flags doesn't matter to them. The first problem found ends the work.
 */
#include "server/ServerConfig.h"

#include "base/AtomicFile.h"
#include "base/LocalFile.h"
#include "base/Paths.h"
#include "base/TextTrimming.h"
#include "platform/http/HttpAddress.h"
#include "server/OpenAICompatibleModel.h"
#include "server/SmtpCredentials.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

namespace orv {
namespace {

// Accepts the text only if the whole of it is a number: "80x" stops before the end and fails, and
// so do "", " 80" and "+80". A number too large for T fails instead of wrapping. After "80x" out
// already holds 80, so callers must go by the result, not by out.
template <class T> bool parseNumber(const std::string& text, T& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// Codes, secrets and tokens travel to the provider: only over TLS, or to this machine.
std::optional<std::string> oauthProblem(const OAuthProviderConfig& provider) {
  // The messages name the flags the operator typed. This relies on the exact name "Google" given
  // in ServerConfig; any other name is reported under the microsoft flags.
  std::string option = "--" + std::string(provider.name == "Google" ? "google" : "microsoft");
  // This must come before the early return for unconfigured providers below, or a secret file
  // without a client would go unmentioned.
  if (!provider.configured() && !provider.clientSecretFile.empty())
    return option + "-client-secret-file needs " + option + "-client-id";
  // An empty id can come from the command line (--google-client-id ""); from a file it can't, as
  // fileArguments refuses options without a value.
  for (const auto& id : provider.clientIds)
    if (id.empty())
      return option + "-client-id must not be empty";
  if (!provider.configured())
    return std::nullopt;
  if (!HttpAddress::isPermitted(provider.tokenURL))
    return option + "-token-url must be an https:// address (http:// only on loopback)";
  // The user-info address is optional: Microsoft's default is empty, and that passes.
  if (!provider.userInfoURL.empty() && !HttpAddress::isPermitted(provider.userInfoURL))
    return option + "-userinfo-url must be an https:// address (http:// only on loopback)";
  return std::nullopt;
}

// Addresses that mean "every interface" are fine to listen on but useless as the host of a link,
// which is why smtpProblem asks for --public-url with them.
bool isWildcard(const std::string& address) {
  return address == "0.0.0.0" || address == "::" || address == "[::]" || address.empty();
}

// A bare address: what goes between "<" and ">" in the SMTP envelope and the From line.
bool isPlainAddress(const std::string& address) {
  auto at = address.find('@');
  // Needs at least one character on each side of the first "@": "a@b" passes, "@b" has at == 0 and
  // "a@" has at + 1 == size, so both fail.
  return at != std::string::npos && at > 0 && at + 1 < address.size() && address.size() <= 254 &&
         std::none_of(address.begin(), address.end(), [](unsigned char c) {
           // Refusing everything up to the space also refuses CR and LF, which would otherwise end
           // the From line early and start a new header. The unsigned type matters: as a negative
           // char, a UTF-8 byte would count as below the space and be refused.
           return c <= ' ' || c == 0x7f || c == '<' || c == '>' || c == '"' || c == ',';
         });
}

std::optional<std::string> smtpProblem(const ServerConfig& c) {
  const SmtpConfig& smtp = c.smtp;
  if (!smtp.configured()) {
    // Without a host no mail is sent, so a lone port, sender or credentials file is reported
    // instead of being silently ignored.
    if (smtp.port != 0 || !smtp.from.empty() || !smtp.credentialsFile.empty())
      return "--smtp-port, --smtp-security, --smtp-from and --smtp-credentials-file need "
             "--smtp-host";
    return std::nullopt;
  }
  if (!isPlainAddress(smtp.from))
    return "--smtp-host needs --smtp-from, the sender's address (orvindle@example.org)";
  if (smtp.security == SmtpSecurity::none && !HttpAddress::isLoopbackHost(smtp.host))
    return "--smtp-security none only reaches a relay on this machine (127.0.0.1, ::1 or "
           "localhost): mail and passwords would travel in the clear";
  if (c.publicUrl.empty() && isWildcard(c.address))
    return "--smtp-host on " + c.address +
           " needs --public-url, the address the links in mails point to";
  // ServerRuntime::bind appends a path to this address. After a "?" or "#" that path would become
  // part of the query or fragment, and the link would miss the reset page.
  if (!c.publicUrl.empty() &&
      (!HttpAddress::isPermitted(c.publicUrl) || c.publicUrl.find('?') != std::string::npos ||
       c.publicUrl.find('#') != std::string::npos))
    return "--public-url must be an https:// address without query (http:// only on loopback)";
  // Reads the file only to report a problem along with the other option errors. The login itself
  // is dropped here; makeMailer in ServerRuntime.cpp reads the file again, so it must still be in
  // order then.
  if (!smtp.credentialsFile.empty()) {
    auto credentials = SmtpCredentials::read(smtp.credentialsFile);
    if (auto* problem = std::get_if<std::string>(&credentials))
      return *problem;
  }
  return std::nullopt;
}

} // namespace

// Prepares the folder as well as naming the file, so a call touches the disk. ServerRuntime calls
// it only when no --db was given.
std::filesystem::path ServerConfig::defaultDatabase() {
  auto folder = Paths::dataHome() / "orvindle-server";
  ensureOwnerOnlyFolder(folder);
  return folder / "orvindle.sqlite3";
}

// The defaults in this text are typed by hand, not taken from the fields: 8787, 64 threads and 2
// MiB (2 * 1024 * 1024) repeat ServerConfig, and 465, 587 and 25 repeat SmtpConfig::effectivePort.
// Change both together.
std::string ServerConfig::usage() {
  return "usage: orvindle-server [options]\n"
         "  --config FILE         options from a file, one \"name value\" a line (smtp-host\n"
         "                        mail.example.org); the command line's options win\n"
         "  --address HOST        address to listen on (default 127.0.0.1)\n"
         "  --port N              port (default 8787; 0 picks a free one)\n"
         "  --db FILE             SQLite database (default $XDG_DATA_HOME/orvindle-server/"
         "orvindle.sqlite3)\n"
         "  --tls-cert FILE       certificate (PEM); required with --tls-key off loopback\n"
         "  --tls-key FILE        private key (PEM)\n"
         "  --argon2-ops N        Argon2id passes per password hash\n"
         "  --argon2-mem BYTES    Argon2id memory per password hash\n"
         "  --verification-hours N  time an account has to verify its e-mail (default 168)\n"
         "  --llm-url URL         OpenAI-compatible server on loopback (http://127.0.0.1:PORT)\n"
         "  --llm-model NAME      model name sent to it (default \"default\")\n"
         "  --google-client-id ID           Google OAuth client whose codes this server trades\n"
         "                                  (repeatable); none: Google sign-in and the Google\n"
         "                                  integrations answer that they are not configured\n"
         "  --google-client-secret-file F   file holding that client's secret\n"
         "  --google-token-url URL          Google's token endpoint\n"
         "  --google-userinfo-url URL       Google's user-info endpoint\n"
         "  --microsoft-client-id ID        Microsoft OAuth client (repeatable)\n"
         "  --microsoft-client-secret-file F  file holding that client's secret (public\n"
         "                                  clients have none)\n"
         "  --microsoft-token-url URL       Microsoft's token endpoint\n"
         "  --smtp-host HOST      SMTP server for verification codes and password resets;\n"
         "                        none: no mail is sent and codes are written to the log\n"
         "  --smtp-port N         its port (default 465 with tls, 587 with starttls, 25 with\n"
         "                        none)\n"
         "  --smtp-security MODE  tls (implicit), starttls (default) or none (a relay on this\n"
         "                        machine only)\n"
         "  --smtp-from ADDRESS   the sender address of the mails\n"
         "  --smtp-credentials-file F  the SMTP user name and password, one a line; the file\n"
         "                        must be readable by its owner only\n"
         "  --public-url URL      the address users reach this server by, for the links in\n"
         "                        mails (default: the listening address and port)\n"
         "  --max-body BYTES      largest request body accepted (default 2 MiB)\n"
         "  --threads N           worker threads (default 64)\n";
}

// Gives a flat list of flag and value pairs, so "smtp-port 25" becomes "--smtp-port", "25". Names
// aren't checked here; parse reports an unknown one later, without the file's line number.
std::variant<std::vector<std::string>, std::string>
ServerConfig::fileArguments(const std::filesystem::path& file) {
  // The operator's file, which may be a link anywhere; never a FIFO, a device or a huge file.
  LocalFile::Limits limits;
  // 1 MiB, far more than a list of options needs.
  limits.maxBytes = 1u << 20;
  limits.linksMayLeaveFolder = true;
  auto text = LocalFile::read(file, limits).bytes;
  if (!text)
    return "cannot read the configuration file " + file.string();
  std::istringstream in(std::move(*text));
  std::vector<std::string> args;
  std::string line;
  // The count goes up in the loop header, so skipped blank and comment lines count too and the
  // number in a message matches what an editor shows.
  for (int number = 1; std::getline(in, line); ++number) {
    std::string text = TextTrimming::trimmed(line);
    if (text.empty() || text[0] == '#')
      continue;
    // Only the first blank splits the line: "llm-model my model" gives the value "my model". A "#"
    // after the start of the line belongs to the value.
    auto space = text.find_first_of(" \t");
    std::string name = text.substr(0, space);
    std::string value =
        space == std::string::npos ? "" : TextTrimming::trimmed(text.substr(space + 1));
    // The dashes are optional in the file: "--port 9000" and "port 9000" mean the same.
    if (name.rfind("--", 0) == 0)
      name = name.substr(2);
    // A file can't name another file, so there is no nesting and no loop of files including each
    // other. An option without a value is refused here, because a missing value would shift all
    // later pairs by one.
    if (name == "config" || value.empty())
      return file.string() + " line " + std::to_string(number) + ": expected \"option value\"";
    args.push_back("--" + name);
    args.push_back(value);
  }
  return args;
}

std::variant<ServerConfig, std::string> ServerConfig::parse(const std::vector<std::string>& given) {
  std::vector<std::string> args;
  for (size_t i = 0; i < given.size(); ++i) {
    if (given[i] != "--config") {
      args.push_back(given[i]);
      continue;
    }
    if (i + 1 >= given.size())
      return "missing value after --config";
    // The increment steps over the file name, so it isn't copied to args as an option of its own.
    auto fromFile = fileArguments(given[++i]);
    if (auto* problem = std::get_if<std::string>(&fromFile))
      return *problem;
    auto& more = std::get<std::vector<std::string>>(fromFile);
    // Later assignments win in the loop below, so the file's options go in front. With "port 8000"
    // in the file and --port 9000 given, args holds 8000 first and 9000 after it, and the port is
    // 9000, wherever --config stood. Of two files the one named first wins, since the second is
    // put before it. Client ids are added up instead: those of the file and those of the command
    // line are all kept.
    args.insert(args.begin(), more.begin(), more.end());
  }
  ServerConfig c;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    // Help comes back as the string alternative, just like an error, so the caller can't tell them
    // apart by type. It is the one flag without a value and has to be handled before the check for
    // one.
    if (flag == "--help" || flag == "-h")
      return usage();
    if (i + 1 >= args.size())
      return "missing value after " + flag;
    const std::string& value = args[++i];
    // Stays true for flags that take any text. The two ports differ on zero: --port 0 asks for a
    // free port, while --smtp-port 0 is refused, because 0 in SmtpConfig stands for "not given".
    bool ok = true;
    if (flag == "--address")
      c.address = value;
    else if (flag == "--port")
      ok = parseNumber(value, c.port) && c.port >= 0 && c.port <= 65535;
    else if (flag == "--db")
      c.database = value;
    else if (flag == "--tls-cert")
      c.tlsCertificate = value;
    else if (flag == "--tls-key")
      c.tlsKey = value;
    else if (flag == "--argon2-ops")
      ok = parseNumber(value, c.passwordCost.opsLimit);
    else if (flag == "--argon2-mem")
      ok = parseNumber(value, c.passwordCost.memLimit);
    else if (flag == "--verification-hours") {
      // Read as a plain number first, since parseNumber can't fill a duration. Zero is accepted, a
      // negative number is not.
      long long hours = 0;
      ok = parseNumber(value, hours) && hours >= 0;
      c.accounts.verificationWindow = std::chrono::hours(hours);
    } else if (flag == "--llm-url")
      c.languageModelUrl = value;
    else if (flag == "--llm-model")
      c.languageModelName = value;
    else if (flag == "--google-client-id")
      c.google.clientIds.push_back(value);
    else if (flag == "--google-client-secret-file")
      c.google.clientSecretFile = value;
    else if (flag == "--google-token-url")
      c.google.tokenURL = value;
    else if (flag == "--google-userinfo-url")
      c.google.userInfoURL = value;
    else if (flag == "--microsoft-client-id")
      c.microsoft.clientIds.push_back(value);
    else if (flag == "--microsoft-client-secret-file")
      c.microsoft.clientSecretFile = value;
    else if (flag == "--microsoft-token-url")
      c.microsoft.tokenURL = value;
    else if (flag == "--smtp-host")
      c.smtp.host = value;
    else if (flag == "--smtp-port")
      ok = parseNumber(value, c.smtp.port) && c.smtp.port > 0 && c.smtp.port <= 65535;
    else if (flag == "--smtp-security") {
      // An unknown mode ends up as none in the chain below, but ok is false then and parse returns
      // before the configuration is used.
      ok = value == "tls" || value == "starttls" || value == "none";
      c.smtp.security = value == "tls"        ? SmtpSecurity::tls
                        : value == "starttls" ? SmtpSecurity::starttls
                                              : SmtpSecurity::none;
    } else if (flag == "--smtp-from")
      c.smtp.from = value;
    else if (flag == "--smtp-credentials-file")
      c.smtp.credentialsFile = value;
    else if (flag == "--public-url")
      c.publicUrl = value;
    else if (flag == "--max-body")
      ok = parseNumber(value, c.maxBodyBytes) && c.maxBodyBytes > 0;
    else if (flag == "--threads")
      ok = parseNumber(value, c.workerThreads) && c.workerThreads > 0;
    else
      return "unknown option " + flag + "\n" + usage();
    if (!ok)
      return "bad value for " + flag + ": " + value;
  }
  // Runs on the finished configuration, so it also sees defaults that no flag has touched.
  if (auto p = c.problem())
    return *p;
  return c;
}

std::optional<std::string> ServerConfig::problem() const {
  // usesTls() looks at the certificate alone; this check is what makes a certificate imply a key,
  // so it has to come before the use of usesTls() below.
  if (tlsCertificate.empty() != tlsKey.empty())
    return "--tls-cert and --tls-key go together";
  if (!HttpAddress::isLoopbackHost(address) && !usesTls())
    return "listening on " + address +
           " (not loopback) needs --tls-cert and --tls-key: tokens and passwords would travel "
           "in the clear";
  if (!languageModelUrl.empty() && !OpenAICompatibleModel::endpointFor(languageModelUrl))
    return "--llm-url must be an http:// address on loopback (127.0.0.1, ::1 or localhost)";
  // Google is checked first, so its problem is the one shown when both providers have one.
  for (const auto* provider : {&google, &microsoft})
    if (auto p = oauthProblem(*provider))
      return p;
  // Comes last because it may have to open the credentials file.
  return smtpProblem(*this);
}

} // namespace orv
