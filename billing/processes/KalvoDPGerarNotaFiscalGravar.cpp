// Invoice generation: writing invoices, items, tax lines, complements and receivables in one transaction.
//
// Everything the run built in memory is written inside one transaction, which
// any failure rolls back whole. The key of SERVICONOTA (office, series,
// number) keeps two users from storing the same number: each number is checked
// inside the transaction, and a clash with a number another user stored in the
// meantime ends the run with a message, nothing written. Numbers taken as the
// largest plus one (the detail rows of accumulated bases) are taken here,
// inside the transaction, one by one under the table's key.
//
// Classes of other modules are reached by registered name: the accounting
// generation (TKalvoDPGerarContabilizacao, a process whose parameters are set
// by alias; its apportionment problems come in the dataset it hands over as
// context "nCdsErroRateio") and the cash-sale integration
// (TKalvoIntegracaoFprRecebNF, through its Qt meta-object: properties
// CodigoEscrit and IntegrarRecebimento, invokable AddNF(QString serie, int
// numero, int codigoCaixaPlano, QString observacao) and Importar()). A run
// that needs one of them while it is not registered stops before writing.
#include "billing/model/KalvoDMContaReceber.h"
#include "billing/processes/KalvoDPGerarNotaFiscal.h"

#include "framework/contracts/CriarDMAs.h"
#include "framework/contracts/GerarContabilizacao.h"
#include "framework/contracts/IntegracaoVendaVista.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/core/Registry.h"
#include "framework/data/Connection.h"
#include "framework/data/InsercaoEmLote.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/SQLStatement.h"
#include "framework/data/Schema.h"

#include <QScopeGuard>
#include <QSet>
#include <algorithm>
#include <functional>

namespace
{

// The months in which a client's fixed service was billed (first day of the month).
TnTableDeclarer declServicoFixoFaturado([] {
    // The four key columns make each month of a client's service unique within an office. The
    // insert near the end of GravarNotas names the same four in its "on conflict" clause, so a
    // change to this key has to be made there too.
    return TnTableDef(L("SERVICOFIXOFATURADO"))
        .Integer(L("CODIGOESCRIT"), true)
        .Integer(L("CODIGOPESSOAFIN"), true)
        .SmallInt(L("CODIGOSERVICOESCRIT"), true)
        .Date(L("COMPETENCIA"), true)
        .Key({L("CODIGOESCRIT"), L("CODIGOPESSOAFIN"), L("CODIGOSERVICOESCRIT"), L("COMPETENCIA")})
        .Index(L("IXSERVICOFIXOFATURADOCOMPET"), {L("CODIGOESCRIT"), L("COMPETENCIA")});
});

// These names are used both to test that a class is registered and to create it, so the
// availability check and the creation cannot drift apart.
const char *const kClasseContabilizacao = "TKalvoDPGerarContabilizacao";
const char *const kClasseIntegracaoRecebNF = "TKalvoIntegracaoFprRecebNF";

const char *const kSemContabilizacao =
    "A geração da contabilização (TKalvoDPGerarContabilizacao) não está disponível, e o escritório contabiliza "
    "pelo regime de competência. Nenhuma nota fiscal foi gravada.";
const char *const kSemIntegracaoAVista =
    "A integração das vendas à vista com o financeiro (TKalvoIntegracaoFprRecebNF) não está disponível. "
    "Nenhuma nota fiscal foi gravada.";
const char *const kNotaJaGravada = "A nota fiscal série %1 número %2 já foi gravada, possivelmente por outro usuário "
                                   "gerando notas ao mesmo tempo. Nenhuma nota fiscal foi gravada; informe um novo "
                                   "número inicial e gere novamente.";
// Used as a prefix: the document number is appended to the end, unlike the neighbouring messages,
// which have numbered placeholders filled by arg.
const char *const kContaReceberExiste =
    "Não foi possível gerar nota fiscal! Verifique a existência da Conta a Receber: ";
const char *const kServicoVariavelJaFaturado =
    "O serviço variável %1 do cliente %2 de %3 (sequência %4) já foi faturado em outra nota fiscal, possivelmente por "
    "outro usuário gerando notas ao mesmo tempo. Nenhuma nota fiscal foi gravada.";

// Apportionment problems reported by the accounting generation.
QString MsgErroRateio(int codigo)
{
    return L("Inconsistência no rateio por centro de custo (código %1).").arg(codigo);
}

QVariant Nulo()
{
    // An invalid QVariant stands for a null column. Having it as a function gives conditional
    // expressions a QVariant on both branches.
    return QVariant();
}

QStringList Colunas(const char *lista)
{
    // The separator is a comma followed by exactly one space. The lists in GravarNotas are split
    // over several literals, so each piece but the last must end in ", " or two column names would
    // run together into one.
    return L(lista).split(L(", "));
}

// An invoice's key (office, series, number) as the written invoices are told apart by.
struct TnChaveNota {
    // All three fields count: the same series and number in two offices are two different
    // invoices. The series is compared as text, so "1" and "01" differ.
    qint64 escrit = 0;
    QString serie;
    qint64 numero = 0;
    bool operator==(const TnChaveNota &) const = default;
};

// QSet finds this overload through the type's namespace. It must hash no field that the comparison
// ignores, or equal keys could land in different buckets and contains would miss them.
size_t qHash(const TnChaveNota &c, size_t seed = 0)
{
    return qHashMulti(seed, c.escrit, c.serie, c.numero);
}

// Reads the row its dataset stands on at the time of the call. Invoices, complements and items all
// build their key here, so their series and number are converted the same way before being
// compared.
TnChaveNota ChaveNota(const TnField *escrit, const TnField *serie, const TnField *numero)
{
    return {escrit->AsInt64(), serie->AsString(), numero->AsInt64()};
}

// Null is turned into the default before any conversion is tried; the same default is handed to
// the conversion itself.
int Inteiro(const QVariant &v, int padrao = 0)
{
    return nValor::IsNull(v) ? padrao : Nutil::VarToIntDef(v, padrao);
}

} // namespace

