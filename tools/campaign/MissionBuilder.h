// Builds one campaign mission's world from its written description: terrain, ship, minds, objectives and dialogs.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class World;

class MissionBuilder {
public:
    // Several times the largest mission; a bigger size would take minutes and gigabytes to build and to play.
    static constexpr long long kMaxCells = 8000000;

    std::string title;  // the map's file name inside Campaign/ and its row title on the campaign screen
    std::string error;  // "line N: what was wrong" after a failed build
    long long limit = 0;  // the tick by which the mission's walkthrough must have won (0: none given)
    long long lastLesson = 0;  // the tick of the last `say` line (warnings do not count)

    // Reads the whole description and builds a fresh world from it; null (with `error` set) on the first
    // line it cannot use. The description is a list of lines, one command each; '#' starts a comment:
    //   title NAME...                      the row title and file name (required)
    //   size W H D                         world extents (default 100 100 100; must come before the terrain)
    //   seed N                             the builder's random seed for hills and trees (default 1)
    //   limit TICKS                        the walkthrough beside the description must win by this tick
    //   ground Y [TOP]                     flat land: stone, dirt, then TOP (grass) in the cells below y = Y
    //   hills BASE AMP SCALE [TOP]         rolling land around height BASE, AMP up or down, SCALE cells per hill
    //   water LEVEL                        water in every empty cell above the ground and below LEVEL
    //   fill X1 Y1 Z1 X2 Y2 Z2 TYPE        a solid box, both corners included
    //   tree X Z HEIGHT RADIUS             a trunk on the ground and a cube of leaves on top
    //   trees N X1 Z1 X2 Z2                N trees at random dry spots inside the rectangle
    //   player X Y Z                       the player's start
    //   ship X Y Z                         the player's ship (its core cell)
    //   obj X Y Z                          an objective block
    //   mind KIND X Y Z [strength S] [speed V] [size N]
    //   autoturret X Y Z KIND [damage D] [rate R] [range G]   a gun of the map (KIND beam, kinetic or hostile)
    //                                      on a machine core, with a two-block head above it pointing along +x
    //   say TICK | SPEAKER | PORTRAIT | TEXT    a dialog line at that tick (lines of one tick form one dialog)
    //   warn TICK | SPEAKER | PORTRAIT | TEXT   the same, for a warning rather than a lesson ("it is stirring")
    //   win | SPEAKER | PORTRAIT | TEXT         a dialog line shown when the mission is won
    // Either dialog head may end "when CONDITION": the line waits, from its tick on, until the player has done it
    // (a win line shows only if it holds at the win). CONDITION is one of
    //   block TYPE X Y Z R    a block of TYPE (a name or id; air: dug out) within R cells of X Y Z
    //   built MACHINE         a machine stands (generator, mine, relay, factory, lab, turret, mortar, shield,
    //                         autoturret)
    //   minds N               N minds destroyed
    //   near X Y Z R          the player's body within R cells of X Y Z
    // A Y coordinate may be written "s", "s+N" or "s-N": the first empty cell above that column's ground,
    // moved up or down by N. TYPE is a block name (stone, grass, brick, ...) or a type id.
    std::unique_ptr<World> build(const std::string& text);

    // The behaviour number of a mind kind name ("vine", "arch", "saucer-hunter", ...) or of a number; -1 if unknown.
    static int mindKind(const std::string& name);
    // The class number of a machine name ("factory") or of a number 2..15; -1 if unknown.
    static int machineKind(const std::string& name);
    // The block type of a name or a number; -1 if unknown.
    static int blockType(const std::string& name);
};

// Every mission description in a folder (files named *.txt), sorted by file name.
std::vector<std::string> missionFiles(const std::string& folder);

// Builds every mission of folder `in` and, only once all of them passed every check, writes their maps and a
// fresh campaign.dat into `out`, one "built TITLE" line each on `log`. False with `error` set otherwise.
bool buildCampaign(const std::string& in, const std::string& out, std::string& error, std::ostream& log);
