// Cheques: their history rows, the status kept from the history, the clearing queue and the dialog launcher.
#include "framework/finance/Cheque.h"

#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/core/Registry.h"
#include "framework/data/Connection.h"
#include "framework/data/Fields.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/finance/FprMensagens.h"
#include "framework/finance/Transacao.h"
#include "framework/modules/ExibirModal.h"
#include "framework/modules/PowerParam.h"

#include <atomic>

namespace
{
// The FPRCHEQUE columns of a cheque row into `ch`, marked stored.
void LerColunasCheque(TnCheque &ch, const TnClientDataSet &ds)
{
    // A null column reads as 0, the value the rest of this code takes as "not given", so a cheque
    // without a bank account of its own simply gets CodigoContaBanc 0.
    const auto inteiro = [&](const char *campo) {
        const QVariant v = ds.FieldByName(L(campo))->Value();
        return nValor::IsNull(v) ? 0 : nValor::AsInteger(v, L(campo));
    };
    // A null date becomes an invalid QDate, so callers must test isValid() before using it.
    const auto data = [&](const char *campo) {
        const QVariant v = ds.FieldByName(L(campo))->Value();
        return nValor::IsNull(v) ? QDate() : nValor::AsDate(v, L(campo));
    };
    ch.CodigoEscrit = inteiro("CODIGOESCRIT");
    ch.CodigoCheque = inteiro("CODIGOCHEQUE");
    ch.CodigoBanco = inteiro("CODIGOBANCO");
    ch.CodigoAgenciaBanc = inteiro("CODIGOAGENCIABANC");
    ch.CodigoContaBanc = inteiro("CODIGOCONTABANC");
    ch.NumeroCheque = ds.FieldByName(L("NUMEROCHEQUE"))->AsString();
    ch.DataEmissao = data("DATAEMISSAO");
    ch.DataPrevisao = data("DATAPREVISAO");
    ch.Nominal = ds.FieldByName(L("NOMINAL"))->AsString();
    // A null value gives a default Decimal instead of reaching the conversion.
    const QVariant valor = ds.FieldByName(L("VALOR"))->Value();
    ch.Valor = nValor::IsNull(valor) ? Decimal() : nValor::AsDecimal(valor, L("VALOR"));
    ch.Situacao = inteiro("SITUACAO");
    ch.TipoCheque = inteiro("TIPOCHEQUE");
    ch.NrContaBanc = ds.FieldByName(L("NRCONTABANC"))->AsString();
    // The conversion takes the whole trimmed text or fails: " 0012345 " gives 12345, while
    // "12345-6" gives 0. Leading zeros and separators survive only in NrContaBanc.
    bool numerico = false;
    ch.NumeroConta = ch.NrContaBanc.trimmed().toLongLong(&numerico);
    if (!numerico)
        ch.NumeroConta = 0;
    ch.DgContaBanc = ds.FieldByName(L("DGCONTABANC"))->AsString();
    // The stored status goes to StatusAtual alone. StatusCheque is left as it was, for the caller
    // to fill with the status of a given transaction or clearing.
    ch.StatusAtual = inteiro("STATUSCHEQUE");
    ch.Inserido = true;
    ch.StatusRegistro = 1;
}

// Both queries that use this list must alias FPRCHEQUE as CH. A field that LerColunasCheque reads
// by name has to be in this list, so a new column is added in both places.
const char *const kColunasCheque =
    "CH.CODIGOESCRIT, CH.CODIGOCHEQUE, CH.CODIGOBANCO, CH.CODIGOAGENCIABANC, CH.CODIGOCONTABANC, CH.NUMEROCHEQUE, "
    "CH.DATAEMISSAO, CH.NOMINAL, CH.VALOR, CH.SITUACAO, CH.TIPOCHEQUE, CH.NRCONTABANC, CH.DGCONTABANC, "
    "CH.DATAPREVISAO, CH.STATUSCHEQUE";
} // namespace

QString nFprDescricaoStatusCheque(int status)
{
    switch (status) {
    case scRecebido:
        return L("recebido");
    case scCompensado:
        return L("compensado");
    case scDevolvido:
        return L("devolvido");
    case scReapresentado:
        return L("reapresentado");
    case scRepassado:
        return L("repassado");
    case scEmitido:
        return L("emitido");
    default:
        return QString();
    }
}

