// Showing a module's or process's window modally: the program says how, module code only asks.
#pragma once

#include <functional>

class TnComponent;

// Shows the window of `objeto` modally, `largura` x `altura` pixels centred on
// the main form (0: the window's own size), returns when it is closed and
// answers whether the person confirmed it (OK, or a process run that ended
// without error). The object stays the caller's.
using TnExibirModal = std::function<bool(TnComponent &objeto, int largura, int altura)>;

// Sets how windows are shown (the desktop program sets its own; tests script
// one); answers the one set before.
TnExibirModal nSetExibirModal(TnExibirModal exibir);
// Throws EnException when nobody can show windows (a run without a desktop).
bool nExibirModal(TnComponent &objeto, int largura = 0, int altura = 0);
