// The command is a client of the host-side library: the names of its
// formats, timing, failures and pictures are the command's too.
#pragma once
#include "common/hosting_failure.h"
#include "common/leader_format.h"
#include "common/leader_timing.h"
#include "common/yuv_conversion.h"

namespace strobane_cli {

using strobane_host_common::ExactTime;
using strobane_host_common::Failure;
using strobane_host_common::FrameRate;
using strobane_host_common::FrameSize;
using strobane_host_common::FramesWithin;
using strobane_host_common::LeaderClock;
using strobane_host_common::LeaderFormat;
using strobane_host_common::LeaderTiming;
using strobane_host_common::NominalRateOf;
using strobane_host_common::PixelAspect;
using strobane_host_common::PlanLeaderTiming;
using strobane_host_common::SampleRateRatio;
using strobane_host_common::SamplesBeforeFrame;
using strobane_host_common::YuvConversion;
using strobane_host_common::YuvLayout;
using strobane_host_common::YuvLoops;
using strobane_host_common::YuvMatrix;
using strobane_host_common::YuvPlanes;

}  // namespace strobane_cli