// The text is built from StatusCheque, the new status, and from the issue date. The default text
// of a clearing has the same form but takes the date of the change instead.
QString TnCheque::HistoricoPadrao() const
{
    return L("Cheque %1 na data %2")
        .arg(nFprDescricaoStatusCheque(StatusCheque), DataEmissao.toString(L("dd/MM/yyyy")));
}

// The increment comes before the value is returned, so the first identity is 1 and 0 stays free to
// mean "none yet", which is what AddCheque tests. The counter is atomic, so concurrent calls get
// different numbers.
int nFprNovoHashCode()
{
    static std::atomic<int> proximo{0};
    return ++proximo;
}

// The insert runs inside the callback that receives the next sequence number, so the number is
// used where it is obtained. A transaction code that is not positive and a cash entry code of 0
// are stored as null; a clearing passes 0 for both. The history is cut to 100 characters.
void nFprGravarDetalheCheque(int codigoEscrit, int codigoCheque, int codigoAcerto, int codigoCaixa, int codigoPessoa,
                             const QDate &data, int status, const QString &historico)
{
    nDMSQLDataSet::nProximoCodigoSeguro(
        L("CHEQUEDETALHE"), L("SEQCHEQUEDET"), L("CODIGOESCRIT = ? and CODIGOCHEQUE = ?"), {codigoEscrit, codigoCheque},
        [&](qint64 seq) {
            Nutildb::ExecutarSQLDireto(
                L("insert into CHEQUEDETALHE (CODIGOESCRIT, CODIGOCHEQUE, SEQCHEQUEDET, CODIGOACERTO, CODIGOCAIXA, "
                  "CODIGOPESSOAFIN, DATADETALHE, STATUSCHEQUE, HISTORICODETALHE) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {codigoEscrit, codigoCheque, seq, codigoAcerto > 0 ? QVariant(codigoAcerto) : QVariant(),
                 codigoCaixa != 0 ? QVariant(codigoCaixa) : QVariant(), codigoPessoa, data, status,
                 historico.left(100)});
        });
}

// On false `cheque` keeps its former content. On true only the stored columns and the stored marks
// are replaced: HashCode, CodigoTransacao and StatusCheque stay as the caller had them.
bool nFprLerCheque(TnCheque &cheque, int codigoEscrit, int codigoCheque)
{
    auto ds = Nutildb::AbrirSQL(
        L("select %1 from FPRCHEQUE CH where CH.CODIGOESCRIT = ? and CH.CODIGOCHEQUE = ?").arg(L(kColunasCheque)),
        {codigoEscrit, codigoCheque});
    ds->First();
    if (ds->Eof())
        return false;
    LerColunasCheque(cheque, *ds);
    return true;
}

std::vector<TnCheque> nFprChequesDaLinha(int codigoEscrit, int codigoAcerto, int codigoCaixa)
{
    std::vector<TnCheque> cheques;
    // The history is left-joined, so a cheque tied to the line still comes back when the
    // transaction has no history row for it. The history status is renamed STATUSDETALHE because
    // the column list already brings a STATUSCHEQUE, the current one.
    auto ds = Nutildb::AbrirSQL(
        L("select %1, D.STATUSCHEQUE STATUSDETALHE, D.CODIGOPESSOAFIN, D.HISTORICODETALHE from FPRACERTOCH AH join "
          "FPRCHEQUE CH on CH.CODIGOESCRIT = AH.CODIGOESCRIT and CH.CODIGOCHEQUE = AH.CODIGOCHEQUE left join "
          "CHEQUEDETALHE D on D.CODIGOESCRIT = AH.CODIGOESCRIT and D.CODIGOCHEQUE = AH.CODIGOCHEQUE and "
          "D.CODIGOACERTO = AH.CODIGOACERTO where AH.CODIGOESCRIT = ? and AH.CODIGOACERTO = ? and AH.CODIGOCAIXA = ? "
          "order by CH.CODIGOCHEQUE")
            .arg(L(kColunasCheque)),
        {codigoEscrit, codigoAcerto, codigoCaixa});
    for (ds->First(); !ds->Eof(); ds->Next()) {
        TnCheque ch;
        LerColunasCheque(ch, *ds);
        // Identities are given anew on each read, so a HashCode kept from an earlier call finds
        // nothing in this list.
        ch.HashCode = nFprNovoHashCode();
        ch.CodigoTransacao = codigoAcerto;
        const QVariant status = ds->FieldByName(L("STATUSDETALHE"))->Value();
        // Without a history row the cheque's current status stands in for the one the transaction
        // gave it.
        ch.StatusCheque = nValor::IsNull(status) ? ch.StatusAtual : nValor::AsInteger(status, L("STATUSDETALHE"));
        const QVariant pessoa = ds->FieldByName(L("CODIGOPESSOAFIN"))->Value();
        ch.CodigoCliente = nValor::IsNull(pessoa) ? 0 : nValor::AsInteger(pessoa, L("CODIGOPESSOAFIN"));
        ch.Historico = ds->FieldByName(L("HISTORICODETALHE"))->AsString();
        cheques.push_back(ch);
    }
    return cheques;
}