int TKalvoDPGerarNotaFiscal::PegarCaixaPlano(int caixaConta)
{
    // A null result of the lookup becomes 0, so the caller receives a plain integer in either
    // case.
    const QVariant v =
        nDMSQLDataSet::PegarValorCampo(L("CAIXACONTA"), L("CODIGOCAIXAPLANO"), L("CODIGOCAIXACONTA = ?"), {caixaConta});
    return Inteiro(v, 0);
}

// Queues one SERVICONOTAIMPOSTO row for the invoice fdNota currently stands on; the key is taken
// from there, not from the arguments. Exception lines and office lines both come through here, so
// the rule on which lines are worth storing is kept in one place.
void TKalvoDPGerarNotaFiscal::InserirImpostoNota(int tipo, const QVariant &codigoImposto, const QVariant &variacao,
                                                 const Decimal &valorServico, const Decimal &valorBonif,
                                                 const Decimal &base, const Decimal &valorImposto,
                                                 const Decimal &aliquota)
{
    // A line is stored when it has both a base and a rate, or when it has a tax value. Base 1000
    // with rate 1.5 and value 0 is stored; base 1000 with rate 0 and value 0 is dropped; base 0
    // with value 15 is stored.
    if (!((base > Decimal() && aliquota > Decimal()) || valorImposto > Decimal()))
        return;
    // The batch exists only while GravarNotas runs. A line that the test above drops returns
    // quietly even outside it; one that would have to be stored raises here.
    if (!FSqlInsertImposto)
        throw EnException(L("Linha de imposto fora da gravação das notas fiscais."));
    // The order follows the column list of the batch in GravarNotas. With a service value of 1000
    // and a bonus of 100, VALORBRUTO receives 900, VALORSERVICO 1000 and VALORBONIF 100.
    FSqlInsertImposto->Adicionar({fdNota.CODIGOESCRIT->Value(), fdNota.SERIENS->Value(), fdNota.NUMERONS->Value(),
                                  FSeqNotaImposto, tipo, codigoImposto, variacao,
                                  QVariant::fromValue(valorServico - valorBonif), QVariant::fromValue(valorServico),
                                  QVariant::fromValue(valorBonif), QVariant::fromValue(base),
                                  QVariant::fromValue(valorImposto), QVariant::fromValue(aliquota)});
    // Advanced only after a row was added, so dropped lines leave no gap in the invoice's
    // sequence.
    ++FSeqNotaImposto;
}

// One tax of the office: its code, variation and rate (the rate read only for a tax the office has a code for).
struct TnImpostoEscritorio {
    QVariant codigo, variacao;
    Decimal aliquota;
    // A tax exists for the office when its code is filled in, whatever its rate. Callers test this
    // before writing an office line.
    bool Tem() const { return !nValor::IsNull(codigo); }
};

// Office settings needed by every invoice, gathered once before the loop of GravarNotas so that
// GravarNotaAtual does not fetch them again for each row.
struct TKalvoDPGerarNotaFiscal::TnEscritorioGravacao {
    TnImpostoEscritorio irrf, iss, inss, pis, cofins, csll, pisCofinsCsll;
    bool caixaNaNota = false;

    explicit TnEscritorioGravacao(const TKalvoDPGerarNotaFiscal &dp)
    {
        const auto rate = [&](const char *c) { return nValor::AsDecimal(dp.Escritorio(L(c)), L(c)); };
        // Without a code the function returns early, leaving variation null and rate zero. Rates
        // are added up, which matters for the combined tax: rates of 0.65, 3 and 1 give a single
        // rate of 4.65.
        const auto imposto = [&](TnImpostoEscritorio &i, const char *codigo, const char *variacao,
                                 std::initializer_list<const char *> aliquotas) {
            i.codigo = dp.Escritorio(L(codigo));
            if (!i.Tem())
                return;
            i.variacao = dp.Escritorio(L(variacao));
            for (const char *a : aliquotas)
                i.aliquota += rate(a);
        };
        imposto(irrf, "CODIGOIMPOSTOIRRF", "VARIACAOIMPOSTOIRRF", {"ALIQIRRF"});
        imposto(iss, "CODIGOIMPOSTOISS", "VARIACAOIMPOSTOISS", {"ALIQISS"});
        imposto(inss, "CODIGOIMPOSTOINSS", "VARIACAOIMPOSTOINSS", {"ALIQINSS"});
        imposto(pisCofinsCsll, "CODIGOIMPOSTOPISCOFINSCSLL", "VARIACAOIMPOSTOPISCOFINSCSLL",
                {"ALIQPIS", "ALIQCOFINS", "ALIQCSLL"});
        // The combined code excludes the separate ones. When it is set, pis, cofins and csll stay
        // without a code, even if the office has codes for them, and GravarNotaAtual writes one
        // line instead of up to three.
        if (!pisCofinsCsll.Tem()) {
            imposto(pis, "CODIGOIMPOSTOPIS", "VARIACAOIMPOSTOPIS", {"ALIQPIS"});
            imposto(cofins, "CODIGOIMPOSTOCOFINS", "VARIACAOIMPOSTOCOFINS", {"ALIQCOFINS"});
            imposto(csll, "CODIGOIMPOSTOCSLL", "VARIACAOIMPOSTOCSLL", {"ALIQCSLL"});
        }
        // The cash account is stored in the invoice only for form of payment 1 in an office whose
        // CONTABILIZA is 1; otherwise GravarNotaAtual writes null in that column.
        caixaNaNota = dp.FFormaPgto == 1 && Inteiro(dp.Escritorio(L("CONTABILIZA"))) == 1;
    }
};

