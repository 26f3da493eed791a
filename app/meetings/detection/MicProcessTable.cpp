/*
 * Answers from Linux's /proc which names a process goes by and which process is its parent. Both
 * lookups read the files anew at each call and keep nothing, so one shared table can serve several
 * threads at once. A process that exits midway costs some names or the parent, not an exception.
 */
#include "app/meetings/detection/MicProcessTable.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace orv {

namespace {

namespace fs = std::filesystem;

std::string procFile(std::int32_t pid, const char* name) {
  return "/proc/" + std::to_string(pid) + "/" + name;
}

// "app-flatpak-<app id>-<number>.scope" in the process's control group.
std::optional<std::string> flatpakID(std::int32_t pid) {
  std::ifstream in(procFile(pid, "cgroup"));
  std::string line;
  const std::string marker = "app-flatpak-";
  while (std::getline(in, line)) {
    size_t at = line.find(marker);
    if (at == std::string::npos)
      continue;
    std::string rest = line.substr(at + marker.size());
    size_t scope = rest.find(".scope");
    // Searching back from ".scope" keeps the dashes inside an id: "org.a-b.C-123.scope" gives
    // "org.a-b.C".
    size_t dash = rest.rfind('-', scope);
    if (scope != std::string::npos && dash != std::string::npos && dash > 0)
      return rest.substr(0, dash);
  }
  return std::nullopt;
}

class ProcfsTable final : public MicProcessTable {
public:
  std::vector<std::string> names(std::int32_t pid) const override {
    std::vector<std::string> out;
    if (pid <= 0)
      return out;
    if (auto flatpak = flatpakID(pid))
      out.push_back(*flatpak);
    std::error_code error;
    // The overload with an error code does not throw on a link that may not be read.
    fs::path exe = fs::read_symlink(procFile(pid, "exe"), error);
    if (!error && !exe.filename().empty())
      out.push_back(exe.filename().string());
    std::ifstream comm(procFile(pid, "comm"));
    std::string command;
    if (std::getline(comm, command) && !command.empty())
      out.push_back(command);
    return out;
  }

  std::optional<std::int32_t> parent(std::int32_t pid) const override {
    if (pid <= 0)
      return std::nullopt;
    std::ifstream in(procFile(pid, "stat"));
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name may hold spaces and parentheses: the fields follow its last ")".
    size_t close = stat.rfind(')');
    if (close == std::string::npos)
      return std::nullopt;
    std::istringstream fields(stat.substr(close + 1));
    std::string state;
    std::int64_t ppid = 0;
    // The first process has parent 0, which counts as none, so a walk up the ancestors ends there.
    if (!(fields >> state >> ppid) || ppid <= 0 || ppid > INT32_MAX)
      return std::nullopt;
    return std::int32_t(ppid);
  }
};

} // namespace

const MicProcessTable& MicProcessTable::system() {
  static const ProcfsTable table;
  return table;
}

} // namespace orv
