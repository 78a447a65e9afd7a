// Kdenlive's generator file read as Kdenlive reads it: a <generator> whose
// tag is the MLT producer, with a name and description for the generator
// list, and typed <parameter>s, each a property of the producer's metadata
// whose default the producer reads as its own default.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "mlt/producer_parameters.h"

namespace adapter_test {
namespace {

// Owns the parsed tree and frees it with xmlFreeDoc. The nodes that root() and the helpers below
// walk belong to that tree, so they are valid only while this object lives.
struct XmlDocument {
  std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc{nullptr, xmlFreeDoc};
  // A file that cannot be parsed leaves doc null, which root() passes on as nullptr for SetUp to
  // report. XML_PARSE_NONET keeps the parser off the network.
  explicit XmlDocument(const char* path) : doc(xmlReadFile(path, nullptr, XML_PARSE_NONET), xmlFreeDoc) {}
  xmlNode* root() const { return doc ? xmlDocGetRootElement(doc.get()) : nullptr; }
};

std::string Attribute(xmlNode* node, const char* name) {
  // xmlGetProp answers an allocated copy, so it is turned into a string and released with xmlFree.
  // A missing attribute reads the same as an empty one.
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  if (value == nullptr) return {};
  std::string text(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return text;
}

bool Named(xmlNode* node, const char* name) {
  // The node type is tested first because the white space between elements also appears among the
  // children, as text nodes.
  return node->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// The text of the first child element 'name', as Kdenlive's
// firstChildElement(name).text().
std::string ChildText(xmlNode* node, const char* name) {
  for (xmlNode* child = node->children; child != nullptr; child = child->next) {
    if (!Named(child, name)) continue;
    xmlChar* content = xmlNodeGetContent(child);
    std::string text(reinterpret_cast<const char*>(content));
    xmlFree(content);
    return text;
  }
  return {};
}

struct GeneratorParameter {
  std::string type, defaultValue, title;
};

struct MetadataParameter {
  std::string type, defaultValue;
};

std::map<std::string, MetadataParameter> ProducerParameters(mlt_properties metadata) {
  std::map<std::string, MetadataParameter> parameters;
  // The list is a property set nested in the metadata, which keeps ownership: nothing is closed
  // here. Metadata without it gives an empty map.
  auto list = static_cast<mlt_properties>(mlt_properties_get_data(metadata, "parameters", nullptr));
  for (int i = 0; list != nullptr && i < mlt_properties_count(list); ++i) {
    auto p = static_cast<mlt_properties>(mlt_properties_get_data_at(list, i, nullptr));
    parameters[mlt_properties_get(p, "identifier")] = {mlt_properties_get(p, "type"), mlt_properties_get(p, "default")};
  }
  return parameters;
}

// Writes a colour as decimal channels, so that a mismatch prints readably: red 51, green 102, blue
// 204, alpha 255 gives "51,102,204,255".
std::string ColourText(mlt_color c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a);
}

class KdenliveGenerator : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here makes GoogleTest skip the test body, so the tests use root() and
    // metadata_ without checking them again.
    ASSERT_NE(generator_.root(), nullptr) << STROBANE_KDENLIVE_GENERATOR << " is not well-formed XML";
    metadata_ = mlt_properties_parse_yaml(STROBANE_MLT_METADATA);
    ASSERT_NE(metadata_, nullptr);
    // Keyed by the name attribute, which is the property name. The <name> child is the title shown
    // to the user.
    for (xmlNode* node = generator_.root()->children; node != nullptr; node = node->next)
      if (Named(node, "parameter"))
        parameters_[Attribute(node, "name")] = {Attribute(node, "type"), Attribute(node, "default"),
                                                ChildText(node, "name")};
  }
  void TearDown() override { mlt_properties_close(metadata_); }

