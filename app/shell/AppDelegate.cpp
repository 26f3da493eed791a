#include "app/shell/AppDelegate.h"

#include "app/dictation/TraceLogProbe.h"

#include <cstdlib>
#include <iostream>

namespace orv {

AppDelegate::AppDelegate(std::vector<std::string> arguments) : arguments_(std::move(arguments)) {}

void AppDelegate::applicationDidFinishLaunching() {
  launched_ = true;
  // A diagnostic launch prints its report and ends here.
  if (auto status = TraceLogProbe::runIfAsked(arguments_, std::cout))
    std::exit(*status);
}

void AppDelegate::applicationWillTerminate() {
  terminated_ = true;
}

} // namespace orv
