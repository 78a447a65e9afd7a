// The toolkit's error: raised with a severity level, a localisation key and
// two numbers that say where it arose, as the host's own errors are.
#pragma once
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace moxcore::config {

// A value substituted into the localised message ("^0" .. "^3"); empty when unused.
class ReplacementValue {
 public:
  ReplacementValue() = default;
  explicit ReplacementValue(std::string text) : text_(std::move(text)), present_(true) {}
  bool IsEmpty() const { return !present_; }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
  bool present_ = false;
};

class ToolkitError : public std::runtime_error {
 public:
  ToolkitError(int32_t level, std::string key, int32_t area, int32_t code, bool reportToUser,
               std::array<ReplacementValue, 4> replacements);

  int32_t Level() const { return level_; }
  const std::string& Key() const { return key_; }
  int32_t Area() const { return area_; }  // the first number: which part of the toolkit
  int32_t Code() const { return code_; }  // the second number: which failure there
  bool ReportToUser() const { return reportToUser_; }
  const std::array<ReplacementValue, 4>& Replacements() const { return replacements_; }

 private:
  int32_t level_;
  std::string key_;
  int32_t area_;
  int32_t code_;
  bool reportToUser_;
  std::array<ReplacementValue, 4> replacements_;
};

// Raises ToolkitError; its what() is the key's localised English text.
[[noreturn]] void ThrowError(int32_t level, const char* key, int32_t area, int32_t code, bool reportToUser,
                             const ReplacementValue& r0, const ReplacementValue& r1, const ReplacementValue& r2,
                             const ReplacementValue& r3);

}  // namespace moxcore::config
