// The accounting-entry window of one document, shared by the documents of the financial module.
#include "framework/finance/ModuloContabilDocumento.h"

#include "framework/contracts/CriarDMAs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/data/Fields.h"
#include "framework/modules/ExibirModal.h"
#include "framework/modules/PowerParam.h"

namespace
{
// Both the availability check and the creation look the module up by this name, so the two must
// stay on the same constant.
const char *const kModulo = "TnFprDMFPRLCTOCTB";
} // namespace

TnModuloContabilDocumento::TnModuloContabilDocumento(int origem, const QString &instancia,
                                                     const QString &captionCabecalho,
                                                     const QString &dicionarioCabecalho, const QString &captionPessoa)
    : FOrigem(origem), FInstancia(instancia), FCaptionCabecalho(captionCabecalho),
      FDicionarioCabecalho(dicionarioCabecalho), FCaptionPessoa(captionPessoa)
{
}

bool TnModuloContabilDocumento::Disponivel()
{
    return nClasseDisponivel(L(kModulo));
}

IKalvoLancamentoContabil &TnModuloContabilDocumento::Preparar(const QList<QPair<QString, QVariant>> &valores)
{
    // FModulo is a QPointer: it turns null when the module is destroyed elsewhere, and the next
    // call then creates and sets up a new one.
    if (!FModulo) {
        if (!Disponivel())
            throw EnException(L("O módulo de lançamentos contábeis não está disponível."));
        IKalvoLancamentoContabil *ctb = CriarDMAs<IKalvoLancamentoContabil>(L(kModulo), nullptr, FInstancia);
        // The interface is cross-cast to TnComponent because the QPointer holds the component;
        // line by line below, the same object is cast back to the panel or to the interface.
        FModulo = dynamic_cast<TnComponent *>(ctb);
        ctb->SetOrigem(FOrigem);
        if (auto *p = qobject_cast<TnDMPowerParam *>(FModulo.data())) {
            if (!p->EdFindFieldControl(L("pCodigoCabecalho")))
                p->npqPowerParam().Add(
                    {.Alias = L("pCodigoCabecalho"), .Caption = FCaptionCabecalho, .Dicionario = FDicionarioCabecalho});
            if (!FCaptionPessoa.isEmpty() && !p->EdFindFieldControl(L("pCodigoPessoaFin")))
                p->npqPowerParam().Add({.Alias = L("pCodigoPessoaFin"), .Caption = FCaptionPessoa});
        }
    }
    // This runs on each call, not only after creation. An alias the panel lacks is skipped
    // silently, and an item absent from `valores` is not touched here, so pass every value that
    // differs between documents. A null clears the item.
    if (auto *p = qobject_cast<TnDMPowerParam *>(FModulo.data()))
        for (const auto &[alias, v] : valores)
            if (TnpqParamItem *item = p->EdFindFieldControl(alias))
                item->SetAsString(nValor::IsNull(v)                ? QString()
                                  : v.typeId() == QMetaType::QDate ? v.toDate().toString(L("yyyy-MM-dd"))
                                                                   : nValor::AsString(v));
    return *dynamic_cast<IKalvoLancamentoContabil *>(FModulo.data());
}

QString TnModuloContabilDocumento::Gerar(const QList<QPair<QString, QVariant>> &valores)
{
    // An EnException from the set-up, such as a missing module, comes back as text just like one
    // from the generation; an empty string means success. Other exception types pass through.
    try {
        Preparar(valores).GerarContabilizacao();
    } catch (const EnException &ex) {
        return ex.Message();
    }
    return {};
}

void TnModuloContabilDocumento::Abrir(const QList<QPair<QString, QVariant>> &valores)
{
    // Unlike Gerar, errors reach the caller, and a failed load means the window is not shown.
    Preparar(valores).CarregarContabilizacao();
    nExibirModal(*FModulo);
}
