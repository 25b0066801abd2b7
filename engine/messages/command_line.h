// One command as text: words split at spaces, "double quoted" words with \" and \\ escapes, and
// a comment from a '#' that starts a word to the end of the line.
//
//     tap-object "Main Camera/Sun"     -> name tap-object, one argument
//     set Ball BaloonScript speed 2.5  -> Rest(3) gives the raw text "2.5"
#pragma once

#include "engine/base/status.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class CommandLine {
public:
    // Fails (with the reason) for an unterminated quote.
    static Result<CommandLine> Parse(std::string_view line);

    bool empty() const { return words_.empty(); }  // a blank line or only a comment
    const std::string& name() const;               // the first word
    size_t argumentCount() const { return words_.empty() ? 0 : words_.size() - 1; }
    const std::string& argument(size_t i) const { return words_.at(i + 1).text; }
    bool quoted(size_t i) const { return words_.at(i + 1).quoted; }
    // The raw text from argument i to the end of the line (comment dropped, spaces trimmed), as
    // written: for values that are JSON or that may contain spaces.
    std::string Rest(size_t i) const;
    const std::string& text() const { return text_; }  // the line without its comment

private:
    struct Word {
        std::string text;
        size_t begin = 0;
        bool quoted = false;
    };
    std::string source_;  // the line up to its comment; word offsets point into it
    std::string text_;
    std::vector<Word> words_;
};

}  // namespace engine
