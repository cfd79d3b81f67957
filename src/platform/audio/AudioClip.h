// A sound in the data folder; the audio device decodes it when first played.
#pragma once

#include <string>

struct AudioClip {
    std::string path;  // inside the data folder, e.g. "sounds/start1.wav"
    std::string file;  // full file path
};
