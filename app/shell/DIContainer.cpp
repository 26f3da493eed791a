#include "app/shell/DIContainer.h"

#include "app/account/AuthService.h"
#include "app/backend/APIClient.h"
#include "app/backend/KeychainManager.h"
#include "app/backend/NotesService.h"
#include "app/dictation/capture/AudioRecorderService.h"
#include "app/dictation/coding/CodingVocabularyStore.h"
#include "app/dictation/enhancement/VoiceService.h"
#include "app/dictation/panel/TakeNoteOutbox.h"
#include "app/dictation/take/TranscriptionManager.h"
#include "app/dictation/transcription/CustomDictionaryService.h"
#include "app/dictation/transcription/SpeechRecognitionService.h"
#include "app/integrations/CalendarService.h"
#include "app/integrations/IntegrationManager.h"
#include "app/meetings/actions/ActionsService.h"
#include "app/notes/AIClassificationService.h"
#include "app/notes/NoteInsightsService.h"
#include "app/notes/NoteStarsManager.h"
#include "app/notes/NotesCacheManager.h"
#include "app/notes/VoiceAIService.h"
#include "app/notes/WritingStyleService.h"
#include "app/notices/PillPromptController.h"
#include "app/shell/DictationWiring.h"
#include "app/state/ApiAccountBackend.h"
#include "app/state/KeychainSessionTokenStore.h"
#include "base/MainExecutor.h"
#include "base/NotificationCenter.h"
#include "base/SettingsStore.h"
#include "platform/network/NetworkMonitor.h"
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
      actionsService_(std::make_unique<ActionsService>(*apiClient_)),
      voiceService_(VoiceService::make(*apiClient_)),
      noteInsightsService_(std::make_unique<NoteInsightsService>(*apiClient_)),
      aiClassificationService_(std::make_unique<AIClassificationService>(*apiClient_)),
      voiceAIService_(std::make_unique<VoiceAIService>(*apiClient_)),
      writingStyleService_(std::make_unique<WritingStyleService>(SettingsStore::standard())),
      customDictionaryService_(std::make_unique<CustomDictionaryService>(
          *apiClient_, SettingsStore::standard(), MainExecutor::shared())),
      noteStarsManager_(NoteStarsManager::shared()), networkMonitor_(NetworkMonitor::shared()),
      sessionTokens_(std::make_unique<KeychainSessionTokenStore>(KeychainManager::shared())),
      accountBackend_(std::make_unique<ApiAccountBackend>(*apiClient_)),
      integrationManager_(std::make_unique<IntegrationManager>()),
      // Neither connects to the audio server nor loads a speech model: both wait for a take.
      audioRecorder_(std::make_unique<AudioRecorderService>()),
      speechRecognitionService_(std::make_unique<SpeechRecognitionService>(
          SpeechLocale::current(), PocketSphinxSpeechSystem::shared(), MainExecutor::shared())),
      transcriptionManager_(std::make_unique<TranscriptionManager>(
          *voiceService_, *speechRecognitionService_, *audioRecorder_)) {
  writingStyleService_->apiClient = apiClient_.get();
  wireDictationServices(*audioRecorder_, *speechRecognitionService_, *transcriptionManager_);
  CodingVocabularyStore::shared(); // its file loads in the background before the first take
  // A 403 asking for e-mail verification brings the prompt forward, whichever call it was.
  apiClient_->setVerificationPrompt(
      [] { PillPromptController::shared().promptVerifyEmailIfNeeded(true); });
}

DIContainer::~DIContainer() = default;

TakeNoteOutbox& DIContainer::takeNoteOutbox() {
  // Its own tries send with the stored token: only the notes of the user it belongs to.
  static TakeNoteOutbox outbox({*apiClient_, notesCache(), NotificationCenter::defaultCenter(),
                                MainExecutor::shared(),
                                [] { return SettingsStore::standard().integer("currentUserId"); }});
  return outbox;
}

NotesCacheManager& DIContainer::notesCache() {
  return NotesCacheManager::shared();
}

} // namespace orv
