#pragma once
#include <string>
#include <vector>

namespace engine {

// Writes mono float samples (-1..1) as a 16-bit WAV file. False with a reason when it cannot.
bool WriteWav(const std::string& path, const std::vector<float>& samples, int sampleRate, std::string& error);

}  // namespace engine
