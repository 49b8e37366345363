// The cash receipts of a cash sale's invoices, through the financial transaction model.
#include "billing/integration/KalvoIntegracaoFprRecebNF.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/data/Connection.h"
#include "framework/data/Fields.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/finance/Transacao.h"

#include <QStringList>

// Queues the invoices of a cash sale and then writes one financial receipt for each. AddNF only
// collects; Importar reads each invoice's net value, issue date and client from SERVICONOTA, saves
// a transaction and links it in FPRACERTOCXFINSERVICONOTA. The office code and the integration
// switch must be set before Importar, which does nothing while the switch is off.
void TKalvoIntegracaoFprRecebNF::AddNF(const QString &serie, int numero, int codigoCaixaPlano,
                                       const QString &observacao)
{
    FNotas.append({serie, numero, codigoCaixaPlano, observacao});
}

void TKalvoIntegracaoFprRecebNF::Importar()
{
    // Cleared before the early return, so a run that writes nothing also reports no codes.
    // Invoices already queued stay queued in that case.
    FTransacoes.clear();
    if (!FIntegrarRecebimento || FNotas.isEmpty())
        return;
    TnDMConexao &con = nDMConexao();
    // Every receipt or none: inside the caller's transaction when there is one.
    TnTransacao tr(con);
    for (const TNotaVista &n : FNotas) {
        const QString nota = L("%1 %2").arg(n.Serie).arg(n.Numero);
        // Three columns are asked for at once, so the answer is a list in the order of the select:
        // value, date, client.
        const QVariant v = nDMSQLDataSet::PegarValorCampo(
            L("SERVICONOTA"), L("VALORLIQUIDO, DATAEMISSAONS, CODIGOCLIENTE"),
            L("CODIGOESCRIT = ? and SERIENS = ? and NUMERONS = ?"), {FCodigoEscrit, n.Serie, n.Numero});
        if (nValor::IsNull(v))
            throw EnException(L("A nota fiscal %1 não foi encontrada para o recebimento à vista.").arg(nota));
        // Checked before the value, so even an invoice of zero value stops the run when its cash
        // account has no chart account.
        if (n.CodigoCaixaPlano <= 0)
            throw EnException(L("A conta de caixa da nota fiscal %1 não está associada a uma conta do plano "
                                "financeiro: associe-a no cadastro de contas de caixa.")
                                  .arg(nota));
        const QVariantList l = v.toList();
        const Decimal valor = nValor::AsDecimal(l.value(0), L("VALORLIQUIDO"));
        // Nothing was received for a net value of zero or less: no transaction, no link and no
        // code in FTransacoes, which can therefore be shorter than the queue.
        if (valor <= Decimal())
            continue;

        TTransacao t;
        t.VerificarDireitos = false;
        t.CodigoEscrit = FCodigoEscrit;
        t.FinalidadeAcerto = 1;
        t.TipoAcerto = 7;
        t.OrigemDado = 1;
        t.DataTransacao = nValor::AsDate(l.value(1), L("DATAEMISSAONS"));
        t.CodigoPessoaFin = nValor::AsInteger(l.value(2), L("CODIGOCLIENTE"));
        TConta &origem = t.AddContaOrigem();
        // Series "A" and number 12 give the title "A12"; series and number are also kept apart in
        // the title's own fields.
        origem.Titulo.FCodigoTitulo = n.Serie + QString::number(n.Numero);
        origem.Titulo.FDocumento = origem.Titulo.FCodigoTitulo;
        origem.Titulo.FSerieNS = n.Serie;
        origem.Titulo.FNumeroNS = n.Numero;
        origem.Observacao = n.Observacao;
        t.SetValorConta(origem, valor);
        TConta &destino = t.AddContaDestino();
        t.SetCodigoConta(destino, n.CodigoCaixaPlano);
        destino.Observacao = n.Observacao;
        t.SetValorConta(destino, valor);
        if (!t.Salvar()) {
            throw EnException(L("Recebimento à vista da nota fiscal %1 não gravado: %2").arg(nota, t.TextoMensagens()));
        }
        // Needs the code of the saved transaction, so it comes after Salvar.
        Nutildb::ExecutarSQLDireto(L("insert into FPRACERTOCXFINSERVICONOTA (CODIGOESCRIT, CODIGOACERTO, SERIENS, "
                                     "NUMERONS) values (?, ?, ?, ?)"),
                                   {FCodigoEscrit, t.CodigoTransacao, n.Serie, n.Numero});
        FTransacoes.append(t.CodigoTransacao);
    }
    tr.Commit();
    // Emptied only after the commit: a run that throws keeps its invoices queued.
    FNotas.clear();
}

KALVO_REGISTER_CLASS(TKalvoIntegracaoFprRecebNF);
