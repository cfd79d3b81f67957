// A picture of the data folder, as the GUI and the retained UI use it: its path and pixel size.
// The pixels themselves are the drawing backend's business: it decodes `encoded`.
#pragma once

#include <string>

struct Texture {
    std::string path;
    int width = 0;
    int height = 0;
    std::string encoded;  // the file's bytes, for a backend that draws the pixels
};
