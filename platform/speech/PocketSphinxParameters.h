#pragma once

#include <filesystem>
#include <string>

namespace orv {

// Where the recogniser finds its models and what it listens for.
struct PocketSphinxParameters {
  // One folder per locale ("en-us"), holding the acoustic model folder of the same name, the
  // "<name>.lm.bin" language model and the "cmudict-<name>.dict" dictionary.
  std::filesystem::path modelRoot = "/usr/share/pocketsphinx/model";
  // A JSGF grammar that limits what can be recognised; empty: the general language model.
  std::string grammar;
  // Whether a decoder's live cepstral mean carries from one task to the next. Takes are each
  // heard as a fresh decoder would (one take's audio must not change how the next is heard); a
  // long recording cut into short windows of one source needs the mean it has settled on.
  bool carryMeanAcrossTasks = false;
};

} // namespace orv
