// Locks or unlocks the default collection of the private GNOME Keyring that
// scripts/with-private-keyring.sh starts, for the desktop runs:
//   orv_keyring_control lock|unlock
#include "app/backend/tests/keyring/PrivateKeyring.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc != 2 || (std::strcmp(argv[1], "lock") != 0 && std::strcmp(argv[1], "unlock") != 0)) {
    std::fprintf(stderr, "usage: orv_keyring_control lock|unlock\n");
    return 2;
  }
  const bool lock = std::strcmp(argv[1], "lock") == 0;
  if (!(lock ? orv::test::lockDefaultCollection() : orv::test::unlockDefaultCollection())) {
    std::fprintf(stderr, "the keyring could not be %s\n", lock ? "locked" : "unlocked");
    return 1;
  }
  return 0;
}
