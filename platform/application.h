// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

namespace platform {

// Handles every event waiting in the queue, paints included, and returns when it is empty.
void processMessages();

} // namespace platform
