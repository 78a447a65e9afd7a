// What MLT finds in the module folder: the producer service "strobane" and
// the metadata file editors read to show its parameters.
#include <framework/mlt.h>

#include <string>

#include "mlt/strobane_producer.h"

namespace {

constexpr char kService[] = "strobane";

mlt_properties Metadata(mlt_service_type, const char*, void* file) {
  const std::string path = std::string(mlt_environment("MLT_DATA")) + "/strobane/" + static_cast<const char*>(file);
  return mlt_properties_parse_yaml(path.c_str());
}

}  // namespace

extern "C" __attribute__((visibility("default"))) MLT_REPOSITORY {
  MLT_REGISTER(mlt_service_producer_type, kService, strobane_mlt::CreateStrobaneProducer);
  MLT_REGISTER_METADATA(mlt_service_producer_type, kService, Metadata, const_cast<char*>("producer_strobane.yml"));
}
