/*
 * Turns clips, or a folder's .wav files, into resource loader entries. RegisterFolder collects and
 * sorts the paths, reads each header and hands the clip to Register, whose loader function returns
 * that same shared clip on each call.
 */
#include "engine/audio/AudioLibrary.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {

void AudioLibrary::Register(std::shared_ptr<AudioClip> clip) {
    // Built before the capture below moves `clip` away and leaves it null.
    const std::string path = kSoundPrefix + clip->name;
    Resources::RegisterAsset<AudioClip>(path, [clip = std::move(clip)] { return clip; });
}

int AudioLibrary::RegisterFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".wav" && it->is_regular_file()) files.push_back(it->path());
    // An error partway through the listing also ends here, before anything is registered.
    if (ec) {
        Log::Error("Sound folder " + folder.string() + ": " + ec.message());
        return 0;
    }
    std::sort(files.begin(), files.end());  // the same log order on every machine
    int registered = 0;
    for (const auto& file : files) {
        if (auto clip = AudioClip::LoadWavHeader(file)) {
            Register(std::move(clip));
            ++registered;
        }
    }
    return registered;
}

}  // namespace engine
