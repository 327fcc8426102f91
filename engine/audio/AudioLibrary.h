#pragma once
// Registers clips with the resource loader under "Sounds/<name>". Everything it registers lives in
// `Resources`, so `Resources::Clear` forgets it too.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioLibrary {
public:
    static constexpr const char* kSoundPrefix = "Sounds/";

    /// Reads the header of every ".wav" file directly in `folder` now and registers each as
    /// "Sounds/<stem>"; the samples stay in the file until `AudioClip::LoadSamples`. A file that
    /// cannot be read is logged (naming it) and left out. Returns how many were
    /// registered; a missing folder logs an error and registers none.
    static int RegisterFolder(const std::filesystem::path& folder);
    /// Registers a clip under "Sounds/<its name>", replacing one of that name.
    static void Register(std::shared_ptr<AudioClip> clip);

    AudioLibrary() = delete;
};

}  // namespace engine
