#pragma once

#include <string>
#include <vector>

namespace quenbrook {

// Two statuses of one name that the EPP rules say cannot stand together: an answer that shows
// both is stale or wrong about one of them.
struct StatusConflict {
    // EPP spellings, in the order the answer gave them.
    std::string first;
    std::string second;
    // One sentence that names both.
    std::string sentence;
};

// The forbidden pairs among `statuses`, given in any form MeanStatus reads. Unknown codes take
// part in none.
std::vector<StatusConflict> FindStatusConflicts(const std::vector<std::string>& statuses);

}  // namespace quenbrook
