#include "app/shell/AppDelegate.h"

namespace orv {

AppDelegate::AppDelegate(std::vector<std::string> arguments) : arguments_(std::move(arguments)) {}

void AppDelegate::applicationDidFinishLaunching() {
  launched_ = true;
}

void AppDelegate::applicationWillTerminate() {
  terminated_ = true;
}

} // namespace orv
