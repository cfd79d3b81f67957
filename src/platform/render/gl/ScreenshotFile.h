// Saves a frame read back from OpenGL (RGBA rows bottom-up) as a PNG file, rows top-down as image
// viewers expect. Creates the file's folder when it is missing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// False, with the reason in `error`, when the size does not match or the file cannot be written.
bool WriteScreenshotPng(const std::string& path, int width, int height, const std::vector<uint8_t>& bottomUpRgba,
                        std::string& error);
