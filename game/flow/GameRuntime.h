#pragma once
// What every way of running the game sets up the same: the engine subsystems in frame order, the
// data directory with its preferences store and log, and the game's resources.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/DataDirectory.h"

namespace engine {
class Engine;
}

namespace game {

/// Physics, tweens, clip player, audio, UI and rendering, in the order their stages must run.
void AddGameSubsystems(engine::Engine& engine);

struct DataDirectoryResult {
    std::filesystem::path path;
    std::string error;  ///< empty on success
};
/// Resolves the data directory (--data-dir, BURROWFIG_DATA_DIR, XDG), opens the log file and the
/// preferences store there. A store that cannot be read is set aside and the game starts with what
/// could be read of it; a directory that cannot be written gives the stored progress read-only.
/// Loads the service settings (the shipped file, or "services.json" in the data directory) and opens
/// the event outbox ("events.sqlite") and export file there. A scratch directory's stores (a run's
/// own, thrown away at exit) skip the disk flushes.
void OpenServices(const std::filesystem::path& dataDirectory, bool readOnly,
                  engine::StoreDurability durability = engine::StoreDurability::Synced);
/// At quit: finishes the upload under way (AnalyticsService::FinishUpload) and closes the outbox.
void CloseServices();
DataDirectoryResult OpenDataDirectory(const std::optional<std::string>& overridePath,
                                      engine::StoreDurability durability = engine::StoreDurability::Synced);

/// The folder of the level files: the BURROWFIG_ASSETS_DIR environment variable + "/levels", else
/// the assets' (AssetFolders: the installed game's or the build tree's).
std::filesystem::path LevelsDirectory();
/// The file of campaign level `n` in LevelsDirectory(): every command and host finds levels here.
std::filesystem::path CampaignLevelFile(int n);
/// The folder of the generated art and sound (AssetFolders).
std::filesystem::path GeneratedAssetsDirectory();

/// Registers sprites, sounds, the campaign's level templates and the game's own templates.
void RegisterGameResources();

}  // namespace game
