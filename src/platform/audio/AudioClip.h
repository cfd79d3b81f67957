// A sound in the data folder; the audio device decodes it when first played.
#pragma once

#include <memory>
#include <string>

#include "platform/data/DataFiles.h"

struct AudioClip {
    std::string path;                          // inside the data folder, e.g. "sounds/start1.wav"
    std::shared_ptr<const std::string> bytes;  // the file as read, undecoded
};

// The loader the app registers for AudioClip assets: the device decodes the bytes when first played.
inline std::shared_ptr<AudioClip> LoadAudioClip(const DataFile& file) {
    return std::make_shared<AudioClip>(AudioClip{file.path, std::make_shared<const std::string>(file.bytes)});
}
