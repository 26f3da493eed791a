// Feeds arbitrary bytes to the document readers a dropped style sample goes through: PDF text,
// Word and OpenDocument XML out of their zip, HTML, RTF, and the in-memory zip reader with its
// caps. None may crash, hang or touch memory it does not own. The first byte picks the reader.
#include "platform/documents/DocumentText.h"
#include "platform/documents/RtfReader.h"
#include "platform/documents/ZipArchive.h"

#include <cstdint>
#include <string_view>

using namespace orv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0)
    return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 7) {
  case 0:
    DocumentText::pdf(bytes);
    break;
  case 1:
    DocumentText::docx(bytes);
    break;
  case 2:
    DocumentText::odt(bytes);
    break;
  case 3:
    DocumentText::html(bytes);
    break;
  case 4:
    DocumentText::rtf(bytes);
    RtfReader::plainText(bytes);
    break;
  case 5: {
    const ZipArchive::Limits small{16, 1 << 20};
    if (auto names = ZipArchive::entryNames(bytes, small))
      for (const auto& name : *names)
        ZipArchive::entry(bytes, name, small);
    break;
  }
  default:
    ZipArchive::entry(bytes, "word/document.xml");
    ZipArchive::entry(bytes, "content.xml");
  }
  return 0;
}
