// The entry point of the module "audio-files" (platform/audio/LibavFunctions.h): FFmpeg's
// functions, linked here.
#include "platform/audio/LibavFunctions.h"

namespace {

const orv::LibavFunctions libavTable{
#define ORV_LIBAV_ENTRY(name) &::name,
    ORV_LIBAV_FUNCTIONS(ORV_LIBAV_ENTRY)
#undef ORV_LIBAV_ENTRY
};

} // namespace

extern "C" __attribute__((visibility("default"))) const void* orvLibavModule() {
  return &libavTable;
}
