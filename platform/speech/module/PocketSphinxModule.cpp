// The entry point of the module "basic-speech" (platform/speech/PocketSphinxFunctions.h):
// pocketsphinx's functions, linked here.
#include "platform/speech/PocketSphinxFunctions.h"

namespace {

const orv::PocketSphinxFunctions pocketSphinxTable{
#define ORV_POCKETSPHINX_ENTRY(name) &::name,
    ORV_POCKETSPHINX_FUNCTIONS(ORV_POCKETSPHINX_ENTRY)
#undef ORV_POCKETSPHINX_ENTRY
};

} // namespace

extern "C" __attribute__((visibility("default"))) const void* orvPocketSphinxModule() {
  return &pocketSphinxTable;
}
