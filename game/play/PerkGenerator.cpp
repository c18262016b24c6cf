/*
 * Copies the perk template, gives the copy its type and place, and registers it in the shared perk
 * list. The constructor sets the body type on the template, so it applies to the copies made
 * afterwards.
 */
#include "game/play/PerkGenerator.h"

#include "engine/core/World.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/Utilities.h"
#include "game/play/PerkController.h"

namespace rovanta {

PerkGenerator::PerkGenerator(rv::GameObject& magnetGameObject, bool isGravity) : perkGO(&magnetGameObject) {
    if (auto* rb = magnetGameObject.GetComponent<rv::Rigidbody2D>())
        rb->SetBodyType(isGravity ? rv::RigidbodyType2D::Dynamic : rv::RigidbodyType2D::Kinematic);
}

rv::GameObject* PerkGenerator::GeneratePerk(PerkType perkType, rv::Vec2 midPos) {
    rv::GameObject* t = perkGO.Get();
    // With the template gone, nothing is made or registered, and callers get nullptr.
    if (!t) return nullptr;
    rv::GameObject& perk = t->world().Instantiate(*t);
    perk.SetActive(true);
    if (auto* pc = perk.GetComponent<PerkController>()) pc->UpdateWithType(perkType);
    perk.transform().SetPosition({midPos.x, midPos.y, 0});
    Utilities::perks.Add(perk);
    return &perk;
}

}  // namespace rovanta
