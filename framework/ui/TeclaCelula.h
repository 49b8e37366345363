// The key that hands a typed grid cell over to its process: a process's cell handler reads it to tell Enter, Tab or
// Down (a move on) from a cell left by the mouse or another window.
#pragma once

namespace nGradeTecla
{
// The Qt key (Enter, Return, Tab, Backtab, Up, Down) and modifiers of the key press handing the cell over right now; 0
// when the cell goes over without one.
int TeclaConfirmacao();
int ModificadoresConfirmacao();
} // namespace nGradeTecla
