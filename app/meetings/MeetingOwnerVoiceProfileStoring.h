#pragma once

#include <optional>
#include <vector>

namespace orv {

// Where the session engine keeps the meeting owner's enrolled voice embedding.
class MeetingOwnerVoiceProfileStoring {
public:
  virtual ~MeetingOwnerVoiceProfileStoring() = default;
  virtual bool hasProfile() const = 0;
  // The stored embedding; nothing when there is none or it cannot be read (see the store).
  virtual std::optional<std::vector<float>> loadEmbedding() const = 0;
  virtual void saveEmbedding(const std::vector<float>& embedding) = 0;
  virtual void deleteProfile() = 0;
};

} // namespace orv
