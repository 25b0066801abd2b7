// The outcome of loading data: ok, or the reason (each fault on its own line, naming the file,
// the JSON pointer of the fault and what was expected there).
#pragma once

#include <string>
#include <utility>

namespace engine {

class LoadResult {
public:
    static LoadResult Ok() { return LoadResult(); }
    static LoadResult Fail(std::string error) {
        LoadResult r;
        r.ok_ = false;
        r.error_ = std::move(error);
        return r;
    }

    bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    const std::string& error() const { return error_; }

private:
    bool ok_ = true;
    std::string error_;
};

}  // namespace engine
