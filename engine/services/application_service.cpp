/*
 * Carries out the game's requests to the desktop: quitting, opening addresses, asking about the
 * network and finding the data folder. An address is traced, checked and, if launching is on,
 * given to a replaceable launcher or to a spawned xdg-open. Process ids of spawned helpers stay in
 * a list that is swept on the next OpenURL and on destruction, without waiting for those still
 * running.
 */
#include "engine/services/application_service.h"

#include "engine/core/log.h"
#include "engine/core/trace.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace engine {
namespace {

// Starts the program with its output sent to /dev/null: in control mode standard output carries
// the protocol, and a helper's chatter must never land there.
bool SpawnDetached(const std::vector<std::string>& args, std::vector<int>& launched) {
    std::vector<char*> argv;
    // The pointers borrow the strings in args, which must outlive the spawn call; the cast is
    // needed because the argument array takes non-const pointers.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    launched.push_back(pid);
    return true;
}

}  // namespace

ApplicationService::ApplicationService() = default;

ApplicationService::~ApplicationService() { ReapLaunched(); }

void ApplicationService::Quit() {
    // Set before the handler runs, so a handler that asks quitRequested() already sees true.
    quitRequested_ = true;
    if (quitHandler_) quitHandler_();
}

bool IsLaunchableUrl(const std::string& url) {
    const size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    // A leading letter also rules out "-", so the helper cannot take the address for an option.
    // "mailto:a" passes, while "-x:a" and ":a" fail.
    if (!std::isalpha(static_cast<unsigned char>(url[0]))) return false;
    for (size_t i = 0; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    // This scan covers the whole address, not just the scheme. Bytes above 0x7f pass, so UTF-8
    // text is accepted.
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f;
    });
}

void ApplicationService::OpenURL(const std::string& url) {
    Trace::Emit("url", {{"url", url}});
    ReapLaunched();
    if (!IsLaunchableUrl(url)) {
        Log::Warning("not opening \"" + url + "\": not a web or store address");
        return;
    }
    // Placed after the trace and the check, so a run with launching off still records the address
    // and warns about a refused one.
    if (!launchUrls_) return;
    const std::vector<std::string> args = {"xdg-open", url};
    const bool ok = launcher_ ? launcher_(args) : SpawnDetached(args, launched_);
    if (!ok) Log::Warning("could not open " + url + " (xdg-open is not available)");
}

// Collects helpers that have finished, so they do not linger as zombies.
void ApplicationService::ReapLaunched() {
    std::erase_if(launched_, [](int pid) {
        int status = 0;
        // With WNOHANG, waitpid gives 0 only while the child is still running. Its id means it has
        // been collected, and -1 means it cannot be waited for; both drop the entry.
        return ::waitpid(pid, &status, WNOHANG) != 0;
    });
}

NetworkReachability ApplicationService::internetReachability() const {
    // Offline wins over a forced answer, and a forced answer wins over looking at the interfaces.
    if (offline_) return NetworkReachability::NotReachable;
    if (forced_) return *forced_;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool found = false;
    for (ifaddrs* a = list; a && !found; a = a->ifa_next) {
        const unsigned flags = a->ifa_flags;
        found = a->ifa_addr && (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    ::freeifaddrs(list);
    return found ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

void ApplicationService::DebugLog(const std::string& text) const { Log::Info(text); }

std::string DefaultDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative value is ignored. "/data" gives "/data/skysums"; "data" falls through to HOME.
    if (xdg && *xdg == '/') return std::string(xdg) + "/skysums";
    const char* home = std::getenv("HOME");
    std::string base = home && *home ? home : "";
    if (base.empty()) {
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) base = pw->pw_dir;
    }
    if (base.empty()) base = ".";
    return base + "/.local/share/skysums";
}

}  // namespace engine
