#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::xdg {

// The words of a command line as g_shell_parse_argv splits an Exec line before it looks for the
// program: blanks separate words, single and double quotes and backslashes quote as a shell's
// do, a '#' at the start of a word after a space or line feed begins a comment, and nothing is
// expanded. Nothing when a quote or a backslash is left open, or when there is no word.
std::optional<std::vector<std::string>> splitShellWords(std::string_view commandLine);

// The first of those words, or nothing where splitShellWords gives nothing.
std::optional<std::string> firstShellWord(std::string_view commandLine);

} // namespace orvane::xdg