// Handles the invoice cdsServicoNota stands on: queues its row, then its tax lines, then settles
// it by one of two ways, a hand-over to the cash integration or a receivable. The caller moves the
// dataset and calls Gravar on the batches, so rows queued here may not be in the database yet on
// return.
void TKalvoDPGerarNotaFiscal::GravarNotaAtual(TnInsercaoEmLote &insNota, TnInsercaoEmLote &insReceber,
                                              IKalvoIntegracaoVendaVista *integracao, const TnEscritorioGravacao &esc)
{
    TnCamposNota &n = fdNota;
    const QVariant escrit = n.CODIGOESCRIT->Value(), serie = n.SERIENS->Value(), numero = n.NUMERONS->Value();
    const QString serieTxt = n.SERIENS->AsString();
    const QString numeroTxt = n.NUMERONS->AsString();
    const auto dec = [](TnField *f) { return QVariant::fromValue(f->AsDecimal()); };

    // The invoice, its number checked inside the transaction by its key (a number taken meanwhile clashes on
    // insert: see GravarNotas).
    insNota.Adicionar({escrit,
                       serie,
                       numero,
                       n.CODIGOCLIENTE->Value(),
                       n.DATAEMISSAONS->AsDate(),
                       n.DATABASENS->AsDate(),
                       n.VISTAPRAZO->Value(),
                       esc.caixaNaNota ? n.CODIGOCAIXACONTA->Value() : Nulo(),
                       dec(n.VALORBRUTO),
                       dec(n.VALORSERVICO),
                       dec(n.VALORBONIF),
                       dec(n.VALORLIQUIDO),
                       n.CANCELADANS->Value(),
                       n.IMPRESSANS->Value(),
                       n.OBSERVNOTA->Value(),
                       n.PERIODONOTA->Value(),
                       dec(n.BASEIRRF),
                       dec(n.BASECSLL),
                       dec(n.BASEPIS),
                       dec(n.BASECOFINS),
                       dec(n.BASEISS),
                       dec(n.BASEINSS),
                       dec(n.BASEISSRETIDO),
                       dec(n.VALORIRRF),
                       dec(n.VALORCSLL),
                       dec(n.VALORPIS),
                       dec(n.VALORCOFINS),
                       dec(n.VALORISS),
                       dec(n.VALORINSS),
                       dec(n.VALORISSRETIDO),
                       dec(n.ALIQISSRETIDO),
                       n.CODIGOUSUARIO->Value(),
                       n.DATAHORALCTO->AsDateTime(),
                       n.ORIGEMDADO->Value(),
                       dec(n.ALIQISS),
                       dec(n.ALIQIRRF),
                       dec(n.ALIQINSS),
                       dec(n.ALIQCSLL),
                       dec(n.ALIQPIS),
                       dec(n.ALIQCOFINS)});
    // The sequence of tax lines starts again at 1 for each invoice, so it has to be reset before
    // the first InserirImpostoNota call below.
    FSeqNotaImposto = 1;
    const Decimal valorServico = n.VALORSERVICO->AsDecimal(), valorBonif = n.VALORBONIF->AsDecimal();
    // Office, series and number, in that order, select the exception rows belonging to this
    // invoice.
    const QVariantList chave = {escrit, serie, numero};

    // Rows of one invoice in a withholding exception set.
    const auto linhasExcecao = [&](TnClientDataSet &ds, const std::function<void()> &linha) {
        // The result tells the caller whether the exceptions took care of the tax. When it is true
        // the office line is left out, even if InserirImpostoNota dropped what the exception rows
        // offered.
        return ParaCadaExcecao(ds, chave, linha);
    };
    // Takes everything from the exception row: tax code, variation, amounts and rate. The type is
    // passed in by the caller because the row of one set can serve two types, as with ISS below.
    const auto linhaExcecao = [&](int tipo, TnCamposExcecao &f) {
        InserirImpostoNota(tipo, f.CODIGOIMPOSTO->Value(), f.VARIACAOIMPOSTO->Value(), f.VALORSERVICO->AsDecimal(),
                           f.VALORBONIF->AsDecimal(), f.BASEIMPOSTO->AsDecimal(), f.VALORIMPOSTO->AsDecimal(),
                           f.ALIQIMPOSTO->AsDecimal());
    };
    // Every office line carries the service and bonus values of the whole invoice; just the base,
    // the tax value and the tax itself change from line to line.
    const auto linhaEscritorio = [&](int tipo, const TnImpostoEscritorio &i, const Decimal &base,
                                     const Decimal &valor) {
        InserirImpostoNota(tipo, i.codigo, i.variacao, valorServico, valorBonif, base, valor, i.aliquota);
    };

    // IRRF.
    if (!linhasExcecao(cdsTmpExcecaoIRRF, [&] { linhaExcecao(3, fdExcIRRF); }) && esc.irrf.Tem())
        linhaEscritorio(3, esc.irrf, n.BASEIRRF->AsDecimal(), n.VALORIRRF->AsDecimal());
    // ISS, normal and retained.
    const bool issExcecao = linhasExcecao(cdsTmpExcecaoISS, [&] {
        // The two tests are independent. A row whose NORMALRETIDO includes both 1 and 2 gives two
        // lines with the same amounts, one of each type; a row with neither gives none but may
        // still hold back the office lines.
        const QString nr = fdExcISS.NORMALRETIDO->AsString();
        if (CheckInInclusion(1, nr))
            linhaExcecao(1, fdExcISS);
        if (CheckInInclusion(2, nr))
            linhaExcecao(2, fdExcISS);
    });
    // Both lines are offered with the same office tax. InserirImpostoNota drops the one with
    // nothing to store, so an invoice with a base and value only for retained ISS gets a line of
    // type 2 and none of type 1.
    if (!issExcecao && esc.iss.Tem()) {
        linhaEscritorio(1, esc.iss, n.BASEISS->AsDecimal(), n.VALORISS->AsDecimal());
        linhaEscritorio(2, esc.iss, n.BASEISSRETIDO->AsDecimal(), n.VALORISSRETIDO->AsDecimal());
    }
    // INSS.
    if (!linhasExcecao(cdsTmpExcecaoINSS, [&] { linhaExcecao(8, fdExcINSS); }) && esc.inss.Tem())
        linhaEscritorio(8, esc.inss, n.BASEINSS->AsDecimal(), n.VALORINSS->AsDecimal());
    // PIS, COFINS and CSLL, apart or together.
    if (!esc.pisCofinsCsll.Tem()) {
        if (esc.pis.Tem())
            linhaEscritorio(4, esc.pis, n.BASEPIS->AsDecimal(), n.VALORPIS->AsDecimal());
        if (esc.cofins.Tem())
            linhaEscritorio(5, esc.cofins, n.BASECOFINS->AsDecimal(), n.VALORCOFINS->AsDecimal());
        if (esc.csll.Tem())
            linhaEscritorio(6, esc.csll, n.BASECSLL->AsDecimal(), n.VALORCSLL->AsDecimal());
    } else {
        // One line has room for one base, so the largest of the three is used while the tax values
        // are summed. Bases of 1000, 1000 and 800 with values 6.50, 30.00 and 8.00 give base 1000
        // and value 44.50. Adding the bases would count the same service up to three times.
        const Decimal base = std::max({n.BASEPIS->AsDecimal(), n.BASECOFINS->AsDecimal(), n.BASECSLL->AsDecimal()});
        linhaEscritorio(7, esc.pisCofinsCsll, base,
                        n.VALORPIS->AsDecimal() + n.VALORCOFINS->AsDecimal() + n.VALORCSLL->AsDecimal());
    }

    // Settlement: hand-over of a cash sale, or the receivable of a term sale.
    const Decimal liquido = n.VALORLIQUIDO->AsDecimal();
    // GravarNotas creates the integration object for this same form of payment, so the pointer is
    // set here and may be null in the other branch.
    if (FFormaPgto == 1) {
        // A cash invoice with nothing to receive is stored but not handed over.
        if (liquido > Decimal()) {
            // The process parameter wins when it exists; the member is the fallback.
            const TnpqParamItem *obs = npqPowerParam().ParamUnCheck(L("pObservacaoCaixa"));
            integracao->AddNF(serieTxt, n.NUMERONS->AsInteger(), PegarCaixaPlano(FCodigoCaixaConta),
                              obs ? obs->GetAsString() : FObservacaoCaixa);
        }
        // Leaves before the receivable: an invoice handled as cash gets no CONTARECEBER row from
        // here.
        return;
    }
    // What was paid in advance is taken off before rounding, and the sign is tested after it. Net
    // 1000 less 400 opens a receivable of 600 with status 1; less 1000 gives one of zero with
    // status 3; less 1200 gives -200 and no receivable at all.
    const Decimal valorCR = Nutil::RoundValor(liquido - n.VALORANTECIPADO->AsDecimal(), 2);
    if (valorCR < Decimal())
        return;
    // Series and number are joined without a separator: series "A" and number 12 give "A12". This
    // is the text shown when the receivable clashes with an existing one.
    const QString documento = serieTxt + numeroTxt;
    // Values follow the column order of insReceber in GravarNotas. The document number must stay
    // in second place, because the clash handler there reads it by position.
    insReceber.Adicionar({escrit, documento, n.CODIGOCLIENTE->Value(), serie, numero, FDataEmissao,
                          n.DATAVCTO->AsDate(), QVariant::fromValue(valorCR), Nulo(), valorCR.IsZero() ? 3 : 1,
                          FObservacao, Nulo(), qint64(0), Nulo(), nDMConexao().CodigoUsuario(), FInicioExecucao, 1});
}

