/*
 * Plays the host to a module reached through a single entry function, where a selector picks the
 * operation and a record carries its data. Construction starts the module, obtains its settings
 * and has the clip described, in that order; frames and sound are then requested from the finished
 * session. A refused answer becomes a Failure naming the code, so a session that exists has passed
 * every step. The settings and clip data gathered during construction are what the later requests
 * hand back to the module.
 */
#include "common/clip_session.h"

#include <cstring>
#include <mutex>
#include <vector>

#include "abi/selectors.h"
#include "common/hosting_failure.h"
#include "frames/host_suites.h"
#include "toolkit/scripted_dialog_driver.h"

namespace strobane_host_common {
namespace {

// Enumerations end with this answer; a host gives up after a few entries.
constexpr intptr_t kMaxEnumeration = 16;

std::string Code(int32_t result) { return std::to_string(result); }

}  // namespace

// Memory order takes the lowest byte first, otherwise the highest. 0x61706C30 reads "apl0" with
// memoryOrder false and "0lpa" with it true. Bytes outside printable ASCII become '?', so the text
// is fit for a message.
std::string FourCharCodeText(uint32_t code, bool memoryOrder) {
  std::string text(4, ' ');
  for (int i = 0; i < 4; ++i) {
    const int shift = memoryOrder ? 8 * i : 8 * (3 - i);
    const char c = static_cast<char>(code >> shift & 0xFF);
    text[i] = c >= 0x20 && c < 0x7F ? c : '?';
  }
  return text;
}

// The deleter carries its own entry pointer, so the data goes back to the module that made it. The
// module must still be loaded at that moment.
void ClipSession::ClipDataReturn::operator()(CueBlipParams* data) const {
  entry(selDisposeClipData, tpixHostStdParams(), 0, data);
}

ClipSession::ClipSession(EntryFunction entry, const LeaderFormat& format, LeaderClock clock,
                         const LeaderSettings& stored, const std::function<void(LeaderSettings&)>& amend)
    : entry_(entry),
      format_(format),
      timing_(PlanLeaderTiming(format.rate, format.sampleRate, clock)),
      clipData_(nullptr, ClipDataReturn{entry}) {
  // clipData_ is already constructed here, so if a later step throws, any clip data taken by then
  // is still returned.
  Initialise();
  PrepareSettings(stored, amend);
  Describe();
}

int32_t ClipSession::Call(int32_t selector, intptr_t index, void* record) const {
  return entry_(selector, tpixHostStdParams(), index, record);
}

void ClipSession::Initialise() {
  InitRecord init{};
  // Success here is resultInitAnswer, not the resultOK the other selectors give.
  if (const int32_t result = Call(selInit, 0, &init); result != resultInitAnswer)
    throw Failure("the module refused to start (selector 0 answered " + Code(result) + ")");

  bool bgrx = false;
  // The index climbs until the module says there are no more items, or 16 entries have been read.
  // The loop goes on after a match, so an error in a later entry still fails the start.
  for (intptr_t index = 0; index < kMaxEnumeration; ++index) {
    PixelFormatRecord record{};
    const int32_t result = Call(selGetPixelFormat, index, &record);
    if (result == resultNoMoreItems) break;
    if (result != resultOK) throw Failure("the module failed to name its pixel format (answer " + Code(result) + ")");
    bgrx = bgrx || record.pixelFormat == kPixelFormatBgrx;
  }
  if (!bgrx) throw Failure("the module offers no 'bgrx' pixel format");
  description_.pixelFormat = kPixelFormatBgrx;

  FileTypeRecord fileType{};
  if (const int32_t result = Call(selGetFileType, 0, &fileType); result != resultOK)
    throw Failure("the module describes no file type (selector 14 answered " + Code(result) + ")");
  description_.fileType = fileType.fileType;
}

void ClipSession::PrepareSettings(const LeaderSettings& stored, const std::function<void(LeaderSettings&)>& amend) {
  // With no settings pointer in the record, this first call only asks for the size. It must match
  // before the second call lets the module write into settings_, or the two sides would disagree
  // on the layout.
  SettingsDialogRecord query{};
  if (const int32_t result = Call(selSetupDialog, 0, &query); result != resultOK)
    throw Failure("the module did not give its settings size (selector 38 answered " + Code(result) + ")");
  if (query.settingsSize != static_cast<int32_t>(sizeof(LeaderSettings)))
    throw Failure("the module's settings record is " + std::to_string(query.settingsSize) + " bytes; this host knows " +
                  std::to_string(sizeof(LeaderSettings)));
  settings_ = stored;
  SettingsDialogRecord dialog{};
  dialog.settings = &settings_;
  // No one sits at the dialog: a scripted driver with no actions accepts it
  // as soon as it opens, so the record comes back as the module filled it.
  // The driver is the process's: clips set up on several threads at once
  // take turns with it.
  static std::mutex driverTurn;
  // Declared before the scoped driver, so the driver is removed before the next thread gets its
  // turn.
  std::unique_lock turn(driverTurn);
  const moxui::ScopedDialogDriver acceptAtOnce(
      std::make_shared<moxui::ScriptedDialogDriver>(std::vector<moxui::ScriptedAction>{}));
  const int32_t result = Call(selSetupDialog, 0, &dialog);
  if (result == resultCancelled) throw Failure("the setup dialog was cancelled");
  if (result != resultOK) throw Failure("the module's setup failed (selector 38 answered " + Code(result) + ")");
  // Runs with the turn still held and the scripted driver still in place, so 'amend' must not
  // construct another ClipSession: the mutex is not recursive.
  amend(settings_);
}

void ClipSession::Describe() {
  ClipInfoRecord info{};
  info.timeScale = timing_.clipRate.timeScale;
  info.sampleSize = timing_.clipRate.sampleSize;
  info.sampleRate = static_cast<float>(timing_.clipSampleRate.value());
  const int32_t result = Call(selGetClipInfo, 0, &info);
  // Taken into ownership before the result is checked, so data handed over with a failing answer
  // is still returned.
  clipData_.reset(info.clipData);
  if (result != resultOK)
    throw Failure("the module could not describe the clip (selector 37 answered " + Code(result) + ")");
  if (info.clipData == nullptr) throw Failure("the module gave no clip data");
  // A clip without sound is accepted (audio duration 0), one without picture is not.
  if (info.duration <= 0 || info.audioDuration < 0) throw Failure("the module describes an empty clip");
  description_.duration = info.duration;
  description_.audioDuration = info.audioDuration;
  description_.frameCount = FramesWithin(info.duration, timing_.clipRate);
}

void ClipSession::RequestFrameAt(const ExactTime& time, TPixHandle frame) const {
  FrameRequest request;
  // Fields not set below reach the module as zeros.
  std::memset(&request, 0, sizeof request);
  request.destination = tpixGetPixels(frame);
  request.timeScale = time.timeScale;
  request.frameTime = time.units;
  request.settings = const_cast<LeaderSettings*>(&settings_);
  request.frame = frame;
  if (request.destination == nullptr) throw Failure("a frame buffer without pixels");
  if (const int32_t result = Call(selGetFrame, 0, &request); result != resultOK)
    throw Failure("the module could not draw the frame at " + std::to_string(time.units) + "/" +
                  std::to_string(time.timeScale) + " s (answer " + Code(result) + ")");
}

void ClipSession::RequestFrame(int64_t index, TPixHandle frame) const {
  // Frame n starts at n * sampleSize / timeScale seconds: at 30000/1001, frame 3 is asked for as
  // 3003/30000.
  RequestFrameAt({timing_.clipRate.timeScale, static_cast<int32_t>(index * timing_.clipRate.sampleSize)}, frame);
}

void ClipSession::RequestAudio(int64_t position, uint32_t count, float* samples) const {
  float* buffers[1] = {samples};
  AudioBlockRequest request;
  std::memset(&request, 0, sizeof request);
  request.position = position;
  request.sampleCount = count;
  request.buffers = buffers;
  request.params = clipData_.get();
  request.settings = const_cast<LeaderSettings*>(&settings_);
  if (const int32_t result = Call(selGetAudio, 0, &request); result != resultOK)
    throw Failure("the module could not make sound at sample " + std::to_string(position) + " (answer " + Code(result) +
                  ")");
}

}  // namespace strobane_host_common
