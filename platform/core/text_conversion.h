// Conversions between the narrow text of the toolkit and the UTF-16 text of
// module names, resource names and localised strings.
#pragma once
#include <cstddef>
#include <string>

namespace moxcore::utility {

// Each byte becomes one UTF-16 unit; meant for 7-bit text.
std::u16string AsciiToUTF16(const char* text, size_t length);
// UTF-8 to UTF-16; a malformed sequence becomes U+FFFD.
std::u16string UTF8ToUTF16(const std::string& text);

}  // namespace moxcore::utility

namespace Orrin {

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string MakeStdString(const std::u16string& text);

}  // namespace Orrin
