// The machine's restart through logind: whether it may, then the reboot, each answer awaited from
// the event loop.
#pragma once

#include <QObject>

#include "platform/system.h"

namespace linuxqt {

// Returns once the request is on its way; waiting holds the calls still waiting for an answer,
// which go with it. Throws std::runtime_error when there is no system bus; a later refusal runs
// refused once, with logind's reason.
void requestRestart(QObject& waiting, platform::Shell::RestartRefused refused);

}  // namespace linuxqt
