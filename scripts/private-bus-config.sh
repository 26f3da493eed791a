#!/usr/bin/env bash
# Writes the configuration of a private session bus into FOLDER and prints its path:
#   private-bus-config.sh FOLDER [SERVICE...]
# The bus may start only the services named (their system service files copied into a service
# folder of its own), the accessibility bus, org.a11y.Bus, and dconf: a desktop portal, keyring
# or other daemon installed on the machine is never started by a test's bus. It listens on a
# socket in FOLDER. The C++ tests' twin is base/testing/PrivateBusConfig.
set -euo pipefail
folder="$1"
shift
mkdir -p "$folder/bus-services"
# The accessibility bus keeps its switch in dconf (in the test's HOME).
for name in "$@" org.a11y.Bus ca.desrt.dconf; do
  for dir in /usr/share/dbus-1/services /usr/local/share/dbus-1/services; do
    if [ -f "$dir/$name.service" ]; then
      cp "$dir/$name.service" "$folder/bus-services/"
      break
    fi
  done
done
cat >"$folder/session-bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <keep_umask/>
  <listen>unix:dir=$folder</listen>
  <auth>EXTERNAL</auth>
  <servicedir>$folder/bus-services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
echo "$folder/session-bus.conf"
