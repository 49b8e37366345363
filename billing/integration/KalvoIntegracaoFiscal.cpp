// The fiscal integration: output entries of the office, input entries of its client companies, their persons,
// products and item lines, written in one transaction.
#include "billing/integration/KalvoIntegracaoFiscal.h"

#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/modules/MsgTree.h"
#include "framework/suite/FiscalServicos.h"

#include <QScopeGuard>
#include <algorithm>

using namespace KalvoExportFiscal;

namespace
{

// Turns the invoice lines held by the process P into rows of the fiscal tables. Entradas and
// Saidas first build the rows in memory buffers, one buffer per table, and Gravar then replaces
// what earlier runs wrote for the same invoices, inside one transaction. Persons and products are
// inserted while the buffers are being built, because the buffered rows carry their codes. Both
// books walk P.Linhas once and share FNota, the item counters and the exempt, other and discount
// sums of the current invoice. The lines of one invoice must therefore stand together, and Dividir
// must close an invoice before the next one replaces FNota.
Decimal R2(const Decimal &v)
{
    return Nutil::RoundValor(v, 2);
}
QVariant Dv(const Decimal &v)
{
    return v.ToVariant();
}

// Area code and number of a telephone text: part 0 the area code, part 1 the number.
QString SetMascaraTelefone(int parte, const QString &fone)
{
    QString d = Nutil::LimparStrToInteger(fone);
    if (d.startsWith(u'0'))
        d = d.mid(1);
    // With one leading zero gone, up to nine characters count as a number without area code.
    // 04812345678 becomes 4812345678, so part 0 is 48 and part 1 is 12345678.
    if (d.size() <= 9)
        return parte == 0 ? QString() : d;
    return parte == 0 ? d.left(2) : d.mid(2);
}

} // namespace

// ---- Buffers -----------------------------------------------------------------

void TnBufferFiscal::Linha::Set(const QString &coluna, const QVariant &valor)
{
    // A column set twice keeps its place and takes the later value, whatever the letter case of
    // the name. This keeps a column from appearing twice in the insert, and Colunas and Valores
    // stay parallel, index by index, which Gravar relies on when it binds the values.
    const qsizetype i = Colunas.indexOf(coluna, Qt::CaseInsensitive);
    if (i >= 0) {
        Valores[i] = valor;
        return;
    }
    Colunas << coluna;
    Valores << valor;
}

// A column that was not set gives an invalid QVariant, for which isNull is true; the refusal
// message in Gravar depends on that for the company code.
QVariant TnBufferFiscal::Linha::Get(const QString &coluna) const
{
    const qsizetype i = Colunas.indexOf(coluna, Qt::CaseInsensitive);
    return i < 0 ? QVariant() : Valores[i];
}

// Inserts the rows one by one in the order they were appended and returns how many went in. A
// database refusal does not stop the loop: the row and the message go to `recusada` and the next
// row is tried, so one run can list several refusals.
int TnBufferFiscal::Gravar(const std::function<void(const Linha &, const QString &)> &recusada) const
{
    int gravadas = 0;
    for (const Linha &l : Linhas) {
        QStringList marcas;
        for (qsizetype k = 0; k < l.Colunas.size(); ++k)
            marcas << L("?");
        // The savepoint confines a refused insert to its own row: rolling back to it leaves the
        // surrounding transaction usable for the rows that follow.
        TnSavepoint sp(nDMConexao());
        try {
            // Table and column names are put into the text, while the values travel as parameters,
            // one marker for each column. Rows of the same buffer may carry different columns,
            // since an optional column is simply not set, so the statement is built anew for each
            // row.
            Nutildb::ExecutarSQLDireto(
                L("insert into %1 (%2) values (%3)").arg(FTabela, l.Colunas.join(L(", ")), marcas.join(L(", "))),
                l.Valores);
            sp.Release();
            ++gravadas;
        } catch (const EnDatabase &e) {
            sp.RollbackTo();
            recusada(l, e.Message());
        }
    }
    return gravadas;
}

// ---- The run -----------------------------------------------------------------

TKalvoIntegracaoFiscal::TKalvoIntegracaoFiscal(TKalvoDPExportFinFiscal &processo) : P(processo)
{
    // The value 8 sends an amount to the exempt column and 9 to the other column; with other
    // values the ISS is worked out as taxed. FiguraIssNatureza, LinhaItem and Dividir all branch
    // on it and must keep the same reading.
    FCstIss = P.Param(L("pCSTISS")).GetAsString().trimmed();
    FDetalharPisCofins = P.Param(L("pDetalharPisCofins")).GetAsString().trimmed() == L("1");
    FSomenteRetencao = P.Param(L("pSomenteRetencao")).GetAsString().trimmed() == L("1");
    // Taken once, so that the rows stamped by LinhaOrigem and the products created in this run
    // share one moment.
    FAgora = Nutil::Now();
}

void TKalvoIntegracaoFiscal::IntegracaoFiscal()
{
    // The ISS answers belong to one run. Clearing them and raising the flags again makes the first
    // invoice that needs them ask anew instead of reusing the values of an earlier run.
    FValoresISSSai.clear();
    FBuscarAdicionalSaida = true;
    for (TnAdicionalISS &a : P.AdicionalISS) {
        a.Valores.clear();
        a.ExecutouISS = false;
    }
    // Gravar writes this cache back to pessoafinanceiro, so it has to hold the persons of this run
    // and no leftovers.
    FPessoaFinanceiro.clear();
    P.ConfigurarProgressoTotal(0, int(P.Linhas.size()), L("Processando..."));
    // The two books run one after the other over the same lines and the same working fields, and
    // each resets those fields at its start.
    if (P.Movimento("1"))
        Entradas();
    if (P.Movimento("2"))
        Saidas();

    TnDMConexao &con = nDMConexao();
    // Opened after both books are built, so a nature without accounting table or an incomplete
    // address ends the run before an old entry has been deleted.
    con.StartTransaction();
    try {
        Gravar();
        // A refused row would leave its invoice with part of its entry: nothing is kept, every refusal is listed.
        if (P.PossuiErro) {
            // Gravar does not throw for a refused row, it reports it through RegistrarErro; this
            // is why the error flag is tested here and not left to the handlers below.
            con.RollBack();
        } else {
            con.Commit();
            // Counts the invoice heads of both books, not their detail rows, and does so after the
            // commit so that a cancelled run adds nothing.
            P.ItemGravado(int(Sai.Linhas.size() + Ent.Linhas.size()));
        }
    } catch (const EnAbort &) {
        // EnAbort has its own handler so that it leaves as it came. Other EnException errors are
        // wrapped in the cancellation text with their own message behind it.
        con.RollBack();
        throw;
    } catch (const EnException &e) {
        con.RollBack();
        throw EnException(L("Processo cancelado! Não foi possível criar os registros no banco de dados.\r\n") +
                          e.Message());
    }
    // The refusals are shown after the rollback, grouped under a node for the office, and Abort
    // then ends the run ahead of the success messages.
    if (P.PossuiErro) {
        TnMsgTreeNode *no = P.MsgTree(tmErro, L("Escritório ") + QString::number(P.CodigoEscrit));
        for (const QString &t : std::as_const(P.FListaErro))
            P.MsgTree(tmErro, t, no);
        if (!P.FListaErro.isEmpty())
            P.MsgTree(tmAviso, L("Alguns registros não foram gravados devido a erros, verificar!"));
        P.MsgTree(tmErro, L("Processo cancelado! Não foi possível criar os registros no banco de dados."));
        // The persons and products of the run go with the entries.
        Abort();
    }
    // Aberto is raised when Saidas starts, so a book that ran without producing rows still reports
    // zero, while one that was not asked for stays silent. The same holds for Ent and Entradas.
    if (Sai.Aberto)
        P.MsgTree(tmSucesso, L("Registros gerados nas saídas: ") + QString::number(Sai.Linhas.size()));
    if (Ent.Aberto)
        P.MsgTree(tmSucesso, L("Registros gerados nas entradas: ") + QString::number(Ent.Linhas.size()));
}

