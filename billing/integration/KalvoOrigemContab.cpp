// The accounting origin of billing: invoices (cash and term), receivables typed by hand and receipts.
#include "billing/integration/KalvoOrigemContab.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Fields.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"

#include <QRegularExpression>

namespace
{

// Generates the accounting entries of billing for one office and period. Gerar loads the
// configuration into maps and then runs the passes over invoices, receivables and receipts; each
// pass selects its rows, resolves accounts through those maps, builds the text with Complemento
// and hands the entry to Lancar. Lancar completes an entry from member fields that the passes set
// beforehand (document, invoice, entry type, cost split, charges), so these must be right before
// each call and are reset afterwards. Ignored records only leave a warning, while counted errors
// abort the whole run at its end.
Decimal Dec(const TnField *f)
{
    return f->IsNull() ? Decimal() : f->AsDecimal();
}

// Null becomes 0, which the callers use as "no code": a lookup in the configuration maps with it
// normally finds nothing and the entry is skipped.
int Int(const TnField *f)
{
    return f->IsNull() ? 0 : f->AsInteger();
}

const char *const kMsgAbortada = "Foram encontrados (%1) registros com problemas. Operação abortada!";

} // namespace

// The pointer leads into FTabelas and holds only until CarregarConfiguracao fills the map again.
// An unknown code gives nullptr, which callers take as "no entry".
const TKalvoOrigemContab::TnTabela *TKalvoOrigemContab::Tabela(int codigo) const
{
    auto it = FTabelas.constFind(codigo);
    return it == FTabelas.constEnd() ? nullptr : &*it;
}

// A warning does not raise FErros, so an ignored record alone never aborts the run. Without a
// message list the text is dropped.
void TKalvoOrigemContab::Aviso(const QString &texto)
{
    if (Mensagem())
        Mensagem()->Adicionar(1, texto);
}

TKalvoOrigemContab::TnDadosComplemento TKalvoOrigemContab::Dados(int historico, int servico, int cliente,
                                                                 const QString &modelo, const QString &numero,
                                                                 const QString &observacao, const QString &serie,
                                                                 const QDate &emissao)
{
    TnDadosComplemento d;
    d.Historico = historico;
    d.Servico = servico;
    d.Cliente = cliente;
    d.Template = modelo;
    d.Numero = numero;
    d.Observacao = observacao;
    d.Serie = serie;
    d.Emissao = emissao;
    return d;
}

// Builds the entry's text from a template: macros are replaced in a fixed order, the standard
// history's description may be put in front, and a macro left without a value is cut out at the
// end.
QString TKalvoOrigemContab::Complemento(const TnDadosComplemento &d) const
{
    QString prefixo;
    const QVariant hist =
        nDMSQLDataSet::PegarValorCampo(L("HISTORICOCTB"), L("DESCRHISTCTB"), L("CODIGOHISTCTB = ?"), {d.Historico});
    if (!hist.isNull()) {
        prefixo = hist.toString();
        // Only the description's fixed text before its first macro is used: "Receb. [NUMNOT]"
        // gives "Receb. ". The prefix can therefore never hold a bracket that the cleanup at the
        // end would take for a macro of the template.
        const qsizetype p = prefixo.indexOf(u'[');
        if (p >= 0)
            prefixo = prefixo.left(p);
    }
    QString texto = d.Template;
    // The last character of the template is dropped before macros are looked up: "NF [NUMNOT];" is
    // worked on as "NF [NUMNOT]".
    texto.chop(1);
    // The value comes as a function so that its query runs only when the template holds the macro.
    // A null value leaves the macro standing for the cleanup below. The calls run in sequence on
    // the same text, so a macro inside an inserted value is replaced too if its turn comes later.
    const auto trocar = [&texto](const char *macro, const std::function<QVariant()> &valor) {
        const QString m = L(macro);
        if (!texto.contains(m, Qt::CaseInsensitive))
            return;
        const QVariant v = valor();
        if (v.isNull())
            return;
        texto.replace(m, v.toString(), Qt::CaseInsensitive);
    };
    trocar("[NUMNOT]", [&] { return QVariant(d.Numero); });
    trocar("[NOMSER]", [&] {
        return nDMSQLDataSet::PegarValorCampo(L("SERVICOESCRIT"), L("DESCRSERVICOESCRIT"), L("CODIGOSERVICOESCRIT = ?"),
                                              {d.Servico});
    });
    trocar("[NOMCLI]", [&] {
        return nDMSQLDataSet::PegarValorCampo(L("CLIENTE"), L("RAZAOSOCIALCLIENTE"), L("CODIGOCLIENTE = ?"),
                                              {d.Cliente});
    });
    trocar("[NOMFOR]", [&] {
        return nDMSQLDataSet::PegarValorCampo(L("PESSOA"), L("NOMEPESSOA"), L("CODIGOPESSOA = ?"), {d.Pessoa});
    });
    trocar("[OBSERV]", [&] { return QVariant(d.Observacao); });
    // The month of the generation date, or of today when none is set: 15/03/2024 gives "03/2024".
    trocar("[COMPET]", [&] {
        const QDate g = Params.DataGeracao.isValid() ? Params.DataGeracao : QDate::currentDate();
        return QVariant(g.toString(L("MM/yyyy")));
    });
    trocar("[DTEMISSAONF]",
           [&] { return QVariant(d.Emissao.isValid() ? d.Emissao.toString(L("MM/yyyy")) : QString()); });
    // The number comes from the invoice's complement row. Without a series there is no key to
    // search by, and a blank number counts as missing, so in both cases the macro is left for the
    // cleanup.
    trocar("[NUMNFS]", [&]() -> QVariant {
        if (d.Serie.trimmed().isEmpty())
            return QVariant();
        const QVariant n = nDMSQLDataSet::PegarValorCampo(L("SERVICONOTACOMPLEM"), L("NFSENUMERO"),
                                                          L("CODIGOESCRIT = ? and NUMERONS = ? and SERIENS = ?"),
                                                          {Params.CodigoEscrit, d.Numero.toInt(), d.Serie});
        return n.isNull() || n.toString().trimmed().isEmpty() ? QVariant() : n;
    });
    // Only destination 1 receives the history's description in front of the text; for the others
    // it is looked up but not used.
    if (Params.Destino == 1)
        texto = prefixo + texto;
    // Cuts the first bracketed group still present, brackets included: "NF 12 [NUMNFS]" becomes
    // "NF 12 ". A "[" without a closing "]" stays in the text.
    const qsizetype abre = texto.indexOf(u'[');
    if (abre >= 0) {
        const qsizetype fecha = texto.indexOf(u']', abre);
        if (fecha >= 0)
            texto.remove(abre, fecha - abre + 1);
    }
    return texto;
}

