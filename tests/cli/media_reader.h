// Reads a rendered file back with the FFmpeg libraries: its streams, every
// decoded picture as 8-bit RGB, and its sound as float samples.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace host_test {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // top row first, 3 bytes a pixel
  Rgb At(int x, int y) const;
};

struct VideoFacts {
  bool present = false;
  std::string codec;
  std::string pixelFormat;
  int profile = -1;
  int width = 0;
  int height = 0;
  int aspectNum = 0, aspectDen = 0;                           // sample aspect ratio from the stream or codec parameters
  int rateNum = 0, rateDen = 0;                               // average frame rate
  std::string colourSpace, primaries, transfer, colourRange;  // FFmpeg's names: "bt709", "smpte170m", "tv"
  std::string timecode;                                       // the video stream's (a .mkv TIMECODE tag), first frame
  bool timecodeTrack = false;                                 // a tmcd track (.mov, .mp4)
  std::string trackTimecode;                                  // that track's first frame
  int fieldOrder = 0;                                         // AVFieldOrder: 1 progressive, 0 unknown
  int64_t frames = 0;                                         // decoded
  double seconds = 0;                                         // end of the last frame: last pts + one frame
  double startSeconds = -1;                                   // the stream's first timestamp
};

struct AudioFacts {
  bool present = false;
  std::string codec;
  int sampleRate = 0;
  int channels = 0;
  std::string channelLayout;  // "stereo", "5.1"; empty when the file names none
  int bitsPerSample = 0;
  double startSeconds = -1;
  std::vector<float> samples;        // channel 0, decoded
  std::vector<double> channelPeaks;  // each channel's largest magnitude
};

struct Media {
  VideoFacts video;
  AudioFacts audio;
  std::vector<Picture> pictures;  // only the frames asked for, in the order asked
};

// Decodes the whole file; keeps the pictures of 'keepFrames' (decoded order).
Media ReadMedia(const std::string& path, const std::vector<int64_t>& keepFrames = {});

// A PNG file's pHYs chunk as libpng reads it, CRC checked.
struct PngPhysical {
  bool present = false;
  uint32_t across = 0, down = 0;  // pixels per unit
  int unit = -1;                  // 0: unknown (aspect only), 1: metre
  double pixelAspect = 0;         // a pixel's width over its height, libpng's reading
};
PngPhysical ReadPngPhysical(const std::string& path);

// Sample index of the first sample whose magnitude exceeds 'threshold', or -1.
int64_t FirstAbove(const std::vector<float>& samples, float threshold, int64_t from = 0);
int64_t LastAbove(const std::vector<float>& samples, float threshold);

bool Near(const Rgb& a, const Rgb& b, int tolerance);
Rgb FromHex(uint32_t rgb);  // 0xRRGGBB

}  // namespace host_test