// Serves both accumulated-base sets, which must have the same column names. It has to run inside
// the transaction of GravarNotas, so that a later failure takes these rows back as well.
void TKalvoDPGerarNotaFiscal::GravarDetalhesBase(TnClientDataSet &detalhe)
{
    TnField *id = detalhe.FieldByName(L("id"));
    TnField *escrit = detalhe.FieldByName(L("CodigoEscrit"));
    TnField *serie = detalhe.FieldByName(L("SerieNS"));
    TnField *numero = detalhe.FieldByName(L("NumeroNS"));
    TnField *serieDet = detalhe.FieldByName(L("SerieNSDet"));
    TnField *numeroDet = detalhe.FieldByName(L("NumeroNSDet"));
    TnField *tipo = detalhe.FieldByName(L("TipoImposto"));
    TnSQLDataSet ins(L("insert into SNBASEIMPDET (ID, CODIGOESCRIT, SERIENS, NUMERONS, SERIENSDET, NUMERONSDET, "
                       "TIPOIMPOSTO) values (?, ?, ?, ?, ?, ?, ?)"));
    for (detalhe.First(); !detalhe.Eof(); detalhe.Next()) {
        // The identifier read while the taxes were computed may have been taken by another user since:
        // each row takes the next free one now, under the table's key.
        const qint64 codigo =
            nDMSQLDataSet::nProximoCodigoSeguro(L("SNBASEIMPDET"), L("ID"), QString(), {}, [&](qint64 c) {
                // The insert runs within the search for the number, with the candidate it is
                // given. Choosing a number first and inserting afterwards would leave a gap in
                // which another user could take it.
                ins.ExecSQL({c, escrit->Value(), serie->Value(), numero->Value(), serieDet->Value(), numeroDet->Value(),
                             tipo->Value()});
            });
        // The row in memory receives the identifier actually stored, in place of the one read
        // earlier.
        detalhe.Edit();
        id->SetAsInt64(codigo);
        detalhe.Post();
    }
}

