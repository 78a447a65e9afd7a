/*
 * Gathers the generated property data and the linked-in files into one list, which LoadedModule
 * registers with the platform's resource functions. Entries point at their bytes instead of owning
 * them, so the sources must outlive the table: the vectors are function-local statics and the
 * files are part of the module.
 */
#include "resources/resource_table.h"

#include <cstddef>

#include "resources/embedded_files.h"
#include "resources/plugin_property_list.h"

namespace strobane {

namespace {

constexpr size_t kBitmapFileHeaderBytes = 14;
// The number of the platform's RT_BITMAP type.
constexpr WORD kBitmapResourceType = 2;

ModuleResource Resource(const char* type, const char* name, WORD language, const void* data, size_t size) {
  return ModuleResource{type, name, language, data, static_cast<DWORD>(size)};
}

}  // namespace

std::vector<ModuleResource> ModuleResourceTable() {
  std::vector<ModuleResource> table;
  // These must stay references: the table keeps data pointers, which would dangle if they pointed
  // into local copies.
  const auto& propertyList = PluginPropertyList();
  const auto& importer = ImporterTypeResource();
  const auto& fileType = FileTypeResource();
  table.push_back(
      Resource("PIPL", MAKEINTRESOURCEA(kPropertyListId), kLanguageNeutral, propertyList.data(), propertyList.size()));
  table.push_back(
      Resource("IMPT", MAKEINTRESOURCEA(kTypeResourceId), kLanguageEnglishUS, importer.data(), importer.size()));
  table.push_back(
      Resource("TYPE", MAKEINTRESOURCEA(kTypeResourceId), kLanguageEnglishUS, fileType.data(), fileType.size()));
  for (const EmbeddedFile& file : EmbeddedFiles()) {
    const unsigned char* data = file.begin;
    size_t size = static_cast<size_t>(file.end - file.begin);
    if (file.kind == EmbeddedKind::kBitmap) {
      // A bitmap resource holds the image without its file header.
      if (size > kBitmapFileHeaderBytes && data[0] == 'B' && data[1] == 'M') {
        // A 1014-byte file becomes a 1000-byte resource. Data without the BM mark is registered
        // whole.
        data += kBitmapFileHeaderBytes;
        size -= kBitmapFileHeaderBytes;
      }
      table.push_back(Resource(MAKEINTRESOURCEA(kBitmapResourceType), file.name, kLanguageNeutral, data, size));
    } else {
      table.push_back(Resource("LOOM", file.name, kLanguageNeutral, data, size));
    }
  }
  return table;
}

}  // namespace strobane
