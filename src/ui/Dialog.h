// One line of a map's story dialog: who speaks, what they say and the portrait shown beside it.
#pragma once

#include "world/MapRecord.h"

#include <istream>
#include <ostream>
#include <string>
#include <utility>

class DialogItem {
public:
    std::string speaker;
    std::string text;
    std::string tex;
    int editButton = 0;
    int saveButton = 0;
    int delButton = 0;

    DialogItem(std::string speaker, std::string text, std::string tex)
        : speaker(std::move(speaker)), text(std::move(text)), tex(std::move(tex)) {}
    // The stream form inside a map's event records: three length-prefixed strings.
    // Throws std::runtime_error when the file cannot hold what a length claims.
    explicit DialogItem(std::istream& in)
        : speaker(readString(in, "dialog speaker")), text(readString(in, "dialog text")),
          tex(readString(in, "dialog texture")) {}
    void write(std::ostream& out) const {
        writeString(out, speaker);
        writeString(out, text);
        writeString(out, tex);
    }
};
