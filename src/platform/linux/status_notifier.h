// What the session bus says of StatusNotifierItem hosts.
#pragma once

namespace linuxqt {

// Whether the session bus's StatusNotifierWatcher has a host registered: Qt then shows its tray
// icons there, menus included, rather than dock them by XEmbed. False without a session bus.
// Does not throw.
bool statusNotifierHostRegistered();

}  // namespace linuxqt
