#pragma once

// pocketsphinx's functions as the basic recogniser calls them: through the table of the module
// "basic-speech", opened at the first decoder's load, so that a start loads none of its
// libraries. The headers are its own, for its types and macros; the program links none of it.
#include <pocketsphinx.h>
#include <sphinxbase/cmn.h>
#include <sphinxbase/feat.h>

#include <string>

// Every function called, once: the table's fields and the module's entries.
#define ORV_POCKETSPHINX_FUNCTIONS(X)                                                              \
  X(cmd_ln_free_r)                                                                                 \
  X(cmd_ln_init)                                                                                   \
  X(cmd_ln_int_r)                                                                                  \
  X(cmn_live_get)                                                                                  \
  X(cmn_live_set)                                                                                  \
  X(ps_args)                                                                                       \
  X(ps_end_utt)                                                                                    \
  X(ps_free)                                                                                       \
  X(ps_get_feat)                                                                                   \
  X(ps_get_hyp)                                                                                    \
  X(ps_init)                                                                                       \
  X(ps_process_raw)                                                                                \
  X(ps_seg_frames)                                                                                 \
  X(ps_seg_iter)                                                                                   \
  X(ps_seg_next)                                                                                   \
  X(ps_seg_word)                                                                                   \
  X(ps_set_jsgf_string)                                                                            \
  X(ps_set_search)                                                                                 \
  X(ps_start_stream)                                                                               \
  X(ps_start_utt)

namespace orv {

struct PocketSphinxFunctions {
#define ORV_POCKETSPHINX_FIELD(name) decltype(&::name) name;
  ORV_POCKETSPHINX_FUNCTIONS(ORV_POCKETSPHINX_FIELD)
#undef ORV_POCKETSPHINX_FIELD
};

inline constexpr const char* pocketSphinxModuleName = "basic-speech";
inline constexpr const char* pocketSphinxModuleEntry = "orvPocketSphinxModule";

// The table, the module opened at the first call; throws FeatureModuleError when it cannot be
// (and is tried again at the next call).
const PocketSphinxFunctions& pocketSphinx();
// Opens the module before a decoder is loaded: false, with the error's text for the user in
// `error` (when given), when it cannot be.
bool pocketSphinxReady(std::string* error = nullptr);

} // namespace orv
