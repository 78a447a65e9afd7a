// The functions and objects a shared library exports, read from its ELF
// dynamic symbol table.
#pragma once
#include <string>
#include <vector>

// Defined, globally visible dynamic symbols; empty when the file is unreadable.
std::vector<std::string> DefinedDynamicSymbols(const std::string& path);