// The order matters here: person links, then the details of old entries, then their heads, then
// the new rows. Deleting and inserting share the caller's transaction, so a rollback brings the
// old entries back.
void TKalvoIntegracaoFiscal::Gravar()
{
    P.ConfigurarProgressoTotal(0, 10, L("Gravando Lançamentos..."));
    // Records on the finance person the fiscal person that was found or created for it. Being part
    // of the transaction, the link is dropped together with the entries when the run is cancelled.
    if (!FPessoaFinanceiro.isEmpty())
        for (auto it = FPessoaFinanceiro.cbegin(); it != FPessoaFinanceiro.cend(); ++it)
            Nutildb::ExecutarSQLDireto(
                L("update pessoafinanceiro set codigopessoa=:pCodigoPessoa where codigopessoafin=:pCodigoPessoaFin"),
                {it.value(), it.key()});
    P.IncProgressoTotal();

    // The entries earlier runs wrote for the same invoices go first, with what hangs on them.
    const auto remover = [](const TnBufferFiscal &b, const QString &sql) {
        // The old heads are found by company and origin key, not by the new key numbers, which are
        // different in each run.
        for (const TnBufferFiscal::Linha &l : b.Linhas)
            Nutildb::ExecutarSQLDireto(sql, {l.Get(L("CODIGOEMPRESA")), l.Get(L("CHAVEORIGEM"))});
    };
    // The fiscal module keeps no cascade here: the detail rows of an entry go with it.
    const auto detalhes = [](const TnBufferFiscal &b, const QString &pai, const QString &chave,
                             std::initializer_list<const char *> tabelas) {
        // The inner select reaches the detail rows through their head, by origin key, and accepts
        // heads with ORIGEMDADO 1, the value both books write. The company is bound twice, once
        // for the detail table and once for the head.
        for (const TnBufferFiscal::Linha &l : b.Linhas)
            for (const char *detalhe : tabelas)
                Nutildb::ExecutarSQLDireto(
                    L("delete from %1 where CODIGOEMPRESA = ? and %2 in (select S.%2 from %3 S "
                      "where S.CODIGOEMPRESA = ? and S.CHAVEORIGEM = ? and S.ORIGEMDADO = 1)")
                        .arg(L(detalhe), chave, pai),
                    {l.Get(L("CODIGOEMPRESA")), l.Get(L("CODIGOEMPRESA")), l.Get(L("CHAVEORIGEM"))});
    };
    // Must come before the heads are deleted: without the head row the inner select finds no key
    // and the old details would stay behind.
    detalhes(Ent, L("LCTOFISENT"), L("CHAVELCTOFISENT"), {"LCTOFISENTVALORISS", "LCTOFISENTCFOP", "LCTOFISENTPRODUTO"});
    detalhes(EntRetido, L("LCTOFISENTRETIDO"), L("CHAVELCTOFISENTRETIDO"), {"LCTOFISENTRETIDOVALORISS"});
    detalhes(Sai, L("LCTOFISSAI"), L("CHAVELCTOFISSAI"),
             {"LCTOFISSAIVALORISS", "LCTOFISSAICFOP", "LCTOFISSAIRETIDO", "LCTOFISSAIPRODUTO", "LCTOFISSAIPISCOFINS"});
    remover(Ent, L("delete from LctoFisEnt  where CodigoEmpresa = :pCodigoEmpresa and ChaveOrigem = :pChaveOrigem"));
    remover(EntRetido, L("delete from LctoFisEntRetido  where CodigoEmpresa = :pCodigoEmpresa and ChaveOrigem = "
                         ":pChaveOrigem"));
    // The payments of withheld taxes hang on the output entry and are also found through its head,
    // so for each invoice they are deleted first and the head after them.
    for (const TnBufferFiscal::Linha &l : Sai.Linhas) {
        const QVariant emp = l.Get(L("CODIGOEMPRESA")), origem = l.Get(L("CHAVEORIGEM"));
        Nutildb::ExecutarSQLDireto(
            L("delete from LCTOFISSAIRETIDOPAGAMENTO  where LCTOFISSAIRETIDOPAGAMENTO.CODIGOEMPRESA = :pCodigoEmpresa "
              " and LCTOFISSAIRETIDOPAGAMENTO.CHAVELCTOFISSAI in (select LCTOFISSAI.CHAVELCTOFISSAI from LCTOFISSAI "
              "where LCTOFISSAI.CODIGOEMPRESA = LCTOFISSAIRETIDOPAGAMENTO.CODIGOEMPRESA and LCTOFISSAI.CHAVEORIGEM = "
              ":pChaveOrigem) "),
            {emp, origem});
        Nutildb::ExecutarSQLDireto(
            L("delete from LctoFisSai  where CodigoEmpresa = :pCodigoEmpresa  and ChaveOrigem = :pChaveOrigem"),
            {emp, origem});
    }
    P.IncProgressoTotal();

    // Receives a refused row from the buffer. The company is put before the database message
    // because the input entries of one run can belong to several companies.
    const auto recusada = [this](const TnBufferFiscal::Linha &l, const QString &msg) {
        const QVariant emp = l.Get(L("CODIGOEMPRESA"));
        P.RegistrarErro(L("CodigoEmpresa:") + (emp.isNull() ? QString() : emp.toString()) + L("  ") + msg);
    };
    // Heads stand before the rows that carry their key: Sai before its details, Ent before
    // EntRetido, and EntRetido before EntRetidoValorIss. A new buffer has to be placed after the
    // one it depends on.
    for (const TnBufferFiscal *b : {&Sai, &SaiValorIss, &SaiCfop, &SaiRetido, &SaiProduto, &SaiPisCofins, &Ent,
                                    &EntValorIss, &EntCfop, &EntRetido, &EntRetidoValorIss, &EntProduto}) {
        P.IncProgressoTotal();
        if (b->Aberto && !b->Linhas.isEmpty())
            b->Gravar(recusada);
    }
}

// ---- Rules both books share ------------------------------------------------

int TKalvoIntegracaoFiscal::Natureza(const TnLinhaNotaFiscal &l, int direcao) const
{
    // VistaPrazo 1 picks the first of each pair of natures; other values pick the second.
    const bool vista = l.VistaPrazo == 1;
    if (direcao == 2 && (P.FEhEscritFloripa || P.FEhEscritSaoBento)) {
        // For outputs of the two flagged offices the nature follows the client's place: 9201 in
        // the municipality tested here, 9202 elsewhere in SC and 9203 in other states, ending in
        // 001 or 002 by payment form. The municipality test has to come first, because such a
        // client is in SC as well. A client in SC with municipality 237, for the second office and
        // VistaPrazo 1, gets 9201001.
        const int municipio = P.FEhEscritFloripa ? 88 : 237;
        if (l.SiglaEstado == L("SC") && l.CodigoMunic.toInt() == municipio)
            return vista ? 9201001 : 9201002;
        if (l.SiglaEstado == L("SC"))
            return vista ? 9202001 : 9202002;
        return vista ? 9203001 : 9203002;
    }
    return vista ? P.NaturezaAVista : P.NaturezaAPrazo;
}

// Finds the accounting table of a nature for one company and establishment. An absent entry throws
// and ends the run; an entry of zero is valid, and the callers then leave the column out. The call
// also stores the table on P, in the field for the payment form, so it is more than a lookup.
int TKalvoIntegracaoFiscal::TabelaCtb(int empresa, int estab, int natureza, int tipoPagamento)
{
    const auto it = P.TabCtb.constFind({empresa, estab, natureza});
    if (it == P.TabCtb.constEnd())
        throw EnException(L("Natureza não existente no destino! \r\nEmpresa: %1\r\nFilial: %2\r\nCFOP: %3")
                              .arg(empresa)
                              .arg(estab)
                              .arg(natureza));
    (tipoPagamento == 1 ? P.CodigoTabCtbFisVista : P.CodigoTabCtbFisPrazo) = *it;
    return *it;
}

// Fills the five ISS figures of the invoice's nature line from `vc`, the accounting value, and the
// invoice totals. They are first figures: when item lines are generated, Dividir may later replace
// the exempt and other amounts.
void TKalvoIntegracaoFiscal::FiguraIssNatureza(TnBufferFiscal::Linha &c, const TnLinhaNotaFiscal &l,
                                               const Decimal &vc) const
{
    Decimal aliq, base, valor, isentas, outras;
    if (!P.FGerarItensNota || l.NaoCancelada()) {
        if (l.BaseISS.Sign() > 0) {
            aliq = l.AliqISSNota;
            base = l.BaseISS;
            valor = l.ValorISS;
        } else if (l.BaseISSRetido.Sign() > 0) {
            aliq = l.AliqISSRetido;
            base = l.BaseISSRetido;
            valor = l.ValorISSRetido;
            isentas = l.IntegracaoFiscal == L("I") ? vc : Decimal();
        } else {
            outras = l.IntegracaoFiscal == L("O") ? vc : Decimal();
            isentas = l.IntegracaoFiscal == L("I") ? vc : Decimal();
        }
    } else if (FCstIss != L("8") && FCstIss != L("9")) {
        // Reached for a cancelled invoice when items are generated. The situation code decides
        // here instead of the invoice bases: the full value is the base, and own and withheld ISS
        // are added together.
        aliq = l.BaseISSRetido.Sign() > 0 ? l.AliqISSRetido : l.AliqISS;
        base = vc;
        valor = l.ValorISSRetido + l.ValorISS;
    } else {
        // With code 8 or 9 there is no base, rate or tax, and the whole value lands in one of the
        // two columns.
        isentas = FCstIss == L("8") ? vc : Decimal();
        outras = FCstIss == L("9") ? vc : Decimal();
    }
    c.Set(L("ALIQIMPOSTO"), Dv(aliq));
    c.Set(L("BASECALCULOIMPOSTO"), Dv(base));
    c.Set(L("VALORIMPOSTO"), Dv(valor));
    c.Set(L("ISENTASIMPOSTO"), Dv(isentas));
    c.Set(L("OUTRASIMPOSTO"), Dv(outras));
}

// Copies the tax codes and variations recorded for the invoice onto its withheld row. A tax
// without a record leaves its columns unset, so they are left out of the insert.
void TKalvoIntegracaoFiscal::CodigosImposto(TnBufferFiscal::Linha &r, const TnLinhaNotaFiscal &l) const
{
    Nutildb::TnSQLResult c = Nutildb::AbrirSQL(
        L("select CODIGOESCRIT ,SERIENS ,NUMERONS ,TIPOIMPOSTO ,CODIGOIMPOSTO ,VARIACAOIMPOSTO from SERVICONOTAIMPOSTO "
          "where CODIGOESCRIT = :pCodigoEscrit and SERIENS = :pSerieNs and NUMERONS = :pNumeroNs order by "
          "SEQNOTAIMPOSTO"),
        {l.CodigoEscrit, l.SerieNS, l.NumeroNS});
    for (c->First(); !c->Eof(); c->Next()) {
        const int tipo = c->Fields(3)->AsInteger();
        const QVariant codigo = c->Fields(4)->Value(), variacao = c->Fields(5)->Value();
        // Type 7 stands for PIS, COFINS and CSLL together, which is why the tests below are
        // separate and not exclusive. If two records touch the same tax, the one with the higher
        // SEQNOTAIMPOSTO wins, since Set overwrites.
        const auto set = [&](const char *imposto) {
            r.Set(L("CODIGOIMPOSTO") + L(imposto), codigo);
            r.Set(L("VARIACAOIMPOSTO") + L(imposto), variacao);
        };
        if (tipo == 3)
            set("IRRF");
        if (tipo == 4 || tipo == 7)
            set("PIS");
        if (tipo == 5 || tipo == 7)
            set("COFINS");
        if (tipo == 6 || tipo == 7)
            set("CSLL");
    }
}

