/*
 * Carries a component's calls through its object to the world, which runs the enable hooks and the
 * timed sequences.
 */
#include "engine/core/Component.h"

#include "engine/core/World.h"

namespace engine {

// The token is shared and can outlive the component, so whoever still holds it learns here that
// the component is gone.
Component::~Component() { token_->gone = true; }

World& Component::GetWorld() const { return object_->GetWorld(); }
const std::string& Component::Name() const { return object_->Name(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  ++object_->GetWorld().hierarchyVersion_;
  // On an inactive object the new flag is kept, but no hook runs now.
  if (IsDestroyed() || !object_->ActiveInHierarchy()) return;
  World& world = GetWorld();
  if (enabled)
    world.CallEnable(this);
  else
    world.CallDisable(this);
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && !IsDestroyed() && object_->ActiveInHierarchy();
}

SequenceId Component::StartSequence(Sequence sequence) {
  // An inactive object runs no sequences, as the engine this stands in for.
  if (IsDestroyed() || !object_->ActiveInHierarchy()) return 0;
  return GetWorld().Sequences().Start(this, std::move(sequence));
}

void Component::StopSequence(SequenceId id) { GetWorld().Sequences().Stop(id); }
void Component::StopAllSequences() { GetWorld().Sequences().StopAllOf(this); }

}  // namespace engine
