// Prints the name that the tool gives the application at the path in its first argument, with
// a line break. Further arguments are left to Foundation, such as -AppleLanguages "(fr)".
#include "entry/application_entry.h"
#include "tests/support/value_member.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: name_probe <application-path> [Foundation arguments]\n", stderr);
        return 1;
    }
    const orvane::ApplicationEntry entry =
        orvane::makeEntry(0, orvane::platform::FileUrl::fromPath(argv[1]));
    std::printf("%s\n", orvane::testing::memberOf(entry, "name")->text()->c_str());
    return 0;
}
