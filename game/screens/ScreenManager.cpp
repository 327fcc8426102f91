/*
 * Runs a stack of UI screens kept in two lists: _screenList holds the screens, _screenshieldList
 * holds screens and shields together from bottom to top, so a shield sits below what it covers.
 * AddScreen waits until no load or clip is counted, then raises an existing screen or instantiates
 * a template, and CreateScreen lists it and starts its show clip. Closing takes the screen off
 * both lists first, reveals what lay below, and destroys the object after the hide clip. The
 * counters _loadingScreens and _animatingScreens hold back later requests, so each raise needs its
 * matching drop.
 */
#include "game/screens/ScreenManager.h"

#include <algorithm>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/AnimationPosition.h"
#include "game/screens/GeneralManager.h"
#include "game/screens/IKeyBack.h"
#include "game/screens/LoadingManager.h"
#include "game/screens/ScreenAnimation.h"
#include "game/screens/ScreenController.h"
#include "game/screens/SceneManager.h"
#include "game/screens/ShieldController.h"
#include "game/screens/ShieldManager.h"
#include "game/screens/UnscaledAnimation.h"

namespace game {

namespace {
void TraceScreen(const char* kind, const engine::SceneObject& object) {
    if (engine::Trace::Enabled()) engine::Trace::Record(kind, {{"name", object.Name()}});
}
}  // namespace

void ScreenManager::Awake() {
    engine::SceneObject::DontDestroyOnLoad(Object());
    // An assigned manager is kept; the search runs only when the handle is empty.
    if (!generalManager) generalManager = engine::Engine::Current().FindFirst<GeneralManager>();
}

void ScreenManager::Update() {
    if (engine::Input::BackKeyDown()) HandleEscapeKey();
}

void ScreenManager::Setup(const std::string& screenPath, const std::string& screenAnimationPath,
                          bool showAnimationOneTime) {
    _screenPath = screenPath;
    _screenAnimationPath = screenAnimationPath;
    _showAnimationOneTime = showAnimationOneTime;
}

bool ScreenManager::IsLoadingVisible() const {
    const LoadingManager* loading = loadingManager.Get();
    const engine::SceneObject* overlay = loading ? loading->LoadingObject() : nullptr;
    return overlay && overlay->ActiveInHierarchy();
}

engine::SceneObject* ScreenManager::ScreenContainer() const {
    const GeneralManager* g = generalManager.Get();
    return g ? g->ScreenContainer() : nullptr;
}

engine::SceneObject* ScreenManager::TopContainer() const {
    const GeneralManager* g = generalManager.Get();
    return g ? g->TopContainer() : nullptr;
}

// Falls back to normal speed without a GeneralManager, so clips still play and CoPlayAnimation has
// a divisor.
float ScreenManager::AnimationSpeed() const {
    const GeneralManager* g = generalManager.Get();
    return g ? g->AnimationSpeed() : 1.f;
}

// Leaves out handles whose screen is gone, so the result can be shorter than _screenList and its
// positions need not match the list's.
std::vector<engine::Component*> ScreenManager::ScreenList() const {
    std::vector<engine::Component*> out;
    for (const auto& h : _screenList)
        if (h) out.push_back(h.Get());
    return out;
}

std::vector<engine::SceneObject*> ScreenManager::ScreenShieldList() const {
    std::vector<engine::SceneObject*> out;
    for (const auto& h : _screenshieldList)
        if (h) out.push_back(h.Get());
    return out;
}

// Returns null both for an empty stack and for a last entry whose component no longer exists, so a
// non-empty _screenList does not guarantee a result.
engine::Component* ScreenManager::GetTopScreen() const {
    return _screenList.empty() ? nullptr : _screenList.back().Get();
}

engine::Component* ScreenManager::Get2ndScreen() const {
    return _screenList.size() < 2 ? nullptr : _screenList[_screenList.size() - 2].Get();
}

bool ScreenManager::IsScreen(const engine::SceneObject* object) {
    return object && object->GetComponent<ScreenController>() != nullptr;
}

bool ScreenManager::IsShield(const engine::SceneObject* object) {
    return object && object->GetComponent<ShieldController>() != nullptr;
}

void ScreenManager::SetTopShieldActive(bool active) {
    const ShieldManager* shields = shieldManager.Get();
    if (engine::SceneObject* top = shields ? shields->TransparentTopShield() : nullptr) top->SetActive(active);
}

// Adding.

engine::RoutineHandle ScreenManager::StartAddScreen(ScreenType type, ScreenRequest request) {
    return StartRoutine(AddScreen(type, std::move(request)));
}

engine::Routine ScreenManager::AddScreen(ScreenType type, ScreenRequest request) {
    // Each wait is skipped when its condition already holds, so an unhindered request completes
    // inside the Core::Add call.
    if (request.addCondition && !request.addCondition()) co_await engine::WaitUntil{request.addCondition};
    // Only one request at a time gets past this point while a load or clip is counted; the others
    // resume once both counters are back at zero.
    auto busy = [this] { return _loadingScreens > 0 || _animatingScreens > 0; };
    if (busy()) co_await engine::WaitWhile{busy};
    if (request.waitUntilNoScreen) {
        auto occupied = [this] { return _loadingScreens > 0 || !_screenList.empty(); };
        if (occupied()) co_await engine::WaitWhile{occupied};
    }

    const std::string templatePath = _screenPath + "/" + request.screenName;
    std::shared_ptr<const engine::ObjectTemplate> screenTemplate;
    // The search runs after the waits, because the stack may have changed while the request was
    // held. Without a match the index is -1 and the template is loaded instead.
    auto [existing, existingIndex] = request.useExistingScreen ? TryFindExistingScreen(type) : std::pair{nullptr, -1};
    if (!existing) {
        screenTemplate = engine::Resources::LoadTemplate(templatePath);
        if (!screenTemplate) {
            // A missing (or unreadable) screen leaves the stack as it was.
            engine::Log::Error("Screen not found: " + templatePath);
            if (_pendingScreens > 0) --_pendingScreens;
            co_return;
        }
    }

    // From here on there are no waits, and every path must reach OnScreenLoadEnd exactly once:
    // through HandleExistingScreen, the failure branch or AddScreenToList. A missed call would
    // leave busy() true and block later requests.
    ++_loadingScreens;
    SetTopShieldActive(true);
    ShieldController* shield =
        request.hasShield && _screenList.empty() ? CreateShield(true, request.shieldAlpha) : nullptr;
    // Remembers only a shield made by this request, so that a failed instantiation can remove it.
    // A shield that was already there and is merely reused must survive the failure.
    ShieldController* createdShield = shield;

    std::string fromScreen = sceneManager ? sceneManager->LastLoadedSceneName() : std::string();
    engine::Component* top = GetTopScreen();
    if (top) {
        if (!existing && !request.destroyTopScreen) {
            shield = HandleHideTopScreen(top, request.hasShield, request.hideTopScreen, request.shieldAlpha);
            if (!request.hideTopScreen && request.hasShield) createdShield = shield;
        }
        // The origin reported to listeners is the screen that was on top, and the last loaded
        // scene's name only when there was none.
        fromScreen = top->Object().Name();
    }

    if (existing) {
        HandleExistingScreen(existing, existingIndex, request, fromScreen);
        co_return;
    }
    engine::SceneObject* container = ScreenContainer();
    engine::SceneObject* instance = engine::Resources::Instantiate(*screenTemplate, container);
    engine::Component* screen = instance ? type.find(*instance) : nullptr;
    if (!screen) {
        engine::Log::Error("Screen " + templatePath + " has no component of the requested screen type");
        if (instance) engine::SceneObject::Destroy(instance);
        if (createdShield) HideScreenShield(createdShield);
        // Undoes HandleHideTopScreen: without this the previous screen would stay inactive
        // although nothing opened above it.
        if (top && request.hideTopScreen && !top->Object().ActiveSelf()) {
            top->Object().SetActive(true);
            TraceScreen("screen.shown", top->Object());
        }
        OnScreenLoadEnd();
        if (_pendingScreens > 0) --_pendingScreens;
        co_return;
    }
    CreateScreen(type, *instance, request);
    HandleOnScreenLoaded(request.screenName, fromScreen, request.manually, request.destroyTopScreen, request.hasShield,
                         screen, shield);
}

std::pair<engine::Component*, int> ScreenManager::TryFindExistingScreen(ScreenType type) const {
    for (size_t i = 0; i < _screenList.size(); ++i)
        if (engine::Component* s = _screenList[i].Get())
            if (engine::Component* match = type.find(s->Object())) return {match, static_cast<int>(i)};
    return {nullptr, -1};
}

// Fills in the controller before any clip is started, since PlayAnimation reads
// AnimationObjectName from it to find the clip's target. The screen is on both lists by the time
// onScreenLoad runs, so the callback already sees it as the top screen.
engine::Component* ScreenManager::CreateScreen(ScreenType type, engine::SceneObject& instance,
                                               const ScreenRequest& request) {
    engine::Component* screen = type.find(instance);
    instance.SetName(request.screenName);
    if (engine::SceneObject* container = ScreenContainer()) AddToContainer(instance, *container);
    instance.SetAsLastSibling();
    auto* controller = instance.GetComponent<ScreenController>();
    if (!controller) controller = &instance.AddComponent<ScreenController>();
    controller->Screen = screen;
    controller->ShowAnimation = request.showAnimation;
    controller->HideAnimation = request.hideAnimation;
    controller->AnimationObjectName = request.animationObjectName;
    controller->Manager = this;
    controller->HasShield = request.hasShield;
    controller->ShieldAlpha = request.shieldAlpha;
    AddScreenToList(screen);
    // Loads the hide clip along with the show clip, so closing with the default clip finds it
    // already on the player.
    AddAnimations(screen, request.animationObjectName, {request.showAnimation, request.hideAnimation});
    PlayAnimation(screen, request.showAnimation, FramesDelayBeforeShowAnimation(), false, {});
    if (request.onScreenLoad) request.onScreenLoad(screen);
    if (_pendingScreens > 0) --_pendingScreens;
    return screen;
}

void ScreenManager::HandleOnScreenLoaded(const std::string& screenName, const std::string& fromScreen, bool manually,
                                         bool destroyTopScreen, bool hasShield, engine::Component* screen,
                                         ShieldController* shield) {
    TraceScreen("screen.opened", screen->Object());
    screenAdded_.Emit(screenName, fromScreen, manually);
    // The new screen is already listed, so the old top is now second. With a shield wanted, the
    // old screen's shield replaces the one passed in and goes on to serve the new screen.
    if (destroyTopScreen && _screenList.size() > 1) shield = HandleDestroyTopScreen(Get2ndScreen(), hasShield);
    if (ShieldManager* shields = shieldManager.Get(); shields && shield && screen)
        shields->UpdateShield(shield, &screen->Object());
}

ShieldController* ScreenManager::HandleDestroyTopScreen(engine::Component* topScreen, bool hasShield) {
    ShieldController* shield = nullptr;
    if (!topScreen) return nullptr;
    if (hasShield) {
        // The search must come before the removal, because it starts from the screen's position in
        // the mixed list. With [S, A, B] and A being replaced, it finds S, and the removal leaves
        // [S, B] with the shield kept. The other branch goes through OnScreenClosed, which hides S
        // and leaves [B].
        shield = FindNearestShieldUnderScreen(topScreen->Object());
        RemoveScreenFromListInternal(topScreen);
    } else {
        OnScreenClosed(topScreen);
    }
    DestroyScreenInternal(topScreen);
    return shield;
}

// Hiding the old top frees its shield, so the current top shield is reused and no second one is
// made. When the old top stays visible, a new shield is created and listed above it, to lie
// between the two screens.
ShieldController* ScreenManager::HandleHideTopScreen(engine::Component* topScreen, bool hasShield, bool hideTopScreen,
                                                     float shieldAlpha) {
    ShieldManager* shields = shieldManager.Get();
    if (hideTopScreen) {
        topScreen->Object().SetActive(false);
        TraceScreen("screen.hidden", topScreen->Object());
        return shields ? shields->GetTopShield() : nullptr;
    }
    if (hasShield) return CreateShield(true, shieldAlpha);
    return shields ? shields->GetTopShield() : nullptr;
}

// Moves a listed screen to the top, together with the shield directly below it where there is one.
// The caller has already counted the load, so both exits release it and lower the pending count.
void ScreenManager::HandleExistingScreen(engine::Component* screen, int index, const ScreenRequest& request,
                                         const std::string& fromScreen) {
    engine::SceneObject& object = screen->Object();
    const int i = IndexInScreenShieldList(&object);
    if (i < 0) {
        // Not where the stack keeps it: the request ends without leaving the load counted.
        OnScreenLoadEnd();
        if (_pendingScreens > 0) --_pendingScreens;
        return;
    }
    ShieldManager* shields = shieldManager.Get();
    if (i > 0) {
        engine::SceneObject* below = _screenshieldList[i - 1].Get();
        const bool last = i + 1 >= static_cast<int>(_screenshieldList.size());
        engine::SceneObject* above = last ? nullptr : _screenshieldList[i + 1].Get();
        if (IsShield(below) && shields) {
            // The shield travels with its screen if nothing, or another shield, follows. With [S,
            // A, T, B] and A wanted, S moves to the end, giving [A, T, B, S], and the step below
            // then moves A, giving [T, B, S, A].
            if (!above || IsShield(above)) {
                shields->MoveShieldToTop(below->GetComponent<ShieldController>());
                auto moved = _screenshieldList[i - 1];
                _screenshieldList.erase(_screenshieldList.begin() + (i - 1));
                _screenshieldList.push_back(moved);
            } else if (i + 1 == static_cast<int>(_screenshieldList.size()) - 1) {
                above->SetActive(false);
                TraceScreen("screen.hidden", *above);
                shields->UpdateShield(below->GetComponent<ShieldController>(), &object);
            }
        }
    }
    OnScreenLoadEnd();
    // Done after the shield has been handled, so that the screen is the last sibling in its
    // container.
    object.SetAsLastSibling();
    object.SetActive(true);
    auto* controller = object.GetComponent<ScreenController>();
    PlayAnimation(screen, controller ? controller->ShowAnimation : std::string(), FramesDelayBeforeShowAnimation(),
                  false, {});
    // To the top of both lists; the count is unchanged, so no OnScreenChanged.
    auto entry = _screenList[index];
    _screenList.erase(_screenList.begin() + index);
    _screenList.push_back(entry);
    // Looked up again because moving the shield from i - 1 to the end shifted this screen down by
    // one. The index into _screenList is still good, as that list holds no shields.
    const int j = IndexInScreenShieldList(&object);
    auto objectEntry = _screenshieldList[j];
    _screenshieldList.erase(_screenshieldList.begin() + j);
    _screenshieldList.push_back(objectEntry);
    if (request.onScreenLoad) request.onScreenLoad(screen);
    if (_pendingScreens > 0) --_pendingScreens;
    TraceScreen("screen.shown", object);
    screenAdded_.Emit(request.screenName, fromScreen, request.manually);
}

void ScreenManager::OnScreenLoadEnd() {
    // The transparent top shield stays active until the last counted load has ended.
    if (--_loadingScreens <= 0) SetTopShieldActive(false);
}

// Closing and destroying.

void ScreenManager::Close(OnScreenClosedDelegate onScreenClosed, std::optional<std::string> hideAnimation) {
    if (engine::Component* top = GetTopScreen()) Close(top, std::move(onScreenClosed), std::move(hideAnimation));
    // With _showAnimationOneTime the reveal step leaves an inactive screen alone, so it is
    // activated here, without playing its show clip again.
    if (_showAnimationOneTime && !_screenList.empty()) ActivateTopScreen();
}

// Removes the screen from the stack at once, while the object lives on until its hide clip ends.
// An absent hideAnimation means the controller's default, whereas a given "" or "None" means no
// clip, so destruction does not wait for one.
void ScreenManager::Close(engine::Component* screen, OnScreenClosedDelegate onScreenClosed,
                          std::optional<std::string> hideAnimation) {
    if (_screenList.empty() || !screen) return;
    OnScreenClosed(screen);
    std::string clip;
    if (hideAnimation) clip = *hideAnimation;
    else if (const auto* controller = screen->Object().GetComponent<ScreenController>())
        clip = controller->HideAnimation;
    PlayAnimation(screen, clip, 0, true, std::move(onScreenClosed));
}

void ScreenManager::ActivateTopScreen() {
    if (engine::Component* top = GetTopScreen(); top && !top->Object().ActiveSelf()) {
        top->Object().SetActive(true);
        TraceScreen("screen.shown", top->Object());
    }
}

void ScreenManager::TryDestroyTopScreen() {
    if (engine::Component* top = GetTopScreen()) {
        OnScreenClosed(top);
        DestroyScreenInternal(top);
    }
}

void ScreenManager::TryDestroyScreen(engine::Component* screen) {
    if (!screen || screen->IsPendingDestroy()) return;
    // Taken off the lists before destruction, so that when the ScreenController reports its end
    // the screen is no longer listed and nothing is revealed twice.
    OnScreenClosed(screen);
    DestroyScreenInternal(screen);
}

void ScreenManager::DestroyScreenInternal(engine::Component* screen) {
    if (screen) engine::SceneObject::Destroy(&screen->Object());
}

// Empties the stack without hide clips, reveals or screenChanged_ signals. Each screen leaves the
// list before it is destroyed, which keeps the loop moving even when a handle is already empty.
void ScreenManager::ClearAllScreens() {
    while (!_screenList.empty()) {
        engine::Component* top = _screenList.back().Get();
        RemoveTopScreenFromListInternal();
        if (top) DestroyScreenInternal(top);
    }
    if (ShieldManager* shields = shieldManager.Get()) shields->DestroyAllShields();
    _animatingScreens = 0;
    _pendingScreens = 0;
    _loadingScreens = 0;
    _screenshieldList.clear();
    // Clips still running belong to screens now gone; they must not count against later ones.
    ++_clearGeneration;
}

// The waits of AddScreen all come before it raises _loadingScreens, so a routine stopped at a wait
// leaves that counter as it was.
void ScreenManager::StopAllAddScreenRoutines() {
    for (auto& r : _screenRoutines)
        if (r.Routine) StopRoutine(r.Routine);
    _screenRoutines.clear();
}

// Does nothing for a screen that is not listed, so calling it again for the same screen neither
// signals nor reveals.
void ScreenManager::OnScreenClosed(engine::Component* screen) {
    const int index = TryRemoveScreenFromList(screen);
    if (index >= 0) RevealUnderlyingScreenOrShield(index);
}

// Here index is where the removed screen stood, so the entry now at index is the one that was
// above it. If that is a screen using a shield, the shield below now belongs to it: closing A in
// [S, A, B] leaves [S, B], and S must stay for B.
void ScreenManager::RevealUnderlyingScreenOrShield(int index) {
    const int n = static_cast<int>(_screenshieldList.size());
    if (n < 1) return;
    if (index < n) {
        engine::SceneObject* above = _screenshieldList[index].Get();
        const auto* controller = above ? above->GetComponent<ScreenController>() : nullptr;
        if (controller && controller->HasShield) return;
    }
    HandleUnderlyingRecursive(n, index - 1);
}

// Walks down from i, hiding shields that have lost their screen, until it meets a screen. Closing
// B in [S, A, T, B] leaves [S, A, T] and starts at 2: T is hidden, then A at 1 is reached. A is
// left alone if active, otherwise it is shown and S updated for it.
void ScreenManager::HandleUnderlyingRecursive(int n, int i) {
    while (i >= 0 && i < n && i < static_cast<int>(_screenshieldList.size())) {
        engine::SceneObject* object = _screenshieldList[i].Get();
        auto* controller = object ? object->GetComponent<ScreenController>() : nullptr;
        if (!controller || controller->BeingDestroyed) {
            auto* shield = object ? object->GetComponent<ShieldController>() : nullptr;
            // An entry that is gone, or already being destroyed, ends the walk.
            if (!shield || shield->BeingDestroyed) return;
            HideScreenShield(shield);
            // The list has lost that shield; the next one down keeps its index minus one.
            --i;
            n = static_cast<int>(_screenshieldList.size());
            continue;
        }
        if (_showAnimationOneTime || object->ActiveInHierarchy()) return;
        object->SetActive(true);
        TraceScreen("screen.shown", *object);
        PlayAnimation(controller->Screen.Get(), controller->ShowAnimation, 0, false, {});
        if (ShieldController* below = FindNearestShieldUnderScreen(i); below && shieldManager)
            shieldManager->UpdateShield(below, object);
        return;
    }
}

ShieldController* ScreenManager::FindNearestShieldUnderScreen(const engine::SceneObject& screenObject) const {
    return FindNearestShieldUnderScreen(IndexInScreenShieldList(&screenObject));
}

// Looks strictly below index and passes over screens on the way. An index of -1, for an object not
// in the list, skips the loop and gives null.
ShieldController* ScreenManager::FindNearestShieldUnderScreen(int index) const {
    for (int i = index - 1; i >= 0; --i)
        if (engine::SceneObject* o = _screenshieldList[i].Get())
            if (auto* shield = o->GetComponent<ShieldController>()) return shield;
    return nullptr;
}

ShieldController* ScreenManager::CreateShield(bool showAfterCreate, float shieldAlpha) {
    ShieldManager* shields = shieldManager.Get();
    ShieldController* shield = shields ? shields->CreateShield(showAfterCreate, shieldAlpha) : nullptr;
    // Appended before the screen it serves is listed, which is what puts the shield directly below
    // that screen. Without a ShieldManager nothing is listed and callers carry on with null.
    if (shield) _screenshieldList.push_back(&shield->Object());
    return shield;
}

void ScreenManager::HideScreenShield(ShieldController* shield) {
    if (!shield) return;
    if (ShieldManager* shields = shieldManager.Get()) shields->HideShield(shield);
    // The entry goes at once, even without a ShieldManager, because HandleUnderlyingRecursive
    // counts on the list being one shorter after this call.
    std::erase(_screenshieldList, engine::Handle<engine::SceneObject>(&shield->Object()));
}

// Back key.

void ScreenManager::HandleEscapeKey() {
    if (KeysTaken()) {
        engine::Log::Info("==> back key: kept by the full-screen ad");
        return;
    }
    // The key is ignored while the loading overlay is visible, so a screen cannot be closed from
    // under it.
    if (IsLoadingVisible() || _screenList.empty()) return;
    // The top screen gets the first chance to handle the key; otherwise it closes with its own
    // default clip.
    if (!TryHandleKeyBack(GetTopScreen())) Close({}, std::nullopt);
}

// Only components on the screen object itself are asked, not those of its children, and the first
// live one that implements IKeyBack takes the key alone.
bool ScreenManager::TryHandleKeyBack(engine::Component* screen) {
    if (!screen) return false;
    const engine::SceneObject& object = screen->Object();
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        engine::Component& c = object.ComponentAt(i);
        if (c.IsPendingDestroy()) continue;
        if (auto* keyBack = dynamic_cast<IKeyBack*>(&c)) {
            keyBack->OnKeyBack();
            return true;
        }
    }
    return false;
}