// The order matters: invoices come first because later rows carry their key; items come before the
// fixed-service months, which depend on the services collected from them; the cash import and the
// accounting come last, when the rows they may need are written. A new step belongs between
// StartTransaction and Commit to be undone with the rest.
void TKalvoDPGerarNotaFiscal::GravarNotas()
{
    // With no invoices there is no transaction, and the other sets in memory are left as they are.
    if (cdsServicoNota.IsEmpty())
        return;

    // What the run needs from other modules, checked before anything is written.
    const bool contabiliza = TKalvoDMContaReceber::ContabilizaCompetencia(FCodigoEscrit);
    // These checks rely on RegistrarMensagem ending the run when its last argument is true. They
    // stand before StartTransaction, so there is nothing to roll back when they fail.
    if (contabiliza && !nClasseDisponivel(L(kClasseContabilizacao)))
        RegistrarMensagem(tmErro, L(kSemContabilizacao), true);
    if (FFormaPgto == 1 && !nClasseDisponivel(L(kClasseIntegracaoRecebNF)))
        RegistrarMensagem(tmErro, L(kSemIntegracaoAVista), true);

    TnDMConexao &con = nDMConexao();
    // Reset for each run so that the accounting step opens a fresh top-level warning instead of
    // counting on one from an earlier run.
    FAvisoRateioMostrado = false;
    con.StartTransaction();
    // Declared outside the try block so that it is still alive when the handler rolls back, and is
    // destroyed after that. It stays null unless the form of payment is 1, which is also how the
    // import step below decides whether to run.
    std::unique_ptr<IKalvoIntegracaoVendaVista> integracao;
    // The tax batch is a member and would outlive this call. The guard drops it on every way out,
    // including exceptions, so a later InserirImpostoNota cannot add to the batch of a finished
    // transaction.
    const auto liberar = qScopeGuard([&] { FSqlInsertImposto.reset(); });
    try {
        // Columns and the values queued in GravarNotaAtual are matched by position alone. Adding a
        // column means adding its value at the same place there.
        TnInsercaoEmLote insNota(
            L("SERVICONOTA"),
            Colunas("CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, DATABASENS, VISTAPRAZO, "
                    "CODIGOCAIXACONTA, VALORBRUTO, VALORSERVICO, VALORBONIF, VALORLIQUIDO, CANCELADANS, IMPRESSANS, "
                    "OBSERVNOTA, PERIODONOTA, BASEIRRF, BASECSLL, BASEPIS, BASECOFINS, BASEISS, BASEINSS, "
                    "BASEISSRETIDO, VALORIRRF, VALORCSLL, VALORPIS, VALORCOFINS, VALORISS, VALORINSS, "
                    "VALORISSRETIDO, ALIQISSRETIDO, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO, ALIQISS, ALIQIRRF, "
                    "ALIQINSS, ALIQCSLL, ALIQPIS, ALIQCOFINS"));
        TnInsercaoEmLote insItem(
            L("SERVICONOTAITEM"),
            Colunas("CODIGOESCRIT, SERIENS, NUMERONS, SEQSERVNOTAITEM, CODIGOSERVICOESCRIT, OBSSERVNOTAITEM, "
                    "QTDADESERVNOTAITEM, VALORUNITSERVNOTAITEM, VALORTOTALSERVNOTAITEM, SITANTECIPACAO, "
                    "CODIGOMUNICIPAL, OBSERVLEITRANSP, CODIGOATIVFEDERAL"));
        TnInsercaoEmLote insReceber(
            L("CONTARECEBER"),
            Colunas("CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, SERIENS, NUMERONS, DATAEMISSAOCR, DATAVCTOCR, "
                    "VALORCR, CODIGOCAIXAPLANO, STATUSCR, OBSERVCR, CODIGOCAIXACONTA, NOSSONUMERO, CODIGOBARRA, "
                    "CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO"));
        TnInsercaoEmLote insComplem(
            L("SERVICONOTACOMPLEM"),
            Colunas("CODIGOESCRIT, SERIENS, NUMERONS, NATUREZAOPERACAO, REGIMEESPECIALTRIBUTACAO, "
                    "OPTANTESIMPLESNACIONAL, INCENTIVADORCULTURAL, SIGLAESTADOLOCALPREST, CODIGOMUNICLOCALPREST, "
                    "CODIGOCNAESERVICO, TIPOINSCRINTERMEDIARIO, RPSSUBSTITUIDO, INTERMSERVICO, CONSTRUCAOCIVIL, "
                    "SITUACAOTRIBUTARIAIPM, CODIGOTRIBMUNICSERVICO, DATAPRESTACAOSERVICO, SIGLAESTADOLOCALTRIB, "
                    "CODIGOMUNICLOCALTRIB"));
        // Kept in a member, unlike the other batches, because InserirImpostoNota reaches it
        // without receiving it as an argument.
        FSqlInsertImposto = std::make_unique<TnInsercaoEmLote>(
            L("SERVICONOTAIMPOSTO"),
            Colunas("CODIGOESCRIT, SERIENS, NUMERONS, SEQNOTAIMPOSTO, TIPOIMPOSTO, CODIGOIMPOSTO, VARIACAOIMPOSTO, "
                    "VALORBRUTO, VALORSERVICO, VALORBONIF, BASEIMPOSTO, VALORIMPOSTO, ALIQIMPOSTO"));
        // Positions 1 and 2 of the row are SERIENS and NUMERONS in the column list above. The
        // message must end the run: returning from here would let the rest be written without this
        // invoice.
        insNota.AoColidir([this](const QVariantList &linha) {
            RegistrarMensagem(tmErro, L(kNotaJaGravada).arg(nValor::AsString(linha[1]), nValor::AsString(linha[2])),
                              true);
        });
        insReceber.AoColidir([this](const QVariantList &linha) {
            RegistrarMensagem(tmErro, L(kContaReceberExiste) + nValor::AsString(linha[1]), true);
        });
        if (FProgresso)
            FProgresso->ConfigurarProgressoParcial(cdsServicoNota, L("Gerando nota fiscal"));
        if (FFormaPgto == 1) {
            if (!nClasseDisponivel(L(kClasseIntegracaoRecebNF)))
                throw EnException(L(kSemIntegracaoAVista));
            integracao = CriarDMNovoAs<IKalvoIntegracaoVendaVista>(L(kClasseIntegracaoRecebNF));
            // Positions the set on its first invoice so that fdNota has an office to read. The
            // integration gets this one office before any AddNF call.
            cdsServicoNota.First();
            integracao->SetCodigoEscrit(fdNota.CODIGOESCRIT->AsInteger());
            integracao->SetIntegrarRecebimento(true);
        }

        // Invoices, tax lines, receivables or hand-over.
        const TnEscritorioGravacao escritorio(*this);
        // Keys of the invoices in this run. Complements and items are filtered by it, since their
        // sets may hold rows of invoices that are not being written.
        QSet<TnChaveNota> gravadas;
        for (cdsServicoNota.First(); !cdsServicoNota.Eof(); cdsServicoNota.Next()) {
            GravarNotaAtual(insNota, insReceber, integracao.get(), escritorio);
            gravadas.insert(ChaveNota(fdNota.CODIGOESCRIT, fdNota.SERIENS, fdNota.NUMERONS));
            AvancarProgressoParcial();
        }
        // Invoices are completed before receivables and tax lines, which carry their key. Rows
        // still waiting in a batch reach the database only with this call, so each batch needs its
        // own Gravar before Commit.
        insNota.Gravar();
        // Counted before the commit, hence provisional: the handler at the end sets it back to
        // zero if any later step fails.
        FQtdNotasInseridas += insNota.Gravadas();
        insReceber.Gravar();
        FSqlInsertImposto->Gravar();

        // RPS complements.
        if (FSistemaNFSe != 0) {
            if (FProgresso)
                FProgresso->ConfigurarProgressoParcial(cdsServicoNotaComplem, L("Gerando complemento de nota fiscal"));
            const auto c = [&](const char *nome) { return cdsServicoNotaComplem.FieldByName(L(nome))->Value(); };
            const auto inteiro = [&](const char *nome) { return Inteiro(c(nome), 0); };
            // The default replaces a null only; a value that is present is passed on as text.
            const auto textoPadrao = [&](const char *nome, const char *padrao) {
                return nValor::IsNull(c(nome)) ? QVariant(L(padrao)) : QVariant(nValor::AsString(c(nome)));
            };
            const auto texto = [&](const char *nome) {
                return nValor::IsNull(c(nome)) ? QVariant() : QVariant(nValor::AsString(c(nome)));
            };
            const TnField *escritComplem = cdsServicoNotaComplem.FieldByName(L("CODIGOESCRIT"));
            const TnField *serieComplem = cdsServicoNotaComplem.FieldByName(L("SERIENS"));
            const TnField *numeroComplem = cdsServicoNotaComplem.FieldByName(L("NUMERONS"));
            for (cdsServicoNotaComplem.First(); !cdsServicoNotaComplem.Eof(); cdsServicoNotaComplem.Next()) {
                // Skips complements whose invoice is not in this run, so none is stored without
                // its invoice.
                if (!gravadas.contains(ChaveNota(escritComplem, serieComplem, numeroComplem)))
                    continue;
                // Null and 0 both end up as a null column here, whereas CODIGOMUNICLOCALPREST
                // below is stored as 0 when it is missing.
                const int municTrib = inteiro("CODIGOMUNICLOCALTRIB");
                // Missing values are filled in by column: NATUREZAOPERACAO becomes 1, the other
                // integers 0 and most texts stay null. The date of service is the run's FDataBase
                // for every complement.
                insComplem.Adicionar(
                    {c("CODIGOESCRIT"), c("SERIENS"), c("NUMERONS"),
                     nValor::IsNull(c("NATUREZAOPERACAO")) ? 1 : inteiro("NATUREZAOPERACAO"),
                     inteiro("REGIMEESPECIALTRIBUTACAO"), textoPadrao("OPTANTESIMPLESNACIONAL", "1"),
                     textoPadrao("INCENTIVADORCULTURAL", "0"), texto("SIGLAESTADOLOCALPREST"),
                     inteiro("CODIGOMUNICLOCALPREST"), inteiro("CODIGOCNAESERVICO"), inteiro("TIPOINSCRINTERMEDIARIO"),
                     texto("RPSSUBSTITUIDO"), texto("INTERMSERVICO"), texto("CONSTRUCAOCIVIL"),
                     textoPadrao("SITUACAOTRIBUTARIAIPM", "0"), texto("CODIGOTRIBMUNICSERVICO"), FDataBase,
                     texto("SIGLAESTADOLOCALTRIB"), municTrib != 0 ? QVariant(municTrib) : QVariant()});
                AvancarProgressoParcial();
            }
            insComplem.Gravar();
        }

        // Items of the invoices written (the zero-valued rows naming grouped services are not stored).
        if (FProgresso)
            FProgresso->ConfigurarProgressoParcial(cdsServicoNotaItem, L("Gerando itens da nota fiscal"));
        QSet<QPair<int, int>> servicosFaturados; // (client, service) of the items written
        TnCamposItem &it = fdItem;
        for (cdsServicoNotaItem.First(); !cdsServicoNotaItem.Eof(); cdsServicoNotaItem.Next()) {
            AvancarProgressoParcial();
            if (!gravadas.contains(ChaveNota(it.CODIGOESCRIT, it.SERIENS, it.NUMERONS)))
                continue;
            const int cliente = it.CODIGOCLIENTE->AsInteger();
            // Done before the test on CENTRALIZADO, so that a grouped service counts as billed
            // although its row is not stored. If service 7 was grouped under 3, the row adds both
            // (client, 3) and (client, 7), and a month recorded under either code is found later.
            servicosFaturados.insert({cliente, it.CODIGOSERVICOESCRIT->AsInteger()});
            servicosFaturados.insert({cliente, it.CODIGOSERVICOORIGINAL->AsInteger()});
            if (Inteiro(it.CENTRALIZADO->Value(), 0) != 0)
                continue;
            // A zero quantity is stored as 1, while unit and total values are written as they
            // stand.
            const Decimal qtd = it.QTDADESERVNOTAITEM->AsDecimal();
            insItem.Adicionar({it.CODIGOESCRIT->Value(), it.SERIENS->Value(), it.NUMERONS->Value(),
                               it.SEQSERVNOTAITEM->Value(), it.CODIGOSERVICOESCRIT->Value(),
                               it.OBSSERVNOTAITEM->Value(), QVariant::fromValue(qtd.IsZero() ? Decimal(1) : qtd),
                               QVariant::fromValue(it.VALORUNITSERVNOTAITEM->AsDecimal()),
                               QVariant::fromValue(it.VALORTOTALSERVNOTAITEM->AsDecimal()), it.SITANTECIPACAO->Value(),
                               it.CODIGOMUNICIPAL->Value(), it.OBSERVLEITRANSP->Value(),
                               it.CODIGOATIVFEDERAL->Value()});
        }
        insItem.Gravar();

        // Links of the variable services billed. A service someone else linked meanwhile stops the run:
        // it must never be billed twice.
        if (FProgresso)
            FProgresso->ConfigurarProgressoParcial(cdsServicoVariavel, L("Atualizando itens do Serviço Variável"));
        // The condition "NUMERONS is null" is what detects a double billing: once another invoice
        // is linked, the update matches no row. Without it the second run would silently overwrite
        // the first link.
        TnSQLDataSet updVar(L("update SERVICOVARIAVEL set SERIENS = ?, NUMERONS = ?, SEQSERVNOTAITEM = ? "
                              "where CODIGOESCRIT = ? and CODIGOCLIENTE = ? and DATASERVVAR = ? and SEQSERVVAR = ? "
                              "and CODIGOSERVICOESCRIT = ? and NUMERONS is null"));
        TnCamposServicoVariavel &sv = fdServVar;
        for (cdsServicoVariavel.First(); !cdsServicoVariavel.Eof(); cdsServicoVariavel.Next()) {
            AvancarProgressoParcial();
            // A row with no number was not put on an invoice in this run and keeps its state in
            // the table.
            if (Inteiro(sv.NUMERONS->Value(), 0) == 0)
                continue;
            // The row is located by the original service code, because the service may have been
            // billed under another one.
            const int linhas =
                updVar.ExecSQL({sv.SERIENS->Value(), sv.NUMERONS->Value(), sv.SEQSERVNOTAITEM->Value(),
                                sv.CODIGOESCRIT->Value(), sv.CODIGOCLIENTE->Value(), sv.DATASERVVAR->AsDate(),
                                sv.SEQSERVVAR->Value(), sv.CODIGOSERVICOORIGINAL->Value()});
            // No row updated means the service is gone or already linked. The message ends the run
            // and the handler rolls back the invoices written above.
            if (linhas == 0)
                RegistrarMensagem(tmErro,
                                  L(kServicoVariavelJaFaturado)
                                      .arg(sv.CODIGOSERVICOORIGINAL->AsString(), sv.CODIGOCLIENTE->AsString(),
                                           sv.DATASERVVAR->AsDate().toString(QStringLiteral("dd/MM/yyyy")),
                                           sv.SEQSERVVAR->AsString()),
                                  true);
        }

        // Detail rows of the accumulated bases.
        if (FProgresso)
            FProgresso->ConfigurarProgressoParcial(0, cdsBasePCCInf.RecordCount() + cdsBaseIRRFInf.RecordCount(),
                                                   L("Inserindo Impostos acumulados"));
        // Each set is emptied once stored, so a further run on the same object does not insert its
        // rows a second time.
        GravarDetalhesBase(cdsBasePCCInf);
        Nutildb::EmptyDataSetCDS(&cdsBasePCCInf);
        GravarDetalhesBase(cdsBaseIRRFInf);
        Nutildb::EmptyDataSetCDS(&cdsBaseIRRFInf);

        // The months billed of the fixed services, only for services of invoices written.
        if (FProgresso)
            FProgresso->ConfigurarProgressoParcial(cdsServicoFixoFaturado, L("Gravando Serviços Fixos Faturados..."));
        if (!cdsServicoFixoFaturado.IsEmpty()) {
            // A month already stored (a service that may be billed twice) stays as it is. The key's own
            // index decides, whatever the planner would make of the rows this run has just written.
            TnInsercaoEmLote insFaturado(
                L("SERVICOFIXOFATURADO"), Colunas("CODIGOESCRIT, CODIGOPESSOAFIN, CODIGOSERVICOESCRIT, COMPETENCIA"),
                L("on conflict (CODIGOESCRIT, CODIGOPESSOAFIN, CODIGOSERVICOESCRIT, COMPETENCIA) do nothing"));
            TnField *escrit = cdsServicoFixoFaturado.FieldByName(L("CodigoEscrit"));
            TnField *cliente = cdsServicoFixoFaturado.FieldByName(L("CodigoPessoaFin"));
            TnField *servico = cdsServicoFixoFaturado.FieldByName(L("CodigoServicoEscrit"));
            TnField *competencia = cdsServicoFixoFaturado.FieldByName(L("Competencia"));
            // A month is recorded only if its (client, service) pair was collected from the items
            // above. A service that was considered but reached no written invoice therefore stays
            // open for billing.
            for (cdsServicoFixoFaturado.First(); !cdsServicoFixoFaturado.Eof(); cdsServicoFixoFaturado.Next())
                if (servicosFaturados.contains({cliente->AsInteger(), servico->AsInteger()}))
                    insFaturado.Adicionar({escrit->Value(), cliente->Value(), servico->Value(), competencia->AsDate()});
            insFaturado.Gravar();
        }
        Nutildb::EmptyDataSetCDS(&cdsServicoFixoFaturado);

        // Receipts of the cash sales in the financial module.
        if (integracao) {
            // EnAbort is caught first so that it passes on unchanged, without becoming an error
            // message. Other failures are registered as messages, which also end the run and so
            // undo the invoices.
            try {
                integracao->Importar();
            } catch (const EnAbort &) {
                throw;
            } catch (const EnException &e) {
                QString texto = e.Message();
                // The pair is replaced before the single characters, so a Windows line end gives
                // one space instead of two and the message stays on one line.
                texto.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
                texto.replace(u'\n', u' ').replace(u'\r', u' ');
                RegistrarMensagem(tmErro, texto, true);
            }
        }

        // Accounting entries, inside this transaction.
        if (contabiliza)
            GerarContabilizacaoNotas();

        // The commit is inside the try block, so a failure of the commit itself also resets the
        // count and goes through the rollback.
        con.Commit();
    } catch (...) {
        // No invoice of this run remains after the rollback, so the count must not report any. The
        // exception is then passed on unchanged to the caller.
        FQtdNotasInseridas = 0;
        con.RollBack();
        throw;
    }
}