// The municipal situation letter of an entry of municipality 137 (SC): `saida` tells whose municipality decides
// (the client's for the office's outputs, the office's for the client companies' inputs).
QString TKalvoIntegracaoFiscal::LetraSituacao(const TnLinhaNotaFiscal &l, bool saida) const
{
    // Cancellation is tested before the place, so a cancelled invoice gets C wherever the parties
    // are.
    if (l.Cancelada != L("0") && !l.Cancelada.isEmpty())
        return L("C");
    // The callers have already found one party in municipality 137 and this looks at the other
    // one. F therefore marks an invoice with one party outside it; with both inside, S means ISS
    // withheld and P not withheld.
    const int municipio = saida ? l.CodigoMunic.toInt() : P.Estab.CodigoMunic;
    const QString estado = saida ? l.SiglaEstado : P.Estab.SiglaEstado;
    if (municipio != 137 || estado != L("SC"))
        return L("F");
    return l.BaseISSRetido.Sign() > 0 ? L("S") : L("P");
}

// Stamps a head or an input withheld row as reconciled, with the current user and the moment of
// the run. The origin key is set by the callers, because it differs between the books.
void TKalvoIntegracaoFiscal::LinhaOrigem(TnBufferFiscal::Linha &r) const
{
    r.Set(L("CONCILIADA"), L("1"));
    r.Set(L("CODIGOUSUARIO"), nDMConexao().CodigoUsuario());
    r.Set(L("DATAHORALCTOFIS"), FAgora);
}

// ---- Output book -------------------------------------------------------------

void TKalvoIntegracaoFiscal::Saidas()
{
    P.ConfigurarProgressoTotal(0, int(P.Linhas.size()), L("Gerando Saídas..."));
    // Marks the six output buffers as in use, even if no row follows; Gravar skips buffers that
    // are not open.
    for (TnBufferFiscal *b : {&Sai, &SaiValorIss, &SaiCfop, &SaiRetido, &SaiProduto, &SaiPisCofins}) {
        b->Linhas.clear();
        b->Aberto = true;
    }
    const int empresa = P.Estab.CodigoEmpresa, estab = P.Estab.CodigoEstab;
    const QString cond = L("CODIGOEMPRESA = %1").arg(empresa);
    // Read once and then counted up in memory: the new heads are not in the table until Gravar, so
    // asking again for the next invoice would give the same key.
    int chave = int(nDMSQLDataSet::PegarProximoCodigo(L("LCTOFISSAI"), L("CHAVELCTOFISSAI"), cond));
    // CriarPessoa and Produto take their new codes from these two counters. Product codes are
    // numbered within the company, person codes across the whole table.
    FProxPessoa = nDMSQLDataSet::PegarProximoCodigo(L("PESSOA"), L("CODIGOPESSOA"));
    FProxProduto = nDMSQLDataSet::PegarProximoCodigo(L("PRODUTO"), L("CODIGOPRODUTO"), cond);
    FIsentas = FOutras = FDesconto = Decimal();
    // Entradas may have left FNota on the very invoice that comes first here. Without the reset
    // that invoice would pass for a continuation and get no head row.
    FNota = {};
    const bool escrit137 = P.Estab.CodigoMunic == 137 && P.Estab.SiglaEstado == L("SC");
    for (const TnLinhaNotaFiscal &l : std::as_const(P.Linhas)) {
        // A new invoice is recognised by comparison with the one in FNota, so the order of
        // P.Linhas decides whether an invoice gets one head or several.
        const bool nova = !FNota.Linha || !l.MesmaNota(*FNota.Linha);
        if (nova) {
            // Closes the previous invoice while FNota still points to its nature line and the sums
            // are still its own.
            if (FNota.Linha)
                Dividir();
            FSeqItem = FSeqPisCofins = 1;
            const Decimal vc = P.ValorContabil(l);
            // The total of type -1 is held as a discount to be used up; Itens takes it off the
            // item lines one after another until nothing is left.
            FDesconto = P.TotalTipo(l, -1).value_or(Decimal());
            const QDate vencimento = P.PrimeiroVencimento(l);
            const int pessoa = PessoaCliente(l);
            const int natureza = Natureza(l, 2);
            // The electronic invoice number replaces the office's own number when there is one. If
            // its text has more than nine characters, the full text is also kept in COMPLHIST
            // below.
            const qint64 numero = l.TemNFSe ? FormatarNumeroNFSE(l.NFSeNumero) : qint64(l.NumeroNS);
            TnBufferFiscal::Linha &e = Sai.Append();
            e.Set(L("CODIGOEMPRESA"), empresa);
            e.Set(L("CHAVELCTOFISSAI"), chave);
            e.Set(L("CODIGOESTAB"), estab);
            e.Set(L("CODIGOPESSOA"), pessoa);
            e.Set(L("NUMERONF"), numero);
            e.Set(L("NUMERONFFINAL"), numero);
            if (l.TemNFSe && l.NFSeNumero.size() > 9)
                e.Set(L("COMPLHIST"), l.NFSeNumero);
            e.Set(L("ESPECIENF"), L("NFS"));
            e.Set(L("SUBSERIENF"), L("RPS"));
            e.Set(L("SERIENF"), P.SerieExportar(l));
            e.Set(L("DATALCTOFIS"), l.DataEmissaoNS);
            e.Set(L("VALORCONTABIL"), Dv(vc));
            for (const char *c : {"BASECALCULOIPI", "VALORIPI", "ISENTASIPI", "OUTRASIPI"})
                e.Set(L(c), Dv(Decimal()));
            e.Set(L("CONTRIBUINTE"), FormatarInscricaoEstadual(l.InscrEstad) == L("ISENTO") ? L("0") : L("1"));
            e.Set(L("ACRESCIMOFINANCEIRO"), Dv(Decimal()));
            e.Set(L("MODALIDADEFRETE"), 9);
            // An electronic invoice is model 55. Otherwise the first digit of the nature decides:
            // 9201002 starts with 9 and gives 99, while a nature starting with neither 8 nor 9
            // gives 1.
            const int modelo =
                l.TemNFSe
                    ? 55
                    : (QString::number(natureza).startsWith(u'8') || QString::number(natureza).startsWith(u'9') ? 99
                                                                                                                : 1);
            e.Set(L("CODIGOTIPODCTOSINTEGRA"), modelo);
            e.Set(L("CDMODELO"), QString::number(modelo));
            e.Set(L("EMITENTENF"), L("P"));
            e.Set(L("SIGLAESTADOORIGEM"), l.SiglaEstado);
            e.Set(L("CODIGOMUNICORIGEM"), l.CodigoMunic);
            // The municipal ISS fields of the office.
            QList<QPair<int, QString>> campos;
            // An office in municipality 137 of SC has its four fields filled without asking; other
            // offices have them asked for.
            if (escrit137) {
                campos = {{145, L("N")},
                          {146, L("0")},
                          {147, LetraSituacao(l, true)},
                          {148, Nutil::LimparStrToInteger(P.Estab.CodigoAtivMunic, L("0"))}};
            } else {
                // The values are asked for once, at the first output invoice of the run, and then
                // serve the remaining ones too. The flag falls even when no answer comes back, so
                // the question is not repeated and the entries go without these fields. Blank
                // answers are dropped.
                if (FBuscarAdicionalSaida) {
                    const QList<NFiscal::TnCampoISS> criados =
                        NFiscal::TnFisServicosISS::CriarCamposISS(empresa, estab, 1);
                    const auto valores = NFiscal::TnFisServicosISS::PedirValoresISS(
                        1, criados, L(" - ") + l.NomeMunic + L(" - ") + l.SiglaEstado);
                    if (valores)
                        for (const NFiscal::TnValorISS &v : *valores)
                            if (!v.Valor.trimmed().isEmpty())
                                FValoresISSSai.append({v.Codigo, v.Valor});
                    FBuscarAdicionalSaida = false;
                }
                campos = FValoresISSSai;
            }
            for (const auto &[codigo, valor] : campos) {
                TnBufferFiscal::Linha &v = SaiValorIss.Append();
                v.Set(L("CODIGOEMPRESA"), empresa);
                v.Set(L("CHAVELCTOFISSAI"), chave);
                v.Set(L("CODIGOCAMPO"), codigo);
                v.Set(L("VALOR"), valor);
            }
            // Still the row held by `e`: between the two, rows were appended to SaiValorIss, not
            // to Sai.
            TnBufferFiscal::Linha &e2 = Sai.Linhas.last();
            e2.Set(L("CANCELADA"), l.Cancelada);
            e2.Set(L("FINALIDADEOPERACAO"), L("0"));
            e2.Set(L("MEIOPAGAMENTO"), 99);
            e2.Set(L("CDSITUACAO"), l.Cancelada == L("1") ? 2 : 0);
            LinhaOrigem(e2);
            e2.Set(L("ORIGEMDADO"), 1);
            // Gravar deletes by this exact text, so a change of format would leave earlier entries
            // standing beside the new ones. Office 3, series A and number 100 give FN|3|A|100|.
            e2.Set(L("CHAVEORIGEM"), L("FN|%1|%2|%3|").arg(l.CodigoEscrit).arg(P.SerieExportar(l)).arg(l.NumeroNS));

            // Bases count here as well as amounts, so a withholding base with zero tax still
            // produces a withheld row.
            const bool retido =
                !(l.BaseINSS + l.ValorINSS + l.BaseISSRetido + l.ValorISSRetido + l.BaseIRRF + l.ValorIRRF + l.BasePIS +
                  l.ValorPIS + l.BaseCOFINS + l.ValorCOFINS + l.BaseCSLL + l.ValorCSLL)
                     .IsZero();
            const int tipoPagamento = l.VistaPrazo == 1 ? 1 : 2;
            const int tabela = TabelaCtb(empresa, estab, natureza, tipoPagamento);
            TnBufferFiscal::Linha &c = SaiCfop.Append();
            c.Set(L("CODIGOEMPRESA"), empresa);
            c.Set(L("CHAVELCTOFISSAI"), chave);
            c.Set(L("CODIGOCFOP"), natureza);
            // Zero means that no table is assigned; the column is then left out instead of being
            // written as zero.
            if (tabela != 0)
                c.Set(L("CODIGOTABCTBFIS"), tabela);
            c.Set(L("TIPOIMPOSTO"), 2);
            FiguraIssNatureza(c, l, vc);
            c.Set(L("DATALCTOFIS"), l.DataEmissaoNS);
            c.Set(L("CODIGOESTAB"), estab);
            c.Set(L("VALORCONTABILIMPOSTO"), Dv(vc));
            c.Set(L("VALOREXVALORADICIONAL"), Dv(Decimal()));
            if (retido) {
                TnBufferFiscal::Linha &r = SaiRetido.Append();
                r.Set(L("CODIGOEMPRESA"), empresa);
                r.Set(L("CHAVELCTOFISSAI"), chave);
                r.Set(L("CODIGOESTAB"), estab);
                r.Set(L("DATALCTOFIS"), l.DataEmissaoNS);
                r.Set(L("TIPORETENCAO"), 3);
                // Builds the three column names from the tax suffix: "INSS" fills BASECALCULOINSS,
                // ALIQINSS and VALORINSS. The suffix has to match the table's column names
                // exactly.
                const auto tributo = [&r](const char *t, const Decimal &b, const Decimal &a, const Decimal &v) {
                    r.Set(L("BASECALCULO") + L(t), Dv(b));
                    r.Set(L("ALIQ") + L(t), Dv(a));
                    r.Set(L("VALOR") + L(t), Dv(v));
                };
                tributo("INSS", l.BaseINSS, l.AliqINSS, l.ValorINSS);
                tributo("IRPJ", 0, 0, 0);
                tributo("ISSQN", l.BaseISSRetido, l.AliqISSRetido, l.ValorISSRetido);
                tributo("IRRF", l.BaseIRRF, l.AliqIRRF, l.ValorIRRF);
                r.Set(L("TOTALPISCOFINSCSLL"), Dv(l.ValorPIS + l.ValorCOFINS + l.ValorCSLL));
                tributo("PIS", l.BasePIS, l.AliqPIS, l.ValorPIS);
                tributo("COFINS", l.BaseCOFINS, l.AliqCOFINS, l.ValorCOFINS);
                tributo("CSLL", l.BaseCSLL, l.AliqCSLL, l.ValorCSLL);
                r.Set(L("CONCILIADA"), L("1"));
                for (const char *s : {"PIS", "COFINS", "CSLL", "IRPJ", "IRRF", "ISSQN"})
                    r.Set(L("SITUACAO") + L(s), L("1"));
                CodigosImposto(r, l);
                r.Set(L("DATAPREVIRRFIRPJ"), vencimento);
                r.Set(L("DATAPREVPISCOFINSCSLL"), vencimento);
                r.Set(L("CODIGOUSUARIO"), nDMConexao().CodigoUsuario());
                r.Set(L("DATAHORALCTOFIS"), FAgora);
            }
            // Keeps what Itens, LinhaItem and Dividir need of this invoice. The nature line is
            // held by buffer and index, not by reference, because later appends can move the rows.
            // The pointer to `l` is valid as long as P.Linhas is not changed during the loop.
            FNota = {&l, empresa, estab, chave, natureza, vc, &SaiCfop, int(SaiCfop.Linhas.size()) - 1};
            ++chave;
        }
        // Runs for the first line too, and after FNota is set, because the item rows take company,
        // key and nature from it.
        Itens(l, nova, true, SaiProduto);
        P.IncProgressoTotal();
    }
    // The last invoice has no successor to close it.
    if (FNota.Linha)
        Dividir();
}

