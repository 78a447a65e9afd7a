#include "dialog/show_leader_setup_dialog.h"

#include "entry/selectors.h"

// Until the dialog exists the settings are accepted as they are.
int32_t ShowLeaderSetupDialog(const HostStdParams*, LeaderSettings*) { return resultOK; }