void ScreenManager::AddToContainer(engine::SceneObject& object, engine::SceneObject& container) {
    ParentStretched(object, container);
}

// Clips.

engine::ClipPlayer* ScreenManager::AddAnimations(engine::Component* screen, const std::string& animationObjectName,
                                                 const std::vector<std::string>& animationNames) {
    if (!screen) return nullptr;
    engine::SceneObject* target = &screen->Object();
    if (!animationObjectName.empty())
        if (engine::SceneObject* found = FindChildBFS(*target, animationObjectName)) target = found;
    auto* player = target->GetComponent<engine::ClipPlayer>();
    if (!player) player = &target->AddComponent<engine::ClipPlayer>();
    if (!target->GetComponent<UnscaledAnimation>()) target->AddComponent<UnscaledAnimation>();
    player->playAutomatically = false;
    for (const std::string& name : animationNames) {
        if (IsNoAnimation(name)) continue;
        if (!player->GetState(name)) {
            const std::string first = _screenAnimationPath + "/" + name;
            auto clip = engine::Resources::Load<engine::AnimationClip>(first);
            // The configured folder wins over the engine's general clip folder. If both fail there
            // is only a warning: the player gets no state of that name, and CoPlayAnimation then
            // skips the clip but still finishes its work.
            if (!clip)
                clip = engine::Resources::Load<engine::AnimationClip>(
                    std::string(engine::AnimationClip::kResourceFolder) + "/" + name);
            if (clip) player->AddClip(clip, name);
            else engine::Log::Warning("Animation Clip not found: " + first);
        }
        if (!target->GetComponent<engine::CanvasGroup>()) target->AddComponent<engine::CanvasGroup>();
        if (IsDirectionalAnimation(name) && !target->GetComponent<AnimationPosition>())
            target->AddComponent<AnimationPosition>();
    }
    return player;
}

