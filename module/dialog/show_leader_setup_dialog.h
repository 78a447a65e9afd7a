// Runs the setup dialog over a filled settings record.
#pragma once
#include <cstdint>
#include <memory>

#include "abi/frame_services.h"
#include "abi/host_records.h"
#include "inkwell/inkwell.h"

namespace strobane {

// resultOK when accepted (or no dialog could be shown), resultCancelled when cancelled.
// Draws with a new supplier of the drawing library for this run alone.
int32_t ShowLeaderSetupDialog(const FrameServices& services, LeaderSettings* settings);

// The same with the run's supplier given; it is released when the run ends,
// however the run ends.
int32_t ShowLeaderSetupDialog(const FrameServices& services, LeaderSettings* settings,
                              std::unique_ptr<moxui::inkwell::SupplierInterface> supplier);

}  // namespace strobane
