/*
 * Scrambles and unscrambles stored text with a shift over ScrambleAlphabet. The key's position is
 * written first as a character, and every alphabet character then moves forward by it, wrapping
 * around. Unscrambling reads that first character back and shifts the other way.
 */
#include "core/Scrambler.h"

#include <random>
#include <string_view>

namespace scheduler {

// Keeps the length constant equal to the literal's length; sizeof counts the terminator, hence the
// + 1.
static_assert(sizeof(ScrambleAlphabet) == ScrambleAlphabetLength + 1);

namespace {

constexpr std::string_view kAlphabet(ScrambleAlphabet, ScrambleAlphabetLength);

// 1-based position in the alphabet, 0 when absent.
int PositionOf(char c) {
    size_t at = kAlphabet.find(c);
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

char AtPosition(int position) {
    return kAlphabet[static_cast<size_t>(position - 1)];
}

int RandomKey() {
    static std::mt19937 generator{std::random_device{}()};
    return std::uniform_int_distribution<int>(1, 60)(generator);
}

} // namespace

std::string ScrambleText(const std::string& text) {
    return ScrambleTextWithKey(text, RandomKey());
}

std::string ScrambleTextWithKey(const std::string& text, int key) {
    if (text.empty()) return {};
    // Folds any key into 1..60: 0 becomes 60, and 61 becomes 1.
    key = (key - 1) % 60;
    if (key < 0) key += 60;
    key += 1;
    std::string out;
    out.reserve(text.size() + 1);
    out += AtPosition(key);
    for (char c : text) {
        int p = PositionOf(c);
        if (p == 0) {
            out += '^';
            out += c;
            continue;
        }
        p += key;
        // One subtraction suffices since p ≤ 62 and key ≤ 60: position 55 with key 10 gives 65,
        // stored as 3.
        if (p > ScrambleAlphabetLength) p -= ScrambleAlphabetLength;
        out += AtPosition(p);
    }
    return out;
}

std::string UnscrambleText(const std::string& scrambled) {
    if (scrambled.empty()) return {};
    int key = PositionOf(scrambled[0]);
    std::string out;
    out.reserve(scrambled.size());
    for (size_t i = 1; i < scrambled.size(); ++i) {
        char c = scrambled[i];
        if (c == '^') {
            if (++i < scrambled.size()) out += scrambled[i];
            continue;
        }
        int b = PositionOf(c);
        if (b == 0) continue;
        b -= key;
        // Reverses the wrap: 3 with key 10 gives -7, which becomes 55 again.
        if (b < 1) b += ScrambleAlphabetLength;
        out += AtPosition(b);
    }
    return out;
}

} // namespace scheduler
