/*
 * Splits paths into segments and returns the first added route whose pattern fits a request, so
 * when two patterns overlap, the one added earlier wins. Patterns and request paths must be split
 * the same way for the comparison to hold.
 */
#include "server/ApiRouter.h"

namespace orv {

std::vector<std::string> ApiRouter::splitPath(const std::string& path) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos)
      slash = path.size();
    // Empty pieces are dropped, so "/api//notes/" gives "api" and "notes", and "/" gives no
    // segments.
    if (slash > start)
      out.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return out;
}

void ApiRouter::add(std::string method, const std::string& pattern, RouteAccess access,
                    RouteHandler handler) {
  routes_.push_back(Route{std::move(method), splitPath(pattern), access, std::move(handler)});
}

const Route* ApiRouter::match(const ApiRequest& request, std::vector<std::string>& params,
                              bool& pathKnown) const {
  pathKnown = false;
  for (const auto& route : routes_) {
    if (route.pattern.size() != request.segments.size())
      continue;
    std::vector<std::string> captured;
    bool same = true;
    for (size_t i = 0; i < route.pattern.size() && same; ++i) {
      const auto& p = route.pattern[i];
      // A bare "{}" has size 2 and is compared as literal text.
      if (p.size() > 2 && p.front() == '{' && p.back() == '}')
        captured.push_back(request.segments[i]);
      else
        same = p == request.segments[i];
    }
    if (!same)
      continue;
    // The search goes on, since a later route may hold this path under the right method;
    // `pathKnown` counts only when nothing is returned.
    if (route.method != request.method) {
      pathKnown = true;
      continue;
    }
    params = std::move(captured);
    // Points into `routes_`, so a later add() can invalidate it.
    return &route;
  }
  return nullptr;
}

} // namespace orv
