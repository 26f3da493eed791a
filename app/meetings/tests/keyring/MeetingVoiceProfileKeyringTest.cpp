#include "../MeetingOwnerVoiceProfileContract.h"

#include "platform/keychain/SecretServiceStore.h"

using namespace orv;

namespace {

// The voice key on a real GNOME Keyring (scripts/with-private-keyring.sh starts a private one).
class KeyringProfile : public VoiceProfileContract {
protected:
  SecretStore& secrets() override { return keyring; }
  SecretServiceStore keyring;
};

VOICE_PROFILE_CONTRACT_TESTS(KeyringProfile)

TEST(KeyringProfileSetup, TheKeyringIsThere) {
  EXPECT_TRUE(SecretServiceStore::isAvailable());
}

} // namespace