  XmlDocument generator_{STROBANE_KDENLIVE_GENERATOR};
  mlt_properties metadata_ = nullptr;
  std::map<std::string, GeneratorParameter> parameters_;
};

TEST_F(KdenliveGenerator, NamesTheProducerAndTitlesItInTheList) {
  xmlNode* root = generator_.root();
  EXPECT_TRUE(Named(root, "generator"));
  EXPECT_EQ(Attribute(root, "tag"), mlt_properties_get(metadata_, "identifier"));
  // Both sides are C strings, so EXPECT_STREQ compares the text where EXPECT_EQ would compare
  // pointers.
  EXPECT_STREQ(mlt_properties_get(metadata_, "type"), "producer");
  EXPECT_EQ(Attribute(root, "id"), "strobane");
  EXPECT_EQ(ChildText(root, "name"), "Countdown leader");
  EXPECT_GT(ChildText(root, "description").size(), 40u);
}

// Every setting of the leader, and only those: the producer's threads are
// not the leader's, and Kdenlive would store them in the project.
TEST_F(KdenliveGenerator, OffersEachSettingOfTheLeader) {
  // Comparing whole sets catches both a setting the generator lacks and a parameter the producer
  // does not know, whatever their order in the files.
  std::set<std::string> offered, settings;
  for (const auto& [name, p] : parameters_) offered.insert(name);
  for (const auto& [name, p] : ProducerParameters(metadata_))
    if (name != strobane_mlt::kThreadsProperty) settings.insert(name);
  EXPECT_EQ(offered, settings);
}

// Types Kdenlive draws as a colour picker and a check box, matching the
// metadata's; defaults the producer reads as the module's defaults.
TEST_F(KdenliveGenerator, EachParameterHasTheProducersTypeAndDefault) {
  const std::map<std::string, MetadataParameter> producer = ProducerParameters(metadata_);
  // From the metadata's type name to the generator's: "boolean" there is "bool" here. A metadata
  // type outside this table stops the test below.
  const std::map<std::string, std::string> kdenliveType = {{"color", "color"}, {"boolean", "bool"}};
  mlt_properties asked = mlt_properties_new();
  mlt_properties metadataDefaults = mlt_properties_new();
  for (const auto& [name, p] : parameters_) {
    SCOPED_TRACE(name);
    // Must come before producer.at(name), which throws on an unknown name.
    ASSERT_EQ(producer.count(name), 1u) << "not a property of the producer";
    const MetadataParameter& m = producer.at(name);
    ASSERT_EQ(kdenliveType.count(m.type), 1u);
    EXPECT_EQ(p.type, kdenliveType.at(m.type));
    EXPECT_FALSE(p.title.empty());
    mlt_properties_set(asked, name.c_str(), p.defaultValue.c_str());
    mlt_properties_set(metadataDefaults, name.c_str(), m.defaultValue.c_str());
    // Colours are compared after MLT has parsed them, so two spellings of one colour agree:
    // "#3366cc" and "0x3366ccff" both read as 51,102,204,255.
    if (p.type == "color") {
      EXPECT_EQ(ColourText(mlt_properties_get_color(asked, name.c_str())),
                ColourText(mlt_properties_get_color(metadataDefaults, name.c_str())));
    } else {
      EXPECT_TRUE(p.defaultValue == "0" || p.defaultValue == "1") << p.defaultValue;
      EXPECT_EQ(p.defaultValue, m.defaultValue);
    }
  }
  // Read by the producer over settings that differ in every field.
  LeaderSettings other{};
  // Values unlike the defaults, so a property that SettingsFrom did not pick up would show: the
  // wipe would stay 0x123456.
  other.wipeColour = other.backgroundColour = other.lineColour = other.targetColour = other.numeralColour = 0x123456;
  other.initialised = 1;
  other.cueBlipOnOut = 0;
  other.cueBlipOn2 = 0;
  other.cueBlipAtAllSeconds = 1;
  const LeaderSettings fromGenerator = strobane_mlt::SettingsFrom(asked, other);
  const LeaderSettings fromMetadata = strobane_mlt::SettingsFrom(metadataDefaults, other);
  // Covers the whole struct, but would also pass if both calls had left the same field of 'other'
  // standing. The two checks after it therefore name the expected values, one for a colour and one
  // for a switch.
  EXPECT_EQ(std::memcmp(&fromGenerator, &fromMetadata, sizeof fromGenerator), 0);
  EXPECT_EQ(fromGenerator.wipeColour, kDefaultWipeColour);
  EXPECT_EQ(fromGenerator.cueBlipOn2, 1);
  // The clock is read by a function of its own, apart from the settings compared above.
  EXPECT_EQ(strobane_mlt::ClockFrom(asked), strobane_host_common::LeaderClock::kTimecode);
  mlt_properties_close(asked);
  mlt_properties_close(metadataDefaults);
}

}  // namespace
}  // namespace adapter_test
