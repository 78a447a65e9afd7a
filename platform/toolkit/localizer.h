// moxcore::config::Localizer: turns a localisation key "$$$/path=English"
// into the text to show. A host may install translations by path; without
// one the English text after '=' is shown.
#pragma once
#include <map>
#include <mutex>
#include <string>

namespace moxcore::config {

class Localizer {
 public:
  static Localizer& Get();

  // Text that is not a "$$$/" key is returned as it is; a key without '='
  // returns its path.
  std::u16string GetLocalizedString(const char* key) const;
  std::string GetLocalizedUTF8(const std::string& key) const;

  // path: the part between "$$$/" and '=' ("CorvaneUI/LeaderSetupDialog/Video").
  void SetTranslation(const std::string& path, const std::string& utf8Text);
  void ClearTranslations();

 private:
  Localizer() = default;
  mutable std::mutex mutex_;
  std::map<std::string, std::string> translations_;
};

}  // namespace moxcore::config
