// What the game asks of the application around it: frame rate, quitting, opening a web page or
// store page, its identifier, whether the network is reachable, where its data folder is.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class ApplicationService {
public:
    static constexpr const char* kDefaultIdentifier = "org.skysums.game";

    ApplicationService();
    ~ApplicationService();

    // -1 means "as fast as the platform likes"; the runtime's frame pacing reads it.
    void SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }
    int targetFrameRate() const { return targetFrameRate_; }

    // Ends the application through the handler the runtime installs; without one the request is
    // only recorded (tests read quitRequested()).
    void Quit();
    void SetQuitHandler(std::function<void()> handler) { quitHandler_ = std::move(handler); }
    bool quitRequested() const { return quitRequested_; }

    // Writes a `url` trace event and, when launching is on, hands the address to `xdg-open` as
    // one argument (never through a shell). Headless runs and tests leave launching off.
    void OpenURL(const std::string& url);
    void SetUrlLaunching(bool launch) { launchUrls_ = launch; }
    // Replaces the launcher (tests); it receives the program's arguments.
    void SetLauncher(std::function<bool(const std::vector<std::string>&)> launcher) { launcher_ = std::move(launcher); }

    const std::string& identifier() const { return identifier_; }
    void SetIdentifier(std::string identifier) { identifier_ = std::move(identifier); }

    // None when forced offline; otherwise a local network if an interface other than loopback is
    // up with an address. Nothing is sent anywhere to find out.
    NetworkReachability internetReachability() const;
    void SetOffline(bool offline) { offline_ = offline; }
    bool offline() const { return offline_; }
    // Tests decide the answer themselves, so they do not depend on the machine's network.
    void ForceReachability(std::optional<NetworkReachability> reachability) { forced_ = reachability; }

    const std::string& dataPath() const { return dataPath_; }
    void SetDataPath(std::string path) { dataPath_ = std::move(path); }

    void DebugLog(const std::string& text) const;

private:
    void ReapLaunched();

    int targetFrameRate_ = -1;
    std::function<void()> quitHandler_;
    bool quitRequested_ = false;
    bool launchUrls_ = false;
    std::function<bool(const std::vector<std::string>&)> launcher_;
    std::vector<int> launched_;
    std::string identifier_ = kDefaultIdentifier;
    bool offline_ = false;
    std::optional<NetworkReachability> forced_;
    std::string dataPath_;
};

// $XDG_DATA_HOME/skysums, else ~/.local/share/skysums (HOME, else the user database).
std::string DefaultDataFolder();
// An address we are willing to hand to the desktop: a scheme of letters, digits, "+", "-" or "."
// followed by ":", no control characters, and nothing that could read as an option.
bool IsLaunchableUrl(const std::string& url);

}  // namespace engine
