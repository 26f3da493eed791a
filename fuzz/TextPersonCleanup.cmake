# The person styles' clean-up of a model reply and the body of a dictation, on the styler's text
# passes (orv_fuzz_text, defined by TextPasses.cmake).
file(GLOB orv_fuzz_styles_text_sources RELATIVE ${ORV_ROOT} CONFIGURE_DEPENDS
  ${ORV_ROOT}/app/styles/text/*.cpp)
orv_fuzz_library(NAME orv_fuzz_styles_text SOURCES ${orv_fuzz_styles_text_sources}
  DEPS orv_fuzz_text)

orv_fuzz_target(NAME fuzz_person_cleanup SOURCES fuzz/PersonCleanupFuzz.cpp
  DEPS orv_fuzz_styles_text)