// Takes the entry by value and fills in everything the passes share, then queues it. The caller
// supplies value, date, account, history and text; the date must be set already, as the grouping
// key is made from it.
void TKalvoOrigemContab::Lancar(TnLancamentoContab l)
{
    l.CodigoEscrit = Params.CodigoEscrit;
    l.CodigoEmpresa = FEmpresa;
    l.CodigoEstab = FEstab;
    l.InscrFederal = FInscrFederal;
    l.Tipo = FTipoContabiliza;
    // Entries of the same day and the same kind of accounting get the same key, the date as
    // dd/MM/yyyy followed by the kind's abbreviation.
    l.Agrupamento = l.Data.toString(L("dd/MM/yyyy")) + nContabilizacao::SiglaGerarContabilizacao(FTipoContabiliza);
    l.NumeroDcto = FNumeroDcto;
    l.CodigoCabecalho = FCodigoCabecalho;
    l.SeqCR = FSeqCR;
    l.SerieNS = FSerieNS;
    l.NumeroNS = FNumeroNS;
    // The split is copied into the entry, so the shared list can be rebuilt for the next item
    // without changing entries already queued.
    if (FRateioNaEntrada)
        l.Rateio = FCfgRateioCentroCusto;
    l.TipoLancamento = FTipoLancamento;
    // Tells on which side the person's account stands, for entry types 1 and 2 only: a client
    // debited by an invoice gives 1, a client credited by a receipt gives -1, any other type 0.
    l.LadoPessoa = (FTipoLancamento != 1 && FTipoLancamento != 2) ? 0 : (l.ContaCredito ? -1 : 1);
    // Every entry of a receipt carries all four charges, not just the entry that books one of
    // them, so PassarRecebimentos must load them before its first call here.
    if (FTipoContabiliza == tcRecebimento) {
        l.ValorTarifa = FTarifa;
        l.ValorMulta = FMulta;
        l.ValorJuro = FJuro;
        l.ValorDesconto = FDesconto;
    }
    Adicionar(l);
}

// Answers the client's ledger account, or 0 when there is none to use. A client without a
// financial person row gives 0 with `encontrado` false; a row without a linked person gives 0 and
// counts an error, except for client 0.
qint64 TKalvoOrigemContab::ContaCliente(int cliente, bool *encontrado)
{
    // The coalesce separates the two cases: null means that no row exists, 0 that the row exists
    // but names no person.
    const QVariant pessoa = nDMSQLDataSet::PegarValorCampo(L("PESSOAFINANCEIRO"), L("coalesce(CODIGOPESSOA, 0)"),
                                                           L("CODIGOPESSOAFIN = ?"), {cliente});
    *encontrado = !pessoa.isNull();
    if (pessoa.isNull())
        return 0;
    if (pessoa.toInt() == 0) {
        if (cliente != 0) {
            if (Mensagem())
                Mensagem()->Adicionar(
                    0, L("Não existe Fornecedor/Cliente cadastrado para o Cliente de Código %1").arg(cliente));
            // Counted rather than thrown, so the pass goes on and reports further clients in the
            // same run; Gerar aborts once all passes are done.
            ++FErros;
        }
        return 0;
    }
    return nContabilizacao::GerarNovaContaCtbParaPessoa(FEmpresa, pessoa.toInt(), u'C');
}

