// Selectors, result codes and fixed answers of the entry function.
#pragma once
#include <cstdint>

enum Selector : int32_t {
  selInit = 0,
  selShutdown = 1,
  selGetFrame = 5,
  selDisposeClipData = 9,
  selGetFileType = 14,
  selGetAudio = 25,
  selGetPixelFormat = 27,
  selFixedReply = 28,
  selGetClipInfo = 37,
  selSetupDialog = 38,
};

enum Result : int32_t {
  resultOK = 0,
  resultNoDestination = 1,
  resultUnsupported = 3,
  resultDrawFailed = 4,
  resultNoSettings = 5,
  // A frame request whose time scale is 0 or whose settings are missing.
  resultBadRequest = 6,
  // Work inside a selector ran out of memory.
  resultOutOfMemory = 7,
  // An error raised inside a selector's work (the dialog toolkit's own) that
  // would otherwise have left the entry function as an exception.
  resultInternalError = 8,
  resultFixedReply = 100,
  resultCancelled = 300,
  resultNoMoreItems = 301,
  resultInitAnswer = 400,
};

constexpr int32_t resultNoSuiteBroker = 0x21416371;

constexpr uint32_t kFileTypeLead = 0x4C454144;     // 'LEAD'
constexpr uint32_t kPixelFormatBgrx = 0x78726762;  // bytes "bgrx"
