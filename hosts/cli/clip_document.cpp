/*
 * Builds the whole MLT XML text in one string stream from a clip's profile and settings. The
 * producer and the tractor carry the same in and out points, and the tractor's track refers to the
 * producer by its id, so these must change together. The profile's description passes through an
 * escaping helper, colours through their own formatter, and switches become 1 or 0.
 */
#include "cli/clip_document.h"

#include <sstream>

#include "abi/colour_word.h"

namespace strobane_cli {
namespace {

// Works byte by byte, so UTF-8 sequences pass through unchanged. The apostrophe is left alone
// because the result is placed between double quotes.
std::string Escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// The formatted text must end in a zero byte, and it need only live until this statement has
// copied it into the returned string.
std::string Colour(uint32_t word) { return FormatColourWord(word).data(); }

}  // namespace

std::string LeaderClipDocument(const LeaderClip& clip) {
  // LeaderClip starts with a null profile, so the caller must set it before this call.
  const MltProfile& p = *clip.profile;
  const LeaderSettings& s = clip.settings;
  // The out point is inclusive: 264 frames run from 0 to 263, while the length property below
  // keeps the full 264.
  const std::string out = std::to_string(clip.frameCount - 1);
  std::ostringstream xml;
  xml << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
      << "<!-- The Strobane countdown leader as a clip for MLT editors, made by 'strobane clip'\n"
      << "     for the profile " << p.name << ". Add it to a project of that profile. -->\n"
      << "<mlt LC_NUMERIC=\"C\" version=\"7.12.0\" title=\"Strobane countdown leader\" producer=\"leader\">\n"
      << "  <profile description=\"" << Escaped(p.description) << "\" width=\"" << p.width << "\" height=\"" << p.height
      << "\" progressive=\"" << (p.progressive ? 1 : 0) << "\" sample_aspect_num=\"" << p.sampleAspectNum
      << "\" sample_aspect_den=\"" << p.sampleAspectDen << "\" display_aspect_num=\"" << p.displayAspectNum
      << "\" display_aspect_den=\"" << p.displayAspectDen << "\" frame_rate_num=\"" << p.rateNum
      << "\" frame_rate_den=\"" << p.rateDen << "\" colorspace=\"" << p.colorspace << "\"/>\n"
      << "  <producer id=\"strobane\" in=\"0\" out=\"" << out << "\">\n"
      << "    <property name=\"length\">" << clip.frameCount << "</property>\n"
      << "    <property name=\"eof\">pause</property>\n"
      << "    <property name=\"mlt_service\">strobane</property>\n"
      << "    <property name=\"wipe\">" << Colour(s.wipeColour) << "</property>\n"
      << "    <property name=\"background\">" << Colour(s.backgroundColour) << "</property>\n"
      << "    <property name=\"line\">" << Colour(s.lineColour) << "</property>\n"
      << "    <property name=\"target\">" << Colour(s.targetColour) << "</property>\n"
      << "    <property name=\"numeral\">" << Colour(s.numeralColour) << "</property>\n"
      << "    <property name=\"cue_blip_on_out\">" << (s.cueBlipOnOut ? 1 : 0) << "</property>\n"
      << "    <property name=\"cue_blip_on_2\">" << (s.cueBlipOn2 ? 1 : 0) << "</property>\n"
      << "    <property name=\"cue_blip_all\">" << (s.cueBlipAtAllSeconds ? 1 : 0) << "</property>\n"
      << "    <property name=\"real_seconds\">" << (clip.realSeconds ? 1 : 0) << "</property>\n"
      << "  </producer>\n"
      << "  <tractor id=\"leader\" in=\"0\" out=\"" << out << "\">\n"
      << "    <track producer=\"strobane\"/>\n"
      << "  </tractor>\n"
      << "</mlt>\n";
  return xml.str();
}

}  // namespace strobane_cli
