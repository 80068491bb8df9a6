#include "platform/xdg/desktop/shell_words.h"

#include <algorithm>

namespace orvane::xdg {
namespace {

// What the splitter is inside of, after the characters read so far.
enum class Open : char {
    nothing = '\0',
    backslash = '\\',
    singleQuote = '\'',
    doubleQuote = '"',
    comment = '#',
};

// First pass: cut the line into words, quotes and backslashes kept for the second pass.
class Tokenizer {
  public:
    explicit Tokenizer(std::string_view line) : line_(line) {}
    std::optional<std::vector<std::string>> run();

  private:
    void append(char c) {
        if (!word_) {
            word_.emplace();
        }
        *word_ += c;
    }
    void delimit() {
        if (word_) {
            words_.push_back(std::move(*word_));
            word_.reset();
        }
    }
    void unquoted(std::size_t i);
    std::optional<std::vector<std::string>> finish();

    std::string_view line_;
    std::vector<std::string> words_;
    std::optional<std::string> word_;
    Open open_ = Open::nothing;
};

void Tokenizer::unquoted(std::size_t i) {
    const char c = line_[i];
    switch (c) {
    case '\n':
    case ' ':
    case '\t':
        delimit();
        break;
    case '\'':
    case '"':
        append(c);
        open_ = static_cast<Open>(c);
        break;
    case '\\':
        open_ = Open::backslash;
        break;
    case '#':
        // Only after a space or a line feed; a tab before it leaves it part of a word.
        if (i == 0 || line_[i - 1] == ' ' || line_[i - 1] == '\n') {
            open_ = Open::comment;
        } else {
            append(c);
        }
        break;
    default:
        append(c);
        break;
    }
}

std::optional<std::vector<std::string>> Tokenizer::run() {
    // Whether the character before is a backslash that escapes, inside double quotes.
    bool escaping = false;
    for (std::size_t i = 0; i < line_.size(); ++i) {
        const char c = line_[i];
        switch (open_) {
        case Open::backslash:
            if (c != '\n') {
                append('\\');
                append(c);
            }
            open_ = Open::nothing;
            break;
        case Open::comment:
            while (i < line_.size() && line_[i] != '\n') {
                ++i;
            }
            open_ = Open::nothing;
            if (i == line_.size()) {
                return finish();
            }
            break;
        case Open::singleQuote:
        case Open::doubleQuote:
            if (c == static_cast<char>(open_) && !(open_ == Open::doubleQuote && escaping)) {
                open_ = Open::nothing;
            }
            append(c);
            break;
        case Open::nothing:
            unquoted(i);
            break;
        }
        escaping = line_[i] == '\\' && !escaping;
    }
    return finish();
}

std::optional<std::vector<std::string>> Tokenizer::finish() {
    delimit();
    if (open_ != Open::nothing || words_.empty()) {
        return std::nullopt;
    }
    return std::move(words_);
}

// The text of a quoted part that starts at `i` (on its quote), and where it ends; nothing
// when it is not closed.
std::optional<std::string> unquotePart(std::string_view word, std::size_t& i) {
    const char quote = word[i++];
    std::string text;
    while (i < word.size()) {
        const char c = word[i++];
        if (c == quote) {
            return text;
        }
        if (quote == '"' && c == '\\' && i < word.size()) {
            const char next = word[i];
            if (next == '"' || next == '\\' || next == '`' || next == '$' || next == '\n') {
                text += next;
                ++i;
                continue;
            }
        }
        text += c;
    }
    return std::nullopt;
}

// Second pass: undo the quotes and backslashes of one word.
std::optional<std::string> unquote(std::string_view word) {
    std::string text;
    std::size_t i = 0;
    while (i < word.size()) {
        const char c = word[i];
        if (c == '"' || c == '\'') {
            std::optional<std::string> part = unquotePart(word, i);
            if (!part) {
                return std::nullopt;
            }
            text += *part;
        } else if (c == '\\') {
            if (i + 1 < word.size()) {
                if (word[i + 1] != '\n') {
                    text += word[i + 1];
                }
                ++i;
            }
            ++i;
        } else {
            text += c;
            ++i;
        }
    }
    return text;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

// The bytes that quote, escape or begin a comment: a line without them is only blanks and words.
bool quotes(char c) {
    return c == '\'' || c == '"' || c == '\\' || c == '#';
}

} // namespace

std::optional<std::string> firstShellWord(std::string_view commandLine) {
    // Most Exec lines quote nothing: their first word is their first run of bytes that are not
    // blanks, as the splitter cuts it, and no other word needs to be made.
    if (std::none_of(commandLine.begin(), commandLine.end(), quotes)) {
        const auto start = std::find_if_not(commandLine.begin(), commandLine.end(), isBlank);
        if (start == commandLine.end()) {
            return std::nullopt;
        }
        return std::string(start, std::find_if(start, commandLine.end(), isBlank));
    }
    std::optional<std::vector<std::string>> words = splitShellWords(commandLine);
    if (!words) {
        return std::nullopt;
    }
    return std::move(words->front());
}

std::optional<std::vector<std::string>> splitShellWords(std::string_view commandLine) {
    std::optional<std::vector<std::string>> words = Tokenizer(commandLine).run();
    if (!words) {
        return std::nullopt;
    }
    for (std::string& word : *words) {
        std::optional<std::string> text = unquote(word);
        if (!text) {
            return std::nullopt;
        }
        word = std::move(*text);
    }
    return words;
}

} // namespace orvane::xdg
