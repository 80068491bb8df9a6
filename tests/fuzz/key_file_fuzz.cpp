// Feeds arbitrary bytes to the key-file parser and, where they parse, to every reader built on
// it: none may crash, hang or read out of bounds, whatever the file holds.
#include "platform/xdg/desktop/desktop_entry.h"
#include "platform/xdg/desktop/key_file.h"
#include "platform/xdg/desktop/mimeapps_list.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using orvane::xdg::KeyFile;

// Languages that reach every branch of the variant lookup: all parts, none, an empty name.
const std::vector<std::string> languages = {"de_DE.UTF-8@euro", "sr@latin", "", "C"};

void readEverything(const KeyFile& file) {
    for (const KeyFile::Group& group : file.groups()) {
        for (const KeyFile::Entry& entry : group.entries) {
            const std::string key = orvane::xdg::writtenKey(entry);
            (void)file.string(group.name, key);
            (void)file.stringList(group.name, key);
            (void)file.boolean(group.name, key);
            (void)file.localeString(group.name, entry.key, languages);
            (void)orvane::xdg::execProgram(entry.value);
        }
        (void)orvane::xdg::readAssociations(file, group.name);
    }
    (void)orvane::xdg::readMimeAppsList(file);
    (void)orvane::xdg::mimeTypesOf(file);
    // A search path of no real directory keeps the program checks from finding anything.
    (void)orvane::xdg::launchabilityOf(file, "/nonexistent-orvane-fuzz");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const orvane::platform::Result<KeyFile> file = KeyFile::parse(text);
    if (file.ok()) {
        readEverything(*file);
    }
    return 0;
}
