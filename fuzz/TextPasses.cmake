# The styler's number and tidy passes on the ICU text layer.
file(GLOB orv_fuzz_text_sources RELATIVE ${ORV_ROOT} CONFIGURE_DEPENDS
  ${ORV_ROOT}/app/dictation/text/*.cpp)
orv_fuzz_library(NAME orv_fuzz_text
  SOURCES
    base/IcuRegex.cpp base/Graphemes.cpp base/TextFolding.cpp base/CharacterClass.cpp
    base/TextReplacement.cpp base/TextTrim.cpp base/TimeZoneName.cpp base/Log.cpp base/LogRepeats.cpp
    ${orv_fuzz_text_sources}
  DEPS ICU::uc ICU::i18n)

orv_fuzz_target(NAME fuzz_text_passes SOURCES fuzz/TextPassesFuzz.cpp DEPS orv_fuzz_text)
