// Journal: a match's replay so far, kept on disk while the match is played, so that a kill or a crash loses seconds
// of play and never the match; and the reading of one back, a torn last line and all.
#pragma once

#include <ctime>
#include <string>

class ActionScript;

class Journal {
public:
    Journal() = default;
    ~Journal() { close(); }
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // Writes `text` as the whole file through the safe rewrite, then keeps the file open to add to. False with the
    // reason on `why` when it cannot be.
    bool start(const std::string& path, const std::string& text, std::string* why = nullptr);
    // Adds whole lines at the end and hands them to the system: once this returns, a kill of the game loses none
    // of them. Only the new lines are written, so the cost does not grow with the match.
    bool append(const std::string& lines);
    // With `durable`, waits until the disk has the lines too (leaving on purpose, never in the middle of play).
    void close(bool durable = false);
    bool isOpen() const { return fd >= 0; }
    std::string path;
    // The slowest append so far, in milliseconds.
    double slowestMs = 0;

private:
    int fd = -1;
};

// How an unfinished match's file ends: the tick of its last check (its last whole tick), and whether the player
// left it on purpose (a "saved" line after that check).
struct JournalEnd {
    long long tick = 0;
    bool saved = false;
};

// Reads an unfinished match. Text after the last line end is a line torn by a kill and is dropped, and so is every
// line after the last check (lines whose tick was never finished). Any other line that cannot be read refuses the
// file: false with "line N: why" on `why`.
bool loadJournal(const std::string& path, ActionScript& script, JournalEnd& end, std::string& why);
// Whether the file's header says "unfinished", read from its first lines only.
bool isJournal(const std::string& path);

// What the Continue rows show of an unfinished match, read from its head and tail without playing it.
struct JournalInfo {
    std::string path;
    std::string name;  // the map's name, or "Skirmish"
    long long tick = 0;
    bool saved = false;
    std::time_t when = 0;  // last written
};
bool peekJournal(const std::string& path, JournalInfo& info);
