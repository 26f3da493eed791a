#include "app/shell/views/ContainerPanelSources.h"

#include "app/dictation/capture/AudioInputDeviceManager.h"
#include "app/dictation/capture/AudioRecorderService.h"
#include "app/dictation/take/TranscriptionManager.h"
#include "app/dictation/transcription/WhisperModelStore.h"
#include "app/integrations/IntegrationManager.h"
#include "app/shell/DIContainer.h"

#ifndef ORV_BUNDLE_ID
#error "ORV_BUNDLE_ID must be defined by the build"
#endif

namespace orv {

PanelSources ContainerPanelSources::make() {
  PanelSources s;
  s.audioLevel = [] { return DIContainer::shared().audioRecorder().audioLevel(); };
  s.recordingTime = [] { return DIContainer::shared().audioRecorder().recordingTime(); };
  s.liveTranscript = [] { return DIContainer::shared().transcriptionManager().liveTranscript(); };
  s.isModelWarming = [] {
    const auto kind = WhisperModelStore::shared().phase().kind;
    return kind == WhisperModelStore::Phase::Kind::downloading ||
           kind == WhisperModelStore::Phase::Kind::loading;
  };
  s.inputDeviceName = []() -> std::optional<std::string> {
    if (auto device = AudioInputDeviceManager::shared().effectiveDevice())
      return device->name;
    return std::nullopt;
  };
  s.connectedIntegrationIDs = [] {
    std::set<std::string> ids;
    for (const auto& plugin : DIContainer::shared().integrationManager().plugins())
      if (plugin->connectionState() == IntegrationConnectionState::connected)
        ids.insert(plugin->id());
    return ids;
  };
  s.ownBundleId = ORV_BUNDLE_ID;
  return s;
}

} // namespace orv
