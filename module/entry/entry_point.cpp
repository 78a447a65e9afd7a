// The module's one export and its selector table.
#include <algorithm>
#include <iterator>

#include "abi/host_records.h"
#include "abi/selectors.h"
#include "audio/cue_blip_audio.h"
#include "audio/cue_blip_params.h"
#include "dialog/show_leader_setup_dialog.h"
#include "entry/clip_description.h"
#include "entry/frame_services_lookup.h"
#include "entry/request_result.h"
#include "entry/selector_table.h"
#include "entry/suite_registry.h"
#include "requests/frame_request.h"

namespace strobane {

namespace {

constexpr int32_t kCapabilityYes = 1;

// A null record only skips the capability flags; the broker is still registered. Success is
// reported as resultInitAnswer here, not as resultOK.
int32_t OnInit(const HostStdParams* hostParams, intptr_t, void* record) {
  if (auto* init = static_cast<InitRecord*>(record)) {
    std::fill(std::begin(init->capability), std::end(init->capability), kCapabilityYes);
    init->capability44 = kCapabilityYes;
  }
  RegisterSuiteBroker(GetSuiteBroker(hostParams));
  return resultInitAnswer;
}

int32_t OnShutdown(const HostStdParams*, intptr_t, void*) { return resultOK; }

// The host parameters go unused because the suites come from the registry, filled by an earlier
// OnInit or OnGetClipInfo. A null settings pointer is passed on, since RequestFrame turns it into
// resultBadRequest.
int32_t OnGetFrame(const HostStdParams*, intptr_t, void* record) {
  const auto* request = static_cast<const FrameRequest*>(record);
  if (request == nullptr) return resultNoDestination;
  // Errors inside a frame become result codes; nothing is thrown at the host.
  return ResultOfWork([&] { return RequestFrame(LookUpFrameServices(), request, request->settings); },
                      resultDrawFailed);
}

// The record is the CueBlipParams block itself, as DescribeClip stored it in clipData, not the
// ClipInfoRecord around it. Deleting null does nothing, so a clip without a block is accepted.
int32_t OnDisposeClipData(const HostStdParams*, intptr_t, void* record) {
  delete static_cast<CueBlipParams*>(record);
  return resultOK;
}

// An index past the only entry ends the list even without a record, because nothing has to be
// written. Index 0 needs somewhere to write, so null is a bad request there.
int32_t OnGetFileType(const HostStdParams*, intptr_t index, void* record) {
  if (record == nullptr) return index != 0 ? resultNoMoreItems : resultBadRequest;
  return DescribeFileType(index, static_cast<FileTypeRecord*>(record));
}

int32_t OnGetAudio(const HostStdParams*, intptr_t, void* record) {
  return ResultOfWork([&] { return RenderCueBlipAudio(static_cast<const AudioBlockRequest*>(record)); },
                      resultBadRequest);
}

int32_t OnGetPixelFormat(const HostStdParams*, intptr_t index, void* record) {
  if (record == nullptr) return index != 0 ? resultNoMoreItems : resultBadRequest;
  return DescribePixelFormat(index, static_cast<PixelFormatRecord*>(record));
}

int32_t OnFixedReply(const HostStdParams*, intptr_t, void*) { return resultFixedReply; }

// If allocating the clip block throws, clipData keeps the value the host passed in, the broker is
// not registered and the host gets resultOutOfMemory.
int32_t OnGetClipInfo(const HostStdParams* hostParams, intptr_t, void* record) {
  if (record == nullptr) return resultBadRequest;
  return ResultOfWork(
      [&] {
        DescribeClip(static_cast<ClipInfoRecord*>(record));
        // Registering again matters when OnInit found no broker: the registry replaces a null
        // broker with a later one, but keeps the first that is not null.
        RegisterSuiteBroker(GetSuiteBroker(hostParams));
        return resultOK;
      },
      resultInternalError);
}

// Works in two steps. A call without a settings block only reports the size such a block needs; a
// call with one shows the dialog on it. Exceptions from the dialog pass through here and are
// turned into result codes in xImportEntry.
int32_t OnSetupDialog(const HostStdParams*, intptr_t, void* record) {
  auto* dialogRecord = static_cast<SettingsDialogRecord*>(record);
  if (dialogRecord == nullptr) return resultBadRequest;
  LeaderSettings* settings = dialogRecord->settings;
  if (settings == nullptr) {
    dialogRecord->settingsSize = sizeof(LeaderSettings);
    return resultOK;
  }
  // A zeroed block gets the defaults before the dialog opens, while one already marked initialised
  // keeps its values.
  if (settings->initialised == 0) FillDefaultSettings(*settings);
  return ShowLeaderSetupDialog(LookUpFrameServices(), settings);
}

constexpr SelectorEntry kSelectorTable[] = {
    {selInit, "selInit", OnInit},
    {selShutdown, "selShutdown", OnShutdown},
    {selGetFrame, "selGetFrame", OnGetFrame},
    {selDisposeClipData, "selDisposeClipData", OnDisposeClipData},
    {selGetFileType, "selGetFileType", OnGetFileType},
    {selGetAudio, "selGetAudio", OnGetAudio},
    {selGetPixelFormat, "selGetPixelFormat", OnGetPixelFormat},
    {selFixedReply, "selFixedReply", OnFixedReply},
    {selGetClipInfo, "selGetClipInfo", OnGetClipInfo},
    {selSetupDialog, "selSetupDialog", OnSetupDialog},
};

}  // namespace

// The count pointer must not be null. The table has static storage, so the returned pointer stays
// valid while the module is loaded.
const SelectorEntry* SelectorTable(size_t* count) {
  *count = std::size(kSelectorTable);
  return kSelectorTable;
}

// The first matching entry wins, so each selector must appear only once in the table: a second
// entry for it would never be reached.
int32_t DispatchSelector(int32_t selector, const HostStdParams* hostParams, intptr_t index, void* record) {
  for (const SelectorEntry& entry : kSelectorTable) {
    if (entry.selector == selector) return entry.handler(hostParams, index, record);
  }
  return resultUnsupported;
}

}  // namespace strobane

// The export stays at global scope with C linkage: hosts look it up by name.
extern "C" __attribute__((visibility("default"))) int32_t xImportEntry(int32_t selector,
                                                                       const HostStdParams* hostParams, intptr_t index,
                                                                       void* record) {
  // A C++ exception must not unwind into a host that may not be C++: what
  // the dialog toolkit raises becomes a result code here.
  try {
    // Handlers that wrap their own work answer first with their more specific code. This wrapper
    // maps the standard exceptions of the others, and the catch-all below takes types not derived
    // from std::exception.
    return strobane::ResultOfWork([&] { return strobane::DispatchSelector(selector, hostParams, index, record); },
                                  resultInternalError);
  } catch (...) {
    return resultInternalError;
  }
}
