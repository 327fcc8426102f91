// The preferences store opened on any file: it never crashes, and whatever the file held, the
// store it leaves behind takes a flush and gives the value back when opened again, with every
// value the first opening read still there.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SqlitePrefsStore.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path& dir = FuzzDirectory("store");
    for (const auto& entry : std::filesystem::directory_iterator(dir)) std::filesystem::remove_all(entry.path());
    const std::filesystem::path file = dir / "prefs.sqlite";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    std::string level;
    {
        engine::SqlitePrefsStore store(file, std::chrono::milliseconds(0));
        if (!store.IsOpen()) {
            // Only a store of a newer version stays closed here: nothing else blocks the file.
            CHECK(store.NotSavedReason().find("newer version") != std::string::npos);
            return 0;
        }
        level = store.GetString("level", "none");
        store.SetInt("CurrentLevel", 42);
        CHECK(store.Flush());
    }
    engine::SqlitePrefsStore reopened(file, std::chrono::milliseconds(0));
    CHECK(reopened.IsOpen());
    CHECK(reopened.GetInt("CurrentLevel") == 42);
    CHECK(reopened.GetString("level", "none") == level);
    return 0;
}
