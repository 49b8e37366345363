// The accounting integration of a stored transaction.
#include "financial/ledger/FprTransacaoContabil.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/data/SQLDataSet.h"
#include "framework/finance/ContabilizacaoFpr.h"
#include "framework/finance/ModuloContabilDocumento.h"

namespace
{
void Modulo(int escrit, int acerto, const QDate &data, const Decimal &totalOrigem, bool mostrar)
{
    if (escrit == 0 || acerto <= 0)
        return;
    TnModuloContabilDocumento modulo(kOrigemTransacao, L("FprAcerto%1_%2").arg(escrit).arg(acerto), L("Transação"),
                                     L("CODIGOACERTO"));
    const QList<QPair<QString, QVariant>> valores{{L("pCodigoEscrit"), escrit},
                                                  {L("pCodigoCabecalho"), acerto},
                                                  {L("pDataEmissao"), data},
                                                  {L("pValor"), totalOrigem.Abs().ToString(2)}};
    if (mostrar)
        modulo.Abrir(valores);
    else
        modulo.Preparar(valores).CarregarContabilizacao();
}
} // namespace

void nFprTransacaoContabil::Abrir(int escrit, int acerto, const QDate &data, const Decimal &totalOrigem)
{
    Modulo(escrit, acerto, data, totalOrigem, true);
}

void nFprTransacaoContabil::Carregar(int escrit, int acerto, const QDate &data, const Decimal &totalOrigem)
{
    Modulo(escrit, acerto, data, totalOrigem, false);
}

bool nFprTransacaoContabil::Ajustar(int escrit, const TnAjusteHistoricosReq &req)
{
    bool alterou = false;
    const auto temLancamentos = [&] {
        return nDMSQLDataSet::PegarTemRegistro(L("FPRACERTOCTB"), L("CODIGOESCRIT = ? and CODIGOACERTO = ?"),
                                               {escrit, req.CodigoAcerto});
    };
    if (req.Regenerar) {
        nContabilizacao::RecriarContabilizacaoTransacao(escrit, req.CodigoAcerto);
        alterou = true;
    }
    if (req.AjustarComplemento) {
        if (!temLancamentos())
            nContabilizacao::RecriarContabilizacaoTransacao(escrit, req.CodigoAcerto);
        if (!req.Texto.isEmpty()) {
            try {
                nContabilizacao::AjustarComplementoTransacao(escrit, req.CodigoAcerto, req.Texto);
            } catch (const EnException &) {
                throw EnException(L("Falha ao tentar ajustar os complementos"));
            }
        }
        alterou = true;
    }
    return alterou;
}
