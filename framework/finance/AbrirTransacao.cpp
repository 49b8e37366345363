#include "framework/finance/AbrirTransacao.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Registry.h"
#include "framework/modules/ExibirModal.h"
#include "framework/modules/PowerParam.h"

#include <functional>

namespace
{

// The work area's transaction tab, its editor given its parameters by `preencher` and run.
bool abrirNoEditor(const std::function<void(TnDMPowerParam &)> &preencher)
{
    const QString classeArea = L("TnFprDPAreaTrabalho"), classeEditor = L("TnFprDPTransacao");
    const bool nova = nInstancias(classeArea).isEmpty();
    TnComponent *area = CriarDM(classeArea);
    if (!area)
        throw EnException(L("Classe não registrada: %1").arg(classeArea));
    try {
        // What the area's "btnExTransacao" does, whichever edition shows that button: the editor in its tab. That
        // tab's editor is the one filled and run (an editor of an area closed before may still be about).
        TnComponent *aba = nullptr;
        QMetaObject::invokeMethod(area, "AbrirProcessoEmAba", Qt::DirectConnection, Q_RETURN_ARG(TnComponent *, aba),
                                  Q_ARG(QString, classeEditor), Q_ARG(QString, L("Transação")));
        if (!aba) {
            DestruirDM(area);
            return false;
        }
        auto *p = dynamic_cast<TnDMPowerParam *>(aba);
        if (!p)
            throw EnException(L("Classe não registrada: %1").arg(classeEditor));
        preencher(*p);
        p->ExecutarExterno();
        if (nova)
            nExibirModal(*area, 1000, 700);
    } catch (...) {
        DestruirDM(area);
        throw;
    }
    DestruirDM(area);
    return true;
}

} // namespace

bool nFprAbrirTransacao(int escrit, int acerto, const QDate &dataOper)
{
    if (acerto <= 0)
        return false;
    return abrirNoEditor([&](TnDMPowerParam &p) {
        p.Param(L("pCodigoEscrit")).SetAsInteger(escrit);
        p.Param(L("pCodigoAcerto")).SetAsInteger(acerto);
        p.Param(L("pDataOper")).SetAsString(dataOper.toString(Qt::ISODate));
    });
}

bool nFprNovaTransacaoTitulos(int escrit, int finalidade, const QDate &dataOper, const QString &titulos)
{
    return abrirNoEditor([&](TnDMPowerParam &p) {
        p.Param(L("pCodigoEscrit")).SetAsInteger(escrit);
        p.Param(L("pCodigoAcerto")).SetAsInteger(0);
        p.Param(L("pGerarUmaTransacaoPorTitulo")).SetAsInteger(0);
        p.Param(L("pCodigoPessoaFin")).SetAsInteger(0);
        p.Param(L("pTipoOper")).SetAsInteger(finalidade);
        p.Param(L("pDataOper")).SetAsString(dataOper.toString(Qt::ISODate));
        p.Param(L("pListaTitulosBaixar")).SetAsString(titulos);
    });
}
