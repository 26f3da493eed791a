// Feeds arbitrary bytes, as a dropped ".zip" and as a ".txt", to the import of a WhatsApp chat
// export: none may crash, hang or touch memory it does not own, and every outcome is messages
// with their senders or an import error.
#include "app/styles/WhatsAppExportFiles.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

using namespace orv;

namespace {

std::filesystem::path scratch(const char* name) {
  static const std::filesystem::path folder = [] {
    // In the system's temporary folder (TMPDIR), which the fuzz run removes when it ends.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "orv-fuzz-whatsapp.XXXXXX").string();
    return std::filesystem::path(::mkdtemp(pattern.data()));
  }();
  return folder / name;
}

void writeFile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size) {
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto zip = scratch("WhatsApp Chat.zip");
  static const auto txt = scratch("_chat.txt");
  writeFile(zip, data, size);
  WhatsAppExportParser::importFile(zip);
  writeFile(txt, data, size);
  WhatsAppExportParser::importFile(txt);
  return 0;
}
