// The handle of a scene load in progress. The file is read and checked when the load starts;
// the new scene replaces the old one at the end of the first frame in which
// allowSceneActivation is true. While activation is held the load is not done and its progress
// stays at 0.9.
//
// A load that cannot finish still ends, so nothing waiting on isDone() hangs: an unknown scene
// or a bad file ends at once with failed() and error() set (the old scene stays), and a load
// overtaken by a later one ends with superseded() set and never activates.
#pragma once

#include <string>

namespace engine {

class AsyncOperation {
public:
    explicit AsyncOperation(std::string sceneName) : sceneName_(std::move(sceneName)) {}

    bool allowSceneActivation = true;

    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.0f : 0.9f; }
    const std::string& sceneName() const { return sceneName_; }
    // Ended without activating its scene (failed or superseded); error() says why.
    bool failed() const { return failed_; }
    bool superseded() const { return superseded_; }
    const std::string& error() const { return error_; }

private:
    friend class SceneManager;
    void Finish() { done_ = true; }
    void Fail(std::string error, bool superseded) {
        done_ = failed_ = true;
        superseded_ = superseded;
        error_ = std::move(error);
    }

    std::string sceneName_;
    bool done_ = false;
    bool failed_ = false;
    bool superseded_ = false;
    std::string error_;
};

}  // namespace engine
