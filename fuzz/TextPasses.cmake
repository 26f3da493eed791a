# The styler's number and tidy passes on the ICU text layer.
file(GLOB orv_fuzz_text_sources RELATIVE ${ORV_ROOT} CONFIGURE_DEPENDS
  ${ORV_ROOT}/app/dictation/text/*.cpp)
orv_fuzz_library(NAME orv_fuzz_text
  SOURCES
    base/IcuRegex.cpp base/Graphemes.cpp base/TextFolding.cpp base/CharacterClass.cpp
    base/TextReplacement.cpp base/TextTrim.cpp base/TimeZoneName.cpp
    ${orv_fuzz_text_sources}
  DEPS ICU::uc ICU::i18n)
# Each pass keeps helpers of its own in an anonymous namespace: compile the files one by one.
set_target_properties(orv_fuzz_text PROPERTIES UNITY_BUILD OFF)

orv_fuzz_target(NAME fuzz_text_passes SOURCES fuzz/TextPassesFuzz.cpp DEPS orv_fuzz_text)
