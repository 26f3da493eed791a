#include "app/shell/DIContainer.h"

#include "app/account/AuthService.h"
#include "app/backend/APIClient.h"
#include "app/backend/KeychainManager.h"
#include "app/backend/NotesService.h"
#include "app/dictation/capture/AudioRecorderService.h"
#include "app/dictation/coding/CodingVocabularyStore.h"
#include "app/dictation/enhancement/VoiceService.h"
#include "app/dictation/take/TranscriptionManager.h"
#include "app/dictation/transcription/SpeechRecognitionService.h"
#include "app/integrations/CalendarService.h"
#include "app/integrations/IntegrationManager.h"
#include "app/notes/NotesCacheManager.h"
#include "app/notices/PillPromptController.h"
#include "app/shell/ApiAccountBackend.h"
#include "app/shell/DictationWiring.h"
#include "app/shell/KeychainSessionTokenStore.h"
#include "base/MainExecutor.h"
#include "base/SettingsStore.h"
#include "platform/speech/PocketSphinxSpeechSystem.h"

namespace orv {

DIContainer& DIContainer::shared() {
  static DIContainer container; // thread-safe one-time creation
  return container;
}

DIContainer::DIContainer()
    : apiClient_(std::make_unique<APIClient>()),
      authService_(std::make_unique<AuthService>(*apiClient_)),
      notesService_(std::make_unique<NotesService>(*apiClient_)),
      calendarService_(std::make_unique<CalendarService>(CalendarService::desktopStore(),
                                                         SettingsStore::standard(),
                                                         CalendarService::FirstRead::inBackground)),
      voiceService_(VoiceService::make(*apiClient_)),
      sessionTokens_(std::make_unique<KeychainSessionTokenStore>(KeychainManager::shared())),
      accountBackend_(std::make_unique<ApiAccountBackend>(*apiClient_)),
      integrationManager_(std::make_unique<IntegrationManager>()),
      // Neither connects to the audio server nor loads a speech model: both wait for a take.
      audioRecorder_(std::make_unique<AudioRecorderService>()),
      speechRecognitionService_(std::make_unique<SpeechRecognitionService>(
          SpeechLocale::current(), PocketSphinxSpeechSystem::shared(), MainExecutor::shared())),
      transcriptionManager_(std::make_unique<TranscriptionManager>(
          *voiceService_, *speechRecognitionService_, *audioRecorder_)) {
  wireDictationServices(*audioRecorder_, *speechRecognitionService_, *transcriptionManager_);
  CodingVocabularyStore::shared(); // its file loads in the background before the first take
  // A 403 asking for e-mail verification brings the prompt forward, whichever call it was.
  apiClient_->setVerificationPrompt(
      [] { PillPromptController::shared().promptVerifyEmailIfNeeded(true); });
}

DIContainer::~DIContainer() = default;

NotesCacheManager& DIContainer::notesCache() {
  return NotesCacheManager::shared();
}

} // namespace orv
