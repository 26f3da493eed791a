#pragma once

#include "app/shell/AccountBackend.h"
#include "app/shell/SessionTokenStore.h"

#include <memory>

namespace orv {

class APIClient;
class AudioRecorderService;
class AuthService;
class NotesCacheManager;
class NotesService;
class SpeechRecognitionService;
class TranscriptionManager;
class VoiceTidying;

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
  SessionTokenStore& sessionTokens() { return *sessionTokens_; }
  // The account, profile-photo and notes-list calls of the application state.
  AccountBackend& accountBackend() { return *accountBackend_; }
  NotesCacheManager& notesCache();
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
  std::unique_ptr<SessionTokenStore> sessionTokens_;
  std::unique_ptr<AccountBackend> accountBackend_;
  // The text service a take's tidy step calls (none in this build: every call fails).
  std::unique_ptr<VoiceTidying> voiceService_;
  std::unique_ptr<AudioRecorderService> audioRecorder_;
  std::unique_ptr<SpeechRecognitionService> speechRecognitionService_;
  std::unique_ptr<TranscriptionManager> transcriptionManager_;
};

} // namespace orv
