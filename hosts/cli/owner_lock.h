// Whose a staged file or staging folder is. Its render holds an exclusive
// flock on it while it runs; the kernel drops that lock when the process
// ends, however it ends (SIGKILL, the OOM killer), so a left-over whose
// lock can be taken belongs to no running render. Unlike a recorded
// process id, a lock cannot be mistaken for a later process that happens
// to reuse the number.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace strobane_cli {

// Locks 'descriptor' (just made under 'path') as its owner; false when the
// path names it no longer (a sweep removed it first): make another.
bool LockAsOwner(int descriptor, const std::string& path);

// Removes the entries of 'folder' ("" for the current one) that 'isOurs'
// names and no running render holds: files, and folders with what is in
// them. Anything that cannot be locked or removed is left as it is.
void RemoveAbandoned(const std::string& folder, const std::function<bool(std::string_view)>& isOurs);

}  // namespace strobane_cli