// Reads the office's whole configuration once, so that the passes resolve accounts from memory. It
// throws when the office has no configuration, no valid accounting option or no company and
// establishment.
void TKalvoOrigemContab::CarregarConfiguracao()
{
    Nutildb::TnSQLResult e = Nutildb::AbrirSQL(
        L("select E.CODIGOEMPRESA, E.CODIGOESTAB, C.CONTABILIZA, C.CODIGOHISTCTBCLIENTE, C.COMPLHISTCTBCLIENTE, "
          "C.CODIGOHISTCTBCLIENTERECEB, C.COMPLHISTCTBCLIENTERECEB, C.CODIGOTABCTBFINIRRF, C.CODIGOTABCTBFINCSLL, "
          "C.CODIGOTABCTBFINPIS, C.CODIGOTABCTBFINCOFINS, C.CODIGOTABCTBFININSS, C.CODIGOTABCTBFINISSRETIDO "
          "from ESCRITORIO E join CFGESCRITORIO C on C.CODIGOESCRIT = E.CODIGOESCRIT where E.CODIGOESCRIT = ?"),
        {Params.CodigoEscrit});
    if (e->IsEmpty())
        throw EnException(L("Favor realizar as configurações deste escritório."));
    // "2" is accepted as valid too, but Gerar runs the passes only for "1", so such an office ends
    // without entries and without an error.
    FContabiliza = e->FieldByName(L("CONTABILIZA"))->AsString().trimmed();
    if (FContabiliza != L("1") && FContabiliza != L("2"))
        throw EnException(L("Verifique o campo contabilizar nas configurações deste escritório."));
    if (e->FieldByName(L("CODIGOEMPRESA"))->IsNull() || e->FieldByName(L("CODIGOESTAB"))->IsNull())
        throw EnException(L("Não foi possível gerar a contabilização pois não existe empresa configurada neste "
                            "escritório."));
    FEmpresa = e->FieldByName(L("CODIGOEMPRESA"))->AsInteger();
    FEstab = e->FieldByName(L("CODIGOESTAB"))->AsInteger();
    FHistCliente = Int(e->FieldByName(L("CODIGOHISTCTBCLIENTE")));
    FComplCliente = e->FieldByName(L("COMPLHISTCTBCLIENTE"))->AsString();
    FHistClienteReceb = Int(e->FieldByName(L("CODIGOHISTCTBCLIENTERECEB")));
    FComplClienteReceb = e->FieldByName(L("COMPLHISTCTBCLIENTERECEB"))->AsString();
    FTabelasImpostos.clear();
    // The tax names are the endings of the selected columns ("IRRF" reads CODIGOTABCTBFINIRRF) and
    // the keys by which PassarNotas finds the tables again, so both lists must keep the same
    // spelling.
    for (const char *imposto : {"IRRF", "CSLL", "PIS", "COFINS", "INSS", "ISSRETIDO"})
        FTabelasImpostos.insert(L(imposto), Int(e->FieldByName(L("CODIGOTABCTBFIN") + L(imposto))));

    FTabelas.clear();
    Nutildb::TnSQLResult t = Nutildb::AbrirSQL(L("select CODIGOTABCTBFIN, CODIGOHISTCTB, COMPLHISTCTB, CONTACTB from "
                                                 "TABELACTBFIN where CODIGOESCRIT = ? order by CODIGOTABCTBFIN"),
                                               {Params.CodigoEscrit});
    for (t->First(); !t->Eof(); t->Next())
        FTabelas.insert(t->Fields(0)->AsInteger(), {Int(t->Fields(1)), t->Fields(2)->AsString(),
                                                    t->Fields(3)->IsNull() ? 0 : t->Fields(3)->AsInt64()});
    FServicos.clear();
    // Each service holds a pair, the table for cash invoices first and the one for term invoices
    // second; PassarNotas relies on that order.
    Nutildb::TnSQLResult s = Nutildb::AbrirSQL(
        L("select CODIGOSERVICOESCRIT, CODIGOTABCTBFINVISTA, CODIGOTABCTBFINPRAZO from SERVICOESCRITCTB where "
          "CODIGOESCRIT = ? order by CODIGOSERVICOESCRIT"),
        {Params.CodigoEscrit});
    for (s->First(); !s->Eof(); s->Next())
        FServicos.insert(s->Fields(0)->AsInteger(), {Int(s->Fields(1)), Int(s->Fields(2))});
    FPlanos.clear();
    // The order by table code together with the contains test decides between several tables of
    // one plan account: with tables 3 and 7, the account keeps 3.
    Nutildb::TnSQLResult p = Nutildb::AbrirSQL(L("select CODIGOCAIXAPLANO, CODIGOTABCTBFIN from TABELACTBFINCAIXAPLANO "
                                                 "where CODIGOESCRIT = ? order by CODIGOTABCTBFIN, CODIGOCAIXAPLANO"),
                                               {Params.CodigoEscrit});
    for (p->First(); !p->Eof(); p->Next())
        if (!FPlanos.contains(p->Fields(0)->AsInteger()))
            FPlanos.insert(p->Fields(0)->AsInteger(), p->Fields(1)->AsInteger());
    FCaixaContas.clear();
    // Debit table first, credit table second; the passes here use the first one for both sides of
    // the cash account.
    Nutildb::TnSQLResult c = Nutildb::AbrirSQL(
        L("select CODIGOCAIXACONTA, CODIGOTABCTBFINDEB, CODIGOTABCTBFINCRED from TABELACTBFINCAIXACONTA where "
          "CODIGOESCRIT = ? order by CODIGOCAIXACONTA"),
        {Params.CodigoEscrit});
    for (c->First(); !c->Eof(); c->Next())
        FCaixaContas.insert(c->Fields(0)->AsInteger(), {Int(c->Fields(1)), Int(c->Fields(2))});
    // Needs FEmpresa from above. Only when the company has such a row do the passes book entries
    // on the client's own account.
    FTemPlanoEspec = nDMSQLDataSet::PegarTemRegistro(L("CFGPLANOESPEC"), L("CODIGOEMPRESA = ?"), {FEmpresa});
}

