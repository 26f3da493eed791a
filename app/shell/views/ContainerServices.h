#pragma once

#include "app/account/AccountServices.h"
#include "app/notes/detail/views/NoteScreenServices.h"
#include "app/notes/recording/views/RecordingScreenServices.h"

namespace orv {

// The services each screen is handed, taken from the application's container.
struct ContainerServices {
  // Hands the container's services to the areas' standard environments (the account model
  // before it is configured, the e-mail verification card, the nudges' busy checks).
  static void provideStandards();
  static AccountServices account();
  static NoteScreenServices noteScreen();
  static RecordingScreenServices recordingScreen();
};

} // namespace orv
