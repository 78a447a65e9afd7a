// The names a render stages under beside its output, told apart from every
// other name in the folder. No system calls here.
#pragma once
#include <string>
#include <string_view>

namespace strobane_cli {

// ".NAME.01234567.part": a staged file for the output named 'base' (its
// last part, without folders), the name cut to fit as StagedFile cuts it.
std::string StagedFileName(const std::string& base, unsigned tag);
bool IsStagedFileOf(std::string_view entry, const std::string& base);

// ".strobane-frames-TAG-XXXXXX": a staging folder of the PNG sequence whose
// pattern 'tag' names (16 hex digits).
std::string StagingFolderTemplate(const std::string& tag);
bool IsStagingFolderOf(std::string_view entry, const std::string& tag);

}  // namespace strobane_cli
