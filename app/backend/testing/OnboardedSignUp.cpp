#include "app/backend/testing/OnboardedSignUp.h"

#include "app/backend/APIClient.h"
#include "app/backend/AuthResponse.h"
#include "app/backend/KeychainManager.h"
#include "app/backend/OnboardingRequest.h"
#include "app/backend/OnboardingResponse.h"
#include "app/backend/SignupRequest.h"
#include "base/ManualClock.h"
#include "base/WorkerPool.h"
#include "platform/keychain/ScriptedSecretStore.h"

#include <optional>
#include <thread>

namespace orv::testing {

std::string onboardedSignUp(int port, const std::string& apiPath) {
  ManualClock clock;
  WorkerPool pool{2};
  ScriptedSecretStore secrets;
  KeychainManager keychain{secrets, "com.orvindle.test"};
  APIClient::Configuration config;
  config.baseURL = "http://127.0.0.1:" + std::to_string(port) + apiPath;
  APIClient api(config, keychain, pool, clock);
  auto await = [&](auto go) {
    std::optional<bool> done;
    go([&](bool ok) { clock.post([&done, ok] { done = ok; }); });
    for (int i = 0; i < 15000 && !done; ++i) {
      clock.runPending();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done.value_or(false);
  };
  std::string token;
  const bool signedUp = await([&](auto done) {
    api.post<AuthResponse>(
        "/api/auth/signup",
        SignupRequest{"wren@example.com", "Passw0rd", std::string("Wren"), true},
        [&, done](Outcome<AuthResponse> r) {
          if (r.ok())
            token = r.value().token;
          done(r.ok());
        },
        false);
  });
  if (!signedUp)
    return {};
  keychain.save(token, KeychainManager::tokenKey);
  OnboardingRequest answers{"Wren", {}, std::nullopt, "email", std::nullopt};
  const bool onboarded = await([&](auto done) {
    api.post<OnboardingResponse>("/api/onboarding", answers,
                                 [done](Outcome<OnboardingResponse> r) { done(r.ok()); });
  });
  return onboarded ? token : std::string();
}

} // namespace orv::testing
