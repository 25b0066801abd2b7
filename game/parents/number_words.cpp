/*
 * Builds a number from localized parts: 47 joins num.40, num.join and num.7, while 13 and 40 are
 * one text each.
 */
#include "game/parents/number_words.h"

#include "engine/services/services.h"

namespace game {
namespace {

std::string Word(int n) { return engine::Services::Localization().Text("num." + std::to_string(n)); }

}  // namespace

std::string NumberInWords(int n) {
    if (n < 1 || n > 99) return std::to_string(n);
    if (n < 20 || n % 10 == 0) return Word(n);
    return Word(n - n % 10) + engine::Services::Localization().Text("num.join") + Word(n % 10);
}

}  // namespace game