// Resets what an earlier run left, loads the configuration and runs the passes that are switched
// on. An EnException from any of them ends as a message plus the aborted flag instead of reaching
// the caller; other exception types pass through.
void TKalvoOrigemContab::Gerar()
{
    // The data set of split errors is optional; without it the splits are still loaded but not
    // checked.
    if (CdsErroRateio)
        Nutildb::EmptyDataSetCDS(CdsErroRateio);
    FCfgRateioCentroCusto.clear();
    FErros = 0;
    FInscrFederal.clear();
    SetAbortou(false);
    try {
        CarregarConfiguracao();
        if (FContabiliza == L("1")) {
            if (ContabilizaFaturamento) {
                // The argument is matched with VISTAPRAZO: 1 takes the cash invoices, 2 the term
                // invoices.
                PassarNotas(1);
                PassarNotas(2);
            }
            if (ContabilizaContasReceber)
                PassarContasReceber();
            if (ContabilizaRecebimentos)
                PassarRecebimentos();
        }
        // Tested after all passes, so the messages of every pass are gathered before the run is
        // given up.
        if (FErros > 0)
            throw EnException(L(kMsgAbortada).arg(FErros));
    } catch (const EnException &e) {
        Aviso(e.Message());
        // Nothing of a run that stopped is written.
        SetAbortou(true);
    }
}

// ---------------------------------------------------------------- invoices

void TKalvoOrigemContab::MontarRateioItem(int cliente, const QString &nomeCliente, int servico,
                                          const QString &nomeServico)
{
    // Rebuilt for each item from the client's contract for that service. An item without contract
    // lines leaves the list empty and its entry goes out without shares.
    FCfgRateioCentroCusto.clear();
    Nutildb::TnSQLResult r = Nutildb::AbrirSQL(
        L("select CODIGOCENTROCUSTO, PERCENTUALCC from SERVICOCONTRATOCUSTO where CODIGOESCRIT = ? and CODIGOCLIENTE "
          "= ? and CODIGOSERVICOESCRIT = ? order by CODIGOCENTROCUSTO"),
        {Params.CodigoEscrit, cliente, servico});
    // Keeps an item from being reported twice: without lines the total is 0, which would also fail
    // the test for 100 below.
    bool semLinhas = false;
    if (CdsErroRateio && r->IsEmpty()) {
        CdsErroRateio->AppendRow({cliente, nomeCliente, servico, nomeServico, 0});
        semLinhas = true;
    }
    Decimal total;
    for (r->First(); !r->Eof(); r->Next()) {
        FCfgRateioCentroCusto.append({servico, r->Fields(0)->AsInt64(), Dec(r->Fields(1))});
        total += Dec(r->Fields(1));
    }
    // The last column tells the reason, 0 for no lines and 1 for shares that do not add up: 60 and
    // 39.5 make 99.5 and are reported with 1. This only reports; the shares stay in the list as
    // read.
    if (CdsErroRateio && !semLinhas && total != Decimal::Parse(u"100"))
        CdsErroRateio->AppendRow({cliente, nomeCliente, servico, nomeServico, 1});
}