// ---- Input books of the client companies -------------------------------------

void TKalvoIntegracaoFiscal::Entradas()
{
    P.ConfigurarProgressoTotal(0, int(P.Linhas.size()), L("Gerando Entradas..."));
    // Needed before PessoaEscritorio, which may create the office's person with this counter; it
    // is read again afterwards to start from what the table then holds.
    FProxPessoa = nDMSQLDataSet::PegarProximoCodigo(L("PESSOA"), L("CODIGOPESSOA"));
    const int pessoaEscrit = PessoaEscritorio();
    for (TnBufferFiscal *b : {&Ent, &EntValorIss, &EntCfop, &EntRetido, &EntRetidoValorIss, &EntProduto}) {
        b->Linhas.clear();
        b->Aberto = true;
    }
    FProxPessoa = nDMSQLDataSet::PegarProximoCodigo(L("PESSOA"), L("CODIGOPESSOA"));
    FIsentas = FOutras = FDesconto = Decimal();
    FNota = {};
    bool comEntrada = false;
    for (const TnLinhaNotaFiscal &l : std::as_const(P.Linhas)) {
        // Cancelled invoices do not enter the client's book, unlike the output book, where they
        // are written with situation 2.
        if (!l.NaoCancelada()) {
            P.IncProgressoTotal();
            continue;
        }
        // Without company and establishment there is no book to write to. The line is reported and
        // passed over, and the other invoices go on.
        if (l.CodigoEmpresa == 0 || l.CodigoEstab == 0) {
            P.MsgTree(tmErro, L("NF: %1 Série: %2 - O cadastro do cliente %3(%4) está incompleto(Empresa/Filial). "
                                "Verifique!")
                                  .arg(l.NumeroNS)
                                  .arg(l.SerieNS)
                                  .arg(l.CodigoCliente)
                                  .arg(l.RazaoSocial));
            P.IncProgressoTotal();
            continue;
        }
        // Neighbouring lines may belong to different companies and product codes run per company,
        // so the counter is fetched for each line. Products created earlier in the run are already
        // inserted and are therefore counted.
        FProxProduto = nDMSQLDataSet::PegarProximoCodigo(L("PRODUTO"), L("CODIGOPRODUTO"),
                                                         L("CODIGOEMPRESA = %1").arg(l.CodigoEmpresa));
        const bool nova = !FNota.Linha || !l.MesmaNota(*FNota.Linha);
        if (nova) {
            if (FNota.Linha)
                Dividir();
            FSeqItem = 1;
        }
        auto dest = std::find_if(P.EmpresasDestino.begin(), P.EmpresasDestino.end(),
                                 [&l](const TnEmpresaDestino &d) { return d.CodigoEmpresa == l.CodigoEmpresa; });
        // The answer is remembered for the whole invoice: its later lines are not `nova`, and
        // comEntrada tells them whether a head exists for their items to hang on.
        if (nova) {
            comEntrada = false;
            // The end test has to come before Msg is read. Msg is raised with the first warning,
            // so a company without fiscal configuration is named once, however many invoices it
            // has.
            if (dest == P.EmpresasDestino.end() || dest->Msg) {
                // Reported already.
            } else if (!dest->CfgFiscal) {
                P.MsgTree(
                    tmAviso,
                    L("Empresa/Filial: %1/%2 não configurada no Fiscal!").arg(l.CodigoEmpresa).arg(l.CodigoEstab));
                dest->Msg = true;
            } else {
                // Amounts alone decide here, in contrast to Saidas, which counts the bases too.
                const bool retido =
                    !(l.ValorINSS + l.ValorISSRetido + l.ValorIRRF + l.ValorCSLL + l.ValorPIS + l.ValorCOFINS).IsZero();
                // FNota stays on the previous invoice when this one is skipped, so its further
                // lines arrive as new again. The repeated Dividir then finds both sums at zero and
                // changes nothing.
                if (FSomenteRetencao && !retido)
                    continue;
                const Decimal vc = P.ValorContabil(l);
                const QDate vencimento = P.PrimeiroVencimento(l);
                const int natureza = Natureza(l, 1);
                const qint64 numero = l.TemNFSe ? FormatarNumeroNFSE(l.NFSeNumero) : qint64(l.NumeroNS);
                // The last part is `numero`, the formatted electronic number when there is one,
                // whereas Saidas uses NumeroNS. Head and withheld row share the text, and Gravar
                // clears both tables by it.
                const QString origem = L("FN|%1|%2|%3|").arg(l.CodigoEscrit).arg(P.SerieExportar(l)).arg(numero);
                // Keys are counted separately for each destination company, with a second counter
                // for its withheld rows. Both advance after their rows are built, so an invoice
                // that is skipped uses up no key.
                const int chave = dest->ChaveLcto;
                const int modelo = l.TemNFSe ? 55
                                             : (QString::number(natureza).startsWith(u'8') ||
                                                        QString::number(natureza).startsWith(u'9')
                                                    ? 99
                                                    : 1);
                // The municipal ISS fields of the client's municipality.
                QList<QPair<int, QString>> campos;
                if (l.CodigoMunic.toInt() == 137 && l.SiglaEstado == L("SC")) {
                    campos = {{145, L("N")},
                              {146, L("0")},
                              {147, LetraSituacao(l, false)},
                              {148, Nutil::LimparStrToInteger(P.Estab.CodigoAtivMunic, L("0"))}};
                } else {
                    // Here the values depend on the client's municipality. Each entry of
                    // AdicionalISS is asked for at its first invoice and reused afterwards, even
                    // if nothing was answered; a municipality without an entry gets no fields.
                    auto a = std::find_if(P.AdicionalISS.begin(), P.AdicionalISS.end(), [&l](const TnAdicionalISS &x) {
                        return x.SiglaEstado == l.SiglaEstado && x.CodigoMunic == l.CodigoMunic;
                    });
                    if (a != P.AdicionalISS.end()) {
                        if (!a->ExecutouISS) {
                            const QList<NFiscal::TnCampoISS> criados =
                                NFiscal::TnFisServicosISS::CriarCamposISS(l.CodigoEmpresa, l.CodigoEstab, 0);
                            const auto valores = NFiscal::TnFisServicosISS::PedirValoresISS(
                                0, criados, L(" - ") + l.NomeMunic + L(" - ") + a->SiglaEstado);
                            if (valores)
                                for (const NFiscal::TnValorISS &v : *valores)
                                    if (!v.Valor.trimmed().isEmpty())
                                        a->Valores.append({v.Codigo, v.Valor});
                            a->ExecutouISS = true;
                        }
                        campos = a->Valores;
                    }
                }
                TnBufferFiscal::Linha &e = Ent.Append();
                e.Set(L("CODIGOEMPRESA"), l.CodigoEmpresa);
                e.Set(L("CHAVELCTOFISENT"), chave);
                e.Set(L("CODIGOESTAB"), l.CodigoEstab);
                // In the client's book the other party is the office, so one person serves the
                // whole run.
                e.Set(L("CODIGOPESSOA"), pessoaEscrit);
                e.Set(L("NUMERONF"), numero);
                if (l.TemNFSe && l.NFSeNumero.size() > 9)
                    e.Set(L("COMPLHIST"), l.NFSeNumero);
                e.Set(L("ESPECIENF"), L("NFS"));
                e.Set(L("SUBSERIENF"), L("RPS"));
                e.Set(L("SERIENF"), P.SerieExportar(l));
                e.Set(L("DATALCTOFIS"), l.DataEmissaoNS);
                e.Set(L("DATAEMISSAO"), l.DataEmissaoNS);
                e.Set(L("VALORCONTABIL"), Dv(vc));
                for (const char *c : {"BASECALCULOIPI", "VALORIPI", "ISENTASIPI", "OUTRASIPI", "BASECALCULOFUNRURAL",
                                      "ALIQFUNRURAL", "VALORFUNRURAL"})
                    e.Set(L(c), Dv(Decimal()));
                e.Set(L("SIGLAESTADOORIGEM"), l.SiglaEstado);
                e.Set(L("INDPAGTO"), 2);
                e.Set(L("MODALIDADEFRETE"), 9);
                e.Set(L("CODIGOTIPODCTOSINTEGRA"), modelo);
                e.Set(L("CDMODELO"), QString::number(modelo));
                e.Set(L("EMITENTENF"), L("T"));
                for (const auto &[codigo, valor] : campos) {
                    TnBufferFiscal::Linha &v = EntValorIss.Append();
                    v.Set(L("CODIGOEMPRESA"), l.CodigoEmpresa);
                    v.Set(L("CHAVELCTOFISENT"), chave);
                    v.Set(L("CODIGOCAMPO"), codigo);
                    v.Set(L("VALOR"), valor);
                }
                TnBufferFiscal::Linha &e2 = Ent.Linhas.last();
                e2.Set(L("CANCELADA"), l.Cancelada);
                e2.Set(L("CDSITUACAO"), l.Cancelada == L("1") ? 2 : 0);
                e2.Set(L("FINALIDADEOPERACAO"), L("0"));
                e2.Set(L("MEIOPAGAMENTO"), 99);
                LinhaOrigem(e2);
                e2.Set(L("ORIGEMDADO"), 1);
                e2.Set(L("CHAVEORIGEM"), origem);

                const int tipoPagamento = l.VistaPrazo == 1 ? 1 : 2;
                const int tabela = TabelaCtb(l.CodigoEmpresa, l.CodigoEstab, natureza, tipoPagamento);
                TnBufferFiscal::Linha &c = EntCfop.Append();
                c.Set(L("CODIGOEMPRESA"), l.CodigoEmpresa);
                c.Set(L("CHAVELCTOFISENT"), chave);
                c.Set(L("CODIGOCFOP"), natureza);
                // With withholding, the accounting table goes on the withheld row further down and
                // is left off the nature line.
                if (tabela != 0 && !retido)
                    c.Set(L("CODIGOTABCTBFIS"), tabela);
                c.Set(L("TIPOIMPOSTO"), 2);
                FiguraIssNatureza(c, l, vc);
                c.Set(L("DATALCTOFIS"), l.DataEmissaoNS);
                c.Set(L("CODIGOESTAB"), l.CodigoEstab);
                c.Set(L("VALORCONTABILIMPOSTO"), Dv(vc));
                c.Set(L("VALOREXVALORADICIONAL"), Dv(Decimal()));
                ++dest->ChaveLcto;
                // The withheld row repeats the identification of the invoice and has a key of its
                // own, besides pointing to the entry by CHAVELCTOFISENT.
                if (retido) {
                    const qint64 chaveRetido = dest->ChaveLctoRetido;
                    TnBufferFiscal::Linha &r = EntRetido.Append();
                    r.Set(L("CODIGOEMPRESA"), l.CodigoEmpresa);
                    r.Set(L("CHAVELCTOFISENTRETIDO"), chaveRetido);
                    r.Set(L("CHAVELCTOFISENT"), chave);
                    r.Set(L("CODIGOPESSOA"), pessoaEscrit);
                    r.Set(L("NUMERONF"), numero);
                    r.Set(L("ESPECIENF"), L("NFS"));
                    r.Set(L("SERIENF"), P.SerieExportar(l));
                    r.Set(L("DATALCTOFIS"), l.DataEmissaoNS);
                    r.Set(L("DATAEMISSAO"), l.DataEmissaoNS);
                    r.Set(L("VALORCONTABIL"), Dv(vc));
                    r.Set(L("CODIGOESTAB"), l.CodigoEstab);
                    // The ISS fields are written a second time under the withheld key, because
                    // this entry has its own table for them.
                    for (const auto &[codigo, valor] : campos) {
                        TnBufferFiscal::Linha &v = EntRetidoValorIss.Append();
                        v.Set(L("CODIGOEMPRESA"), l.CodigoEmpresa);
                        v.Set(L("CHAVELCTOFISENTRETIDO"), chaveRetido);
                        v.Set(L("CODIGOCAMPO"), codigo);
                        v.Set(L("VALOR"), valor);
                    }
                    r.Set(L("CODIGOCFOP"), natureza);
                    if (tabela != 0)
                        r.Set(L("CODIGOTABCTBFIS"), tabela);
                    const auto tributo = [&r](const char *t, const Decimal &b, const Decimal &a, const Decimal &v) {
                        r.Set(L("BASECALCULO") + L(t), Dv(b));
                        r.Set(L("ALIQ") + L(t), Dv(a));
                        r.Set(L("VALOR") + L(t), Dv(v));
                    };
                    tributo("INSS", l.BaseINSS, l.AliqINSS, l.ValorINSS);
                    tributo("ISSQN", l.BaseISSRetido, l.AliqISSRetido, l.ValorISSRetido);
                    tributo("IRRF", l.BaseIRRF, l.AliqIRRF, l.ValorIRRF);
                    r.Set(L("APURADOIRRF"), L("0"));
                    r.Set(L("TOTALPISCOFINSCSLL"), Dv(l.ValorPIS + l.ValorCOFINS + l.ValorCSLL));
                    r.Set(L("TIPORETPISCOFINSCSLL"), 1);
                    tributo("PIS", l.BasePIS, l.AliqPIS, l.ValorPIS);
                    tributo("COFINS", l.BaseCOFINS, l.AliqCOFINS, l.ValorCOFINS);
                    tributo("CSLL", l.BaseCSLL, l.AliqCSLL, l.ValorCSLL);
                    r.Set(L("APURADOPISCOFINSCSLL"), L("0"));
                    CodigosImposto(r, l);
                    // Both dates start at the first due date. A 1 in the first option column moves
                    // the IRRF date to the issue date, and a 1 in the second does the same for
                    // PIS, COFINS and CSLL; null, another value or an empty table keeps the due
                    // date.
                    QDate pgto = vencimento, irrf = vencimento;
                    Nutildb::TnSQLResult o =
                        Nutildb::AbrirSQL(L("select VENCIMENTOIRRF,VENCIMENTOPISCOFINSCSLL from OPCAOSISTEMA"));
                    o->First();
                    if (!o->Eof()) {
                        if (!o->Fields(0)->IsNull() && o->Fields(0)->AsInteger() == 1)
                            irrf = l.DataEmissaoNS;
                        if (!o->Fields(1)->IsNull() && o->Fields(1)->AsInteger() == 1)
                            pgto = l.DataEmissaoNS;
                    }
                    r.Set(L("DATAPGTOPISCOFINSCSLL"), pgto);
                    r.Set(L("DATAIRRF"), irrf);
                    LinhaOrigem(r);
                    r.Set(L("ORIGEMDADO"), 1);
                    r.Set(L("CHAVEORIGEM"), origem);
                    tributo("IRPJ", 0, 0, 0);
                    r.Set(L("APURADOIRPJ"), L("0"));
                    ++dest->ChaveLctoRetido;
                }
                // Set once the rows exist; from here on the invoice counts as open for Itens and
                // Dividir.
                FNota = {
                    &l, l.CodigoEmpresa, l.CodigoEstab, chave, natureza, vc, &EntCfop, int(EntCfop.Linhas.size()) - 1};
                comEntrada = true;
            }
        }
        // Comparing with FNota as well keeps the items of a skipped invoice from being attached to
        // the invoice before it.
        if (comEntrada && FNota.Linha && l.MesmaNota(*FNota.Linha))
            Itens(l, nova, false, EntProduto);
        P.IncProgressoTotal();
    }
    if (FNota.Linha)
        Dividir();
}