// Call this after the history has been changed, never before. The highest SEQCHEQUEDET decides,
// not the latest date: with rows 1 received and 2 cleared the cheque becomes cleared, and once row
// 2 is deleted it is received again.
void nFprAtualizarStatusCheque(int codigoEscrit, int codigoCheque)
{
    const QVariant ultimo = nDMSQLDataSet::PegarValorCampo(
        L("CHEQUEDETALHE"), L("STATUSCHEQUE"),
        L("CODIGOESCRIT = ? and CODIGOCHEQUE = ? and SEQCHEQUEDET = (select max(D.SEQCHEQUEDET) from CHEQUEDETALHE D "
          "where D.CODIGOESCRIT = ? and D.CODIGOCHEQUE = ?)"),
        {codigoEscrit, codigoCheque, codigoEscrit, codigoCheque});
    // A null here means no history row is left, and the cheque itself is deleted. A new cheque
    // therefore needs its first history row before this call.
    if (nValor::IsNull(ultimo)) {
        Nutildb::ExecutarSQLDireto(L("delete from FPRCHEQUE where CODIGOESCRIT = ? and CODIGOCHEQUE = ?"),
                                   {codigoEscrit, codigoCheque});
        return;
    }
    Nutildb::ExecutarSQLDireto(L("update FPRCHEQUE set STATUSCHEQUE = ? where CODIGOESCRIT = ? and CODIGOCHEQUE = ?"),
                               {nValor::AsInteger(ultimo, L("STATUSCHEQUE")), codigoEscrit, codigoCheque});
}

namespace
{
// Holds the single owner of the clearing, so that GetInstance can create it on demand and Destruir
// can release it. A GetInstance after Destruir builds a new, empty clearing, and references taken
// earlier no longer hold.
std::unique_ptr<TCompensacaoCheque> &InstanciaCompensacao()
{
    static std::unique_ptr<TCompensacaoCheque> instancia;
    return instancia;
}
} // namespace

TCompensacaoCheque &TCompensacaoCheque::GetInstance()
{
    auto &i = InstanciaCompensacao();
    if (!i)
        i = std::make_unique<TCompensacaoCheque>();
    return *i;
}

void TCompensacaoCheque::Destruir()
{
    InstanciaCompensacao().reset();
}

// An identity the cheque already has is kept; one is assigned only when it is 0. The queue stores
// pointers, so the returned reference survives later additions and ends when the cheque is removed
// or the queue is emptied, which Salvar also does.
TnCheque &TCompensacaoCheque::AddCheque(std::unique_ptr<TnCheque> cheque)
{
    if (!cheque)
        throw EnException(L("Cheque não informado."));
    if (cheque->HashCode == 0)
        cheque->HashCode = nFprNovoHashCode();
    FCheques.push_back(std::move(cheque));
    return *FCheques.back();
}

void TCompensacaoCheque::DelCheque(int hashCode)
{
    for (auto it = FCheques.begin(); it != FCheques.end(); ++it)
        if ((*it)->HashCode == hashCode) {
            // ChequeAtual does not own its cheque, so it is dropped before the erase destroys the
            // object it points to.
            if (ChequeAtual == it->get())
                ChequeAtual = nullptr;
            FCheques.erase(it);
            return;
        }
}

TnCheque *TCompensacaoCheque::GetCheque(int hashCode) const
{
    for (const auto &c : FCheques)
        if (c->HashCode == hashCode)
            return c.get();
    return nullptr;
}

// The results of the last Salvar are left alone, which lets Salvar empty the queue and still have
// them read afterwards.
void TCompensacaoCheque::Clear()
{
    FCheques.clear();
    ChequeAtual = nullptr;
}