// Books the invoices of one payment form: an entry per item, one per withheld tax, and a closing
// debit of the net value to the cash account or, for term invoices, to the client.
void TKalvoOrigemContab::PassarNotas(int forma)
{
    FTipoContabiliza = tcFaturamento;
    // Cancelled invoices and those already linked in SERVICONOTACTB are left out, so a repeated
    // run does not book them twice. The joins are inner: without the office's financial
    // configuration or the client's person no invoice comes back.
    QString sql =
        L("select N.NUMERONS, N.SERIENS, N.DATAEMISSAONS, N.VALORIRRF, N.VALORCSLL, N.VALORPIS, N.VALORCOFINS, "
          "N.VALORINSS, N.VALORISSRETIDO, F.UTILCENTROCUSTO, F.INICIOUTILCENTROCUSTO, N.VALORLIQUIDO, N.CODIGOCLIENTE, "
          "P.NOME as NOMECLIENTE, P.INSCFEDERAL, N.CODIGOCAIXACONTA, N.OBSERVNOTA from SERVICONOTA N join "
          "FPRCFGFINANCEIRO F on F.CODIGOESCRIT = N.CODIGOESCRIT join PESSOAFINANCEIRO P on P.CODIGOPESSOAFIN = "
          "N.CODIGOCLIENTE where N.CODIGOESCRIT = ? and N.VISTAPRAZO = ? and N.CANCELADANS = '0' and "
          "N.DATAEMISSAONS between ? and ? and not exists (select 1 from SERVICONOTACTB K where K.CODIGOESCRIT = "
          "N.CODIGOESCRIT and K.SERIENS = N.SERIENS and K.NUMERONS = N.NUMERONS)");
    QVariantList params{Params.CodigoEscrit, forma, Params.DataInicial, Params.DataFinal};
    // The series switches the filter on; the number is then always part of it, and without a
    // series it is ignored.
    if (!Params.SerieNS.trimmed().isEmpty()) {
        sql += L(" and N.SERIENS = ? and N.NUMERONS = ?");
        params << Params.SerieNS.trimmed() << Params.NumeroNS;
    }
    sql += L(" order by N.SERIENS, N.NUMERONS");
    Nutildb::TnSQLResult n = Nutildb::AbrirSQL(sql, params);
    for (n->First(); !n->Eof(); n->Next()) {
        // Entry type and split flag are shared with Lancar, so every invoice starts from neutral
        // values.
        FTipoLancamento = 0;
        FRateioNaEntrada = false;
        FInscrFederal = n->FieldByName(L("INSCFEDERAL"))->AsString();
        FNumeroNS = n->FieldByName(L("NUMERONS"))->AsInteger();
        FSerieNS = n->FieldByName(L("SERIENS"))->AsString();
        const QDate emissao = n->FieldByName(L("DATAEMISSAONS"))->AsDate();
        const int cliente = n->FieldByName(L("CODIGOCLIENTE"))->AsInteger();
        const QString nomeCliente = n->FieldByName(L("NOMECLIENTE"))->AsString();
        const QString obs = n->FieldByName(L("OBSERVNOTA"))->AsString();
        const QString numero = QString::number(FNumeroNS);

        Nutildb::TnSQLResult itens = Nutildb::AbrirSQL(
            L("select I.CODIGOSERVICOESCRIT, S.DESCRSERVICOESCRIT, S.TIPOSERVICO, I.VALORTOTALSERVNOTAITEM from "
              "SERVICONOTAITEM I join SERVICOESCRIT S on S.CODIGOSERVICOESCRIT = I.CODIGOSERVICOESCRIT where "
              "I.CODIGOESCRIT = ? and I.NUMERONS = ? and I.SERIENS = ? order by I.CODIGOSERVICOESCRIT, "
              "I.SEQSERVNOTAITEM"),
            {Params.CodigoEscrit, FNumeroNS, FSerieNS});
        // All items are checked before the first entry is queued, so an invoice with an unlinked
        // service is ignored as a whole and not booked in part. Each unlinked service gets its own
        // warning; items of type -2 need no link, as they get no entry.
        bool faltaVinculo = false;
        for (itens->First(); !itens->Eof(); itens->Next()) {
            const int servico = itens->Fields(0)->AsInteger();
            if (Int(itens->Fields(2)) != -2 && !FServicos.contains(servico)) {
                Aviso(L("Registro de nota fiscal %1%2 foi ignorado. Não possui vinculo do serviço %3 com a tabela "
                        "contábil.")
                          .arg(FSerieNS, numero)
                          .arg(servico));
                faltaVinculo = true;
            }
        }
        if (faltaVinculo)
            continue;

        // The split applies from its start date on, that day included; without a start date it
        // applies to every invoice.
        const QVariant inicioRateio = n->FieldByName(L("INICIOUTILCENTROCUSTO"))->Value();
        const bool rateia = n->FieldByName(L("UTILCENTROCUSTO"))->AsString().trimmed() == L("1") &&
                            (inicioRateio.isNull() || emissao >= inicioRateio.toDate());
        Decimal deducoes;
        for (itens->First(); !itens->Eof(); itens->Next()) {
            const int servico = itens->Fields(0)->AsInteger();
            const int tipo = Int(itens->Fields(2));
            const Decimal valor = Dec(itens->Fields(3));
            // Items of type -2 are only summed here and added back to the net value in the closing
            // debit.
            if (tipo == -2) {
                deducoes += valor;
                continue;
            }
            const QPair<int, int> tabs = FServicos.value(servico);
            // Cash invoices use the service's first table, term invoices the second.
            const TnTabela *t = Tabela(forma == 1 ? tabs.first : tabs.second);
            if (!t)
                continue;
            // Service types above 0 are credited, the others debited.
            TnLancamentoContab l;
            l.Complemento =
                Complemento(Dados(t->Historico, servico, cliente, t->Complemento, numero, L(" "), FSerieNS, emissao));
            (tipo > 0 ? l.ContaCredito : l.ContaDebito) = t->Conta;
            // Raised only around this call: the tax and closing entries of the same invoice must
            // not carry the split of its last item.
            FRateioNaEntrada = rateia;
            if (rateia)
                MontarRateioItem(cliente, nomeCliente, servico, itens->Fields(1)->AsString());
            l.Valor = valor;
            l.Data = emissao;
            l.CodigoHistorico = t->Historico;
            Lancar(l);
            FRateioNaEntrada = false;
        }

        // Withheld taxes.
        for (const char *imposto : {"IRRF", "CSLL", "PIS", "COFINS", "INSS", "ISSRETIDO"}) {
            // The same tax name leads to the invoice's amount and to its table. Only a null amount
            // is skipped here: a zero with a configured table still makes an entry.
            const TnField *f = n->FieldByName(L("VALOR") + L(imposto));
            if (f->IsNull())
                continue;
            const TnTabela *t = Tabela(FTabelasImpostos.value(L(imposto)));
            if (!t)
                continue;
            TnLancamentoContab l;
            l.Complemento =
                Complemento(Dados(t->Historico, 0, cliente, t->Complemento, numero, obs, FSerieNS, emissao));
            l.Valor = Dec(f);
            l.Data = emissao;
            l.ContaDebito = t->Conta;
            l.CodigoHistorico = t->Historico;
            Lancar(l);
        }

        // Balances the entries above. A service of 1000 with 15 of IRRF and a -2 item of 50 has a
        // net of 935; 935 + 50 = 985 is debited here and, with the 15 of tax, matches the credit
        // of 1000.
        const Decimal liquido = Dec(n->FieldByName(L("VALORLIQUIDO"))) + deducoes;
        if (forma == 1) {
            // A cash account without a link ends the invoice here without a warning; its item and
            // tax entries are already queued.
            const int caixa = Int(n->FieldByName(L("CODIGOCAIXACONTA")));
            if (!FCaixaContas.contains(caixa))
                continue;
            const TnTabela *t = Tabela(FCaixaContas.value(caixa).first);
            if (!t)
                continue;
            TnLancamentoContab l;
            l.Complemento =
                Complemento(Dados(t->Historico, 0, cliente, t->Complemento, numero, obs, FSerieNS, emissao));
            l.Valor = liquido;
            l.Data = emissao;
            l.ContaDebito = t->Conta;
            l.CodigoHistorico = t->Historico;
            Lancar(l);
        } else if (FTemPlanoEspec) {
            bool encontrado = false;
            // With account 0 no client entry is made. If the reason is a missing linked person,
            // ContaCliente has counted an error and the whole run is aborted at its end.
            const qint64 conta = ContaCliente(cliente, &encontrado);
            if (!conta)
                continue;
            // Type 1 makes Lancar mark the side of the person's account, here the debit. It goes
            // back to 0 right after, as it would otherwise mark entries that have no person.
            FTipoLancamento = 1;
            TnLancamentoContab l;
            l.Complemento = Complemento(Dados(FHistCliente, 0, cliente, FComplCliente, numero, obs, FSerieNS, emissao));
            l.Valor = liquido;
            l.Data = emissao;
            l.ContaDebito = conta;
            l.CodigoHistorico = FHistCliente;
            Lancar(l);
            FTipoLancamento = 0;
        }
    }
    // The receivables and receipts that follow go through the same Lancar and must not carry the
    // last invoice's number and series.
    FNumeroNS = 0;
    FSerieNS.clear();
}

