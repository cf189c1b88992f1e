#include "app/SaveNotice.h"

#include "ui/StatusScreen.h"

#include <algorithm>

namespace {
// A caption-only row; the notices all start alike, which is how a later one finds an earlier one.
const char kPrefix[] = "Could not save";

bool isNotice(const SLabel& l) { return l.dispMode == 3 && l.name.rfind(kPrefix, 0) == 0; }
}  // namespace

void setSaveNotice(StatusScreen& panel, const std::string& line) {
    panel.labels.erase(std::remove_if(panel.labels.begin(), panel.labels.end(), isNotice), panel.labels.end());
    if (!line.empty()) panel.labels.insert(panel.labels.begin(), SLabel(line, static_cast<int*>(nullptr), nullptr, 3));
}

std::string saveNotice(const StatusScreen& panel) {
    auto it = std::find_if(panel.labels.begin(), panel.labels.end(), isNotice);
    return it == panel.labels.end() ? "" : it->name;
}
