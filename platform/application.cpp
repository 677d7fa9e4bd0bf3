// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/application.h"

#include <QCoreApplication>

#include <algorithm>

namespace platform {

namespace {

struct Nesting {
    int now = 0;
    int deepest = 0;
};

Nesting& nesting() {
    static Nesting n;
    return n;
}

} // namespace

void processMessages() {
    Nesting& n = nesting();
    if (n.now >= MaxMessageNesting)
        return;
    struct Level {
        Nesting& n;
        explicit Level(Nesting& counter) : n(counter) {
            ++n.now;
            n.deepest = std::max(n.deepest, n.now);
        }
        ~Level() { --n.now; }
    } level(n);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

int messageNesting() {
    return nesting().now;
}

int deepestMessageNesting() {
    return nesting().deepest;
}

} // namespace platform
