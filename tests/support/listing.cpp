#include "tests/support/listing.h"

namespace orvane::testing {
namespace {

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\' || c == '/') {
            out += '\\';
        }
        out += c;
    }
    return out + '"';
}

} // namespace

std::string listing(const std::vector<Listed>& applications) {
    std::string out = "[";
    bool first = true;
    for (const Listed& application : applications) {
        out += first ? "" : ",";
        out += "{\"path\":" + quoted(application.path) + ",\"name\":" + quoted(application.name) +
               ",\"isDefault\":" + (first ? "true" : "false") + "}";
        first = false;
    }
    return out + "]\n";
}

} // namespace orvane::testing
