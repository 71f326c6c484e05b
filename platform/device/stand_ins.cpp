/*
 * Clears the process-wide state of the sound, speech, capture, location, photo, incoming-address
 * and identity modules by calling each one's own reset in turn. A module that gains such state
 * needs its reset added here, or its recordings carry over into the next test.
 */
#include "platform/device/stand_ins.hpp"

#include "platform/device/audio.hpp"
#include "platform/device/capture.hpp"
#include "platform/device/device_identity.hpp"
#include "platform/device/location.hpp"
#include "platform/device/photo_library.hpp"
#include "platform/device/incoming_url.hpp"
#include "platform/device/sound_output.hpp"
#include "platform/device/speech.hpp"

namespace nw {

void resetDeviceStandIns()
{
    AVAudioSession::sharedInstance().reset();
    Microphone::reset();
    AudioPlayback::reset();
    SoundOutput::shared().reset();
    resetSystemSounds();
    SpeechSynthesizer::sharedInstance()->reset();
    SpeechUtility::reset();
    Camera::reset();
    LocationSimulator::reset();
    ImagePicker::reset();
    PhotoAlbum::reset();
    IncomingURL::reset();
    DeviceIdentity::reset();
}

}  // namespace nw
