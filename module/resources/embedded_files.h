// Data files linked into the module at build time.
#pragma once
#include <vector>

namespace strobane {

enum class EmbeddedKind { kBitmap, kLayoutScript };

struct EmbeddedFile {
  EmbeddedKind kind;
  const char* name;  // upper case
  const unsigned char* begin;
  const unsigned char* end;
};

std::vector<EmbeddedFile> EmbeddedFiles();

}  // namespace strobane
