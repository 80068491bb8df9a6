#pragma once

#include <string>
#include <vector>

namespace orvane::testing {

struct Listed {
    std::string path;
    std::string name;
};

// The exact line the tool prints for these applications, the first one the default: for
// writing expected outputs. Escapes '"', '\\' and '/' only; other text is taken as it is.
std::string listing(const std::vector<Listed>& applications);

} // namespace orvane::testing