void ScreenManager::PlayAnimation(engine::Component* screen, const std::string& animationName, int delayFrames,
                                  bool destroyScreenAtAnimationEnd, OnAnimationEndedDelegate onAnimationEnd) {
    // Counted before the routine starts and released at its end, with or without a clip. A null
    // screen takes the same route: no player, no clip, but the callback and the release still
    // happen.
    ++_animatingScreens;
    const auto* controller = screen ? screen->Object().GetComponent<ScreenController>() : nullptr;
    engine::ClipPlayer* anim =
        AddAnimations(screen, controller ? controller->AnimationObjectName : std::string(), {animationName});
    StartRoutine(CoPlayAnimation(anim, animationName, delayFrames, std::move(onAnimationEnd),
                                 destroyScreenAtAnimationEnd ? screen : nullptr));
}

// Takes handles and a copied name because the objects can be destroyed and the caller's strings
// can go while the routine waits. Each handle is checked again before it is used after a wait.
engine::Routine ScreenManager::CoPlayAnimation(engine::Handle<engine::ClipPlayer> anim, std::string animationName,
                                               int delayFrames, OnAnimationEndedDelegate onAnimationEnd,
                                               engine::Handle<engine::Component> screenToBeDestroyed) {
    const uint64_t generation = _clearGeneration;
    if (!IsNoAnimation(animationName) && anim && anim->GetState(animationName)) {
        SetTopShieldActive(true);
        engine::Handle<UnscaledAnimation> ua = anim->Object().GetComponent<UnscaledAnimation>();
        // The clip is paused at its beginning and the position corrected before the delay frames
        // pass; Play starts it after them.
        if (ua) ua->PauseAtBeginning(animationName);
        if (auto* position = anim->Object().GetComponent<AnimationPosition>()) position->Reposition();
        for (int i = 0; i < delayFrames; ++i) co_await engine::NextFrame{};
        if (ua) {
            const float speed = AnimationSpeed();
            ua->Play(animationName, {}, speed);
            const float length = ua->GetLength(animationName);
            // The wait follows the playing speed: a clip of 0.3 seconds at speed 1.5 takes 0.2
            // seconds. A speed of zero or less skips the wait and with it the division.
            if (speed > 0) co_await engine::WaitRealSeconds{length / speed};
        }
        SetTopShieldActive(false);
    }
    // This order matters to callers: the screen is marked for destruction before the callback
    // runs, and the count drops last. A screen requested inside the callback therefore still finds
    // a clip counted and waits for the release.
    if (engine::Component* doomed = screenToBeDestroyed.Get()) engine::SceneObject::Destroy(&doomed->Object());
    if (onAnimationEnd) onAnimationEnd();
    if (generation == _clearGeneration && _animatingScreens > 0) --_animatingScreens;
}

