#pragma once

// Screen requests the results, help and rate screens make of the application
// while its screens are least forms: each request is logged and recorded
// here, in order, until taken.

#include <string>
#include <vector>

namespace Tando {

class AppRequestLog {
public:
    static void Record(const std::string& request);
    // The requests since the last call, oldest first; the record is emptied.
    static std::vector<std::string> Take();
};

} // namespace Tando
