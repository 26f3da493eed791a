# The document readers (PDF text, Word and OpenDocument XML out of their zip, HTML, RTF), the
# in-memory zip reader, and the import of a WhatsApp chat export archive.
if(NOT TARGET PkgConfig::DOCUMENTS)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(DOCUMENTS REQUIRED IMPORTED_TARGET GLOBAL poppler-cpp libarchive libxml-2.0)
endif()

orv_fuzz_target(NAME fuzz_documents
  SOURCES fuzz/DocumentsFuzz.cpp fuzz/DocumentReadersLinked.cpp
    platform/documents/module/DocumentReaders.cpp platform/documents/module/ZipReader.cpp
    platform/documents/RtfReader.cpp base/TextTrimming.cpp
    base/TextTrim.cpp base/CharacterClass.cpp base/TextFolding.cpp base/Graphemes.cpp base/Utf8.cpp
  DEPS PkgConfig::DOCUMENTS ICU::uc ICU::i18n)

orv_fuzz_target(NAME fuzz_whatsapp_archive
  SOURCES fuzz/WhatsAppArchiveFuzz.cpp app/styles/WhatsAppExportFiles.cpp base/BoundedRead.cpp
    fuzz/DocumentReadersLinked.cpp platform/documents/module/DocumentReaders.cpp
    platform/documents/module/ZipReader.cpp platform/documents/RtfReader.cpp base/TextTrimming.cpp base/Utf8.cpp
  DEPS orv_fuzz_styles_text PkgConfig::DOCUMENTS)
