#include "platform/xdg/mime/cache_reader.h"
#include "platform/xdg/mime/limits.h"

#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Each read at the edges of the file: the last bytes are readable, one byte more is not, and
// no offset or length is so large that adding it to another wraps round.
namespace orvane::xdg {
namespace {

constexpr std::uint64_t farAway = std::numeric_limits<std::uint64_t>::max();

std::span<const std::byte> bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::byte*>(text.data()), text.size()};
}

TEST(CacheReader, ReadsWordsUpToTheLastByte) {
    const std::string file("\x01\x02\x03\x04\xAA\xBB\xCC\xDD", 8);
    const CacheReader reader(bytesOf(file));
    EXPECT_EQ(reader.readCard32(0), 0x01020304U);
    EXPECT_EQ(reader.readCard32(4), 0xAABBCCDDU) << "a word that ends at the file's last byte";
    EXPECT_EQ(reader.readCard32(8), std::nullopt) << "a word at the end";
    EXPECT_EQ(reader.readCard32(2), std::nullopt) << "a word not 4-aligned";
    EXPECT_EQ(reader.readCard32(farAway - 3), std::nullopt);

    EXPECT_EQ(reader.readCard16(6), 0xCCDDU);
    EXPECT_EQ(reader.readCard16(8), std::nullopt);
    EXPECT_EQ(reader.readCard16(5), std::nullopt) << "a half-word not 2-aligned";
    EXPECT_EQ(reader.readCard16(farAway - 1), std::nullopt);

    const CacheReader seven(bytesOf(file.substr(0, 7)));
    EXPECT_EQ(seven.readCard32(4), std::nullopt) << "a word cut short by the end";
    EXPECT_EQ(seven.readCard16(6), std::nullopt);
}

TEST(CacheReader, ReadsARecordThatEndsAtTheFilesLastByte) {
    std::string file(16, '\0');
    file[15] = '\x07';
    const CacheReader reader(bytesOf(file));
    const auto record = reader.readRecord(4, 3);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->size(), 12U);
    EXPECT_EQ(CacheReader::card32In(*record, 2), 7U);
    EXPECT_EQ(reader.readRecord(8, 3), std::nullopt) << "one word past the end";
    EXPECT_EQ(reader.readRecord(6, 1), std::nullopt) << "not 4-aligned";
    EXPECT_TRUE(reader.readRecord(16, 0).has_value()) << "an empty record at the end";
    EXPECT_EQ(reader.readRecord(4, std::numeric_limits<std::size_t>::max() / 2), std::nullopt);

    EXPECT_EQ(reader.readBytes(15, 1)->size(), 1U);
    EXPECT_EQ(reader.readBytes(15, 2), std::nullopt);
    EXPECT_EQ(reader.readBytes(16, 0)->size(), 0U);
    EXPECT_EQ(reader.readBytes(17, 0), std::nullopt);
    EXPECT_EQ(reader.readBytes(1, farAway), std::nullopt);
    EXPECT_EQ(reader.readBytes(farAway, 2), std::nullopt);
}

struct StringCase {
    const char* says;
    std::string file;
    std::uint64_t offset;
    std::optional<std::string> expected;
};

TEST(CacheReader, ReadsAStringOnlyWhereItsNulIsInTheFile) {
    const std::string longest(maxCacheString, 'a');
    const std::vector<StringCase> cases = {
        {"A string ends at its NUL.", std::string("ab\0cd\0", 6), 0, "ab"},
        {"A string whose NUL is the file's last byte.", std::string("ab\0cd\0", 6), 3, "cd"},
        {"The file's last byte alone is the empty string.", std::string("ab\0", 3), 2, ""},
        {"A string the end cuts before its NUL is none.", "ab", 0, std::nullopt},
        {"An offset at the end is no string.", std::string("ab\0", 3), 3, std::nullopt},
        {"An offset far past the end is none.", std::string("ab\0", 3), farAway, std::nullopt},
        {"The longest string a cache may hold is read.", longest + '\0', 0, longest},
        {"One byte longer is none.", longest + "a" + '\0', 0, std::nullopt},
    };
    for (const StringCase& c : cases) {
        SCOPED_TRACE(c.says);
        const CacheReader reader(bytesOf(c.file));
        const std::optional<std::string_view> read = reader.readString(c.offset);
        ASSERT_EQ(read.has_value(), c.expected.has_value());
        if (read) {
            EXPECT_EQ(*read, *c.expected);
        }
    }
}

struct EqualsCase {
    const char* says;
    std::uint64_t offset;
    std::string_view text;
    std::optional<bool> expected;
};

TEST(CacheReader, ComparesAStringWithoutReadingPastTheFile) {
    const std::string file("text/plain\0ab\0", 14);
    const CacheReader reader(bytesOf(file));
    const std::vector<EqualsCase> cases = {
        {"The same string.", 0, "text/plain", true},
        {"A prefix of it is another string.", 0, "text", false},
        {"So is a longer one.", 0, "text/plainer", false},
        {"One that differs in its first byte.", 0, "Text/plain", false},
        {"The string whose NUL is the file's last byte.", 11, "ab", true},
        {"A text as long as what is left has no room for its NUL.", 11, "abc", false},
        {"A text with a NUL is never a string of the file.", 0, std::string_view("text\0", 5),
         false},
        {"The empty text is the empty string at a NUL.", 13, "", true},
        {"And no other.", 0, "", false},
        {"An offset at the end cannot be compared.", 14, "", std::nullopt},
        {"Nor one far past it.", farAway, "ab", std::nullopt},
    };
    for (const EqualsCase& c : cases) {
        SCOPED_TRACE(c.says);
        EXPECT_EQ(reader.stringEquals(c.offset, c.text), c.expected);
    }
}

} // namespace
} // namespace orvane::xdg
