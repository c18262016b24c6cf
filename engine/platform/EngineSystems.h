#pragma once
// The engine's systems (tweens, physics, animators, UI events) registered with a world in their order.
namespace rv {
class World;
/// Registers every engine system with `world`. Call once per world, before its first scene.
void InstallEngineSystems(World& world);
/// Removes them again (before the world goes).
void UninstallEngineSystems(World& world);
}  // namespace rv
