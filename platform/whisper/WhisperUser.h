#pragma once

namespace orv {

// Who runs a transcription on a loaded model. Each user has its own decoding state, so users
// never share caches and may run at the same time; one user's calls run one after another.
enum class WhisperUser { finalPass, warmUp, analyser };

} // namespace orv
