// Playing a sound effect or the background music by file name ("button.wav").
#pragma once

#include <string>

namespace ww {

class SoundService;

class SoundExtension {
public:
    // In the group "Sound"; returns the sound's serial id.
    static int PlayEffect(SoundService& sound, const std::string& fileName, bool loop = false);
    // In the group "Music", always looping.
    static int PlayBGM(SoundService& sound, const std::string& fileName);
};

}  // namespace ww
