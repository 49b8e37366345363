// Billing receipts as financial transactions: prepared, booked with their link, and removed.
#include "billing/integration/KalvoIntegracaoFprRecebCR.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/data/Connection.h"
#include "framework/data/Fields.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/finance/Transacao.h"

#include <QStringList>
#include <optional>

// Books a billing receipt as a financial transaction in two steps, and can later find or remove
// it. Importar only builds the transaction in memory and keeps it beside a copy of the receipt;
// SalvarTransacao then writes it together with a row in FPRACERTOCXFINCR, which ties the
// transaction code to the receipt's document and sequence. TransacaoDoRecebimento reads that link,
// and DeletarTransacao removes link and transaction by code. Calling Importar again before saving
// replaces the prepared transaction.
TKalvoIntegracaoFprRecebCR::TKalvoIntegracaoFprRecebCR() = default;
TKalvoIntegracaoFprRecebCR::~TKalvoIntegracaoFprRecebCR() = default;

void TKalvoIntegracaoFprRecebCR::Importar(const TnRecebimentoCR &r)
{
    // Document "123" with sequence 2 gives "123/2", so each partial receipt of a document has its
    // own title code.
    const QString doc = L("%1/%2").arg(r.NumeroDctoCR.trimmed()).arg(r.SeqCR);
    if (r.PlanoCaixa <= 0)
        throw EnException(L("O recebimento %1 não tem conta de caixa associada ao plano financeiro. Informe a "
                            "\"Conta Bancária\" do recebimento e, em Cadastros > Contas Caixa, a \"Conta do Plano\" "
                            "dessa conta caixa.")
                              .arg(doc));
    auto t = std::make_unique<TTransacao>();
    t->VerificarDireitos = false;
    t->CodigoEscrit = r.CodigoEscrit;
    t->FinalidadeAcerto = 1;
    t->TipoAcerto = 7;
    t->OrigemDado = 1;
    t->DataTransacao = r.DataRcto;
    TConta &origem = t->AddContaOrigem();
    origem.Titulo.FCodigoTitulo = doc;
    origem.Titulo.FDocumento = r.NumeroDctoCR.trimmed();
    if (r.PlanoValor > 0)
        t->SetCodigoConta(origem, r.PlanoValor);
    origem.Juro = r.Juro;
    origem.Multa = r.Multa;
    origem.Desconto = r.Desconto;
    origem.Tarifa = r.Tarifa;
    origem.Observacao = r.Observacao;
    t->SetValorConta(origem, r.ValorBaixado);
    TConta &destino = t->AddContaDestino();
    t->SetCodigoConta(destino, r.PlanoCaixa);
    destino.Observacao = r.Observacao;
    // Read after value, interest, fine, discount and fee are on the origin, so both sides are
    // booked from the same total instead of from ValorBaixado.
    t->SetValorConta(destino, origem.ValorTotal());
    // Kept only once fully built: an exception above leaves the previously prepared transaction
    // and receipt as they were.
    FTransacao = std::move(t);
    FRecebimento = r;
}

int TKalvoIntegracaoFprRecebCR::SalvarTransacao()
{
    // Also the answer to a second call after a successful save, because the prepared transaction
    // is dropped at the end.
    if (!FTransacao)
        return 0;
    TTransacao &t = *FTransacao;
    const auto recusado = [&] {
        return EnException(L("Recebimento %1/%2 não integrado ao caixa: %3")
                               .arg(FRecebimento.NumeroDctoCR.trimmed())
                               .arg(FRecebimento.SeqCR)
                               .arg(t.TextoMensagens()));
    };
    // Refused before anything is written: the caller's transaction goes on (a receipt of a bank return is
    // left out alone). Inside the caller's transaction the save checks the transaction itself before it writes;
    // on its own, the transaction and its link are written together.
    TnDMConexao &con = nDMConexao();
    std::optional<TnTransacao> tr;
    if (!con.InTransaction()) {
        if (!t.ValidarTransacao())
            throw recusado();
        tr.emplace(con);
    }
    if (!t.Salvar())
        throw recusado();
    // Has to follow Salvar, since the link stores the transaction's code. The document number goes
    // in untrimmed, and the lookup compares it just as it is given.
    Nutildb::ExecutarSQLDireto(
        L("insert into FPRACERTOCXFINCR (CODIGOESCRIT, CODIGOACERTO, NUMERODCTOCR, SEQCR) values (?, ?, ?, ?)"),
        {t.CodigoEscrit, t.CodigoTransacao, FRecebimento.NumeroDctoCR, FRecebimento.SeqCR});
    if (tr)
        tr->Commit();
    // Copied out first: `t` refers to the object that the reset destroys.
    const int codigo = t.CodigoTransacao;
    FTransacao.reset();
    return codigo;
}

void TKalvoIntegracaoFprRecebCR::DeletarTransacao(int codigoEscrit, int codigoAcerto)
{
    if (codigoAcerto <= 0)
        return;
    TTransacao t;
    t.VerificarDireitos = false;
    t.CodigoEscrit = codigoEscrit;
    t.CodigoTransacao = codigoAcerto;
    // Asked before any row is touched, so a refusal leaves the link in place.
    if (!t.ValidarDeletar())
        throw EnException(L("Erro ao tentar remover a transação Nº %1: %2").arg(codigoAcerto).arg(t.TextoMensagens()));
    TnTransacao tr(nDMConexao());
    // The link goes before the transaction it refers to, and the commit comes only after both
    // deletions.
    Nutildb::ExecutarSQLDireto(L("delete from FPRACERTOCXFINCR where CODIGOESCRIT = ? and CODIGOACERTO = ?"),
                               {codigoEscrit, codigoAcerto});
    if (!t.Deletar()) {
        throw EnException(L("Erro ao tentar remover a transação Nº %1: %2").arg(codigoAcerto).arg(t.TextoMensagens()));
    }
    tr.Commit();
}

int TKalvoIntegracaoFprRecebCR::TransacaoDoRecebimento(int codigoEscrit, const QString &numeroDctoCR, int seqCR) const
{
    // With several links the lowest code is answered; with none, min() yields null, which becomes
    // 0.
    const QVariant v = nDMSQLDataSet::PegarValorCampo(L("FPRACERTOCXFINCR"), L("min(CODIGOACERTO)"),
                                                      L("CODIGOESCRIT = ? and NUMERODCTOCR = ? and SEQCR = ?"),
                                                      {codigoEscrit, numeroDctoCR, seqCR});
    return nValor::IsNull(v) ? 0 : nValor::AsInteger(v, L("CODIGOACERTO"));
}

KALVO_REGISTER_CLASS(TKalvoIntegracaoFprRecebCR);
