// The desktop program's way of showing a module's window, modally or without waiting.
#pragma once

class QWidget;

// Installs the modal presenter (framework/modules/ExibirModal.h) that shows
// processes in their process window and entities and browses in their form
// inside a dialog with OK and Cancel, over `principal` (may be null), and the
// presenter of windows shown without waiting (nInstalarExibirSemEsperarQt).
// The program installs them at start; tests keep their scripted presenter.
void nInstalarExibirModalQt(QWidget *principal = nullptr);
// Windows shown without waiting (TnJanelaSemEsperar): a process in its process
// window, an entity or browse in its form, a window of its own over
// `principal`, drawn before the caller goes on and taken down without a
// question when closed.
void nInstalarExibirSemEsperarQt(QWidget *principal = nullptr);
