#pragma once
// Polite stops: SIGINT (Ctrl-C) and SIGTERM (timeout, a service manager, a CI runner) ask the main
// loop to end at the end of the frame, so the game saves, prints its figures and exits as after a
// quit. A second signal of either kind ends the process at once, for a game that is stuck.
// SIGUSR1 asks for the frame figures to start afresh, so that a measurement can leave start-up out.
namespace rv::stopsignals {

/// Catches SIGINT, SIGTERM and SIGUSR1 until Uninstall(); a stop asked before is forgotten.
void Install();
/// Puts back what handled them before.
void Uninstall();
/// The signal that asked for a stop since Install(), or 0.
int Requested();
/// True once after each SIGUSR1 since Install(): the frame figures are to start afresh.
bool TakeFreshStart();

}  // namespace rv::stopsignals
