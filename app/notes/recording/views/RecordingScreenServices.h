#pragma once

#include <memory>

namespace orv {

class APIClient;
class AudioRecorderService;
class CalendarService;
class NotesCacheManager;
class SpeechRecognitionService;
class TranscriptionManager;
class VoiceService;

// The application's services the full-screen recording works with, handed in by whoever builds
// the screen.
struct RecordingScreenServices {
  AudioRecorderService& audioRecorder;
  TranscriptionManager& transcriptionManager;
  SpeechRecognitionService& speechRecognition;
  CalendarService& calendarService;
  std::shared_ptr<VoiceService> voiceService;
  APIClient& apiClient;
  NotesCacheManager& notesCache;
};

} // namespace orv
