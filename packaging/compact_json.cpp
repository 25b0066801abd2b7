// Rewrites JSON files in place without their indentation, for the installed copy of the assets:
// the game reads the same values, in half the space. A file that does not parse is left as it
// is and named, and the tool then ends with 1.
//
//   skysums_compact_json FILE...
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

bool Compact(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json value = nlohmann::json::parse(text.str(), nullptr, false);
    if (!in || value.is_discarded()) {
        std::fprintf(stderr, "skysums_compact_json: %s: not readable JSON, left as it is\n", path.c_str());
        return false;
    }
    const std::string temporary = path + ".compact";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << value.dump() << '\n';
        if (!out.flush()) {
            std::fprintf(stderr, "skysums_compact_json: cannot write %s\n", temporary.c_str());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) std::fprintf(stderr, "skysums_compact_json: cannot replace %s: %s\n", path.c_str(), ec.message().c_str());
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    bool ok = true;
    for (int i = 1; i < argc; ++i) ok = Compact(argv[i]) && ok;
    return ok ? 0 : 1;
}
