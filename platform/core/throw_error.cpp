/*
 * Builds and throws the toolkit's error. ThrowError passes its arguments to the constructor, which
 * derives the what() text from the key and keeps the key and the replacements themselves for the
 * getters.
 */
#include "core/throw_error.h"

#include <utility>

namespace moxcore::config {

namespace {

// The English text of a "$$$/path=English" key, with "^n" replaced.
std::string MessageOf(const std::string& key, const std::array<ReplacementValue, 4>& replacements) {
  const size_t equals = key.find('=');
  // A key without "=" serves whole as the message.
  std::string text = equals == std::string::npos ? key : key.substr(equals + 1);
  for (size_t i = 0; i < replacements.size(); ++i) {
    if (replacements[i].IsEmpty()) continue;
    const std::string marker = "^" + std::to_string(i);
    // The search resumes behind the inserted text, so a value that contains its own marker cannot
    // loop for ever.
    for (size_t at = text.find(marker); at != std::string::npos;
         at = text.find(marker, at + replacements[i].Text().size())) {
      text.replace(at, marker.size(), replacements[i].Text());
    }
  }
  return text;
}

}  // namespace

// The base class is initialised first, so the message is built before the members move key and
// replacements away.
ToolkitError::ToolkitError(int32_t level, std::string key, int32_t area, int32_t code, bool reportToUser,
                           std::array<ReplacementValue, 4> replacements)
    : std::runtime_error(MessageOf(key, replacements)),
      level_(level),
      key_(std::move(key)),
      area_(area),
      code_(code),
      reportToUser_(reportToUser),
      replacements_(std::move(replacements)) {}

void ThrowError(int32_t level, const char* key, int32_t area, int32_t code, bool reportToUser,
                const ReplacementValue& r0, const ReplacementValue& r1, const ReplacementValue& r2,
                const ReplacementValue& r3) {
  // A std::string must not be built from a null pointer.
  throw ToolkitError(level, key != nullptr ? key : "", area, code, reportToUser, {r0, r1, r2, r3});
}

}  // namespace moxcore::config
