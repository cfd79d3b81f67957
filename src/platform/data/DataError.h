// The one error type of scene data: "file: /json/pointer: what was expected".
#pragma once

#include <stdexcept>
#include <string>

class DataError : public std::runtime_error {
public:
    DataError(const std::string& file, const std::string& pointer, const std::string& problem)
        : std::runtime_error(file + ": " + (pointer.empty() ? "/" : pointer) + ": " + problem) {}
};
