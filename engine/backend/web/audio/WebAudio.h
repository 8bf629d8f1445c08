#pragma once

#include <memory>
#include <string>

#include "engine/backend/Backend.h"

namespace engine {

class AudioPort;

// Sound in the browser: the committed WAVs under `contentDir` (the packed
// content's folder) through Web Audio, heard from the first touch, click or
// key on; before that every voice keeps its state as the silent back end
// does, so clips still end on time. A hidden page is quiet, as a phone
// app in the background is.
std::unique_ptr<AudioBackend> CreateWebAudioBackend(const std::string& contentDir);
// The same over any port (tests drive it with one of their own).
std::unique_ptr<AudioBackend> CreateWebAudioBackend(const std::string& contentDir,
                                                    std::unique_ptr<AudioPort> port);

}  // namespace engine
