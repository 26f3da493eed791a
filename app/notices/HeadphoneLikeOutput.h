#pragma once

namespace orv {

class AudioSystem;

// Whether the default sound output is headphone-like: its active port is headphones or a
// headset, or it is a Bluetooth or USB device. Speakers, HDMI, a null sink, no output or an
// unreachable server are not.
bool isHeadphoneLikeOutput(AudioSystem& audio);

} // namespace orv
