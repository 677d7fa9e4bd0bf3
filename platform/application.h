// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

namespace platform {

// Handles every event waiting in the queue, paints included, and returns when it is empty.
//
// Handlers that call this run the handlers of queued input inside themselves, and those
// may call it again. A burst of input (fast key repeat on a slow machine, a macro tool)
// would nest that once per queued event until the stack runs out, so beyond
// MaxMessageNesting levels it returns at once: the queue is then worked off by the
// levels below, one event after the other, instead of one inside the other.
void processMessages();

inline constexpr int MaxMessageNesting = 16;

// How deep processMessages is nested right now, and the deepest it has been in this run.
int messageNesting();
int deepestMessageNesting();

} // namespace platform