// ---- Persons and products ----------------------------------------------------

int TKalvoIntegracaoFiscal::PessoaCliente(const TnLinhaNotaFiscal &l)
{
    // The search goes from cheapest to dearest: the code on the line, the cache of this run, the
    // federal registration in PESSOA, and at last a new person. What the last two give is cached,
    // so the next invoice of the client stops earlier and Gravar can store the link.
    if (!l.CodigoPessoa.isNull())
        return l.CodigoPessoa.toInt();
    if (const auto it = FPessoaFinanceiro.constFind(l.CodigoCliente); it != FPessoaFinanceiro.constEnd())
        return *it;
    const QVariant existente =
        nDMSQLDataSet::PegarValorCampo(L("PESSOA"), L("min(CODIGOPESSOA)"), L("INSCRFEDERAL = ?"), {l.InscrFederal});
    // A blank registration is no identity: it could match a person who has none either, so the
    // found code is ignored and a new person is made. When several persons share a registration,
    // the lowest code is taken.
    if (!l.InscrFederal.trimmed().isEmpty() && !existente.isNull()) {
        FPessoaFinanceiro.insert(l.CodigoCliente, existente.toInt());
        return existente.toInt();
    }
    // The column aliases are a contract with CriarPessoa, which reads them by name; the query in
    // PessoaEscritorio has to supply the same set.
    return CriarPessoa(
        L("select RAZAOSOCIALCLIENTE RazaoSocial , TIPOINSCR TipoInscr , INSCRFEDERAL InscrFederal , LOGRADCLIENTE "
          "Logradouro , ENDERECOCLIENTE Endereco , NUMENDERCLIENTE NrEndereco , COMPLENDERCLIENTE ComplEnder , "
          "BAIRROENDERCLIENTE Bairro , SIGLAESTADO SiglaEstado , CODIGOMUNIC , CEPENDERCLIENTE CepEnder , "
          "NUMEROFONECLIENTE FoneCompleto , PRODUTRURAL ProdutRural , INSCRPROD , INSCRESTAD , EMAILCLIENTE Email "
          ", PAGINAINTERNETCLIENTE PaginaWeb from Cliente where CodigoCliente = :pCodigoCliente"),
        l.CodigoCliente);
}

