// A module for FeatureModule's tests: its entry point's table answers one call.
namespace {

struct ProbeTable {
  int (*twice)(int);
};

const ProbeTable probeTable{[](int n) { return 2 * n; }};

} // namespace

extern "C" __attribute__((visibility("default"))) const void* orvProbeModule() {
  return &probeTable;
}
