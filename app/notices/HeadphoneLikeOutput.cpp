/*
 * Compares the default output's active port and bus with fixed names; one match is enough, no
 * device gives false.
 */
#include "app/notices/HeadphoneLikeOutput.h"

#include "platform/audio/AudioSystem.h"

namespace orv {

bool isHeadphoneLikeOutput(AudioSystem& audio) {
  const auto output = audio.defaultOutputDevice();
  if (!output)
    return false;
  return output->activePortType == "headphones" || output->activePortType == "headset" ||
         output->bus == "bluetooth" || output->bus == "usb";
}

} // namespace orv