int TKalvoIntegracaoFiscal::PessoaEscritorio()
{
    if (!P.Estab.CodigoPessoa.isNull())
        return P.Estab.CodigoPessoa.toInt();
    // The office code doubles as the finance person code: it is the key in the cache and the
    // parameter of the query below.
    const int escrit = P.Estab.CodigoEscrit;
    if (const auto it = FPessoaFinanceiro.constFind(escrit); it != FPessoaFinanceiro.constEnd())
        return *it;
    const QVariant existente = nDMSQLDataSet::PegarValorCampo(L("PESSOA"), L("min(CODIGOPESSOA)"),
                                                              L("INSCRFEDERAL = ?"), {P.Estab.InscrFederal});
    if (!P.Estab.InscrFederal.trimmed().isEmpty() && !existente.isNull()) {
        FPessoaFinanceiro.insert(escrit, existente.toInt());
        return existente.toInt();
    }
    // The default address is joined from the left, so an office without one still returns its
    // name, and CriarPessoa can show it in the message that stops the run.
    return CriarPessoa(
        L("select PF.NOME RazaoSocial , PF.TIPOINSCFEDERAL TipoInscr , PF.INSCFEDERAL InscrFederal , VE.LOGRADOURO "
          "Logradouro , VE.ENDERECO Endereco , VE.NUMERO NrEndereco , VE.COMPLEMENTO ComplEnder , VE.BAIRRO Bairro "
          ", VE.SIGLAESTADO SiglaEstado , VE.CODIGOMUNIC , VE.CEP CepEnder , (select min(FO.VALOR) from "
          "PESSOACONTATO FO where FO.CODIGOPESSOAFIN = PF.CODIGOPESSOAFIN and FO.TIPOCONTATO = (select "
          "min(F2.TIPOCONTATO) from PESSOACONTATO F2 where F2.CODIGOPESSOAFIN = PF.CODIGOPESSOAFIN and F2.TIPOCONTATO "
          "between 0 and 5)) FoneCompleto , 0 ProdutRural , '' INSCRPROD , '000.000.000' INSCRESTAD , '' PaginaWeb "
          ", coalesce((select min(EM.VALOR) from PESSOACONTATO EM where EM.CODIGOPESSOAFIN = PF.CODIGOPESSOAFIN and "
          "EM.TIPOCONTATO between 7 and 9), '') Email from PessoaFinanceiro PF left join VEndereco VE on "
          "VE.CODIGOPESSOAFIN = PF.CODIGOPESSOAFIN and VE.PADRAO = 1 where PF.CodigoPessoaFin = :pCodigoPessoaFin"),
        escrit);
}

// Creates a fiscal person from the one row `sql` returns for `codigoFin`, and gives back the new
// code. Both callers have looked for an existing person before, so no duplicate check is made
// here.
int TKalvoIntegracaoFiscal::CriarPessoa(const QString &sql, int codigoFin)
{
    Nutildb::TnSQLResult s = Nutildb::AbrirSQL(sql, {codigoFin});
    s->First();
    // Gives an empty text when the query found no row, so an unknown code ends in the same address
    // message as an empty state.
    const auto c = [&s](const char *n) { return s->Eof() ? QString() : s->FieldByName(L(n))->AsString(); };
    if (c("SiglaEstado").trimmed().isEmpty()) {
        P.MsgTree(tmErro, L("Pessoa %1 - %2 sem endereço padrão cadastrado, corrija para prosseguir, acesse: Cadastros "
                            "/ Pessoas")
                              .arg(codigoFin)
                              .arg(c("RazaoSocial")));
        Abort();
    }
    const QString fone = c("FoneCompleto");
    const QString ddd = Nutil::LimparStrToAlphaNumeric(SetMascaraTelefone(0, fone));
    const QString numero = Nutil::LimparStrToAlphaNumeric(SetMascaraTelefone(1, fone));
    // Empty texts become null in the table; name and registration data are passed this way except
    // for RazaoSocial, which is bound as it is.
    const auto n = [&c](const char *col) {
        const QString t = c(col);
        return t.isEmpty() ? QVariant() : QVariant(t);
    };
    // A clash on the key moves on to the next code. The first insert is tentativa 0 and the clash
    // at tentativa 10 is rethrown: starting at 500, the codes 500 to 510 are tried. Other errors
    // leave at once.
    for (int tentativa = 0;; ++tentativa) {
        TnSavepoint sp(nDMConexao());
        try {
            Nutildb::ExecutarSQLDireto(
                L("insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, INSCRFEDERAL, SEQUENCIA, LOGRADPESSOA, "
                  "ENDERECOPESSOA, NUMENDERPESSOA, COMPLENDERPESSOA, BAIRROENDERPESSOA, SIGLAESTADO, CODIGOMUNIC, "
                  "CEPENDERPESSOA, DDDFONE, TIPOFORNECEDOR, NUMEROFONE, ALIQSIMPLESNACIONAL, PRODUTRURAL, INSCRPROD, "
                  "INSCRESTAD, EMAIL, PAGINAINTERNET) values (?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, 0, ?, ?, "
                  "?, ?, ?)"),
                {FProxPessoa, c("RazaoSocial"), n("TipoInscr"), n("InscrFederal"), n("Logradouro"), n("Endereco"),
                 n("NrEndereco"), n("ComplEnder"), n("Bairro"), n("SiglaEstado"), n("CODIGOMUNIC"), n("CepEnder"),
                 ddd.isEmpty() ? QVariant() : QVariant(ddd), numero.isEmpty() ? QVariant() : QVariant(numero),
                 Nutil::VarToIntDef(c("ProdutRural"), 0), n("INSCRPROD"), n("INSCRESTAD"), n("Email"), n("PaginaWeb")});
            sp.Release();
            break;
        } catch (const EnKeyClash &) {
            sp.RollbackTo();
            // Another user took the code: the next one, at most ten times.
            if (tentativa >= 10)
                throw;
            ++FProxPessoa;
        }
    }
    const int codigo = int(FProxPessoa);
    // The entry spares later invoices the search and also makes Gravar link the finance person to
    // this code.
    FPessoaFinanceiro.insert(codigoFin, codigo);
    ++FProxPessoa;
    return codigo;
}