// ---------------------------------------------------------------- receivables

void TKalvoOrigemContab::MontarRateioConta(int conta)
{
    // The split of a plan account, stored with service 0 because no service is involved. Account 0
    // leaves the list empty, and the shares are not checked against 100 here.
    FCfgRateioCentroCusto.clear();
    if (conta == 0)
        return;
    Nutildb::TnSQLResult r = Nutildb::AbrirSQL(L("select CODIGOCENTROCUSTO, PERCENTUALCC from FPRCONTACUSTO where "
                                                 "CODIGOCONTA = ? order by CODIGOCENTROCUSTO"),
                                               {conta});
    for (r->First(); !r->Eof(); r->Next())
        FCfgRateioCentroCusto.append({0, r->Fields(0)->AsInt64(), Dec(r->Fields(1))});
}

// Books each receivable typed by hand as a debit to the client, when the company keeps client
// accounts, and a credit to the account of its plan: 300 receivable gives 300 on each side.
void TKalvoOrigemContab::PassarContasReceber()
{
    FTipoContabiliza = tcContaReceber;
    // Receivables that name an invoice are left out, since PassarNotas books those values already;
    // so are the ones linked in CONTARECEBERCTB.
    QString sql = L("select R.NUMERODCTOCR, R.CODIGOCLIENTE, P.INSCFEDERAL, R.DATAEMISSAOCR, R.VALORCR, "
                    "R.CODIGOCAIXAPLANO, R.OBSERVCR from CONTARECEBER R join PESSOAFINANCEIRO P on "
                    "P.CODIGOPESSOAFIN = R.CODIGOCLIENTE where R.CODIGOESCRIT = ? and R.DATAEMISSAOCR between ? and "
                    "? and coalesce(R.SERIENS, '') = '' and coalesce(R.NUMERONS, 0) = 0 and not exists (select 1 "
                    "from CONTARECEBERCTB K where K.CODIGOESCRIT = R.CODIGOESCRIT and K.NUMERODCTOCR = "
                    "R.NUMERODCTOCR)");
    QVariantList params{Params.CodigoEscrit, Params.DataInicial, Params.DataFinal};
    if (!Params.NumeroDcto.trimmed().isEmpty()) {
        sql += L(" and R.NUMERODCTOCR = ?");
        params << Params.NumeroDcto.trimmed();
    }
    sql += L(" order by R.NUMERODCTOCR");
    Nutildb::TnSQLResult r = Nutildb::AbrirSQL(sql, params);
    for (r->First(); !r->Eof(); r->Next()) {
        // Set before the link test because the warning names it too; Lancar stamps it on both
        // entries.
        FNumeroDcto = r->Fields(0)->AsString();
        const int plano = Int(r->Fields(5));
        // Without a link to a table there is no account to credit, so the receivable is skipped
        // before the client is debited.
        if (!FPlanos.contains(plano)) {
            Aviso(L("Registro de conta a receber documento %1 foi ignorado. Não possui vinculo da conta do plano com a "
                    "tabela contábil.")
                      .arg(FNumeroDcto));
            continue;
        }
        const int cliente = r->Fields(1)->AsInteger();
        const QDate emissao = r->Fields(3)->AsDate();
        const Decimal valor = Dec(r->Fields(4));
        const QString obs = r->Fields(6)->AsString();
        FInscrFederal = r->Fields(2)->AsString();
        // Loaded once for the receivable; the flag stays up for both entries, so client and plan
        // entry carry the same split.
        MontarRateioConta(plano);
        FRateioNaEntrada = true;
        if (FTemPlanoEspec) {
            bool encontrado = false;
            const qint64 conta = ContaCliente(cliente, &encontrado);
            if (conta) {
                FTipoLancamento = 1;
                TnLancamentoContab l;
                l.Complemento = Complemento(Dados(FHistCliente, 0, cliente, FComplCliente, FNumeroDcto, obs));
                l.Valor = valor;
                l.Data = emissao;
                l.ContaDebito = conta;
                l.CodigoHistorico = FHistCliente;
                Lancar(l);
            }
        }
        // The federal registration belongs to the client's entry alone, so it and the entry type
        // are cleared before the plan's entry is queued.
        FInscrFederal.clear();
        FTipoLancamento = 0;
        if (const TnTabela *t = Tabela(FPlanos.value(plano))) {
            TnLancamentoContab l;
            l.Complemento = Complemento(Dados(t->Historico, 0, cliente, t->Complemento, FNumeroDcto, obs));
            l.Valor = valor;
            l.Data = emissao;
            l.ContaCredito = t->Conta;
            l.CodigoHistorico = t->Historico;
            Lancar(l);
        }
        FRateioNaEntrada = false;
    }
    FNumeroDcto.clear();
}

