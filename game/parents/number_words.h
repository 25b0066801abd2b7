// Numbers written out in words in the current language ("forty-seven", "четириесет и седум"),
// from the words the texts files give for 1..19 and the tens and the word that joins them.
#pragma once

#include <string>

namespace game {

// 1..99; any other number comes back as its digits.
std::string NumberInWords(int n);

}  // namespace game
