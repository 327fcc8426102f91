/*
 * Prepares what a run of the game needs outside its scenes: engine subsystems, the data directory
 * with its stores, and the registered resources. OpenDataDirectory resolves the directory, opens
 * the log, installs the preferences and then hands over to OpenServices, which loads the service
 * settings and installs the analytics service. RegisterGameResources is a separate step that does
 * not use the data directory. The results are kept in process-wide holders such as Prefs and
 * ServiceSettings, not returned, so later code depends on these calls having run.
 */
#include "game/flow/GameRuntime.h"

#include "game/common/AssetFolders.h"

#include <cstdlib>

#include "engine/anim/AnimSystem.h"
#include "engine/audio/AudioLibrary.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/DataDirectory.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/SqlitePrefsStore.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiSystem.h"
#include "game/assets/LevelResources.h"
#include "game/audio/SoundManager.h"
#include "game/flow/FlowScreens.h"
#include "game/screens/LayoutLibrary.h"
#include "engine/services/AnalyticsService.h"
#include "game/services/RemoteConfigData.h"
#include "game/services/ServiceSettings.h"

namespace game {

// Run this before looking up a subsystem: PlaySession's constructor fetches the RenderSystem right
// after the call.
void AddGameSubsystems(engine::Engine& engine) {
    engine.AddSubsystem<engine::PhysicsWorld>();
    engine.AddSubsystem<engine::TweenManager>();
    engine.AddSubsystem<engine::AnimSystem>();
    engine.AddSubsystem<engine::AudioSystem>();
    engine.AddSubsystem<engine::RenderSystem>();
    engine.AddSubsystem<engine::UiSystem>();
    engine.AddSubsystem<engine::AnalyticsDelivery>();
}

// The settings are loaded first because the delivery values below come from them. A read-only
// directory ends with no service installed; otherwise the outbox is a file, or memory for a
// scratch run or after a failed open.
void OpenServices(const std::filesystem::path& dataDirectory, bool readOnly, engine::StoreDurability durability) {
    ServiceSettings::Set(ServiceSettings::Load(
        (LevelsDirectory().parent_path() / "services" / "ServiceSettings.json").string(), dataDirectory.string()));
    const AnalyticsSettings& a = ServiceSettings::Get().analytics;
    engine::EventDeliverySettings delivery;
    // An empty path here means that a read-only directory gets no export file.
    delivery.exportFile = readOnly ? std::filesystem::path() : dataDirectory / a.exportFile;
    delivery.collectorUrl = a.collectorUrl;
    delivery.batchSize = a.batchSize;
    delivery.timeoutSeconds = a.timeoutSeconds;
    delivery.retryBaseSeconds = a.retryBaseSeconds;
    delivery.retryMaxSeconds = a.retryMaxSeconds;
    std::string error;
    // A scratch directory's outbox would be thrown away at exit: it lives in memory from the start.
    const std::string outbox =
        durability == engine::StoreDurability::Scratch ? ":memory:" : (dataDirectory / "events.sqlite").string();
    auto service = readOnly ? nullptr : engine::AnalyticsService::Open(outbox, delivery, error, durability);
    // The readOnly test keeps a deliberately absent service from being taken for a failed open and
    // replaced by one in memory.
    if (!service && !readOnly) {
        // Without a writable outbox events live in memory for this run, and are still exported
        // and uploaded: the game plays on.
        engine::Log::Error(error + "; events are kept in memory for this run");
        service = engine::AnalyticsService::Open(":memory:", delivery, error);
    }
    engine::AnalyticsService::Install(std::move(service));
}

void CloseServices() {
    // The outbox closes once an upload under way has been answered (or given up on).
    engine::AnalyticsService::Install(nullptr);
}

DataDirectoryResult OpenDataDirectory(const std::optional<std::string>& overridePath,
                                      engine::StoreDurability durability) {
    auto resolved = engine::DataDirectory::Resolve(overridePath);
    // On failure this returns before the log, preferences or services are touched, so the caller
    // must check the error before going on.
    if (!resolved.Ok()) return {{}, resolved.error};
    // A read-only directory still gives the stored progress; the store says that nothing is saved.
    if (!resolved.readOnly) engine::Log::OpenFile(resolved.path / "burrowfig.log");
    engine::Prefs::Install(std::make_unique<engine::SqlitePrefsStore>(resolved.path / "prefs.sqlite",
                                                                      std::chrono::milliseconds(2000), durability));
    OpenServices(resolved.path, resolved.readOnly, durability);
    return {resolved.path, {}};
}

std::filesystem::path LevelsDirectory() {
    // A variable that is set but empty counts as unset. With /tmp/a the result is /tmp/a/levels,
    // and because other code here takes its parent_path, the layouts, service settings and remote
    // config then come from /tmp/a as well.
    if (const char* env = std::getenv("BURROWFIG_ASSETS_DIR"); env && *env)
        return std::filesystem::path(env) / "levels";
    return AssetFolders::Assets() / "levels";
}

// Only builds the path; whether the file exists shows when it is loaded.
std::filesystem::path CampaignLevelFile(int n) { return LevelsDirectory() / LevelResources::CampaignFileName(n); }

std::filesystem::path GeneratedAssetsDirectory() { return AssetFolders::Assets(); }

void RegisterGameResources() {
    // Sprites and sounds start from this folder, while layouts, levels and remote config start
    // from LevelsDirectory(), so the two groups can come from different places.
    const auto generated = GeneratedAssetsDirectory();
    engine::SpriteCatalog::LoadManifest(generated / "sprites" / "manifest.json");
    engine::AudioLibrary::RegisterFolder(generated / "sounds");
    SoundManager::RegisterTemplate();
    // Framework templates, screen layouts and clips: the JSON files beside the levels.
    FlowScreens::RegisterLayoutClasses();
    LayoutLibrary::RegisterAssets(LevelsDirectory().parent_path());
    LevelResources::RegisterCampaign(LevelsDirectory());
    KV_RemoteConfig::Register((LevelsDirectory().parent_path() / "remoteconfig" / "RemoteConfigData.json").string());
}

}  // namespace game
