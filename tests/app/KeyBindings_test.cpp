/*
 * Tests the table of key actions and how bindings are read from GameOptions. Each action has a
 * KEY_ setting and a default key name. The tests also check translation between names and SDL
 * keycodes, detection of one key bound to two actions, and restoring the defaults. boundKey reads
 * the setting through the store; on an unknown name it falls back to the action's default and
 * reports this on stderr once, even when looked up twice.
 */
#include "app/GameOptions.h"
#include "app/KeyBindings.h"

#include <gtest/gtest.h>

#include <set>

TEST(KeyBindings, EveryActionHasItsOwnSettingAndADefaultKeyNoOtherActionShares) {
    std::set<std::string> settings;
    std::set<SDL_Keycode> defaults;
    for (const ActionInfo& a : keyActions()) {
        // actionInfo must return the very table entry, which holds only when keyActions() lists
        // the actions in the enum's order.
        EXPECT_EQ(&actionInfo(a.action), &a) << a.setting << " is out of the enum's order";
        // rfind from position 0 can match only at the start, so this checks for the KEY_ prefix.
        EXPECT_EQ(std::string(a.setting).rfind("KEY_", 0), 0u) << a.setting;
        EXPECT_TRUE(settings.insert(a.setting).second) << a.setting << " twice";
        SDL_Keycode k = SDLK_UNKNOWN;
        ASSERT_TRUE(keyFromName(a.defName, k)) << a.setting << " default " << a.defName;
        EXPECT_TRUE(defaults.insert(k).second) << a.setting << " shares its default";
    }
    GameOptions none;
    // An empty store gives every action its default, and the defaults were just shown to be
    // distinct, so nothing clashes.
    for (bool c : keyClashes(none)) EXPECT_FALSE(c);
}

TEST(KeyBindings, ReadsBindingsThroughTheStoreWithTodaysKeysAsDefaults) {
    GameOptions o;
    EXPECT_EQ(boundKey(Action::Back, o), SDLK_s);
    EXPECT_EQ(boundKey(Action::Lift, o), SDLK_SPACE);
    EXPECT_EQ(boundKey(Action::Help, o), SDLK_F1);
    o.setString("KEY_BACK", "k");
    o.setString("KEY_PAUSE", "f12");
    EXPECT_EQ(boundKey(Action::Back, o), SDLK_k);
    EXPECT_EQ(boundKey(Action::Pause, o), SDLK_F12);
    EXPECT_EQ(boundKey(Action::Forward, o), SDLK_w);
}

TEST(KeyBindings, AnUnknownNameFallsBackToTheActionsDefaultAndSaysSoOnce) {
    GameOptions o;
    o.setString("KEY_FORWARD", "shift");
    o.setString("KEY_TOOL2", "F3");  // names are lower case
    testing::internal::CaptureStderr();
    EXPECT_EQ(boundKey(Action::Forward, o), SDLK_w);
    EXPECT_EQ(boundKey(Action::Forward, o), SDLK_w);
    EXPECT_EQ(boundKey(Action::Tool2, o), SDLK_2);
    std::string err = testing::internal::GetCapturedStderr();
    // There is one message for KEY_FORWARD although it was read twice. "F3" fails only because of
    // its case.
    EXPECT_EQ(err,
              "Unknown key name \"shift\" for KEY_FORWARD; using its default\n"
              "Unknown key name \"F3\" for KEY_TOOL2; using its default\n");
    // The settings' own translation is unchanged: an unknown name is still F15 there.
    EXPECT_EQ(stringToKey("shift"), SDLK_F15);
}

TEST(KeyBindings, EveryKeyWithANameReadsBackUnderIt) {
    std::vector<std::string> names = {"a", "z", "0", "9", "k5", "kenter", "pgdown", "left", "lshift", "`",
                                      "\\", "'", "esc", "f1", "f15", "space", "tab", "enter", "print"};
    for (const std::string& n : names) {
        SDL_Keycode k = SDLK_UNKNOWN;
        ASSERT_TRUE(keyFromName(n, k)) << n;
        // keyFromName, keyName and stringToKey must all agree on every listed name, so a name read
        // from the file is the one written back.
        EXPECT_EQ(keyName(k), n);
        EXPECT_EQ(stringToKey(n), k) << n;
    }
    // keyLabel gives the upper-case form of the name, for display.
    EXPECT_EQ(keyLabel(SDLK_LSHIFT), "LSHIFT");
    EXPECT_EQ(keyLabel(SDLK_w), "W");
    // Keys with no name cannot be written to the file, so they cannot be bound.
    EXPECT_EQ(keyName(SDLK_F16), "");
    EXPECT_EQ(keyName(SDLK_UNKNOWN), "");
    SDL_Keycode k = SDLK_a;
    EXPECT_FALSE(keyFromName("", k));
    EXPECT_FALSE(keyFromName("W", k));
}

TEST(KeyBindings, AKeyBoundTwiceMarksBothActionsAndDefaultsClearIt) {
    GameOptions o;
    o.setString("KEY_BACK", "w");
    o.setString("XRES", "1024");
    // Only Forward, with its default w, and Back, now set to w, share a key. XRES is not a key
    // setting and takes no part.
    std::vector<bool> clash = keyClashes(o);
    const auto& actions = keyActions();
    for (size_t i = 0; i < actions.size(); ++i) {
        bool expected = actions[i].action == Action::Forward || actions[i].action == Action::Back;
        EXPECT_EQ(clash[i], expected) << actions[i].setting;
    }
    // Writes the default names into the KEY_ settings, including ones the store never held, such
    // as KEY_LIFT, and leaves XRES untouched.
    restoreDefaultKeys(o);
    EXPECT_EQ(o.getString("KEY_BACK", ""), "s");
    EXPECT_EQ(o.getString("KEY_LIFT", ""), "space");
    EXPECT_EQ(o.getString("XRES", ""), "1024");
    for (bool c : keyClashes(o)) EXPECT_FALSE(c);
}
