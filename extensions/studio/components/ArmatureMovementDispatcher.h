#pragma once

namespace gx::extension {

// What the trigger manager keeps for one armature whose movement events
// drive triggers; deleted through this base.
class ArmatureMovementDispatcher {
public:
    virtual ~ArmatureMovementDispatcher() = default;
};

}  // namespace gx::extension
