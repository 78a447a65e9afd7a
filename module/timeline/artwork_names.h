// The names the leader asks for its artwork by. Inline constants: each name
// has one address for the life of the module, which frame keys rely on.
#pragma once

namespace strobane {

inline constexpr char kArtworkSplice[] = "splice";
inline constexpr char kArtworkRollLength[] = "rolllen";
inline constexpr char kArtworkPictureColourReel[] = "piccolreel";
inline constexpr char kArtworkSoundRatio[] = "oooo2";
inline constexpr char kArtworkTypeAspect[] = "oooo";
inline constexpr char kArtworkHead[] = "head";
inline constexpr char kArtworkPlanet[] = "planet";
inline constexpr char kArtworkPicture[] = "picture";
inline constexpr char kArtworkUniversal[] = "universal";
inline constexpr char kArtworkCrosses[] = "xxxx";
inline constexpr char kArtwork16Sound[] = "16sound";
inline constexpr char kArtwork35Sound[] = "35sound";
inline constexpr char kArtworkStart[] = "start";
inline constexpr char kArtworkM35[] = "m35";
inline constexpr char kArtworkCF[] = "cf";

}  // namespace strobane
