// The records the host passes with each selector. Byte-packed, little-endian.
// Offsets are those of the host's 32-bit layout; in the 64-bit build every
// pointer is 8 bytes and the fields after it move, as the second column of
// offsets below says. Both layouts are checked by static_asserts.
#pragma once
#include <cstddef>
#include <cstdint>

#include "abi/leader_settings.h"
#include "frames/host_suites.h"
#include "frames/tpix.h"

// Overlays typed fields on memory whose layout the host dictates, one struct for each selector
// that exchanges a record. Unnamed stretches are held by reserved arrays, so changing any array's
// length shifts everything behind it. Field numbers in names such as reserved52 are 32-bit
// offsets, even where the 64-bit position differs. The asserts at the end stop the build when a
// field moves, and also pin types declared in the frames headers. CueBlipParams stays incomplete
// because the records hold only pointers to it.
struct CueBlipParams;

#pragma pack(push, 1)
// The offset columns are laid out by hand.
// clang-format off

// Selector 0.
struct InitRecord {
  // Six 4-byte words, which put capability at 24.
  int32_t reserved0[6];
  int32_t capability[4];  // 24, 28, 32, 36: written 1
  int32_t reserved40;     // 40: not written
  int32_t capability44;   // 44: written 1
};

// Selector 14.
struct FileTypeRecord {
  uint32_t fileType;        // 0
  uint8_t reserved4[8];     // 4..11: not written
  char name[256];           // 12
  char extension[32];       // 268
  uint8_t reserved300[256]; // 300
};

// Selector 27.
struct PixelFormatRecord {
  int32_t reserved0;
  uint32_t pixelFormat;  // 4
};

// Selector 38.                           x86  x64
struct SettingsDialogRecord {
  LeaderSettings* settings;  //            0    0
  int32_t settingsSize;      //            4    8
};

// Selector 37.                           x86  x64
struct ClipInfoRecord {
  // Two flags and ten reserved bytes bring depth to 12; its 2 bytes and the next 18 reach flag32
  // at 32.
  uint8_t flag0;                 //        0
  uint8_t flag1;                 //        1
  uint8_t reserved2[10];
  uint16_t depth;                //       12
  uint8_t reserved14[18];
  uint8_t flag32;                //       32
  // Runs from 33 to 161, so timeScale lands on 162, which is not a multiple of 4. Without byte
  // packing the compiler would pad it to 164.
  uint8_t reserved33[129];
  int32_t timeScale;             //      162
  int32_t sampleSize;            //      166
  int32_t duration;              //      170
  int32_t word174;               //      174
  float sampleRate;              //      178
  int32_t word182;               //      182
  int64_t audioDuration;         //      186
  int32_t word194;               //      194
  // The record's only pointer comes last, so no other field's offset depends on pointer width;
  // only the total size does, 202 or 206 bytes.
  CueBlipParams* clipData;       //      198  198
};

// Selector 5.                            x86  x64
struct FrameRequest {
  uint8_t reserved0[48];
  void* destination;             //       48   48
  // Starts right after the pointer, at 52 or 56, and its 16 bytes lead to timeScale at 68 or 72.
  uint8_t reserved52[16];        // x64: 56
  int32_t timeScale;             //       68   72
  uint8_t reserved72[12];
  int32_t frameTime;             //       84   88
  uint8_t reserved88[4];
  LeaderSettings* settings;      //       92   96
  // Two pointers now lie ahead, so the shift grows from 4 to 8 bytes: 96 + 136 = 232, and 104 +
  // 136 = 240.
  uint8_t reserved96[136];       // x64: 104
  TPixHandle frame;              //      232  240
};

// Selector 25.                           x86  x64
struct AudioBlockRequest {
  int64_t position;              //        0    0
  uint32_t sampleCount;          //        8    8
  // Sits at 12 in both builds; natural 64-bit alignment would move it to 16, so packing matters
  // here too.
  float** buffers;               //       12   12
  CueBlipParams* params;         //       16   20
  LeaderSettings* settings;      //       20   28
};

// clang-format on
#pragma pack(pop)

#if defined(__i386__)
#define STROBANE_OFFSET(x86, x64) (x86)
#else
// Any target that does not define __i386__ is checked against the 64-bit column.
#define STROBANE_OFFSET(x86, x64) (x64)
#endif

static_assert(offsetof(InitRecord, capability) == 24);
static_assert(offsetof(InitRecord, reserved40) == 40);
static_assert(offsetof(InitRecord, capability44) == 44);

static_assert(offsetof(FileTypeRecord, name) == 12);
static_assert(offsetof(FileTypeRecord, extension) == 268);
static_assert(offsetof(FileTypeRecord, reserved300) == 300);
// 300 + 256 = 556; this also catches a change to the trailing array, which no offset check would
// notice.
static_assert(sizeof(FileTypeRecord) == 556);

static_assert(offsetof(PixelFormatRecord, pixelFormat) == 4);

static_assert(offsetof(SettingsDialogRecord, settingsSize) == STROBANE_OFFSET(4, 8));

static_assert(offsetof(ClipInfoRecord, depth) == 12);
static_assert(offsetof(ClipInfoRecord, flag32) == 32);
static_assert(offsetof(ClipInfoRecord, timeScale) == 162);
static_assert(offsetof(ClipInfoRecord, sampleSize) == 166);
static_assert(offsetof(ClipInfoRecord, duration) == 170);
static_assert(offsetof(ClipInfoRecord, word174) == 174);
static_assert(offsetof(ClipInfoRecord, sampleRate) == 178);
static_assert(offsetof(ClipInfoRecord, word182) == 182);
static_assert(offsetof(ClipInfoRecord, audioDuration) == 186);
static_assert(offsetof(ClipInfoRecord, word194) == 194);
static_assert(offsetof(ClipInfoRecord, clipData) == 198);

static_assert(offsetof(FrameRequest, destination) == 48);
static_assert(offsetof(FrameRequest, timeScale) == STROBANE_OFFSET(68, 72));
static_assert(offsetof(FrameRequest, frameTime) == STROBANE_OFFSET(84, 88));
static_assert(offsetof(FrameRequest, settings) == STROBANE_OFFSET(92, 96));
static_assert(offsetof(FrameRequest, frame) == STROBANE_OFFSET(232, 240));

static_assert(offsetof(AudioBlockRequest, sampleCount) == 8);
static_assert(offsetof(AudioBlockRequest, buffers) == 12);
static_assert(offsetof(AudioBlockRequest, params) == STROBANE_OFFSET(16, 20));
static_assert(offsetof(AudioBlockRequest, settings) == STROBANE_OFFSET(20, 28));

static_assert(offsetof(TPixRecord, rowbytes) == 16);
static_assert(offsetof(TPixRecord, pixels) == 24);
static_assert(offsetof(HostStdParams, services) == 8);
static_assert(offsetof(HostServices, utilities) == 16);
// 28 and 56 are both seven pointer widths, 7 x 4 and 7 x 8.
static_assert(offsetof(HostUtilityFunctions, GetSuiteBroker) == STROBANE_OFFSET(28, 56));
