/*
 * Reads a chat export, either a zip archive or a bare text file, into messages and their senders.
 * importFile picks the path by extension; both paths give decoded text or an error, which it
 * passes on unchanged. Both hold the chat text to maximumChatBytes before it is decoded and
 * parsed.
 */
#include "app/styles/WhatsAppExportFiles.h"

#include "base/BoundedRead.h"
#include "base/TextFolding.h"
#include "base/UniqueFd.h"
#include "platform/documents/ZipArchive.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orv::WhatsAppExportParser {
namespace {

// A read-only view of a whole regular file, mapped rather than copied: an export with its media
// may be large, and only the chat entry is decompressed.
class MappedFile {
public:
  explicit MappedFile(const std::filesystem::path& path) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat info {};
    // An empty file is left without a view, since mmap refuses a length of zero.
    if (!fd || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0)
      return;
    // The mapping stays valid after `fd` closes at the end of the constructor.
    void* data = ::mmap(nullptr, size_t(info.st_size), PROT_READ, MAP_PRIVATE, fd.get(), 0);
    if (data == MAP_FAILED)
      return;
    data_ = data;
    size_ = size_t(info.st_size);
  }
  ~MappedFile() {
    if (data_)
      ::munmap(data_, size_);
  }
  // A copy would unmap the same range a second time.
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // The view is valid only while this object lives.
  std::optional<std::string_view> bytes() const {
    if (!data_)
      return std::nullopt;
    return std::string_view(static_cast<const char*>(data_), size_);
  }

private:
  void* data_ = nullptr;
  size_t size_ = 0;
};

std::string fileName(const std::string& entry) {
  const size_t slash = entry.rfind('/');
  return slash == std::string::npos ? entry : entry.substr(slash + 1);
}

bool isText(const std::string& entry) {
  const std::string name = fileName(entry);
  const size_t dot = name.rfind('.');
  // "Chat.TXT" passes. A bare ".txt" does not, as its dot is at 0, nor does a folder entry, whose
  // name after the last slash is empty.
  return dot != std::string::npos && dot > 0 && TextFolding::lowercased(name.substr(dot)) == ".txt";
}

// The chat file among the archive's .txt entries.
std::optional<std::string> chatEntry(const std::vector<std::string>& names) {
  std::vector<std::string> texts;
  for (const auto& name : names)
    if (!name.starts_with("__MACOSX/") && isText(name))
      texts.push_back(name);
  // An exact "_chat.txt" in any folder wins over the looser name below, whatever their order in
  // the archive; the first .txt entry is the last resort.
  for (const auto& name : texts)
    if (fileName(name) == "_chat.txt")
      return name;
  for (const auto& name : texts)
    if (TextFolding::lowercased(fileName(name)).starts_with("whatsapp chat"))
      return name;
  if (texts.empty())
    return std::nullopt;
  return texts.front();
}

} // namespace

TextResult unzipChatText(const std::filesystem::path& zip) {
  MappedFile file(zip);
  auto bytes = file.bytes();
  if (!bytes)
    return ImportError::unreadable;
  // One entry above the maximum is let through, so that a list that is too long can be told from
  // an unreadable archive.
  const ZipArchive::Limits limits{maximumArchiveEntries + 1, maximumChatBytes};
  auto names = ZipArchive::entryNames(*bytes, limits);
  if (!names)
    return ImportError::unreadable;
  if (names->size() > maximumArchiveEntries)
    return ImportError::tooManyFiles;
  auto chosen = chatEntry(*names);
  if (!chosen)
    return ImportError::unreadable;
  bool overCap = false;
  auto content = ZipArchive::entry(*bytes, *chosen, limits, &overCap);
  if (!content)
    return overCap ? ImportError::tooLarge : ImportError::unreadable;
  auto text = decodeExportText(*content);
  if (!text)
    return ImportError::unreadable;
  return std::move(*text);
}

TextResult readExportFile(const std::filesystem::path& file) {
  // Never opened for reading unless it is a regular file (a FIFO or device could block or
  // never end).
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error))
    return ImportError::unreadable;
  // The file may be replaced between the check above and this open, so the open descriptor is
  // tested again.
  UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat info {};
  if (!fd || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
    return ImportError::unreadable;
  if (size_t(info.st_size) > maximumChatBytes)
    return ImportError::tooLarge;
  // One byte above the maximum is asked for, so that growth since the size check shows.
  auto bytes = BoundedRead::readAtMost(fd.get(), maximumChatBytes + 1);
  if (!bytes)
    return ImportError::unreadable;
  if (bytes->size() > maximumChatBytes)
    return ImportError::tooLarge; // it grew while read
  auto text = decodeExportText(*bytes);
  if (!text)
    return ImportError::unreadable;
  return std::move(*text);
}

std::variant<Import, ImportError> importFile(const std::filesystem::path& file) {
  // Decided by the extension alone, in upper or lower case: an archive under another extension is
  // read as text.
  const bool zip = TextFolding::lowercased(file.extension().string()) == ".zip";
  TextResult text = zip ? unzipChatText(file) : readExportFile(file);
  if (auto* failure = std::get_if<ImportError>(&text))
    return *failure;
  Import result;
  result.messages = parse(std::get<std::string>(text));
  result.senders = senders(result.messages);
  // A successful import therefore has at least one sender.
  if (result.senders.empty())
    return ImportError::noMessages;
  return result;
}

} // namespace orv::WhatsAppExportParser
