/*
 * Writes, checks and reads back the one-line JSON listing that tests compare output with.
 * listing() builds the line by hand, while the other two parse it with the tests' JSON reader, so
 * writing and reading do not share code. readListing() passes its text through isListing() first
 * and relies on that check when it indexes members.
 */
#include "tests/support/listing.h"

#include "tests/support/json_reader.h"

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
        // The flag does two jobs: it leaves out the comma before the first entry and makes that
        // entry the default.
        out += first ? "" : ",";
        out += "{\"path\":" + quoted(application.path) + ",\"name\":" + quoted(application.name) +
               ",\"isDefault\":" + (first ? "true" : "false") + "}";
        first = false;
    }
    return out + "]\n";
}

bool isListing(const std::string& out) {
    // The first newline must also be the last character, so "[]\n" goes on to the parser while "",
    // "[]" and "[]\n\n" are refused here.
    if (!out.ends_with('\n') || out.find('\n') != out.size() - 1) {
        return false;
    }
    const std::optional<JsonValue> value =
        parseJson(std::string_view(out).substr(0, out.size() - 1));
    if (!value || value->kind != JsonValue::Kind::Array) {
        return false;
    }
    for (std::size_t i = 0; i < value->elements.size(); ++i) {
        const JsonValue& entry = value->elements[i];
        // Members are compared by position, so the same three keys in another order are refused.
        // An empty array skips the loop and is accepted.
        if (entry.kind != JsonValue::Kind::Object || entry.members.size() != 3 ||
            entry.members[0].key != "path" || entry.members[1].key != "name" ||
            entry.members[2].key != "isDefault" ||
            entry.members[0].value.kind != JsonValue::Kind::String ||
            entry.members[1].value.kind != JsonValue::Kind::String ||
            entry.members[2].value.kind != JsonValue::Kind::Boolean ||
            entry.members[2].value.boolean != (i == 0)) {
            return false;
        }
    }
    return true;
}

std::optional<std::vector<Listed>> readListing(const std::string& out) {
    if (!isListing(out)) {
        return std::nullopt;
    }
    const std::optional<JsonValue> value =
        parseJson(std::string_view(out).substr(0, out.size() - 1));
    std::vector<Listed> applications;
    for (const JsonValue& entry : value->elements) {
        applications.push_back({entry.members[0].value.text, entry.members[1].value.text});
    }
    return applications;
}

} // namespace orvane::testing
