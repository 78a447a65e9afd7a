/*
 * Reads a whole ELF file into memory and lists the names in its dynamic symbol table that are
 * defined and bound global or weak. The entry point checks the magic and picks the 32-bit or
 * 64-bit structures, and one template walks the sections for either class. Names come in table
 * order, and a file that cannot be opened reads as empty and gives an empty list.
 */
#include "elf_exports.h"

#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

template <class Ehdr, class Shdr, class Sym, int kBind(unsigned char)>
std::vector<std::string> ReadSymbols(const std::vector<char>& file) {
  std::vector<std::string> names;
  if (file.size() < sizeof(Ehdr)) return names;
  Ehdr header;
  std::memcpy(&header, file.data(), sizeof(header));
  // The section table has to lie inside the file before it is copied; an offset of zero means
  // there is none.
  if (header.e_shoff == 0 || header.e_shoff + header.e_shnum * sizeof(Shdr) > file.size()) return names;
  std::vector<Shdr> sections(header.e_shnum);
  std::memcpy(sections.data(), file.data() + header.e_shoff, header.e_shnum * sizeof(Shdr));
  for (const Shdr& section : sections) {
    // sh_link is the index of the section that holds this table's names.
    if (section.sh_type != SHT_DYNSYM || section.sh_link >= sections.size()) continue;
    const Shdr& strings = sections[section.sh_link];
    const size_t count = section.sh_size / sizeof(Sym);
    for (size_t i = 0; i < count; ++i) {
      Sym symbol;
      std::memcpy(&symbol, file.data() + section.sh_offset + i * sizeof(Sym), sizeof(Sym));
      const int binding = kBind(symbol.st_info);
      // Undefined entries are what the library imports.
      if (symbol.st_shndx == SHN_UNDEF || (binding != STB_GLOBAL && binding != STB_WEAK)) continue;
      names.emplace_back(file.data() + strings.sh_offset + symbol.st_name);
    }
  }
  return names;
}

// ELF32_ST_BIND is a macro and cannot be a template argument, so a function wraps it.
int Bind32(unsigned char info) { return ELF32_ST_BIND(info); }
int Bind64(unsigned char info) { return ELF64_ST_BIND(info); }

}  // namespace

std::vector<std::string> DefinedDynamicSymbols(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (file.size() < EI_NIDENT || std::memcmp(file.data(), ELFMAG, SELFMAG) != 0) return {};
  if (file[EI_CLASS] == ELFCLASS32) return ReadSymbols<Elf32_Ehdr, Elf32_Shdr, Elf32_Sym, Bind32>(file);
  return ReadSymbols<Elf64_Ehdr, Elf64_Shdr, Elf64_Sym, Bind64>(file);
}
