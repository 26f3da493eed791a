#include "base/SystemAccount.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace orv {

std::string SystemAccount::fullNameFrom(std::string_view gecos, std::string_view login) {
  std::string_view name = gecos.substr(0, gecos.find(','));
  const size_t first = name.find_first_not_of(" \t");
  if (first == std::string_view::npos)
    return {};
  name = name.substr(first, name.find_last_not_of(" \t") - first + 1);
  return name == login ? std::string() : std::string(name);
}

std::string SystemAccount::fullName() {
  const long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
      !found->pw_gecos)
    return {};
  return fullNameFrom(found->pw_gecos, found->pw_name ? found->pw_name : "");
}

} // namespace orv
