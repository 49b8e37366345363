// The desktop program's way of showing a module's window modally.
#pragma once

class QWidget;

// Installs the modal presenter (framework/modules/ExibirModal.h) that shows
// processes in their process window and entities and browses in their form
// inside a dialog with OK and Cancel, over `principal` (may be null). The
// program installs it at start; tests keep their scripted presenter.
void nInstalarExibirModalQt(QWidget *principal = nullptr);