// Called by GravarNotas before its commit. An exception here undoes the whole run, while
// apportionment problems are only shown as warnings and leave the invoices in place.
void TKalvoDPGerarNotaFiscal::GerarContabilizacaoNotas()
{
    if (FProgresso) {
        FProgresso->ConfigurarProgressoTotal(0, cdsServicoNota.RecordCount(), L("Gerando integração contábil"));
        FProgresso->ConfigurarProgressoParcial(cdsServicoNota, L("Gerando integração contábil"));
    }
    TnMsgTreeNode *aviso = nullptr;
    for (cdsServicoNota.First(); !cdsServicoNota.Eof(); cdsServicoNota.Next()) {
        const QString serie = fdNota.SERIENS->AsString(), numero = fdNota.NUMERONS->AsString();
        AvancarProgressoParcial(L("Gerando integração contábil... NF ") + serie + numero);
        // Created at the first invoice and reused for the following ones; it stays alive after
        // this method until LiberarContabilizacao releases it.
        if (!FDPContabiliza) {
            if (!nClasseDisponivel(L(kClasseContabilizacao)))
                throw EnException(L(kSemContabilizacao));
            FDPContabiliza =
                CriarDMAs<IKalvoGerarContabilizacao>(L(kClasseContabilizacao), nullptr, L("FprLctoCtbFaturamento"));
            // A second pointer to the same object, through its component base, which is what
            // LiberarContabilizacao needs to destroy it. The cast gives null if the class is not a
            // TnComponent.
            FDPContabilizaObjeto = dynamic_cast<TnComponent *>(FDPContabiliza);
        }
        if (!FDPContabilizaObjeto)
            throw EnException(L(kSemContabilizacao));
        // The period is the full calendar month of the issue date. An issue date of 15/02/2024
        // gives 01/02/2024 to 29/02/2024: adding a month and taking a day off handles short months
        // and leap years.
        const QDate inicio(FDataEmissao.year(), FDataEmissao.month(), 1);
        FDPContabiliza->GerarContabilizacaoNota({.CodigoEscrit = FCodigoEscrit,
                                                 .SerieNS = serie,
                                                 .NumeroNS = numero,
                                                 .DataInicial = inicio,
                                                 .DataFinal = inicio.addMonths(1).addDays(-1)});

        // Read again after each invoice, since it reports the problems of the call just made. A
        // missing, closed or empty set means there is nothing to report.
        TnClientDataSet *erros = FDPContabiliza->ErrosRateio();
        if (!erros || !erros->Active() || erros->IsEmpty())
            continue;
        // One top-level warning serves all invoices of the run. The local pointer keeps it between
        // turns of the loop, and the flag stops a second one from being opened.
        if (!FAvisoRateioMostrado) {
            aviso = MsgTree(tmAviso, L("Inconsistência Integração Contábil..."));
            FAvisoRateioMostrado = true;
        }
        TnMsgTreeNode *noCliente = nullptr;
        QVariant clienteAnterior;
        TnField *cod = erros->FieldByName(L("CodigoCliente"));
        TnField *nome = erros->FieldByName(L("NomeCliente"));
        TnField *codServ = erros->FieldByName(L("CodigoServico"));
        TnField *nomeServ = erros->FieldByName(L("NomeServico"));
        TnField *codErro = erros->FieldByName(L("CodigoErroRateio"));
        for (erros->First(); !erros->Eof(); erros->Next()) {
            // Starts a client node whenever the code differs from the previous row, so rows of a
            // client must be adjacent to share one: A, A, B gives two nodes, A, B, A gives three.
            // Testing the node first covers the first row, where a null client code would
            // otherwise equal the initial null.
            if (!noCliente || !nValor::Iguais(cod->Value(), clienteAnterior)) {
                noCliente = MsgTree(tmAviso, L("Cliente ") + cod->AsString() + L(" - ") + nome->AsString(), aviso);
                clienteAnterior = cod->Value();
            }
            MsgTree(tmAviso,
                    L("Serviço ") + codServ->AsString() + L(" - ") + nomeServ->AsString() + L(". ") +
                        MsgErroRateio(codErro->AsInteger()),
                    noCliente);
        }
    }
}

void TKalvoDPGerarNotaFiscal::LiberarContabilizacao()
{
    // The pointer is saved and both members are cleared before the object is destroyed, so neither
    // is left pointing at it. The next accounting step then creates a new one.
    TnComponent *c = FDPContabilizaObjeto.data();
    FDPContabiliza = nullptr;
    FDPContabilizaObjeto = nullptr;
    DestruirDM(c);
}

void TKalvoDPGerarNotaFiscal::LiberarCursoresImpostosGravacao()
{
    // FFeriados is emptied together with the cursors, so its contents are not carried over into
    // later use of this object.
    LimparCursoresBases();
    Nutildb::DestruirSQL(curContaReceberExiste);
    FFeriados.clear();
}
