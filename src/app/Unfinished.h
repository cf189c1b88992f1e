// Unfinished matches: rebuilding one from its journal to go on playing it, checking one headless, and the list the
// Continue rows offer.
#pragma once

#include "play/Journal.h"

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class World;
class ReplayRecorder;
struct SDL_Window;

// Rebuilds the journal's match: its world played headless to the journal's last whole tick, with `r` holding the
// lines so far and writing on into the same file. The world is left to go on from that tick (resumedAt), the body
// standing, since no key is held any more. Null with one line of why on `why` when the journal cannot be read,
// its map is missing or changed, or its checks find another match. `progress` hears (tick, last tick) now and then.
std::unique_ptr<World> resumeMatch(const std::string& path, ReplayRecorder& r, SDL_Window* window, std::string& why,
                                   const std::function<void(long long, long long)>& progress = {});

// --verify on an unfinished match: plays it headless to its last whole tick and prints the summary line, then
// "verified up to tick T" (0) or "diverged at tick T" (3); 1, with the line named, when it cannot be read.
int verifyJournal(const std::string& path, std::ostream& out, std::ostream& err);

// The unfinished matches of `folder`, the newest first; files that are not one are left out.
std::vector<JournalInfo> listUnfinished(const std::string& folder);
// Moves a journal that cannot be continued into the folder's "Refused" folder, with its reason in a .txt beside
// it, so it is never offered again and nothing of it is lost.
void setAside(const std::string& path, const std::string& why);
