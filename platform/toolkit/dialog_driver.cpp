/*
 * Keeps one process-wide driver pointer behind a mutex; the getter returns its own shared_ptr
 * copy, so a driver replaced meanwhile lives until its holder lets go.
 */
#include "toolkit/dialog_driver.h"

#include <mutex>

namespace moxui {

namespace {

std::mutex& DriverMutex() {
  static std::mutex mutex;
  return mutex;
}

std::shared_ptr<DialogDriver>& InstalledDriver() {
  static std::shared_ptr<DialogDriver> driver;
  return driver;
}

}  // namespace

void SetDialogDriver(std::shared_ptr<DialogDriver> driver) {
  std::lock_guard lock(DriverMutex());
  InstalledDriver() = std::move(driver);
}

std::shared_ptr<DialogDriver> GetDialogDriver() {
  std::lock_guard lock(DriverMutex());
  return InstalledDriver();
}

}  // namespace moxui
