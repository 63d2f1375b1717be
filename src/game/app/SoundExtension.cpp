/*
 * Both helpers turn the file name into an asset path, set the loop flag, and pass it with their
 * group's name to the given sound service, returning whatever id it gives.
 */
#include "app/SoundExtension.h"

#include "app/Const.h"
#include "app/PathUtil.h"
#include "framework/SoundService.h"

namespace ww {

int SoundExtension::PlayEffect(SoundService& sound, const std::string& fileName, bool loop) {
    PlaySoundParams params;
    params.loop = loop;
    return sound.PlaySound(PathUtil::GetSoundPath(fileName), std::string(Const::SoundGroup::Sound), params);
}

int SoundExtension::PlayBGM(SoundService& sound, const std::string& fileName) {
    PlaySoundParams params;
    params.loop = true;
    return sound.PlaySound(PathUtil::GetSoundPath(fileName), std::string(Const::SoundGroup::Music), params);
}

}  // namespace ww
