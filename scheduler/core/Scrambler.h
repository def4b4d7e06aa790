// Credentials kept in the INI files (run-as, logon and e-mail user names,
// passwords and domains) are stored scrambled, never as typed. The form is
// shared with the tray runner and the companion programs (docs/scheduler-core.md):
// one key character, then every character of the text shifted along the
// alphabet by the key's position, or "^" and the character itself when it is
// not in the alphabet. Scrambling only hides the text from a casual look; the
// values must never be logged or shown.
#pragma once

#include <string>

namespace scheduler {

// Each digit and Latin letter once; positions count from 1. Every reader and
// writer of the stored values uses this order.
inline constexpr char ScrambleAlphabet[] = "8baR0K2s1hkutWFyZpQUJvcXM7OiAod5emrGY96NLPfCSDIB3gq4nzTxEjVwHl";
inline constexpr int ScrambleAlphabetLength = 62;

// A fresh random key (1..60) on every call, so the same text is stored
// differently from one save to the next. The empty text stays empty.
std::string ScrambleText(const std::string& text);
// The same with a given key (1..60; any other is brought into that range).
std::string ScrambleTextWithKey(const std::string& text, int key);
// Never fails: a first character outside the alphabet means no shift, a "^"
// at the end adds nothing and other characters outside the alphabet are dropped.
std::string UnscrambleText(const std::string& scrambled);

} // namespace scheduler
