/*
 * Ties a component to the current engine, which runs its routines and lists it for the frame
 * hooks; enabling and disabling go through the lifecycle functions.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"

namespace engine {

Component::~Component() {
    // A component may outlive the last engine, and then there is no list to leave.
    if (Engine::HasCurrent()) {
        Engine::Current().Routines().StopAllOf(*this);
        Engine::Current().UnregisterComponent(*this);
    }
}

Transform& Component::GetTransform() const { return object_->GetTransform(); }
const std::string& Component::Name() const { return object_->Name(); }

bool Component::IsActiveAndEnabled() const { return enabled_ && !destroyed_ && object_->ActiveInHierarchy(); }

namespace lifecycle {
void ActivateComponent(Component& c);
void DisableComponent(Component& c);
}  // namespace lifecycle

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // While the engine is constructing, only the flag changes and no hook runs.
    if (Engine::Current().Constructing()) return;
    if (enabled) lifecycle::ActivateComponent(*this);
    else lifecycle::DisableComponent(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // An inactive owner gets an empty handle, and the routine never takes its first step.
    if (!object_->ActiveInHierarchy() || destroyed_) return {};
    return Engine::Current().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    Engine::Current().Routines().Stop(handle);
    handle = {};
}

void Component::StopAllRoutines() { Engine::Current().Routines().StopAllOf(*this); }

}  // namespace engine
