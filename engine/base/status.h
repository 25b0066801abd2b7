// The outcome of an operation that can fail: ok (with its value, for Result), or the reason it
// failed, written for whoever reads it (naming the file or the command and what was expected).
// Loading data reports through LoadResult, which carries each field's fault on its own line.
//
//     Result<Script> script = ReadScript(file);
//     if (!script) return Status::Error("--script: " + script.error());
//     Run(*script);
#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <utility>

namespace engine {

class [[nodiscard]] Status {
public:
    static Status Ok() { return Status(); }
    static Status Error(std::string why) {
        Status s;
        s.ok_ = false;
        s.error_ = std::move(why);
        return s;
    }

    bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    const std::string& error() const { return error_; }  // empty when ok

private:
    bool ok_ = true;
    std::string error_;
};

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}  // NOLINT: a value converts, as `return value;`
    // A failed Status converts, as `return Status::Error(why);`.
    Result(Status failure) : error_(failure.error()) {  // NOLINT
        assert(!failure.ok() && "a Result needs a value or an error");
        if (error_.empty()) error_ = "no value";
    }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return error_; }  // empty when ok
    Status status() const { return ok() ? Status::Ok() : Status::Error(error_); }

    T& value() { return *value_; }
    const T& value() const { return *value_; }
    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }

private:
    std::optional<T> value_;
    std::string error_;
};

}  // namespace engine