// Look-ups and bookkeeping.

int ScreenManager::FindChildIndex(const engine::SceneObject& parent, const engine::SceneObject& child) {
    for (size_t i = 0; i < parent.ChildCount(); ++i)
        if (&parent.Child(i) == &child) return static_cast<int>(i);
    return -1;
}

// Searches level by level, so the match nearest to parent wins, and parent itself is not compared.
// The queue grows during the loop, which is why it is walked by index: push_back may move its
// storage.
engine::SceneObject* ScreenManager::FindChildBFS(engine::SceneObject& parent, const std::string& name) {
    std::vector<engine::SceneObject*> queue{&parent};
    for (size_t i = 0; i < queue.size(); ++i)
        for (size_t k = 0; k < queue[i]->ChildCount(); ++k) {
            engine::SceneObject& child = queue[i]->Child(k);
            if (child.Name() == name) return &child;
            queue.push_back(&child);
        }
    return nullptr;
}

int ScreenManager::IndexInScreenShieldList(const engine::SceneObject* object) const {
    for (size_t i = 0; i < _screenshieldList.size(); ++i)
        if (_screenshieldList[i] == object) return static_cast<int>(i);
    return -1;
}

void ScreenManager::AddScreenToList(engine::Component* screen) {
    OnScreenLoadEnd();
    _screenList.push_back(screen);
    _screenshieldList.push_back(&screen->Object());
    screenChanged_.Emit(static_cast<int>(_screenList.size()));
}

