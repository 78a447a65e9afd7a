/*
 * Looks up localisation keys in one process-wide table of translations guarded by a mutex, and
 * falls back on the text carried in the key itself.
 */
#include "toolkit/localizer.h"

#include <string_view>

#include "core/text_conversion.h"

namespace moxcore::config {

namespace {

constexpr std::string_view kKeyPrefix = "$$$/";

}  // namespace

Localizer& Localizer::Get() {
  static Localizer localizer;
  return localizer;
}

std::string Localizer::GetLocalizedUTF8(const std::string& key) const {
  if (key.compare(0, kKeyPrefix.size(), kKeyPrefix) != 0) return key;
  const size_t equals = key.find('=');
  // Only the first '=' splits the key, so "$$$/A/B=x=y" has the path "A/B" and the fallback text
  // "x=y".
  const std::string path =
      key.substr(kKeyPrefix.size(), equals == std::string::npos ? std::string::npos : equals - kKeyPrefix.size());
  {
    std::lock_guard lock(mutex_);
    // The result is copied while the lock is held, so a later change to the table cannot touch it.
    if (auto it = translations_.find(path); it != translations_.end()) return it->second;
  }
  return equals == std::string::npos ? path : key.substr(equals + 1);
}

std::u16string Localizer::GetLocalizedString(const char* key) const {
  return moxcore::utility::UTF8ToUTF16(GetLocalizedUTF8(key != nullptr ? key : ""));
}

void Localizer::SetTranslation(const std::string& path, const std::string& utf8Text) {
  std::lock_guard lock(mutex_);
  translations_[path] = utf8Text;
}

void Localizer::ClearTranslations() {
  std::lock_guard lock(mutex_);
  translations_.clear();
}

}  // namespace moxcore::config
