// Threads that work beside the one that makes them.
//
// A new thread starts on the processor of the thread that made it, and the
// two share it until the system moves one of them: for a thread of a few
// milliseconds, most of its life.  Called first thing on the new thread with
// the processor its maker was on, LeaveProcessor moves it to the others at
// once (where it may use others).
#pragma once

namespace pinora {

// The processor the calling thread runs on; -1 when that is not known.
int CurrentProcessor();

// Keeps the calling thread off processor from now on, unless it is the only
// one the thread may use.
void LeaveProcessor(int processor);

} // namespace pinora