// The check against _screenList makes a second removal return -1 without another signal. Otherwise
// the result is the screen's former place in the mixed list, which RevealUnderlyingScreenOrShield
// starts from.
int ScreenManager::TryRemoveScreenFromList(engine::Component* screen) {
    if (!screen) return -1;
    if (std::find(_screenList.begin(), _screenList.end(), engine::Handle<engine::Component>(screen)) ==
        _screenList.end())
        return -1;
    const int index = RemoveScreenFromListInternal(screen);
    screenChanged_.Emit(static_cast<int>(_screenList.size()));
    return index;
}

// Leaves signalling to the caller. The index is read before the erase, since afterwards the
// screen's place can no longer be found.
int ScreenManager::RemoveScreenFromListInternal(engine::Component* screen) {
    const int index = IndexInScreenShieldList(&screen->Object());
    std::erase(_screenList, engine::Handle<engine::Component>(screen));
    if (index >= 0) _screenshieldList.erase(_screenshieldList.begin() + index);
    TraceScreen("screen.closed", screen->Object());
    return index;
}

// Needs a non-empty _screenList, which the loop in ClearAllScreens ensures. The last mixed entry
// may be a shield and not the same screen; ClearAllScreens empties that list afterwards anyway.
void ScreenManager::RemoveTopScreenFromListInternal() {
    if (engine::Component* top = _screenList.back().Get()) TraceScreen("screen.closed", top->Object());
    _screenList.pop_back();
    if (!_screenshieldList.empty()) _screenshieldList.pop_back();
}

}  // namespace game
