#include "ui/Player.h"

#include "graphics/Sound.h"
#include "world/World.h"

#include <glm/gtc/matrix_transform.hpp>

Player::Player(World* w) : world(w) {}

Player::~Player() = default;

void Player::update() {
    glm::mat4 rot = glm::rotate(glm::mat4(1.0f), glm::radians(yaw), glm::vec3(0, 1, 0));
    glm::vec4 m(iVel, 0.0f);
    if (m != glm::vec4(0.0f)) m = glm::normalize(m) * speed * 0.1f * (run ? 2.5f : 1.0f);
    // Row vector times R turns the intent by -yaw, so forward follows the view.
    m = m * rot;
    m.y = iVel.y;

    vel *= 0.9f;
    vel.x += m.x;
    vel.y += m.y - grav;
    vel.z += m.z;

    glm::vec3 old = pos;
    pos = canMove(world, pos, glm::vec3(vel.x, 0, 0));
    if (pos.x == old.x && std::abs(vel.x) > 0.01f) pos = canMove(world, pos, glm::vec3(vel.x, 1, 0));
    pos = canMove(world, pos, glm::vec3(0, vel.y, 0));
    old = pos;
    pos = canMove(world, pos, glm::vec3(0, 0, vel.z));
    if (pos.z == old.z && std::abs(vel.z) > 0.01f) pos = canMove(world, pos, glm::vec3(0, 1, vel.z));

    if (health < 100) health += 1;
    if (remStatus > 0) remStatus -= 1;
    if (refusalTicks > 0) refusalTicks -= 1;
    // Counted here, after the step has taken this tick's keys, so a replay that sets them at the step agrees.
    if (iVel != glm::vec3(0)) quietTicks = 0;
    if (quietTicks < quietForDialog) quietTicks += 1;
}

void Player::refuse(const std::string& reason) {
    refusal = reason;
    refusalTicks = refusalShown;
    soundManager.play("OFF", 1.0f);
}
