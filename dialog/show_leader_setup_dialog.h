// Runs the setup dialog over a filled settings record.
#pragma once
#include <cstdint>

#include "entry/host_records.h"

// resultOK when accepted (or no dialog could be shown), resultCancelled when cancelled.
int32_t ShowLeaderSetupDialog(const HostStdParams* hostParams, LeaderSettings* settings);
