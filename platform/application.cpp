// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/application.h"

#include <QCoreApplication>

namespace platform {

// Posted events are dispatched first, then one processing pass handles the rest.
void processMessages() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace platform
