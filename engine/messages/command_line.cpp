/*
 * Splits a line into words in one pass from left to right and remembers where each word began.
 * Parse then keeps the line without its comment twice: raw for Rest, which cuts it at a word's
 * offset, and trimmed for text. A quote left open ends the parse with an error instead of a
 * CommandLine.
 */
#include "engine/messages/command_line.h"

namespace engine {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && IsSpace(s[b])) ++b;
    while (e > b && IsSpace(s[e - 1])) --e;
    return std::string(s.substr(b, e - b));
}

}  // namespace

Result<CommandLine> CommandLine::Parse(std::string_view line) {
    CommandLine cl;
    size_t i = 0;
    size_t end = line.size();
    while (i < line.size()) {
        if (IsSpace(line[i])) {
            ++i;
            continue;
        }
        // Tested only where a word could start, so a#b stays one word.
        if (line[i] == '#') {
            end = i;
            break;
        }
        Word word;
        // For a quoted word this is the opening quote, so Rest gives the text with its quotes.
        word.begin = i;
        // A word is unquoted text, or quoted pieces run together with unquoted text ("a"b is ab).
        while (i < line.size() && !IsSpace(line[i])) {
            if (line[i] != '"') {
                word.text += line[i++];
                continue;
            }
            word.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // Before any other character the backslash is kept: \n gives a backslash and an n.
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    word.text += line[i++];
                    continue;
                }
                word.text += c;
            }
            if (!closed) {
                return Status::Error("a quoted text is not closed");
            }
        }
        cl.words_.push_back(std::move(word));
    }
    // Left untrimmed, since cutting spaces off the front would shift the word offsets.
    cl.source_ = std::string(line.substr(0, end));
    cl.text_ = Trim(cl.source_);
    return cl;
}

const std::string& CommandLine::name() const {
    static const std::string kNone;
    return words_.empty() ? kNone : words_.front().text;
}

std::string CommandLine::Rest(size_t i) const {
    if (i + 1 >= words_.size()) return {};
    return Trim(std::string_view(source_).substr(words_[i + 1].begin));
}

}  // namespace engine
