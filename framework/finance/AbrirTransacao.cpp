/*
 * Opens the work area's transaction tab from other code and loads its editor through parameters.
 * One shared function obtains the area, opens the tab, checks the editor's type and passes both to
 * a callback, then gives the area back on every way out. The two public openers differ in the
 * parameters they set; ExecutarExterno comes after all of them, as it acts on what was set. A new
 * area is shown inside the callback, while it is still held.
 */
#include "framework/finance/AbrirTransacao.h"

#include "framework/contracts/AreaTrabalho.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Registry.h"
#include "framework/modules/ExibirModal.h"
#include "framework/modules/PowerParam.h"

bool nFprComEditorTransacao(const QString &instanciaArea,
                            const std::function<void(TnComponent &area, TnDMPowerParam &editor, bool novaArea)> &fazer)
{
    const QString classeArea = L("TnFprDPAreaTrabalho"), classeEditor = L("TnFprDPTransacao");
    // Must be asked before CriarDM, or the area obtained there could count itself as already open.
    // A named instance is always treated as new.
    const bool nova = instanciaArea.isEmpty() ? nInstancias(classeArea).isEmpty() : true;
    TnComponent *area = CriarDM(classeArea, nullptr, instanciaArea);
    if (!area)
        throw EnException(L("Classe não registrada: %1").arg(classeArea));
    const auto liberar = [&] { DestruirDM(area); };
    try {
        // What the area's "btnExTransacao" does, whichever edition shows that button: the editor in its tab. That
        // tab's editor is the one handed on (an editor of an area closed before may still be about under its name).
        auto *trabalho = dynamic_cast<IKalvoAreaTrabalho *>(area);
        if (!trabalho)
            KalvoDetail::ErroClasseNaoImplementa(classeArea, typeid(IKalvoAreaTrabalho));
        TnComponent *aba = trabalho->AbrirProcessoEmAba(classeEditor, L("Transação"));
        // No tab is an ordinary refusal, answered with false. This return bypasses the catch
        // below, so it releases the area itself.
        if (!aba) {
            liberar();
            return false;
        }
        // A tab of another type throws inside the try, so the area is still released.
        auto *p = dynamic_cast<TnDMPowerParam *>(aba);
        if (!p)
            throw EnException(L("Classe não registrada: %1").arg(classeEditor));
        fazer(*area, *p, nova);
    } catch (...) {
        liberar();
        throw;
    }
    liberar();
    return true;
}

bool nFprAbrirTransacao(int escrit, int acerto, const QDate &dataOper)
{
    // Zero is the code a new transaction is opened with, so it must not pass as a stored one.
    if (acerto <= 0)
        return false;
    return nFprComEditorTransacao(QString(), [&](TnComponent &area, TnDMPowerParam &p, bool nova) {
        p.Param(L("pCodigoEscrit")).SetAsInteger(escrit);
        p.Param(L("pCodigoAcerto")).SetAsInteger(acerto);
        p.Param(L("pDataOper")).SetAsString(dataOper.toString(Qt::ISODate));
        p.ExecutarExterno();
        // Only a new area needs showing; one that was already open just receives the tab.
        if (nova)
            nExibirModal(area, 1000, 700);
    });
}

bool nFprNovaTransacaoTitulos(int escrit, int finalidade, const QDate &dataOper, const QString &titulos)
{
    return nFprComEditorTransacao(QString(), [&](TnComponent &area, TnDMPowerParam &p, bool nova) {
        p.Param(L("pCodigoEscrit")).SetAsInteger(escrit);
        // Zero marks a transaction not stored yet; the titles to settle come in
        // pListaTitulosBaixar.
        p.Param(L("pCodigoAcerto")).SetAsInteger(0);
        p.Param(L("pGerarUmaTransacaoPorTitulo")).SetAsInteger(0);
        p.Param(L("pCodigoPessoaFin")).SetAsInteger(0);
        p.Param(L("pTipoOper")).SetAsInteger(finalidade);
        p.Param(L("pDataOper")).SetAsString(dataOper.toString(Qt::ISODate));
        p.Param(L("pListaTitulosBaixar")).SetAsString(titulos);
        p.ExecutarExterno();
        if (nova)
            nExibirModal(area, 1000, 700);
    });
}