// ---------------------------------------------------------------- receipts

void TKalvoOrigemContab::PassarRecebimentos()
{
    // Each receipt gives up to six entries: fee, fine, interest and discount on their plan
    // accounts, the client's credit, and the cash account's movement.
    FTipoContabiliza = tcRecebimento;
    // The left join keeps receipts that have no financial transaction; their code is null and is
    // read as 0.
    QString sql = L("select RC.NUMERODCTOCR, RC.DATARCTOCR, RC.VALORRCTOCR, RC.MULTARCTOCR, RC.JURORCTOCR, "
                    "RC.DESCONTORCTOCR, RC.VALORTARIFA, RC.OBSERVRCTO, RC.CODIGOCAIXAPLANOTARIFA, RC.CODIGOCAIXACONTA, "
                    "RC.CODIGOCAIXAPLANOCR, RC.CODIGOCAIXAPLANOCRMULTA, RC.CODIGOCAIXAPLANOCRJURO, "
                    "RC.CODIGOCAIXAPLANOCRDCTO, R.CODIGOCLIENTE, P.INSCFEDERAL, A.CODIGOACERTO, RC.SEQCR from "
                    "CONTARECEBIDA RC "
                    "join CONTARECEBER R on R.CODIGOESCRIT = RC.CODIGOESCRIT and R.NUMERODCTOCR = RC.NUMERODCTOCR "
                    "join PESSOAFINANCEIRO P on P.CODIGOPESSOAFIN = R.CODIGOCLIENTE left join FPRACERTOCXFINCR A on "
                    "A.CODIGOESCRIT = RC.CODIGOESCRIT and A.NUMERODCTOCR = RC.NUMERODCTOCR and A.SEQCR = RC.SEQCR "
                    "where RC.CODIGOESCRIT = ? and RC.DATARCTOCR between ? and ?");
    QVariantList params{Params.CodigoEscrit, Params.DataInicial, Params.DataFinal};
    // A receipt can be marked as booked through its transaction or directly, so both links are
    // tested. Without a transaction the first test finds nothing and the second decides. With the
    // option off, receipts already booked are taken again.
    if (Params.ValidarJaExiste)
        sql += L(" and not exists (select 1 from FPRACERTOCTB K where K.CODIGOESCRIT = RC.CODIGOESCRIT and "
                 "K.CODIGOACERTO = A.CODIGOACERTO) and not exists (select 1 from CONTARECEBIDACTB K where "
                 "K.CODIGOESCRIT = RC.CODIGOESCRIT and K.NUMERODCTOCR = RC.NUMERODCTOCR and K.SEQCR = RC.SEQCR)");
    // Asking for one transaction also drops the receipts that have none, as a null code never
    // equals the parameter.
    if (Params.CodigoCabecalho > 0) {
        sql += L(" and A.CODIGOACERTO = ?");
        params << Params.CodigoCabecalho;
    }
    sql += L(" order by RC.NUMERODCTOCR, RC.SEQCR");
    Nutildb::TnSQLResult r = Nutildb::AbrirSQL(sql, params);
    for (r->First(); !r->Eof(); r->Next()) {
        FCodigoCabecalho = Int(r->FieldByName(L("CODIGOACERTO")));
        FSeqCR = Int(r->FieldByName(L("SEQCR")));
        const int caixa = Int(r->FieldByName(L("CODIGOCAIXACONTA")));
        const Decimal valor = Dec(r->FieldByName(L("VALORRCTOCR")));
        FDesconto = Dec(r->FieldByName(L("DESCONTORCTOCR")));
        // A receipt that is settled by discount alone moves no cash, so it needs no cash account:
        // value 0 with a discount of 50 goes on, while value 100 without a linked account is
        // ignored.
        if (!FCaixaContas.contains(caixa) && !(FDesconto > Decimal() && valor.IsZero())) {
            Aviso(L("Registro de recebimento código %1 foi ignorado. Não possui vinculo da conta caixa com a tabela "
                    "contábil.")
                      .arg(FCodigoCabecalho));
            continue;
        }
        FNumeroDcto = r->FieldByName(L("NUMERODCTOCR"))->AsString();
        // Loaded before the first entry, because Lancar copies fee, fine, interest and discount
        // into every entry of the receipt.
        FTarifa = Dec(r->FieldByName(L("VALORTARIFA")));
        FMulta = Dec(r->FieldByName(L("MULTARCTOCR")));
        FJuro = Dec(r->FieldByName(L("JURORCTOCR")));
        FTipoLancamento = 0;
        const QDate data = r->FieldByName(L("DATARCTOCR"))->AsDate();
        const QString obs = r->FieldByName(L("OBSERVRCTO"))->AsString();
        const int cliente = Int(r->FieldByName(L("CODIGOCLIENTE")));
        // Pairs each charge's plan column with its amount and side: fee and discount are debited,
        // fine and interest credited.
        const struct {
            const char *plano;
            Decimal valor;
            bool debito;
        } planos[] = {{"CODIGOCAIXAPLANOTARIFA", FTarifa, true},
                      {"CODIGOCAIXAPLANOCRMULTA", FMulta, false},
                      {"CODIGOCAIXAPLANOCRJURO", FJuro, false},
                      {"CODIGOCAIXAPLANOCRDCTO", FDesconto, true}};
        for (const auto &p : planos) {
            const TnField *f = r->FieldByName(L(p.plano));
            // A charge without a plan account, or with one not linked to a table, is passed over
            // without a warning. The amount itself is not tested, so a zero charge with a linked
            // account still makes an entry.
            if (f->IsNull() || !FPlanos.contains(f->AsInteger()))
                continue;
            const TnTabela *t = Tabela(FPlanos.value(f->AsInteger()));
            if (!t)
                continue;
            // The discount's text gets the document number in place of the receipt's observation
            // wherever the template holds [OBSERV].
            const bool desconto = QLatin1String(p.plano) == QLatin1String("CODIGOCAIXAPLANOCRDCTO");
            TnLancamentoContab l;
            l.Complemento =
                Complemento(Dados(t->Historico, 0, cliente, t->Complemento, FNumeroDcto, desconto ? FNumeroDcto : obs));
            l.Valor = p.valor;
            l.Data = data;
            (p.debito ? l.ContaDebito : l.ContaCredito) = t->Conta;
            l.CodigoHistorico = t->Historico;
            Lancar(l);
        }
        if (FTemPlanoEspec) {
            bool encontrado = false;
            // Set only now, so the charge entries above go out without the client's registration.
            FInscrFederal = r->FieldByName(L("INSCFEDERAL"))->AsString();
            const qint64 conta = ContaCliente(cliente, &encontrado);
            if (conta) {
                FTipoLancamento = 1;
                TnLancamentoContab l;
                l.Complemento = Complemento(Dados(FHistClienteReceb, 0, cliente, FComplClienteReceb, FNumeroDcto, obs));
                // The discount settles part of the debt as well, so the client is credited with
                // it: 1000 received with a discount of 50 clears 1050.
                l.Valor = valor + FDesconto;
                l.Data = data;
                l.ContaCredito = conta;
                l.CodigoHistorico = FHistClienteReceb;
                Lancar(l);
                FTipoLancamento = 0;
            }
        }
        // What really moves in the cash account. With value 1000, discount 50, interest 10, fine
        // 20 and fee 5 it is 1025; the debits 1025 + 50 + 5 and the credits 1050 + 10 + 20 both
        // make 1080.
        const Decimal caixaValor = valor + FJuro + FMulta - FTarifa;
        if (FCaixaContas.contains(caixa)) {
            if (const TnTabela *t = Tabela(FCaixaContas.value(caixa).first)) {
                TnLancamentoContab l;
                l.Complemento = Complemento(Dados(t->Historico, 0, cliente, t->Complemento, FNumeroDcto, obs));
                // The amount is always written positive and the side tells the direction: value 3
                // with a fee of 5 gives -2, booked as a credit of 2 to the cash account.
                l.Valor = caixaValor.Abs();
                l.Data = data;
                (caixaValor >= Decimal() ? l.ContaDebito : l.ContaCredito) = t->Conta;
                l.CodigoHistorico = t->Historico;
                Lancar(l);
            }
        }
        // Keeps the registration from reaching the next receipt's charge entries.
        FInscrFederal.clear();
    }
    // Leaves no receipt data in the shared fields, so a later run starts its entries without it.
    FCodigoCabecalho = 0;
    FSeqCR = 0;
    FNumeroDcto.clear();
    FTarifa = FMulta = FJuro = FDesconto = Decimal();
}
