// The host's modal colour picker.
#pragma once
#include <cstdint>
#include <string>

// Shows 'prompt' with the colour at 'initial'; when the user accepts, writes
// the chosen colour word to 'result' (which may be 'initial') and returns
// non-zero. Returns 0, writing nothing, when the user cancels or no dialog
// driver is installed.
__attribute__((visibility("default"))) int32_t trColorPicker(const std::string& prompt, const uint32_t* initial,
                                                             uint32_t* result);
