// The accounting integration of a stored transaction.
#include "financial/ledger/FprTransacaoContabil.h"

#include "financial/ledger/FprDMFprLctoCtb.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Registry.h"
#include "framework/data/SQLDataSet.h"
#include "framework/finance/ContabilizacaoFpr.h"
#include "framework/finance/ModuloContabilDocumento.h"
#include "framework/modules/ExibirModal.h"

#include <functional>

namespace
{
// Office 2 and transaction 15 give "FprAcerto2_15". Modulo names the module with it and
// NoModuloAberto searches by it, so both must keep using this one function.
QString Instancia(int escrit, int acerto)
{
    return L("FprAcerto%1_%2").arg(escrit).arg(acerto);
}

TnModuloContabilDocumento Modulo(int escrit, int acerto)
{
    return TnModuloContabilDocumento(kOrigemTransacao, Instancia(escrit, acerto), L("Transação"), L("CODIGOACERTO"));
}

QList<QPair<QString, QVariant>> Valores(int escrit, int acerto, const QDate &data, const Decimal &totalOrigem)
{
    // The total goes in without its sign, so -150 and 150 give the same pValor.
    return {{L("pCodigoEscrit"), escrit},
            {L("pCodigoCabecalho"), acerto},
            {L("pDataEmissao"), data},
            {L("pValor"), totalOrigem.Abs().ToString(2)}};
}
// The transaction's open accounting-entry module, when there is one.
void NoModuloAberto(int escrit, int acerto, const std::function<void(TnFprDMFPRLCTOCTB &)> &fazer)
{
    // Without an office and a positive transaction code there is no instance name to look for.
    if (escrit == 0 || acerto <= 0)
        return;
    const QString nome = Instancia(escrit, acerto);
    // Stops at the first module whose instance name matches; when none is open, `fazer` is never
    // called and the request ends quietly.
    for (TnComponent *obj : nInstancias(L("TnFprDMFPRLCTOCTB")))
        if (auto *ctb = dynamic_cast<TnFprDMFPRLCTOCTB *>(obj); ctb && obj->InstanceName() == nome) {
            fazer(*ctb);
            return;
        }
}
} // namespace

void nFprTransacaoContabil::Abrir(int escrit, int acerto, const QDate &data, const Decimal &totalOrigem, bool editando)
{
    if (escrit == 0 || acerto <= 0)
        return;
    TnModuloContabilDocumento modulo = Modulo(escrit, acerto);
    const QList<QPair<QString, QVariant>> valores = Valores(escrit, acerto, data, totalOrigem);
    // The in-memory flag is set between Preparar and Abrir, so the module already has it when the
    // window is shown. Both calls get the same values.
    if (auto *ctb = dynamic_cast<TnFprDMFPRLCTOCTB *>(&modulo.Preparar(valores)))
        ctb->SetGerencialEmMemoria(editando);
    modulo.Abrir(valores);
}

void nFprTransacaoContabil::AplicarGerenciais(int escrit, int acerto)
{
    // Reaches the splits only through a module that is still open; with none open there is nothing
    // to apply and the call does nothing.
    NoModuloAberto(escrit, acerto, [](TnFprDMFPRLCTOCTB &ctb) { ctb.AplicarGerenciais(); });
}

void nFprTransacaoContabil::DescartarGerenciais(int escrit, int acerto)
{
    NoModuloAberto(escrit, acerto, [](TnFprDMFPRLCTOCTB &ctb) { ctb.DescartarGerenciais(); });
}

bool nFprTransacaoContabil::Ajustar(int escrit, const TnAjusteHistoricosReq &req)
{
    bool alterou = false;
    // Queried at each call rather than once, so after a regeneration it sees the entries as they
    // are then.
    const auto temLancamentos = [&] {
        return nDMSQLDataSet::PegarTemRegistro(L("FPRACERTOCTB"), L("CODIGOESCRIT = ? and CODIGOACERTO = ?"),
                                               {escrit, req.CodigoAcerto});
    };
    if (req.Regenerar) {
        nContabilizacao::RecriarContabilizacaoTransacao(escrit, req.CodigoAcerto);
        alterou = true;
    }
    // A complement needs entries to be written on, so they are generated first when the
    // transaction has none. With an empty Texto the step ends there and still answers true.
    if (req.AjustarComplemento) {
        if (!temLancamentos())
            nContabilizacao::RecriarContabilizacaoTransacao(escrit, req.CodigoAcerto);
        if (!req.Texto.isEmpty()) {
            try {
                nContabilizacao::AjustarComplementoTransacao(escrit, req.CodigoAcerto, req.Texto);
            } catch (const EnException &) {
                // Replaces the original message with one the user can relate to the adjustment;
                // exceptions of other types pass through unchanged.
                throw EnException(L("Falha ao tentar ajustar os complementos"));
            }
        }
        alterou = true;
    }
    return alterou;
}

bool nFprTransacaoContabil::AjustarNaJanela(int escrit, int acerto, const QDate &data, const Decimal &totalOrigem,
                                            const TnAjusteHistoricosReq &req)
{
    // Without a valid transaction key no module can be named, so the adjustment runs with no
    // window. The window follows `acerto` while Ajustar works on req.CodigoAcerto, so a caller
    // must give the same transaction in both.
    if (escrit == 0 || acerto <= 0)
        return Ajustar(escrit, req);
    TnModuloContabilDocumento modulo = Modulo(escrit, acerto);
    IKalvoLancamentoContabil &ctb = modulo.Preparar(Valores(escrit, acerto, data, totalOrigem));
    // Loaded before the window appears, so that it shows the entries as they were before the
    // adjustment.
    ctb.CarregarContabilizacao();
    TnJanelaSemEsperar janela(*dynamic_cast<TnComponent *>(&ctb));
    const bool alterou = Ajustar(escrit, req);
    janela.Fechar();
    // Reloads even when Ajustar answered false; if Ajustar throws, this line is not reached and
    // the module keeps its earlier load.
    ctb.CarregarContabilizacao();
    return alterou;
}
