// The key-file reader against the plain line-by-line reading of tests/support: on texts made of
// the pieces that matter to a line's shape (brackets, '=', blanks, CR, NUL, bytes beyond
// ASCII, lines longer than a block of the scans), both must give the same headers and pairs
// and fail on the same texts, with every key or only some of them asked for.
#include "platform/xdg/desktop/key_file_reader.h"
#include "tests/support/line_key_file_reader.h"

#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace orvane::xdg {
namespace {

using namespace std::string_literals;

// "[group]" for each header, "written|name|locale|value" for each pair, then "failed" where
// the file fails.
template <typename Reader> std::vector<std::string> eventsOf(Reader& reader) {
    std::vector<std::string> events;
    while (reader.next()) {
        events.push_back(reader.openedGroup() ? "[" + std::string(reader.group()) + "]"
                                              : std::string(reader.writtenKey()) + "|" +
                                                    std::string(reader.keyName()) + "|" +
                                                    std::string(reader.locale()) + "|" +
                                                    std::string(reader.value()));
    }
    if (reader.failed()) {
        events.emplace_back("failed");
    }
    return events;
}

// What the plain reading gives, without the pairs that `filter` rules out.
std::vector<std::string> expectedEvents(std::string_view text, const KeyFilter* filter) {
    std::vector<std::string> events;
    LineKeyFileReader reader(text);
    while (reader.next()) {
        if (reader.openedGroup()) {
            events.push_back("[" + std::string(reader.group()) + "]");
        } else if (filter == nullptr || filter->mayHold(reader.writtenKey())) {
            events.push_back(std::string(reader.writtenKey()) + "|" +
                             std::string(reader.keyName()) + "|" + std::string(reader.locale()) +
                             "|" + std::string(reader.value()));
        }
    }
    if (reader.failed()) {
        events.emplace_back("failed");
    }
    return events;
}

std::vector<std::string> productEvents(std::string_view text, const KeyFilter* filter) {
    KeyFileReader reader(text, filter);
    return eventsOf(reader);
}

// Texts made at random of pieces of lines; the same every run.
std::vector<std::string> generatedTexts(std::size_t count) {
    const std::vector<std::string> pieces = {"[Desktop Entry]",
                                             "[G]",
                                             "[",
                                             "]",
                                             "=",
                                             " = ",
                                             "Name",
                                             "Name[de]",
                                             "Name[]",
                                             "[de_DE@euro]",
                                             "Exec",
                                             "Encoding",
                                             "UTF-8",
                                             "utf-8",
                                             "Comment[fr]=Texte",
                                             "MimeType=text/plain;",
                                             "\n",
                                             "\n",
                                             "\n",
                                             "\r\n",
                                             "\r",
                                             " ",
                                             "\t",
                                             "\f",
                                             "\v",
                                             "#",
                                             "\0"s,
                                             "\xC3\xA9",
                                             "\xFF",
                                             "\xE2\x82\xAC",
                                             "A",
                                             "x",
                                             ";",
                                             "\\",
                                             "Type=Application\n",
                                             "Name=Editor\n",
                                             "Name[sr@latin]=Urednik\n",
                                             std::string(17, 'k'),
                                             std::string(63, 'v') + "=",
                                             "=" + std::string(70, 'w'),
                                             "text/plain=a.desktop;b.desktop;\n"};
    std::mt19937 random(20260718);
    std::uniform_int_distribution<std::size_t> length(0, 40);
    std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1);
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < count; ++i) {
        std::string text = i % 2 == 0 ? "[Desktop Entry]\n" : "";
        for (std::size_t n = length(random); n > 0; --n) {
            text += pieces[piece(random)];
        }
        texts.push_back(std::move(text));
    }
    return texts;
}

TEST(KeyFileAgreement, GivesWhatThePlainReadingGivesOnGeneratedTexts) {
    KeyFilter entryKeys;
    for (const char* key : {"Name", "Name[de]", "Name[]", "Exec", "Type", "MimeType"}) {
        entryKeys.add(key);
    }
    KeyFilter listKeys;
    listKeys.add("text/plain");
    const KeyFilter noKeys;
    const KeyFilter everyKey = KeyFilter::everyKey();
    const std::vector<const KeyFilter*> filters = {nullptr, &everyKey, &entryKeys, &listKeys,
                                                   &noKeys};
    for (const std::string& text : generatedTexts(40000)) {
        for (const KeyFilter* filter : filters) {
            ASSERT_EQ(productEvents(text, filter), expectedEvents(text, filter))
                << testing::PrintToString(text);
        }
    }
}

struct AgreementCase {
    const char* says;
    std::string text;
};

// Shapes that the generated texts reach seldom: each is read both ways, with every key and
// with the desktop file's own keys only.
TEST(KeyFileAgreement, GivesWhatThePlainReadingGivesOnEdgeShapes) {
    const std::vector<AgreementCase> cases = {
        {"A key with blanks before '=' is given trimmed.", "[G]\nName \t=x\nName\f=y\n"},
        {"A value after blanks and a CR.", "[G]\nName= \r\nExec=\r x\r\n"},
        {"A CR ends a value at the end of the text.", "[G]\nName=x\r"},
        {"A value that runs past several blocks.", "[G]\nName=" + std::string(200, 'v') + "\n"},
        {"A line feed on a block's edge.",
         "[G]\nName=" + std::string(13, 'v') + "\nExec=" + std::string(57, 'e') + "\nType=t"},
        {"A line over the cap, wanted or not.",
         "[G]\nName=" + std::string(maxKeyFileLineLength, 'x') +
             "\nComment=" + std::string(maxKeyFileLineLength, 'y') + "\nExec=e\n"},
        {"An Encoding line not asked for still fails the file.", "[G]\nEncoding=Latin1\n"},
        {"An Encoding line in a later group is passed over.", "[G]\n[H]\nEncoding=Latin1\n"},
        {"A locale beyond ASCII.", "[G]\nName[d\xC3\xA9]=x\nComment[\xC3\xA9]=y\n"},
        {"A space before a locale.", "[G]\nComment [de]=x\n"},
        {"Blanks between a locale and '='.", "[G]\nName[de] =x\nComment[de]\t=y\n"},
        {"A pair before any group.", "Comment=x\n[G]\n"},
        {"A NUL in a text of plain pairs.", "[G]\nComment=x\nName=a\0b\n"s},
        {"A text that ends inside a key.", "[G]\nComment[de"},
        {"A text that ends after '['.", "[G]\nComment["},
    };
    KeyFilter entryKeys;
    for (const char* key : {"Name", "Name[de]", "Exec", "Type"}) {
        entryKeys.add(key);
    }
    for (const AgreementCase& c : cases) {
        SCOPED_TRACE(c.says);
        EXPECT_EQ(productEvents(c.text, nullptr), expectedEvents(c.text, nullptr));
        EXPECT_EQ(productEvents(c.text, &entryKeys), expectedEvents(c.text, &entryKeys));
    }
}

} // namespace
} // namespace orvane::xdg
