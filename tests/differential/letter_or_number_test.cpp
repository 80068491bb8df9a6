#include "platform/xdg/desktop/letter_or_number.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace orvane::xdg {
namespace {

// The table is written from GLib 2.86's character data (letter_or_number_table.sh). This test runs
// twice: linked to the reference GLib 2.86.5, which must agree on every scalar value, and to
// the system's. Another release knows another Unicode version, and a new version only assigns
// characters: an older GLib may lack only letters and numbers that its own data leaves
// unassigned, and a newer one may only add some (which the table then lacks until it is
// written again).
TEST(LetterTable, AgreesWithGlibOnEveryScalarValue) {
    const unsigned release = glib_minor_version;
    constexpr unsigned tableRelease = 86;
    std::vector<char32_t> disagreements;
    int newerThanGlib = 0;
    int newerThanTable = 0;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) {
            continue;
        }
        const bool ours = isLetterOrNumber(c);
        const bool glibs = g_unichar_isalnum(c) != FALSE;
        if (ours == glibs) {
            continue;
        }
        if (release < tableRelease && ours && g_unichar_type(c) == G_UNICODE_UNASSIGNED) {
            ++newerThanGlib;
        } else if (release > tableRelease && glibs) {
            ++newerThanTable;
        } else {
            disagreements.push_back(c);
        }
    }
    std::ostringstream listed;
    listed << std::hex << std::uppercase;
    for (std::size_t i = 0; i < disagreements.size() && i < 20; ++i) {
        listed << " U+" << static_cast<unsigned>(disagreements[i]);
    }
    const std::string glib = std::to_string(glib_major_version) + '.' +
                             std::to_string(glib_minor_version) + '.' +
                             std::to_string(glib_micro_version);
    EXPECT_TRUE(disagreements.empty()) << disagreements.size() << " scalar values on which GLib "
                                       << glib << " judges otherwise:" << listed.str();
    RecordProperty("glib", glib);
    RecordProperty("letters_newer_than_glib", newerThanGlib);
    RecordProperty("letters_newer_than_table", newerThanTable);
}

} // namespace
} // namespace orvane::xdg