// Gives the PIS and COFINS percentages that apply to the office's company on the issue date; both
// are zero when neither regime is found.
std::pair<Decimal, Decimal> TKalvoIntegracaoFiscal::AliquotasRegime(const TnLinhaNotaFiscal &l) const
{
    Decimal pis, cofins;
    NFiscal::ControleLucroReal real;
    real.SetCodigoEmpresa(P.Estab.CodigoEmpresa);
    real.SetDataInicial(l.DataEmissaoNS);
    real.SetDataFinal(l.DataEmissaoNS);
    const NFiscal::TnOpcaoLucro o = real.ProcurarDataOpcao(l.DataEmissaoNS);
    if (NFiscal::ControleLucroReal::ApuraLucroReal(o)) {
        // Regime 1 has the higher pair and regime 3 the lower one; under another value the rates
        // stay at zero unless the test below sets them.
        if (o.RegimeApuracao == 1) {
            pis = Decimal::Parse(u"1.65");
            cofins = Decimal::Parse(u"7.6");
        } else if (o.RegimeApuracao == 3) {
            pis = Decimal::Parse(u"0.65");
            cofins = Decimal::Parse(u"3.0");
        }
    }
    NFiscal::ControleLucroPresumido presumido;
    presumido.SetCodigoEmpresa(P.Estab.CodigoEmpresa);
    presumido.SetDataInicial(l.DataEmissaoNS);
    presumido.SetDataFinal(l.DataEmissaoNS);
    // Tested last, so this regime prevails if both should answer for the same day.
    if (NFiscal::ControleLucroPresumido::ApuraLucroPresumido(presumido.ProcurarDataOpcao(l.DataEmissaoNS))) {
        pis = Decimal::Parse(u"0.65");
        cofins = Decimal::Parse(u"3.0");
    }
    return {pis, cofins};
}

// Returns the product code for a description, creating the product when the company has none. `a`
// and `doBanco` are outputs: doBanco is true when the attributes were read from an existing row,
// and LinhaItem trusts the product's own rates in that case alone.
int TKalvoIntegracaoFiscal::Produto(int empresa, const QString &referencia, bool saida, const QString &unidade,
                                    bool padrao, const TnLinhaNotaFiscal &l, TnProdutoAtributos &a, bool &doBanco)
{
    a = {};
    doBanco = false;
    // The cache holds products created here, not those read from the table. A hit thus returns the
    // default attributes, the same ones the new row was written with, while existing products are
    // read again for their stored attributes.
    if (const auto it = FProdutos.constFind({empresa, referencia}); it != FProdutos.constEnd())
        return *it;
    Nutildb::TnSQLResult r = Nutildb::AbrirSQL(
        L("select CODIGOPRODUTO ,CSTENTRADA ,CSTSAIDA ,TIPODEBITO ,TIPOCREDITO ,CstCofinsEntrada ,CstCofinsSaida "
          ",TipoCreditoCofins ,TipoDebitoCofins ,DACONALIQPISENT ,DACONALIQCOFINSENT ,DACONALIQPISSAI "
          ",DACONALIQCOFINSSAI from PRODUTO where CODIGOEMPRESA = :pCodigoEmpresa and UPPER(TRIM(REFERENPRODUTO)) = "
          "UPPER(TRIM(:pREFERENPRODUTO)) order by CODIGOPRODUTO"),
        {empresa, referencia});
    r->First();
    // The comparison ignores case and outer blanks; among equal references the lowest code wins.
    if (!r->Eof()) {
        doBanco = true;
        // A null column keeps the default that `a` already has.
        const auto s = [&r](int i, const QString &def) {
            return r->Fields(i)->IsNull() ? def : r->Fields(i)->AsString().trimmed();
        };
        a.CstEntrada = s(1, a.CstEntrada);
        a.CstSaida = s(2, a.CstSaida);
        a.TipoDebito = s(3, a.TipoDebito);
        a.TipoCredito = s(4, a.TipoCredito);
        a.CstCofinsEntrada = s(5, a.CstCofinsEntrada);
        a.CstCofinsSaida = s(6, a.CstCofinsSaida);
        a.TipoCreditoCofins = s(7, a.TipoCreditoCofins);
        a.TipoDebitoCofins = s(8, a.TipoDebitoCofins);
        // Outputs and inputs have separate rate columns. The value may be null, and LinhaItem then
        // falls back on the rate of the regime.
        a.AliqPis = r->Fields(saida ? 11 : 9)->Value();
        a.AliqCofins = r->Fields(saida ? 12 : 10)->Value();
        return r->Fields(0)->AsInteger();
    }
    const QVariant grupo = nDMSQLDataSet::PegarValorCampo(L("GRUPOPRODUTO"), L("min(CODIGOGRUPOPRODUTO)"),
                                                          L("CODIGOEMPRESA = ? and TIPOGRUPOPRODUTO = 2"), {empresa});
    // A new product needs a group of type 2; without one the run ends here, before the transaction
    // that replaces the entries.
    if (grupo.isNull())
        throw EnField(L("pCodigoEscrit"), L("Não existe nenhum grupo de produtos analítico na empresa destino!"));
    const bool ipi =
        nDMSQLDataSet::PegarQtdRegistro(L("OPCAOIPI"), L("CODIGOEMPRESA"), L("CODIGOEMPRESA = %1").arg(empresa)) >= 1;
    const auto [pis, cofins] = AliquotasRegime(l);
    const QString un = padrao || unidade.trimmed().isEmpty() ? L("UN") : unidade;
    const int codigo = int(FProxProduto);
    // Inserted at once and not buffered, since the item row needs a code that exists and the next
    // line may refer to the same product.
    Nutildb::ExecutarSQLDireto(
        L("insert into PRODUTO (CODIGOEMPRESA, CODIGOPRODUTO, REFERENPRODUTO, CODIGOGRUPOPRODUTO, DESCRPRODUTO, "
          "UNIDADEMEDIDA, DATAATUALIZACAO, CODIGOUSUARIO, DNF, TIPOCREDITO, TIPODEBITO, DACON, CSTENTRADA, CSTSAIDA, "
          "CSTCOFINSENTRADA, CSTCOFINSSAIDA, TIPOCREDITOCOFINS, TIPODEBITOCOFINS, INDICADORTIPO, DACONALIQPISSAI, "
          "DACONALIQCOFINSSAI, DACONALIQPISENT, DACONALIQCOFINSENT) values (?, ?, ?, ?, ?, ?, ?, ?, '0', ?, ?, '0', "
          "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {empresa,
         codigo,
         referencia.trimmed(),
         grupo,
         referencia,
         un,
         FAgora,
         nDMConexao().CodigoUsuario(),
         a.TipoCredito,
         a.TipoDebito,
         a.CstEntrada,
         a.CstSaida,
         a.CstCofinsEntrada,
         a.CstCofinsSaida,
         a.TipoCreditoCofins,
         a.TipoDebitoCofins,
         ipi ? L("1") : L("0"),
         Dv(pis),
         Dv(cofins),
         Dv(pis),
         Dv(cofins)});
    FProdutos.insert({empresa, referencia}, codigo);
    ++FProxProduto;
    return codigo;
}

// ---- Item lines ------------------------------------------------------------------

void TKalvoIntegracaoFiscal::Itens(const TnLinhaNotaFiscal &l, bool primeiraDaNota, bool saida,
                                   TnBufferFiscal &produtos)
{
    const bool padrao = !l.DescrPadraoServicos.trimmed().isEmpty();
    // Without item lines the sums have no effect: Dividir returns early in both cases and merely
    // clears them.
    if (!P.FGerarItensNota || !l.NaoCancelada()) {
        Acumular(l, l.ValorTotalItem);
        return;
    }
    if (padrao) {
        // One line for the whole invoice, at its first line; the others are summed up in it.
        if (!primeiraDaNota)
            return;
        // The single line carries the accounting value of the whole invoice, so the later lines
        // must not add to it.
        LinhaItem(l, saida, produtos, true, FNota.ValorContabil);
        // Assigned and not added, as this happens once per invoice: with a rate of zero the full
        // value counts as exempt when Dividir compares the sums.
        if (l.AliqISS.IsZero())
            FIsentas = FNota.ValorContabil;
        return;
    }
    // A line without service code, or one of type 2 whose reimbursements are deducted, gets no
    // item row but still takes part in the exempt and other sums.
    if (l.CodigoServico.trimmed().isEmpty())
        return Acumular(l, l.ValorTotalItem);
    if (l.TipoServico == 2 && l.DeduzirRessarcimentos == L("1"))
        return Acumular(l, l.ValorTotalItem);
    // The discount is used up from the first item on. With a discount of 50.00, a line of 30.00
    // gives -20.00: it is not written and 20.00 remain. A next line of 100.00 is written with
    // 80.00, and the discount is spent. A negative line works the same way and lowers the line
    // after it.
    const Decimal v = l.ValorTotalItem - FDesconto;
    if (v.Sign() <= 0) {
        FDesconto -= l.ValorTotalItem;
        return;
    }
    FDesconto = Decimal();
    LinhaItem(l, saida, produtos, false, v);
    // Outputs add the amount left after the discount, inputs the full amount of the line.
    Acumular(l, saida ? v : l.ValorTotalItem);
}

