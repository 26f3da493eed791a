#pragma once

#include "app/backend/Note.h"
#include "app/backend/NoteSourceContext.h"
#include "app/backend/ProfileImageResponse.h"
#include "app/backend/User.h"
#include "app/backend/UserResponse.h"

#include <optional>

namespace orv {

// What the window shows below the onboarding replay layer.
enum class RootScreen { launch, mainWindow, onboarding, signIn };

// The root view's decision table, top to bottom.
RootScreen decideRootScreen(bool isInitializing, bool isAuthenticated,
                            const std::optional<User>& user, bool showSignIn);

} // namespace orv
