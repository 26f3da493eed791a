#pragma once

#include <string>
#include <vector>

namespace orv::testing {

// The README's indented lines that begin with `start` ("bindsym ", "gsettings set "), without
// their indentation: what the README tells the user to type or paste, so that the desktop tests
// set a session up exactly as it reads. The README is the one of the source folder the build was
// configured from.
std::vector<std::string> readmeLines(const std::string& start);

// The README's lines for sway (every indented "bindsym" line), one per line as sway's
// configuration takes them.
std::string readmeSwayLines();

} // namespace orv::testing
