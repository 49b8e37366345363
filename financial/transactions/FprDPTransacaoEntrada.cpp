// The transaction editor's start of a new entry: the titles at once, the cash account of the client's contract
// proposed as the receipt's destination, and where the cursor goes.
#include "financial/transactions/FprDPTransacao.h"
#include "framework/core/Literal.h"
#include "framework/data/SQLDataSet.h"
#include "framework/finance/ContaCaixaContrato.h"
#include "framework/finance/FprDireitos.h"
#include "framework/finance/Transacao.h"

void TnFprDPTransacao::ComecarEntrada(bool abrirTitulos)
{
    FHashSugerida = FContaSugerida = 0;
    // Without windows (the command line, another module's run) the entry is left as the caller makes it.
    if (!PodeMostrarJanelas())
        return;
    TTransacao &t = *FTransacao;
    FTipoChamada = tcOrigem;
    const int finalidade = t.FinalidadeAcerto;
    if (abrirTitulos && (finalidade == 1 || finalidade == 2) && !t.DesabilitarOrigem && TemTitulosEmOferta()) {
        if (FCodigoPessoa > 0)
            t.CodigoPessoaFin = FCodigoPessoa;
        Titulos();
    }
    // The line the cursor waits on is no change of its own: an entry left like this has nothing to save.
    const bool alterada = t.TemAlteracao;
    const bool origens = !t.Origem.empty() || !t.OrigemUnif.empty();
    QString grade;
    if (finalidade == 1 && t.CodigoTransacao == 0 && origens && t.TotalOrigem.Abs() > Decimal()) {
        if (t.Destino.empty())
            NovaLinha(false);
        const TConta *atual = t.DestinoCurrent;
        const auto achada =
            std::find_if(t.Destino.begin(), t.Destino.end(), [atual](const auto &l) { return l.get() == atual; });
        FHashValorPendente = achada != t.Destino.end() ? (*achada)->HashCode : t.Destino.back()->HashCode;
        grade = L("grdDestino");
    } else if (!t.DesabilitarOrigem && !t.EhRecebimentoFaturamento()) {
        FHashValorPendente = NovaLinha(true).HashCode;
        grade = L("grdOrigem");
    }
    t.TemAlteracao = alterada;
    if (!grade.isEmpty()) {
        FCampoPendente = L("CODIGOCONTA");
        setProperty("GradeEmFoco", grade);
    }
    AtualizarGrades();
}

bool TnFprDPTransacao::TemTitulosEmOferta() const
{
    const TTransacao &t = *FTransacao;
    const bool pagar = t.FinalidadeAcerto == 2;
    QString onde =
        pagar ? L("CODIGOESCRIT = ? and SITUACAOPAG in (1, 2)") : L("CODIGOESCRIT = ? and SITUACAOREC in (1, 2)");
    QVariantList params{t.CodigoEscrit};
    if (FCodigoPessoa > 0) {
        onde += L(" and CODIGOPESSOAFIN = ?");
        params << FCodigoPessoa;
    }
    if (nDMSQLDataSet::PegarTemRegistro(pagar ? L("FPRCONTAPAGAR") : L("FPRCONTARECEBER"), onde, params))
        return true;
    // This edition's new receipts also take billing's receivables.
    if (pagar || PegarProduto() != 0 || t.CodigoTransacao != 0)
        return false;
    QString ondeFat = L("CODIGOESCRIT = ? and STATUSCR in (1, 2)");
    if (FCodigoPessoa > 0)
        ondeFat += L(" and CODIGOCLIENTE = ?");
    return nDMSQLDataSet::PegarTemRegistro(L("CONTARECEBER"), ondeFat, params);
}

void TnFprDPTransacao::ProporContaCaixa()
{
    TTransacao &t = *FTransacao;
    if (t.FinalidadeAcerto != 1 || t.CodigoTransacao != 0 || !t.Destino.empty() || t.TotalOrigem.Abs() <= Decimal())
        return;
    // A billing receipt's origin lines are its unified lines.
    const auto &linhas = t.EhRecebimentoFaturamento() ? t.OrigemUnif : t.Origem;
    if (linhas.empty())
        return;
    const int pessoa = linhas.size() == 1 ? linhas.front()->Titulo.FCodigoPessoa : 0;
    const int conta = nFprConta::ContaCaixaContratoCliente(t.CodigoEscrit, pessoa);
    const bool alterada = t.TemAlteracao;
    if (conta > 0) {
        TConta &d = NovaLinha(false);
        try {
            TrocarConta(d.HashCode, conta);
        } catch (const EnException &) {
            // An account the transaction cannot take (another office's, a currency without its quote) is not
            // proposed; the person types the destination as without a contract.
            t.RemoverConta(d.HashCode);
            t.TemAlteracao = alterada;
            AtualizarGrades();
            return;
        }
        FHashSugerida = d.HashCode;
        FContaSugerida = conta;
        // With what balances the receipt, as an account typed there would be.
        ProporValorDestino(d);
        t.DestinoCurrent = &d;
        FHashValorPendente = d.HashCode;
        FCampoPendente = L("CODIGOCONTA");
        setProperty("GradeEmFoco", L("grdDestino"));
    }
    // Without a proposal the cursor stays on the origin, where the titles were asked for.
    AtualizarGrades();
}
