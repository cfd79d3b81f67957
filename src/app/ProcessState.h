// Puts every process-wide static of the game back to its process-start value. Tests call it
// between cases that need a fresh process; the game itself never does.
#pragma once

void ResetProcessState();
