#pragma once

#include "app/state/AccountBackend.h"
#include "app/state/SessionTokenStore.h"

#include <memory>

namespace orv {

class AIClassificationService;
class APIClient;
class ActionsService;
class AudioRecorderService;
class AuthService;
class CalendarService;
class CustomDictionaryService;
class IntegrationManager;
class NetworkMonitor;
class NoteInsightsService;
class NoteStarsManager;
class NotesCacheManager;
class NotesService;
class TakeNoteOutbox;
class SpeechRecognitionService;
class TranscriptionManager;
class VoiceAIService;
class VoiceService;
class WritingStyleService;

// Builds the application's long-lived services once per process; every user of a service gets
// the same instance for the whole run.
class DIContainer {
public:
  // Created on first use; safe from any thread.
  static DIContainer& shared();

  DIContainer(const DIContainer&) = delete;
  DIContainer& operator=(const DIContainer&) = delete;
  ~DIContainer();

  APIClient& apiClient() { return *apiClient_; }
  // Sign-up, log-in, the Google code exchange, password reset and e-mail verification.
  AuthService& authService() { return *authService_; }
  NotesService& notesService() { return *notesService_; }
  // The one gateway to the desktop's calendars for detected events; it reads the calendars in
  // the background at start.
  CalendarService& calendarService() { return *calendarService_; }
  // The backend's follow-up items of notes.
  ActionsService& actionsService() { return *actionsService_; }
  NoteInsightsService& noteInsightsService() { return *noteInsightsService_; }
  AIClassificationService& aiClassificationService() { return *aiClassificationService_; }
  VoiceAIService& voiceAIService() { return *voiceAIService_; }
  // The stored writing styles, loaded once at creation.
  WritingStyleService& writingStyleService() { return *writingStyleService_; }
  // The user's custom words with their cloud mirror, made at start-up for the whole run.
  CustomDictionaryService& customDictionaryService() { return *customDictionaryService_; }
  // The application's one stars store (NoteStarsManager::shared()).
  NoteStarsManager& noteStarsManager() { return noteStarsManager_; }
  // The enhancement endpoint's client and the destination rewrite of a take.
  const std::shared_ptr<VoiceService>& voiceService() { return voiceService_; }
  SessionTokenStore& sessionTokens() { return *sessionTokens_; }
  // The account, profile-photo and notes-list calls of the application state.
  AccountBackend& accountBackend() { return *accountBackend_; }
  NotesCacheManager& notesCache();
  // The take notes waiting for the backend, over the client and the notes cache; made on first
  // use, on the main thread.
  TakeNoteOutbox& takeNoteOutbox();
  // Whether the network is usable, watched from the container's start for the whole run (the
  // process-wide NetworkMonitor::shared()).
  NetworkMonitor& networkMonitor() { return networkMonitor_; }
  // The integration plugins and their defaults; main thread only.
  IntegrationManager& integrationManager() { return *integrationManager_; }
  // The dictation recorder, the system live recogniser and the take transcription manager,
  // wired together at creation.
  AudioRecorderService& audioRecorder() { return *audioRecorder_; }
  SpeechRecognitionService& speechRecognitionService() { return *speechRecognitionService_; }
  TranscriptionManager& transcriptionManager() { return *transcriptionManager_; }

private:
  DIContainer();

  std::unique_ptr<APIClient> apiClient_;
  std::unique_ptr<AuthService> authService_;
  std::unique_ptr<NotesService> notesService_;
  std::unique_ptr<CalendarService> calendarService_;
  std::unique_ptr<ActionsService> actionsService_;
  std::shared_ptr<VoiceService> voiceService_;
  std::unique_ptr<NoteInsightsService> noteInsightsService_;
  std::unique_ptr<AIClassificationService> aiClassificationService_;
  std::unique_ptr<VoiceAIService> voiceAIService_;
  std::unique_ptr<WritingStyleService> writingStyleService_;
  std::unique_ptr<CustomDictionaryService> customDictionaryService_;
  NoteStarsManager& noteStarsManager_;
  NetworkMonitor& networkMonitor_;
  std::unique_ptr<SessionTokenStore> sessionTokens_;
  std::unique_ptr<AccountBackend> accountBackend_;
  std::unique_ptr<IntegrationManager> integrationManager_;
  std::unique_ptr<AudioRecorderService> audioRecorder_;
  std::unique_ptr<SpeechRecognitionService> speechRecognitionService_;
  std::unique_ptr<TranscriptionManager> transcriptionManager_;
};

} // namespace orv
