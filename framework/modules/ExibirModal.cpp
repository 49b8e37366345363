// Showing a module's or process's window modally.
#include "framework/modules/ExibirModal.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Registry.h"

namespace
{
TnExibirModal &Atual()
{
    static TnExibirModal exibir;
    return exibir;
}

TnExibirSemEsperar &SemEsperar()
{
    static TnExibirSemEsperar exibir;
    return exibir;
}
} // namespace

TnExibirModal nSetExibirModal(TnExibirModal exibir)
{
    TnExibirModal anterior = std::move(Atual());
    Atual() = std::move(exibir);
    return anterior;
}

bool nExibirModal(TnComponent &objeto, int largura, int altura)
{
    if (!Atual())
        throw EnException(QStringLiteral("Não há como mostrar a janela de %1 nesta execução.").arg(objeto.ClassName()));
    return Atual()(objeto, largura, altura);
}

TnExibirSemEsperar nSetExibirSemEsperar(TnExibirSemEsperar exibir)
{
    TnExibirSemEsperar anterior = std::move(SemEsperar());
    SemEsperar() = std::move(exibir);
    return anterior;
}

TnJanelaSemEsperar::TnJanelaSemEsperar(TnComponent &objeto)
{
    if (SemEsperar())
        FFechar = SemEsperar()(objeto);
}

TnJanelaSemEsperar::~TnJanelaSemEsperar()
{
    Fechar();
}

void TnJanelaSemEsperar::Fechar()
{
    if (TnFecharJanela fechar = std::move(FFechar)) {
        FFechar = nullptr;
        fechar();
    }
}
