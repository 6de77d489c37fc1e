#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "components/memo.h"

// What the editor lets the user put in, as its settings say.
struct TInputRules {
  bool wantReturns = true;
  // In UTF-16 code units, as the stored setting counts; 0 is no limit.
  int maxLength = 0;
  TEditCharCase charCase = ecNormal;
};

// What goes in of text that the user types or pastes: in the letter case asked for, with LF line
// breaks as the screen holds them, and cut where it would take more than `room` code units of the
// text, where each line break is CR LF (never inside a character or a line break). No room given:
// no limit.
std::string AdmittedText(std::string_view typed, TEditCharCase charCase,
                         std::optional<std::size_t> room);
