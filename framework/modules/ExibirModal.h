// Showing a module's or process's window, modally or without waiting: the program says how, module code only asks.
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

// Shows the window of `objeto` without waiting for it and answers what closes it again (empty when nothing was
// shown). The object stays the caller's and must outlive the window.
using TnFecharJanela = std::function<void()>;
using TnExibirSemEsperar = std::function<TnFecharJanela(TnComponent &objeto)>;

// Sets how windows are shown without waiting (the desktop program sets its own); answers the one set before.
TnExibirSemEsperar nSetExibirSemEsperar(TnExibirSemEsperar exibir);

// The window of an object shown while some work runs, closed when this goes (an error included). In a run where
// nobody can show windows (the command line, tests that script none) nothing is shown.
class TnJanelaSemEsperar
{
  public:
    explicit TnJanelaSemEsperar(TnComponent &objeto);
    ~TnJanelaSemEsperar();
    TnJanelaSemEsperar(const TnJanelaSemEsperar &) = delete;
    TnJanelaSemEsperar &operator=(const TnJanelaSemEsperar &) = delete;

    bool Mostrada() const { return static_cast<bool>(FFechar); }
    void Fechar();

  private:
    TnFecharJanela FFechar;
};
