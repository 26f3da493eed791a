#pragma once

namespace orv {

class AudioRecorderService;
class SpeechRecognitionService;
class TranscriptionManager;

// Ties the recorder to live recognition and to the transcription manager: microphone buffers go
// to the running live request, the recorder and the speech service share one buffer gate,
// finished segments are discarded, and a cancelled capture drops the live engine and its text.
// The recorder calls every hook on its main executor, the one the other two live on; the three
// must outlive the recorder's hooks.
void wireDictationServices(AudioRecorderService& recorder, SpeechRecognitionService& speech,
                           TranscriptionManager& manager);

} // namespace orv
