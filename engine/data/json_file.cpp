#include "engine/data/json_file.h"

#include "engine/base/file_read.h"
#include "engine/data/json_fields.h"

#include <vector>

namespace engine {

namespace {

using nlohmann::json;

// Line and column (from 1) of a byte offset, for a syntax error a person can find.
std::string Position(const std::string& text, size_t byte) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The library's message without its "[json.exception.kind.N] " tag.
std::string Untagged(const json::exception& e) {
    const std::string what = e.what();
    const size_t tag = what.rfind("] ");
    return tag == std::string::npos ? what : what.substr(tag + 2);
}

// Byte offset where arrays and objects first nest deeper than `limit`, or npos. Readers of the
// data walk it recursively, so a file of a million brackets must stop here.
size_t TooDeepAt(const std::string& text, size_t limit) {
    size_t depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return i + 1;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::string::npos;
}

// Walks the document again to learn the JSON pointer of a value the library could not take
// (a number past the range of a double, say); the parse itself only gives a byte offset.
class PointerFinder final : public json::json_sax_t {
public:
    std::string pointer() const { return pointer_; }

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(json::number_integer_t) override { return Value(); }
    bool number_unsigned(json::number_unsigned_t) override { return Value(); }
    bool number_float(json::number_float_t, const json::string_t&) override { return Value(); }
    bool string(json::string_t&) override { return Value(); }
    bool binary(json::binary_t&) override { return Value(); }
    bool start_object(std::size_t) override { return Open(false); }
    bool key(json::string_t& name) override {
        path_.back().key = PointerEscape(name);
        path_.back().keyed = true;
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(true); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const json::exception&) override {
        // An array's failing element is the one after those already complete.
        for (const Step& step : path_) {
            if (step.array) pointer_ += "/" + std::to_string(step.index);
            else if (step.keyed) pointer_ += "/" + step.key;
        }
        return false;
    }

private:
    struct Step {
        bool array;
        size_t index = 0;
        std::string key;
        bool keyed = false;
    };
    bool Value() {
        if (!path_.empty() && path_.back().array) ++path_.back().index;
        return true;
    }
    bool Open(bool array) {
        path_.push_back(Step{array, 0, {}, false});
        return true;
    }
    bool Close() {
        path_.pop_back();
        return Value();
    }
    std::vector<Step> path_;
    std::string pointer_;
};

std::string PointerOfFault(const std::string& text) {
    PointerFinder finder;
    json::sax_parse(text, &finder);
    const std::string pointer = finder.pointer();
    return pointer.empty() ? "/" : pointer;
}

}  // namespace

Result<json> ReadJsonFile(const std::string& file) {
    const Result<FileText> read = ReadFileLimited(file, kMaxAssetFileBytes);
    if (!read) return Status::Error("cannot read the file (" + read.error() + ")");
    if (read->missing) return Status::Error("cannot read the file (it does not exist)");
    const std::string& text = read->text;
    if (const size_t at = TooDeepAt(text, kMaxJsonDepth); at != std::string::npos) {
        return Status::Error("expected at most " + std::to_string(kMaxJsonDepth) +
                             " levels of nesting, found more at " + Position(text, at));
    }
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        return Status::Error("expected JSON, found a syntax error at " + Position(text, e.byte));
    } catch (const json::exception& e) {
        // Valid syntax the library cannot hold, such as 1e400.
        return Status::Error(PointerOfFault(text) + ": expected a value the game can read, found " + Untagged(e));
    }
}

}  // namespace engine