// The former results are reset first and the new ones gathered in local variables, which reach the
// members only after the commit. When a cheque is refused, the exception leaves the queue as it
// was and the results read empty.
void TCompensacaoCheque::Salvar()
{
    FProcessados.clear();
    FDetalhes = 0;
    QList<int> processados;
    int detalhes = 0;
    {
        // The inner block ends the transaction object before the queue and the results are
        // touched.
        TnTransacao tr(nDMConexao());
        for (const auto &c : FCheques) {
            if (c->StatusCheque == scNenhum || c->CodigoCheque <= 0)
                continue;
            // Checked before anything is written for this cheque, so no history row is added for a
            // cheque that is not in FPRCHEQUE.
            if (!nDMSQLDataSet::PegarTemRegistro(L("FPRCHEQUE"), L("CODIGOESCRIT = ? and CODIGOCHEQUE = ?"),
                                                 {c->CodigoEscrit, c->CodigoCheque}))
                throw EnException(TFprMensagens::ChequeNaoLocalizado(c->CodigoCheque));
            const QDate data = c->DataDetalhe.isValid() ? c->DataDetalhe : QDate::currentDate();
            const QString historico =
                c->Historico.trimmed().isEmpty()
                    ? L("Cheque %1 na data %2")
                          .arg(nFprDescricaoStatusCheque(c->StatusCheque), data.toString(L("dd/MM/yyyy")))
                    : c->Historico;
            // Without a person the office's code is recorded as the person. The history row must
            // come before the status update, because the update reads the status back from the
            // latest row.
            nFprGravarDetalheCheque(c->CodigoEscrit, c->CodigoCheque, 0, 0,
                                    c->CodigoPessoaDetalhe > 0 ? c->CodigoPessoaDetalhe : c->CodigoEscrit, data,
                                    c->StatusCheque, historico);
            nFprAtualizarStatusCheque(c->CodigoEscrit, c->CodigoCheque);
            // A cheque queued twice is listed twice and counts as two history rows.
            processados << c->CodigoCheque;
            ++detalhes;
        }
        tr.Commit();
    }
    for (const auto &c : FCheques)
        if (processados.contains(c->CodigoCheque))
            c->StatusAtual = c->StatusCheque;
    FProcessados = processados;
    FDetalhes = detalhes;
    Clear();
}

// Works on the shared TTransacao, whose current line of the given kind must exist. The dialog gets
// its context through parameters; the person and the dates are passed only when they are given.
void AbrirCheques(int tipoChamada, int tipoMovimento, int codigoPessoa, const QDate &dataInicial,
                  const QDate &dataFinal, int operacaoFechar, const QString &)
{
    TTransacao &t = TTransacao::GetInstance();
    TConta *linha = t.GetContaCurrent(tipoChamada);
    if (!linha)
        throw EnException(TFprMensagens::ContaNaoInformada(0));
    // The dialog is created by its class name, so the result is null when no such class is
    // registered.
    auto dialogo = CriarDMNovoAs<TnDMPowerParam>(L("TnFprDPTransacaoCheque"));
    if (!dialogo)
        throw EnException(L("Classe não registrada: TnFprDPTransacaoCheque"));
    dialogo->Param(L("pCodigoEscrit")).SetAsInteger(t.CodigoEscrit);
    dialogo->Param(L("pTipoChamada")).SetAsInteger(tipoChamada);
    dialogo->Param(L("pTipoMovimento")).SetAsInteger(tipoMovimento);
    dialogo->Param(L("pOperacaoFechar")).SetAsInteger(operacaoFechar);
    if (codigoPessoa > 0)
        dialogo->Param(L("pCodigoCliente")).SetAsInteger(codigoPessoa);
    if (dataInicial.isValid())
        dialogo->Param(L("pDataEmissao")).SetAsDate(dataInicial);
    if (dataFinal.isValid())
        dialogo->Param(L("pDataPrevisao")).SetAsDate(dataFinal);
    // Repeats only when the total must match and does not; the other paths return after one
    // showing.
    for (;;) {
        nExibirModal(*dialogo, 1000, 700);
        // The line may have been replaced while the dialog was open: take it again.
        linha = t.GetContaCurrent(tipoChamada);
        if (!linha)
            return;
        const Decimal total = linha->TotalCheques();
        // A total of zero is accepted, so the user can leave without cheques. For a line of 500,
        // cheques of 300 bring the message and the dialog again, while 500 or 0 closes it.
        if (operacaoFechar == 1) {
            if (total > Decimal() && total != linha->ValorConta) {
                Ndialogs::nShowMessage(TFprMensagens::TotalChequesDifereConta());
                continue;
            }
            return;
        }
        // Here the line follows the cheques, even when their total is zero.
        t.SetValorConta(*linha, total);
        return;
    }
}
