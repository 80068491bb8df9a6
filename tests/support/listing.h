#pragma once

#include <optional>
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

// Whether `out` is one line holding a listing as the tool writes it: a JSON array of objects
// with a text "path" and "name" and a boolean "isDefault", true for the first only. Read with
// the tests' own JSON reader.
bool isListing(const std::string& out);

// The applications of one line that isListing accepts; nothing for any other text.
std::optional<std::vector<Listed>> readListing(const std::string& out);

} // namespace orvane::testing
