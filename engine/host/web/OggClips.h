#pragma once
// The game's sounds as Ogg Vorbis files, for hosts whose sound device decodes them itself (the
// browser). The engine only needs a clip's length to keep its voices' playback time, and that is
// in the file's headers: the sample rate in the Vorbis identification header, the number of
// samples in the last page's granule position. The samples stay in the file.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine {

class OggClips {
public:
    /// Seconds of sound in the bytes of an Ogg Vorbis file; none, with a reason in `error`, when
    /// the bytes are not one.
    static Parsed<double> Length(std::string_view bytes);
    /// A clip named after the file's stem with its length and path and no samples; null (logged,
    /// naming the file) when it cannot be read.
    static std::shared_ptr<AudioClip> Load(const std::filesystem::path& path);
    /// Registers every ".ogg" file directly in `folder` as "Sounds/<stem>"; returns how many.
    static int RegisterFolder(const std::filesystem::path& folder);

    OggClips() = delete;
};

}  // namespace engine
