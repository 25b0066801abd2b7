// Little-endian integers out of a byte buffer, as sound file headers store them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine::detail {

inline uint32_t ReadLE(std::string_view bytes, size_t at, int width) {
    uint32_t v = 0;
    for (int i = width - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

inline uint16_t ReadLE16(std::string_view bytes, size_t at) { return static_cast<uint16_t>(ReadLE(bytes, at, 2)); }
inline uint32_t ReadLE32(std::string_view bytes, size_t at) { return ReadLE(bytes, at, 4); }
inline uint64_t ReadLE64(std::string_view bytes, size_t at) {
    return static_cast<uint64_t>(ReadLE32(bytes, at)) | (static_cast<uint64_t>(ReadLE32(bytes, at + 4)) << 32);
}

}  // namespace engine::detail