// Appends one item row for the open invoice in FNota, and for outputs also its PIS/COFINS row when
// that detail is switched on. `v` is the net amount of the row; with `padrao` it stands for the
// whole invoice.
void TKalvoIntegracaoFiscal::LinhaItem(const TnLinhaNotaFiscal &l, bool saida, TnBufferFiscal &produtos, bool padrao,
                                       const Decimal &v)
{
    TnProdutoAtributos atributos;
    bool doBanco = false;
    const QString referencia = padrao ? l.DescrPadraoServicos : l.DescrServico;
    const int produto = Produto(FNota.Empresa, referencia, saida, l.UnidServico, padrao, l, atributos, doBanco);
    const QString chave = saida ? L("CHAVELCTOFISSAI") : L("CHAVELCTOFISENT");
    TnBufferFiscal::Linha &i = produtos.Append();
    i.Set(L("CODIGOEMPRESA"), FNota.Empresa);
    i.Set(chave, FNota.Chave);
    i.Set(L("CODIGOCFOP"), FNota.Natureza);
    i.Set(L("SEQ"), FSeqItem);
    i.Set(L("CODIGOESTAB"), FNota.Estab);
    i.Set(L("DATALCTOFIS"), l.DataEmissaoNS);
    i.Set(L("CODIGOPRODUTO"), produto);
    i.Set(L("CODIGOSITUACAOTRIBUT"), 0);
    i.Set(L("UNIDADEMEDIDA"), padrao || l.UnidServico.trimmed().isEmpty() ? L("UN") : l.UnidServico);
    i.Set(L("QUANTIDADE"), Dv(padrao ? Decimal(1) : l.QtdItem));
    // The unit price comes from the net amount, so it already contains the discount: 100.00 for 3
    // units gives 33.333333, with six decimals to keep the product close to the total.
    i.Set(L("VALORUNITARIO"), Dv(padrao ? v : Nutil::Dividir(v, l.QtdItem, 6)));
    i.Set(L("VALORTOTAL"), Dv(v));
    for (const char *t : {"ICMS", "IPI"})
        for (const char *c : {"BASECALCULO", "ALIQ", "VALOR", "ISENTAS", "OUTRAS"})
            i.Set(L(c) + L(t), Dv(Decimal()));
    // ISS of the line.
    Decimal base, aliq, valor, isentas, outras;
    const bool tributado = FCstIss != L("8") && FCstIss != L("9");
    const Decimal cem(100);
    // Code 8 puts the full amount in the exempt column and 9 in the other one, with base, rate and
    // tax left at zero.
    if (!tributado) {
        isentas = FCstIss == L("8") ? v : Decimal();
        outras = FCstIss == L("9") ? v : Decimal();
    } else if (padrao) {
        aliq = l.AliqISS;
        if (l.BaseISSRetido.Sign() > 0) {
            const TnLinhaNotaFiscal &primeira = *FNota.Linha;
            // For the single line, outputs take the withheld base of the invoice and inputs the
            // amount of its first line; the withheld rate is applied to either.
            base = saida ? l.BaseISSRetido : primeira.ValorTotalItem;
            valor = R2(Nutil::Dividir(base * l.AliqISSRetido, cem, 10));
        } else {
            base = l.BaseISS;
            valor = l.ValorISS;
        }
    } else {
        aliq = l.AliqISS;
        if (l.BaseISSRetido.Sign() > 0) {
            base = l.ValorTotalItem;
            valor = R2(Nutil::Dividir(base * l.AliqISSRetido, cem, 10));
        } else {
            // The base may not exceed the net amount, and what it leaves uncovered goes to the
            // other column. With 80.00 net, a base of 50.00 and a rate of 5, the tax is 2.50 and
            // other is 30.00; a base of 100.00 is cut to 80.00 and other is zero.
            base = l.BaseISS > v ? v : l.BaseISS;
            valor = R2(Nutil::Dividir(base * l.AliqISS, cem, 10));
            outras = v - base;
        }
    }
    i.Set(L("BASECALCULOISS"), Dv(base));
    i.Set(L("ALIQISS"), Dv(aliq));
    i.Set(L("VALORISS"), Dv(valor));
    i.Set(L("ISENTASISS"), Dv(isentas));
    i.Set(L("OUTRASISS"), Dv(outras));
    for (const char *c : {"BASECALCULOSUBTRIBUT", "ALIQSUBTRIBUT", "VALORSUBTRIBUT", "VALORDESCONTO", "VALORDESPESA"})
        i.Set(L(c), Dv(Decimal()));
    i.Set(L("CSTISS"), FCstIss);
    ++FSeqItem;
    if (saida && FDetalharPisCofins) {
        // The rates of the regime are the starting point. An existing product with its own rate
        // overrides them, PIS and COFINS separately, and a value that cannot be read as a number
        // falls back on the regime.
        auto [pis, cofins] = AliquotasRegime(l);
        if (doBanco && !atributos.AliqPis.isNull())
            pis = Decimal::FromVariant(atributos.AliqPis).value_or(pis);
        if (doBanco && !atributos.AliqCofins.isNull())
            cofins = Decimal::FromVariant(atributos.AliqCofins).value_or(cofins);
        TnBufferFiscal::Linha &pc = SaiPisCofins.Append();
        pc.Set(L("CODIGOEMPRESA"), FNota.Empresa);
        pc.Set(L("CHAVELCTOFISSAI"), FNota.Chave);
        pc.Set(L("SEQ"), FSeqPisCofins);
        pc.Set(L("CODIGOESTAB"), FNota.Estab);
        pc.Set(L("DATALCTOFIS"), l.DataEmissaoNS);
        pc.Set(L("CODIGOPRODUTO"), produto);
        pc.Set(L("CODIGOCFOP"), FNota.Natureza);
        pc.Set(L("RECEITAPISCOFINS"), Dv(v));
        pc.Set(L("BASECALCULOPISCOFINS"), Dv(v));
        pc.Set(L("QUANTIDADE"), Dv(Decimal()));
        pc.Set(L("CDSITUATRIBUTPIS"), atributos.CstSaida);
        pc.Set(L("CDSITUATRIBUTCOFINS"), atributos.CstSaida);
        pc.Set(L("ALIQPIS"), Dv(pis));
        // The division keeps ten decimals and the rounding to cents comes last: 1000.00 at 1.65
        // gives 16.50.
        pc.Set(L("VALORPIS"), Dv(R2(Nutil::Dividir(v * pis, cem, 10))));
        pc.Set(L("ALIQCOFINS"), Dv(cofins));
        pc.Set(L("VALORCOFINS"), Dv(R2(Nutil::Dividir(v * cofins, cem, 10))));
        pc.Set(L("TIPODEBITO"), atributos.TipoDebito);
        pc.Set(L("TIPODEBITOPIS"), atributos.TipoDebito);
        // A sequence of its own, restarted with each output invoice and advanced when such a row
        // is written.
        ++FSeqPisCofins;
    }
}

// Adds a line to the untaxed sums of the open invoice, which Dividir uses as proportions.
void TKalvoIntegracaoFiscal::Acumular(const TnLinhaNotaFiscal &l, const Decimal &valor)
{
    if (l.ISS != L("0") && !l.AliqISS.IsZero())
        return;
    if (l.IntegracaoFiscal == L("I"))
        FIsentas += valor;
    else
        FOutras += valor;
}

// The exempt and other amounts of the finished invoice made to agree with the untaxed part of its nature line.
void TKalvoIntegracaoFiscal::Dividir()
{
    // Clears the sums on each way out, the early return included, so the next invoice starts from
    // zero.
    const auto zerar = qScopeGuard([this] { FIsentas = FOutras = Decimal(); });
    if (!P.FGerarItensNota || FCstIss == L("8") || FCstIss == L("9") || !FNota.Linha || !FNota.Linha->NaoCancelada() ||
        !FNota.Cfop || FNota.LinhaCfop < 0)
        return;
    TnBufferFiscal::Linha &c = FNota.Cfop->Linhas[FNota.LinhaCfop];
    // The part of the accounting value not covered by the ISS base, which exempt and other
    // together have to equal.
    const Decimal q = R2(Decimal::FromVariant(c.Get(L("VALORCONTABILIMPOSTO"))).value_or(Decimal())) -
                      R2(Decimal::FromVariant(c.Get(L("BASECALCULOIMPOSTO"))).value_or(Decimal()));
    Decimal e = FIsentas, o = FOutras;
    const Decimal soma = R2(e + o);
    if (q != soma && !soma.IsZero()) {
        if (!e.IsZero() && !o.IsZero()) {
            // Shares the part out in proportion to the sums. With q = 300.00, exempt 100.00 and
            // other 300.00, other becomes 300 x 300 / 400 = 225.00 and exempt the remaining 75.00.
            // Taking the second by subtraction makes the two add up to q without a rounding
            // difference.
            o = R2(Nutil::Dividir(o * q, e + o, 10));
            e = q - o;
        } else if (e.IsZero()) {
            o = q;
        } else {
            e = q;
        }
    }
    if (e.Sign() < 0)
        e = Decimal();
    if (o.Sign() < 0)
        o = Decimal();
    // When nothing is uncovered, or no positive share is left, the nature line keeps the figures
    // FiguraIssNatureza gave it.
    if (!q.IsZero() && (e.Sign() > 0 || o.Sign() > 0)) {
        c.Set(L("ISENTASIMPOSTO"), Dv(e));
        c.Set(L("OUTRASIMPOSTO"), Dv(o));
    }
}
