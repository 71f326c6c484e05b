#pragma once
// The speaker: a sound sink on SDL2's audio device that mixes the sound output's voices in real
// time. Opening it fails on a machine without a sound device; the caller then keeps the null sink.
#include <memory>
#include <string>

#include "platform/device/sound_output.hpp"

namespace nw {

// The speaker's sink, or none (and `error`) when no sound device opens.
std::shared_ptr<SoundSink> openSpeaker(std::string* error = nullptr);

// Gives the sound output the speaker when there is one; without one it writes a console line and
// the sound goes to the null sink.
void useSpeakerIfAny();

}  // namespace nw
