// "Integrar Duplicatas Pagar / Receber": the titles of one office and period as trade bills of the fiscal module
// (origin 3), and their payments and receipts as settlements. Each kind is written as one batch in one transaction;
// rows of any other origin are never touched.
#include "billing/integration/KalvoDpIntegrarDuplicatas.h"

#include "framework/core/Action.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/modules/ConclusaoAnteriores.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/modules/MsgTree.h"
#include "framework/modules/ParamComum.h"

#include "framework/data/SQLText.h"
#include "framework/suite/FiscalServicos.h"

#include <QScopeGuard>

using namespace KalvoDuplicatas;

namespace
{

QVariant Dv(const Decimal &v)
{
    return v.ToVariant();
}
QString ChaveParcela(int empresa, int estab, int pessoa, const QString &numero, const QString &parcela)
{
    // This text is the key of FParcelasEnt, for example "1|2|30|1234|01". CarregarParcelasEntrada
    // stores with it, and Pagamentos and Recebimentos search with it, so the order of the parts
    // must stay the same for all three. Number and parcel are trimmed because stored values may
    // carry padding.
    return L("%1|%2|%3|%4|%5").arg(empresa).arg(estab).arg(pessoa).arg(numero.trimmed(), parcela.trimmed());
}
// The situation of an instalment of `tabela` (DUPLICATAENTPARCELA, DUPLICATASAIPARCELA) from its payments in
// `pagamentos` matched on `chave`: 1 open, 3 paid in full, 2 paid in part.
QString SitParcela(const char *tabela, const char *pagamentos, const char *chave)
{
    // Builds a scalar subquery for the SITUACAO column of an update. Payment and discount settle
    // the parcel; interest and fine are left out. For a parcel of 100.00, no payment gives 1,
    // 60.00 paid gives 2, and 90.00 paid with 10.00 of discount gives 3. A sum over no rows is
    // null, which the outer coalesce turns into 0. A total above the parcel value also gives 2,
    // because 3 asks for equality.
    const QString pago = nSQLValor(L("sum(coalesce(G.VALORPAGO, 0) + coalesce(G.VALORDESCONTO, 0))"));
    return QString(
               L("(select case when coalesce(") + pago + L(", 0) = 0 then 1 when ") + pago + L(" = ") +
               nSQLValor(L("%1.VALORPARCELA")) +
               L(" then 3 else 2 end from %2 G where G.CODIGOEMPRESA = %1.CODIGOEMPRESA and %3 and G.NUMEROPARCELA = "
                 "%1.NUMEROPARCELA)"))
        .arg(L(tabela), L(pagamentos), L(chave).replace(L("%T"), L(tabela)));
}
QString SitParcelaEnt()
{
    // An entry bill is identified by company, person and key, since ComandosEnt numbers the keys
    // per person. Leaving the person out would add up payments of other suppliers' bills that have
    // the same key.
    return SitParcela("DUPLICATAENTPARCELA", "DUPLICATAENTPGTO",
                      "G.CODIGOPESSOA = %T.CODIGOPESSOA and G.CHAVEDUPLICATAENT = %T.CHAVEDUPLICATAENT");
}
QString SitParcelaSai()
{
    // An exit bill is identified by company, establishment and key, because ContasReceber numbers
    // the keys per establishment. The person takes no part here, unlike on the entry side.
    return SitParcela("DUPLICATASAIPARCELA", "DUPLICATASAIPGTO",
                      "G.CODIGOESTAB = %T.CODIGOESTAB and G.CHAVEDUPLICATASAI = %T.CHAVEDUPLICATASAI");
}

} // namespace

void TKalvoDpIntegrarDuplicatas::GerarPrincAction(TnActionList &list, int host)
{
    TnDefAdic d;
    TnMenuRecurso m;
    m.hosts = {7};
    m.categoria = L("110 Arquivos");
    m.caption = L("Integrar Duplicatas Pagar / Receber");
    m.index = 2;
    d.Menus = {m};
    d.VerificaSelecao = PegarVerificaSelecao();
    nGerarActionsRecurso(list, host, L("TKalvoDpIntegrarDuplicatas"), d, QString());
}

void TKalvoDpIntegrarDuplicatas::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    SetMsgTreeExibir(true);
    // Each kind commits its own batch: a failure of a later kind leaves the earlier ones written.
    SetTransacaoExecucao(false);
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Integrar Duplicatas Pagar / Receber"));
    p.Add({.Alias = L("pCodigoEscrit"), .Caption = L("Escritório"), .Requerid = true, .Dicionario = L("CODIGOESCRIT")});
    nParamComum::AdicionarPeriodo(p, 0, 0);
    // The numbers are the codes that Executar tests through Tipo; the captions can change freely,
    // the numbers cannot.
    p.Add({.Alias = L("pTipoMovimento"),
           .Caption = L("Tipo Movimento"),
           .CtrlType = ntcCheckListBox,
           .CtrlNameValues = L("Contas a Pagar=1;Contas a Receber=2;Pagamentos=3;Recebimentos=4"),
           .Requerid = true});
}

bool TKalvoDpIntegrarDuplicatas::Tipo(const char *k) const
{
    // Compares whole items: with "1;3", Tipo("1") and Tipo("3") are true and Tipo("2") is false.
    return FTipoMovimento.split(u';', Qt::SkipEmptyParts).contains(QLatin1String(k));
}

void TKalvoDpIntegrarDuplicatas::Executar()
{
    TnDMPowerParam::Executar();
    PedirItens(); // each title or settlement integrated is an item
    FCodigoEscrit = Nutil::VarToIntDef(Param(L("pCodigoEscrit")).GetAsString().trimmed(), 0);
    FDataInicial = Param(L("pDataInicial")).GetAsDate();
    FDataFinal = Param(L("pDataFinal")).GetAsDate();
    // Last day of the month of the final date: 15/02/2024 goes to 01/02, then to 01/03, and one
    // day back gives 29/02/2024. The four queries on the financial tables use it as their upper
    // limit.
    FFimMes = QDate(FDataFinal.year(), FDataFinal.month(), 1).addMonths(1).addDays(-1);
    FTipoMovimento = Param(L("pTipoMovimento")).GetAsString();
    // Taken once, so the rows written by one run carry the same timestamp.
    FAgora = Nutil::Now();
    FParar = false;
    FJaGravados = 0;
    // The office's company and establishment own the exit bills. An office that is not found gives
    // 0 for both.
    FCodigoEmpresa = Nutil::VarToIntDef(
        nDMSQLDataSet::PegarValorCampo(L("ESCRITORIO"), L("CODIGOEMPRESA"), L("CODIGOESCRIT = ?"), {FCodigoEscrit}), 0);
    FCodigoEstab = Nutil::VarToIntDef(
        nDMSQLDataSet::PegarValorCampo(L("ESCRITORIO"), L("CODIGOESTAB"), L("CODIGOESCRIT = ?"), {FCodigoEscrit}), 0);
    FBlocoComandoSQL = std::make_unique<TBlockCommand>();
    // Frees the command block and the lookup lists however the run ends, an exception included.
    // They hold data of one period, so the next run has to load its own.
    const auto fim = qScopeGuard([this] {
        FBlocoComandoSQL.reset();
        FLctoFisEnt.clear();
        FLctoFisSai.clear();
        FParcelasEnt.clear();
    });
    // Both kinds create entry bills: payables for the office's company, receivables for clients
    // that are companies of the fiscal module. Both therefore search FLctoFisEnt through
    // ChaveEntrada, and the list has to be loaded before either runs.
    if (Tipo("1") || Tipo("2"))
        CarregarEntradas();
    if (Tipo("1"))
        ContasPagar();
    // ResolverPessoas sets FParar when a person cannot be resolved. From then on no further kind
    // runs, but the batches already executed stay written.
    if (!FParar && Tipo("2"))
        ContasReceber();
    // Loaded after the bills were written, not at the start, so that settlements can find the
    // bills that this same run has just created with their new keys.
    if (!FParar && (Tipo("3") || Tipo("4"))) {
        ConfigurarProgressoTotal(0, 0, L("Carregando parcelas de entrada..."));
        CarregarParcelasEntrada();
    }
    if (!FParar && Tipo("3"))
        Pagamentos();
    if (!FParar && Tipo("4"))
        Recebimentos();
}

// ---- Loading -------------------------------------------------------------------------------------------------

void TKalvoDpIntegrarDuplicatas::CarregarEntradas()
{
    ConfigurarProgressoTotal(0, 0, L("Carregando dados de Entradas..."));
    const auto carregar = [this](const char *tabela, const char *chave, QVector<TnLcto> &destino) {
        destino.clear();
        // No company filter: the entry sought may belong to the office or to one of its clients,
        // so company and establishment are read along and compared in ChaveEntrada. The columns
        // are read by position into TnLcto, so the select list and the append below must change
        // together.
        Nutildb::TnSQLResult r = Nutildb::AbrirSQL(
            L("select CODIGOEMPRESA, CODIGOESTAB, SERIENF, NUMERONF, CODIGOPESSOA, DATALCTOFIS, %1 from %2 where "
              "DATALCTOFIS between ? and ? and ESPECIENF = 'NFS' and SUBSERIENF = 'RPS' and ORIGEMDADO = 1 and "
              "CHAVEORIGEM like 'FN|%' order by CODIGOEMPRESA, CODIGOESTAB, SERIENF, NUMERONF, CODIGOPESSOA, "
              "DATALCTOFIS")
                .arg(QLatin1String(chave), QLatin1String(tabela)),
            {FDataInicial, FDataFinal});
        for (r->First(); !r->Eof(); r->Next())
            destino.append({r->Fields(0)->AsInteger(), r->Fields(1)->AsInteger(), r->Fields(2)->AsString().trimmed(),
                            r->Fields(3)->AsInt64(), r->Fields(4)->AsInteger(), r->Fields(5)->AsDate(),
                            r->Fields(6)->AsString()});
    };
    carregar("LCTOFISENT", "CHAVELCTOFISENT", FLctoFisEnt);
    // Exit entries are searched by ContasReceber alone, so they are not read when only payables
    // were chosen.
    if (Tipo("2"))
        carregar("LCTOFISSAI", "CHAVELCTOFISSAI", FLctoFisSai);
}

qint64 TKalvoDpIntegrarDuplicatas::ChaveEntrada(int empresa, int estab, const QString &serie, qint64 numero, int pessoa,
                                                const QDate &d) const
{
    // Year and month have to agree, not the day: an entry of 05/03/2024 serves a bill of
    // 20/03/2024, but not one of 02/04/2024. The list is ordered by date within the same document,
    // so the earliest entry of the month wins. The series was trimmed on loading, so only the
    // argument is trimmed here. The result is 0 when nothing matches, and ComandosEnt then writes
    // null.
    for (const TnLcto &l : FLctoFisEnt)
        if (l.Empresa == empresa && l.Estab == estab && l.Serie == serie.trimmed() && l.Numero == numero &&
            l.Pessoa == pessoa && l.Data.year() == d.year() && l.Data.month() == d.month())
            return l.Chave.toLongLong();
    return 0;
}

void TKalvoDpIntegrarDuplicatas::CarregarParcelasEntrada()
{
    FParcelasEnt.clear();
    // Restricted to bills of origin 3 without a series, the ones this process writes. A payment of
    // a bill typed by hand therefore finds no parcel here and is reported by Pagamentos.
    Nutildb::TnSQLResult r = Nutildb::AbrirSQL(
        L("select D.CHAVEDUPLICATAENT, D.CODIGOEMPRESA, D.CODIGOESTAB, D.CODIGOPESSOA, D.NUMERODUPLICATAENT, "
          "P.NUMEROPARCELA from DUPLICATAENT D join DUPLICATAENTPARCELA P on P.CODIGOEMPRESA = D.CODIGOEMPRESA and "
          "P.CODIGOPESSOA = D.CODIGOPESSOA and P.CHAVEDUPLICATAENT = D.CHAVEDUPLICATAENT where D.ORIGEMDADO = 3 and "
          "D.SERIEDUPLICATAENT is null and D.DATALCTOFIS between ? and ?"),
        {FDataInicial, FDataFinal});
    // The search key is trimmed, but the parcel code is kept as stored, because it goes back to
    // the database in comparisons with NUMEROPARCELA.
    for (r->First(); !r->Eof(); r->Next())
        FParcelasEnt.insert(ChaveParcela(r->Fields(1)->AsInteger(), r->Fields(2)->AsInteger(),
                                         r->Fields(3)->AsInteger(), r->Fields(4)->AsString(), r->Fields(5)->AsString()),
                            {r->Fields(0)->AsInteger(), r->Fields(5)->AsString()});
}

// ---- Fiscal persons --------------------------------------------------------------------------------------------

bool TKalvoDpIntegrarDuplicatas::ResolverPessoas(QVector<TnParte> &partes, bool receber)
{
    // `partes` has one element per financial row, in query order, and callers pair them by index.
    // Elements are filled in place and must not be removed or reordered, not even those in error.
    QStringList erros;
    for (TnParte &p : partes) {
        // For receivables the financial person may already be linked to a fiscal one, and that
        // link is kept. Payables arrive with 0 and go through the search.
        if (receber && p.CodigoPessoa > 0)
            continue;
        // The state is needed to find a person by tax number. It is empty when the person has no
        // default address, since the queries use a left join. The loop goes on after an error so
        // that one run reports the persons at fault together, once each.
        if (p.SiglaEstado.trimmed().isEmpty()) {
            const QString t = L("Pessoa %1 não possui endereço padrão cadastrado. Verifique !").arg(p.CodigoPessoaFin);
            if (!erros.contains(t))
                erros << t;
            continue;
        }
        p.CodigoPessoa = PessoaFiscal(p);
        if (receber) {
            // Saves the link that the next run will read as PF.CODIGOPESSOA. It has its own
            // transaction, before the batch is built, so it remains even if the batch later fails.
            TnDMConexao &con = nDMConexao();
            con.StartTransaction();
            try {
                Nutildb::ExecutarSQLDireto(L("update PESSOAFINANCEIRO set CODIGOPESSOA = ? where CODIGOPESSOAFIN = ?"),
                                           {p.CodigoPessoa, p.CodigoPessoaFin});
                con.Commit();
            } catch (...) {
                con.RollBack();
                throw;
            }
        }
    }
    for (const QString &t : std::as_const(erros))
        MsgTree(tmErro, t);
    // Stops the kinds that follow as well. Persons created or linked before this point are already
    // committed and will be found by the next run.
    if (!erros.isEmpty())
        FParar = true;
    return erros.isEmpty();
}

int TKalvoDpIntegrarDuplicatas::PessoaFiscal(const TnParte &p)
{
    // Searches from the cheapest source to the dearest: by financial code in memory, by tax number
    // in memory, in PESSOA, and finally by creating the person. A supplier with twenty titles is
    // looked up or created at the first one and answered from memory for the other nineteen.
    if (const auto it = FPessoaPorFin.constFind(p.CodigoPessoaFin); it != FPessoaPorFin.constEnd())
        return *it;
    const QString insc = p.InscFederal.trimmed();
    // An empty number or a mask filled with zeros does not identify anyone. If it were searched
    // for, unrelated persons without a number would share one fiscal person. Such a person is
    // known by the financial code alone.
    const bool comInsc =
        !insc.isEmpty() && insc != QLatin1String("00.000.000/0000-00") && insc != QLatin1String("000.000.000-00");
    int codigo = 0;
    if (comInsc) {
        if (const auto it = FPessoaPorInsc.constFind(insc); it != FPessoaPorInsc.constEnd())
            codigo = *it;
        if (codigo == 0) {
            // An aggregate returns a row even when nothing matches, so "not found" arrives as null
            // and becomes 0. With several matches the lowest code is taken, which gives the same
            // person on every run.
            const QVariant v = nDMSQLDataSet::PegarValorCampo(L("PESSOA"), L("min(CODIGOPESSOA)"),
                                                              L("INSCRFEDERAL = ? and SIGLAESTADO = ?"),
                                                              {insc, p.SiglaEstado.trimmed()});
            codigo = v.isNull() ? 0 : v.toInt();
        }
    }
    if (codigo == 0)
        codigo = CriarPessoa(p.CodigoPessoaFin);
    // Stored after a creation too. Without this, the next title of the same person would create a
    // second one.
    FPessoaPorFin.insert(p.CodigoPessoaFin, codigo);
    if (comInsc)
        FPessoaPorInsc.insert(insc, codigo);
    return codigo;
}

int TKalvoDpIntegrarDuplicatas::CriarPessoa(int codigoPessoaFin)
{
    // The address and client joins are left joins, so missing data comes as null instead of
    // dropping the person. The phone is the contact with the lowest code among types 0 to 4, and
    // the e-mail the one with the lowest code among types 7 to 9. Columns are used by position
    // below: 11 is the phone, 12 the e-mail.
    Nutildb::TnSQLResult s = Nutildb::AbrirSQL(
        L("select PF.NOME, PF.TIPOINSCFEDERAL, PF.INSCFEDERAL, VE.LOGRADOURO, VE.ENDERECO, VE.NUMERO, "
          "VE.COMPLEMENTO, VE.BAIRRO, VE.SIGLAESTADO, VE.CODIGOMUNIC, VE.CEP, "
          "(select min(FO.VALOR) from PESSOACONTATO FO where FO.CODIGOPESSOAFIN = PF.CODIGOPESSOAFIN and "
          "FO.CODIGOPESSOACONTATO = (select min(F2.CODIGOPESSOACONTATO) from PESSOACONTATO F2 where "
          "F2.CODIGOPESSOAFIN = PF.CODIGOPESSOAFIN and F2.TIPOCONTATO between 0 and 4)), "
          "(select min(EM.VALOR) from PESSOACONTATO EM where EM.CODIGOPESSOAFIN = PF.CODIGOPESSOAFIN and "
          "EM.CODIGOPESSOACONTATO = (select min(E2.CODIGOPESSOACONTATO) from PESSOACONTATO E2 where "
          "E2.CODIGOPESSOAFIN = PF.CODIGOPESSOAFIN and E2.TIPOCONTATO between 7 and 9)), "
          "C.PRODUTRURAL, C.INSCRPROD, C.INSCRESTAD, C.PAGINAINTERNETCLIENTE "
          "from PESSOAFINANCEIRO PF left join VENDERECO VE on VE.CODIGOPESSOAFIN = PF.CODIGOPESSOAFIN and "
          "VE.PADRAO = 1 left join PESSOAFINCLIENTE C on C.CODIGOPESSOAFIN = PF.CODIGOPESSOAFIN "
          "where PF.CODIGOPESSOAFIN = ?"),
        {codigoPessoaFin});
    s->First();
    // `t` gives an empty text when the query found no row, and `n` turns an empty text into null
    // after an optional cut, so n(3, 15) sends at most 15 characters and blank fields are not
    // stored as empty strings.
    const auto t = [&s](int i) { return s->Eof() ? QString() : s->Fields(i)->AsString(); };
    const auto n = [&t](int i, int max = 0) {
        const QString v = max > 0 ? t(i).left(max) : t(i);
        return v.isEmpty() ? QVariant() : QVariant(v);
    };
    const QString fone = t(11).trimmed();
    const QString ddd = DDDTelefone(fone), numero = NumeroTelefone(fone);
    TnDMConexao &con = nDMConexao();
    con.StartTransaction();
    try {
        // The insert runs inside the call that chooses the code and uses the code handed to it.
        // Choosing the code first and inserting later would leave room for another user to take
        // the same one.
        const qint64 codigo =
            nDMSQLDataSet::nProximoCodigoSeguro(L("PESSOA"), L("CODIGOPESSOA"), QString(), {}, [&](qint64 c) {
                // SEQUENCIA numbers the persons that share tax number and state: 1 when there is
                // none, 3 when the highest is 2. The tax number is therefore bound twice, first
                // for its column and then, with the state, for the subquery. The values must
                // follow the order of the question marks, not the order of the source query.
                Nutildb::ExecutarSQLDireto(
                    L("insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, INSCRFEDERAL, SEQUENCIA, LOGRADPESSOA, "
                      "ENDERECOPESSOA, NUMENDERPESSOA, COMPLENDERPESSOA, BAIRROENDERPESSOA, SIGLAESTADO, CODIGOMUNIC, "
                      "CEPENDERPESSOA, DDDFONE, NUMEROFONE, PRODUTRURAL, INSCRPROD, INSCRESTAD, EMAIL, PAGINAINTERNET, "
                      "TIPOFORNECEDOR, ALIQSIMPLESNACIONAL) values (?, ?, ?, ?, (select coalesce(max(P2.SEQUENCIA), 0) "
                      "+ 1 from PESSOA P2 where P2.INSCRFEDERAL = ? and P2.SIGLAESTADO = ?), ?, ?, ?, ?, ?, ?, ?, ?, "
                      "?, "
                      "?, ?, ?, ?, ?, ?, 0, 0)"),
                    {c,
                     t(0).left(50),
                     n(1),
                     n(2),
                     t(2),
                     t(8),
                     n(3, 15),
                     n(4),
                     n(5),
                     n(6),
                     n(7),
                     n(8),
                     n(9),
                     n(10),
                     ddd.isEmpty() ? QVariant() : QVariant(ddd),
                     numero.isEmpty() ? QVariant() : QVariant(numero),
                     Nutil::VarToIntDef(t(13), 0),
                     n(14),
                     n(15),
                     n(12),
                     n(16)});
            });
        // Committed on its own, so the code is valid for the batch that will refer to it. On
        // failure the transaction is undone and the error goes on, which ends the run.
        con.Commit();
        return int(codigo);
    } catch (...) {
        con.RollBack();
        throw;
    }
}

// ---- Manual rows -------------------------------------------------------------------------------------------------

namespace
{
const QString kManual = QStringLiteral("%1 documento %2 não foi integrado, lançamento já realizado de forma manual.");

// Removes, searching from the end, the first item the predicate accepts; false when none does.
template <typename T, typename F> bool RemoverUltimo(QVector<T> &lista, F aceita)
{
    for (qsizetype i = lista.size() - 1; i >= 0; --i)
        if (aceita(lista[i])) {
            // Returning right after the removal keeps the index valid, and takes out one item per
            // call even if others would match.
            lista.removeAt(i);
            return true;
        }
    return false;
}
} // namespace

int TKalvoDpIntegrarDuplicatas::ChecarManualEnt(QVector<TnInsDuplicataEnt> &lista, const QString &rotulo)
{
    // Removes from the list the bills that already exist with another origin or with none, and
    // returns how many items it took out. The caller later reports them as already present, and no
    // command is created for them.
    int removidos = 0;
    QList<int> empresas;
    for (const TnInsDuplicataEnt &d : std::as_const(lista))
        if (!empresas.contains(d.CODIGOEMPRESA))
            empresas << d.CODIGOEMPRESA;
    // One query per company, because bills of several client companies can be in the same list.
    // Removal below touches items of the current company alone, so the companies still to come
    // keep at least one condition. An empty list has no company and runs no query.
    for (const int empresa : std::as_const(empresas)) {
        QStringList cond;
        QVariantList par{empresa};
        for (const TnInsDuplicataEnt &d : std::as_const(lista))
            if (d.CODIGOEMPRESA == empresa) {
                // Conditions and parameters are added in pairs, after the company in first place.
                // Two bills give five parameters: the company, then person and number twice.
                cond << L("(CODIGOPESSOA = ? and trim(NUMERODUPLICATAENT) = ?)");
                par << d.CODIGOPESSOA << d.NUMERODUPLICATA.trimmed();
            }
        Nutildb::TnSQLResult r =
            Nutildb::AbrirSQL(L("select CODIGOPESSOA, NUMERODUPLICATAENT from DUPLICATAENT where CODIGOEMPRESA = ? and "
                                "SERIEDUPLICATAENT is null and (ORIGEMDADO is null or ORIGEMDADO <> 3) and (%1)")
                                  .arg(cond.join(L(" or "))),
                              par);
        for (r->First(); !r->Eof(); r->Next()) {
            const int pessoa = r->Fields(0)->AsInteger();
            const QString numero = r->Fields(1)->AsString().trimmed();
            // The notice is given per row found in the database. The count rises by 1 when an item
            // was removed and by 0 when none matched.
            MsgTree(tmAviso, kManual.arg(rotulo, numero));
            removidos += RemoverUltimo(lista, [&](const TnInsDuplicataEnt &d) {
                return d.CODIGOEMPRESA == empresa && d.CODIGOPESSOA == pessoa && d.NUMERODUPLICATA.trimmed() == numero;
            });
        }
    }
    return removidos;
}

int TKalvoDpIntegrarDuplicatas::ChecarManualSai(QVector<TnInsDuplicataSai> &lista, const QString &rotulo)
{
    int removidos = 0;
    // Without this exit the condition list would be empty and the query would end in "and ()",
    // which is not valid SQL. The other checks avoid it through their loops, which do not run for
    // an empty list.
    if (lista.isEmpty())
        return removidos;
    // Exit bills belong to the office's own company and establishment, so one query is enough and
    // the number alone identifies the bill. The caller sends lots of at most 1535 items, which
    // limits the parameters to 1537.
    QStringList cond;
    QVariantList par{FCodigoEmpresa, FCodigoEstab};
    for (const TnInsDuplicataSai &d : std::as_const(lista)) {
        cond << L("trim(NUMERODUPLICATASAI) = ?");
        par << d.NUMERODUPLICATA.trimmed();
    }
    Nutildb::TnSQLResult r = Nutildb::AbrirSQL(
        L("select NUMERODUPLICATASAI from DUPLICATASAI where CODIGOEMPRESA = ? and CODIGOESTAB = ? and "
          "SERIEDUPLICATASAI is null and (ORIGEMDADO is null or ORIGEMDADO <> 3) and (%1)")
            .arg(cond.join(L(" or "))),
        par);
    for (r->First(); !r->Eof(); r->Next()) {
        const QString numero = r->Fields(0)->AsString().trimmed();
        MsgTree(tmAviso, kManual.arg(rotulo, numero));
        removidos +=
            RemoverUltimo(lista, [&](const TnInsDuplicataSai &d) { return d.NUMERODUPLICATA.trimmed() == numero; });
    }
    return removidos;
}

int TKalvoDpIntegrarDuplicatas::ChecarManualEntPgto(QVector<TnInsDuplicataEntPgto> &lista, const QString &rotulo)
{
    int removidos = 0;
    QList<int> empresas;
    for (const TnInsDuplicataEntPgto &d : std::as_const(lista))
        if (!empresas.contains(d.CODIGOEMPRESA))
            empresas << d.CODIGOEMPRESA;
    // Settlements are compared down to parcel and sequence, so a manual settlement blocks only its
    // own sequence; other payments of the same parcel remain in the list. Used for the office's
    // payments and for the client side of receipts.
    for (const int empresa : std::as_const(empresas)) {
        QStringList cond;
        QVariantList par{empresa};
        for (const TnInsDuplicataEntPgto &d : std::as_const(lista))
            if (d.CODIGOEMPRESA == empresa) {
                cond << L("(CODIGOPESSOA = ? and trim(NUMERODUPLICATAENT) = ? and NUMEROPARCELA = ? and SEQ = ?)");
                par << d.CODIGOPESSOA << d.NUMERODUPLICATAENT.trimmed() << d.NUMEROPARCELA << d.SEQ;
            }
        Nutildb::TnSQLResult r = Nutildb::AbrirSQL(
            L("select CODIGOPESSOA, NUMERODUPLICATAENT, NUMEROPARCELA, SEQ from DUPLICATAENTPGTO where "
              "CODIGOEMPRESA = ? and (ORIGEMDADO is null or ORIGEMDADO <> 3) and (%1)")
                .arg(cond.join(L(" or "))),
            par);
        for (r->First(); !r->Eof(); r->Next()) {
            const int pessoa = r->Fields(0)->AsInteger(), seq = r->Fields(3)->AsInteger();
            const QString numero = r->Fields(1)->AsString().trimmed(), parcela = r->Fields(2)->AsString();
            MsgTree(tmAviso, kManual.arg(rotulo, numero));
            removidos += RemoverUltimo(lista, [&](const TnInsDuplicataEntPgto &d) {
                return d.CODIGOEMPRESA == empresa && d.CODIGOPESSOA == pessoa &&
                       d.NUMERODUPLICATAENT.trimmed() == numero && d.NUMEROPARCELA == parcela && d.SEQ == seq;
            });
        }
    }
    return removidos;
}

int TKalvoDpIntegrarDuplicatas::ChecarManualSaiPgto(QVector<TnInsDuplicataSaiPgto> &lista, const QString &rotulo)
{
    int removidos = 0;
    // At most 50 settlements per query.
    QVector<TnInsDuplicataSaiPgto> copia = lista;
    // Blocks are cut from the copy because `lista` shrinks inside the loop; stepping through
    // `lista` by position would skip items. With 120 settlements the blocks are 0 to 49, 50 to 99
    // and 100 to 119. A full block binds 152 parameters: two fixed ones and three per settlement.
    for (qsizetype de = 0; de < copia.size(); de += 50) {
        QStringList cond;
        QVariantList par{FCodigoEmpresa, FCodigoEstab};
        for (qsizetype i = de; i < qMin(de + 50, copia.size()); ++i) {
            cond << L("(trim(NUMERODUPLICATASAI) = ? and NUMEROPARCELA = ? and SEQ = ?)");
            par << copia[i].NUMERODUPLICATASAI.trimmed() << copia[i].NUMEROPARCELA << copia[i].SEQ;
        }
        Nutildb::TnSQLResult r = Nutildb::AbrirSQL(
            L("select NUMERODUPLICATASAI, NUMEROPARCELA, SEQ from DUPLICATASAIPGTO where CODIGOEMPRESA = ? and "
              "CODIGOESTAB = ? and (ORIGEMDADO is null or ORIGEMDADO <> 3) and (%1)")
                .arg(cond.join(L(" or "))),
            par);
        for (r->First(); !r->Eof(); r->Next()) {
            const QString numero = r->Fields(0)->AsString().trimmed(), parcela = r->Fields(1)->AsString();
            const int seq = r->Fields(2)->AsInteger();
            MsgTree(tmAviso, kManual.arg(rotulo, numero));
            removidos += RemoverUltimo(lista, [&](const TnInsDuplicataSaiPgto &d) {
                return d.NUMERODUPLICATASAI.trimmed() == numero && d.NUMEROPARCELA == parcela && d.SEQ == seq;
            });
        }
    }
    return removidos;
}

// ---- Commands ----------------------------------------------------------------------------------------------------

void TKalvoDpIntegrarDuplicatas::ComandosEnt(const TnInsDuplicataEnt &d)
{
    TBlockCommand &b = *FBlocoComandoSQL;
    const QString numero = d.NUMERODUPLICATA.trimmed();
    // The parcels of one document are one bill: it is replaced with its first parcel, the others join it.
    const QString bill = L("%1|%2|%3").arg(d.CODIGOEMPRESA).arg(d.CODIGOPESSOA).arg(numero);
    // The set prevents the second parcel from deleting the bill that the first has just queued.
    // For document 1234 with two parcels, the first call adds six commands, ending with the insert
    // of parcel one, and the second adds a single parcel insert. ExecutarBloco empties the set
    // together with the commands.
    if (!FBillsNoBloco.contains(bill)) {
        FBillsNoBloco.insert(bill);
        // First removes parcels '01' or 'A' of this number that no longer have a bill. The deletes
        // that follow reach parcels through the bill's key, so they could not find these.
        b.Add(L("delete from DUPLICATAENTPARCELA where CODIGOEMPRESA = ? and CODIGOPESSOA = ? and "
                "trim(NUMERODUPLICATAENT) "
                "= ? and NUMEROPARCELA in ('01', 'A') and not exists (select 1 from DUPLICATAENT D where "
                "D.CODIGOEMPRESA = "
                "DUPLICATAENTPARCELA.CODIGOEMPRESA and D.CODIGOPESSOA = DUPLICATAENTPARCELA.CODIGOPESSOA and "
                "D.CHAVEDUPLICATAENT = DUPLICATAENTPARCELA.CHAVEDUPLICATAENT)"),
              {d.CODIGOEMPRESA, d.CODIGOPESSOA, numero});
        // The bill's parcels, settlements included, go with it.
        for (const char *t : {"DUPLICATAENTPGTO", "DUPLICATAENTPARCELA"})
            b.Add(
                L("delete from %1 where CODIGOEMPRESA = ? and CODIGOPESSOA = ? and CHAVEDUPLICATAENT in (select "
                  "CHAVEDUPLICATAENT from DUPLICATAENT where CODIGOEMPRESA = ? and CODIGOPESSOA = ? and ORIGEMDADO = 3 "
                  "and SERIEDUPLICATAENT is null and trim(NUMERODUPLICATAENT) = ?)")
                    .arg(QLatin1String(t)),
                {d.CODIGOEMPRESA, d.CODIGOPESSOA, d.CODIGOEMPRESA, d.CODIGOPESSOA, numero});
        // The bill goes after its settlements and parcels, because those are found through a
        // subquery on this table. Deleting it first would leave them orphaned. ORIGEMDADO = 3
        // keeps bills of other origins out of the replacement.
        b.Add(L("delete from DUPLICATAENT where CODIGOEMPRESA = ? and CODIGOPESSOA = ? and ORIGEMDADO = 3 and "
                "SERIEDUPLICATAENT is null and trim(NUMERODUPLICATAENT) = ?"),
              {d.CODIGOEMPRESA, d.CODIGOPESSOA, numero});
        // The key is calculated by the database when the command runs, not when it is queued. If
        // the person's highest key is 7, this bill gets 8 and the next one in the same block gets
        // 9. It has to run after the deletes, so a replaced bill may receive a different key from
        // before.
        b.Add(L("insert into DUPLICATAENT (CODIGOEMPRESA, CODIGOPESSOA, CHAVEDUPLICATAENT, NUMERODUPLICATAENT, "
                "DATALCTOFIS, "
                "CODIGOESTAB, INDTITULO, CODIGOUSUARIO, DATAHORALCTOFIS, ORIGEMDADO, CHAVELCTOFISENT) values (?, ?, "
                "(select coalesce(max(D.CHAVEDUPLICATAENT), 0) + 1 from DUPLICATAENT D where D.CODIGOEMPRESA = ? and "
                "D.CODIGOPESSOA = ?), ?, ?, ?, ?, ?, ?, 3, ?)"),
              {d.CODIGOEMPRESA, d.CODIGOPESSOA, d.CODIGOEMPRESA, d.CODIGOPESSOA, d.NUMERODUPLICATA, d.DATALCTOFIS,
               d.CODIGOESTAB, d.INDTITULO, nDMConexao().CodigoUsuario(), FAgora,
               d.CHAVELCTOFISENT == 0 ? QVariant() : QVariant(d.CHAVELCTOFISENT)});
    }
    // The new key is not known here, so the parcel finds its bill by the number, with the same
    // filters as the insert above. The parcel starts with situation 1, open. Settlements deleted
    // with the old bill come back when payments are integrated, and ComandosEntPgto then
    // recalculates the situation.
    b.Add(L("insert into DUPLICATAENTPARCELA (CODIGOEMPRESA, CODIGOPESSOA, CHAVEDUPLICATAENT, NUMEROPARCELA, "
            "NUMERODUPLICATAENT, CODIGOESTAB, DATALCTOFIS, DATAVENCIMENTO, VALORPARCELA, DATAHORALCTOFIS, SITUACAO) "
            "values (?, ?, (select max(D.CHAVEDUPLICATAENT) from DUPLICATAENT D where D.CODIGOEMPRESA = ? and "
            "D.CODIGOPESSOA = ? and D.ORIGEMDADO = 3 and D.SERIEDUPLICATAENT is null and trim(D.NUMERODUPLICATAENT) "
            "= ?), ?, ?, ?, ?, ?, ?, ?, 1)"),
          {d.CODIGOEMPRESA, d.CODIGOPESSOA, d.CODIGOEMPRESA, d.CODIGOPESSOA, numero, d.NUMEROPARCELA, d.NUMERODUPLICATA,
           d.CODIGOESTAB, d.DATALCTOFIS, d.DATAVENCIMENTO, Dv(d.VALORPARCELA), FAgora});
}

void TKalvoDpIntegrarDuplicatas::ComandosEntPgto(const TnInsDuplicataEntPgto &p)
{
    TBlockCommand &b = *FBlocoComandoSQL;
    // The settlement is kept under the financial module's own sequence, so a repeated run replaces it.
    b.Add(L("delete from DUPLICATAENTPGTO where CODIGOEMPRESA = ? and CODIGOPESSOA = ? and trim(NUMERODUPLICATAENT) "
            "= ? and NUMEROPARCELA = ? and SEQ = ? and ORIGEMDADO = 3"),
          {p.CODIGOEMPRESA, p.CODIGOPESSOA, p.NUMERODUPLICATAENT.trimmed(), p.NUMEROPARCELA, p.SEQ});
    // The parent key comes from FParcelasEnt, so the bill was already written when the command was
    // queued. Had the delete above been left out, a repeated run would add the same sequence
    // again.
    b.Add(L("insert into DUPLICATAENTPGTO (CODIGOEMPRESA, CODIGOPESSOA, CHAVEDUPLICATAENT, NUMEROPARCELA, SEQ, "
            "NUMERODUPLICATAENT, CODIGOESTAB, DATALCTOFIS, DATAPGTO, VALORTARIFA, VALORPAGO, VALORJUROS, VALORMULTA, "
            "VALORDESCONTO, CODIGOUSUARIO, DATAHORALCTOFIS, ORIGEMDADO) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?, 3)"),
          {p.CODIGOEMPRESA, p.CODIGOPESSOA, p.CHAVEDUPLICATAENT, p.NUMEROPARCELA, p.SEQ, p.NUMERODUPLICATAENT,
           p.CODIGOESTAB, p.DATALCTOFIS, p.DATAPGTO, Dv(p.VALORTARIFA), Dv(p.VALORPAGO), Dv(p.VALORJUROS),
           Dv(p.VALORMULTA), Dv(p.VALORDESCONTO), nDMConexao().CodigoUsuario(), FAgora});
    // Must come after the insert, because the situation is calculated from the payments present at
    // that moment. For a parcel of 100.00 receiving 40.00 and 60.00 in one block, the first update
    // gives 2 and the second gives 3.
    b.Add(L("update DUPLICATAENTPARCELA set DATAHORALCTOFIS = ?, SITUACAO = %1 where CODIGOEMPRESA = ? and "
            "CODIGOPESSOA = ? and CHAVEDUPLICATAENT = ? and NUMEROPARCELA = ?")
              .arg(SitParcelaEnt()),
          {FAgora, p.CODIGOEMPRESA, p.CODIGOPESSOA, p.CHAVEDUPLICATAENT, p.NUMEROPARCELA});
}

void TKalvoDpIntegrarDuplicatas::Gravados(int integrados, int manuais)
{
    // A row whose bill was typed in the fiscal module is what the run was asked for, already there: a run that
    // finds only such rows wrote all it was asked.
    ItemGravado(integrados + manuais);
    // Kept apart from the item count for TextoConclusao. With 8 rows integrated and 2 found as
    // manual, the run counts 10 items and this total rises by 2.
    FJaGravados += manuais;
}

void TKalvoDpIntegrarDuplicatas::ExecutarBloco(const QString &rotulo)
{
    // Empties the block even when execution fails. Commands left over would be repeated with the
    // next kind. The set of bills is cleared with them, because a bill marked as replaced in a
    // block that is gone would be left without its own delete and insert.
    const auto limpar = qScopeGuard([this] {
        FBlocoComandoSQL->LimparCommands();
        FBillsNoBloco.clear();
    });
    ConfigurarProgressoTotal(0, FBlocoComandoSQL->Count(), L("Gravando Dados no Banco de Dados... ") + rotulo);
    FBlocoComandoSQL->Executar();
}

// ---- Payables and receivables --------------------------------------------------------------------------------------

void TKalvoDpIntegrarDuplicatas::ContasPagar()
{
    ConfigurarProgressoTotal(0, 0, L("Carregando dados de Contas a Pagar..."));
    // The address is joined by left join, so a title whose person has no default address still
    // comes and is reported instead of vanishing. The same holds for a company without fiscal
    // configuration. Columns are read by position below.
    Nutildb::TnSQLResult r = Nutildb::AbrirSQL(
        L("select CP.CODIGOPESSOAFIN, PF.INSCFEDERAL, VE.SIGLAESTADO, E.CODIGOEMPRESA, E.CODIGOESTAB, CAB.NUMERONF, "
          "CAB.DESCRTIPODOCCAB, CAB.CODIGOPAGARCAB, CAB.SERIENF, CP.PARCELAPAG, CP.DATALANCAMENTOPAG, "
          "CP.DATAVENCIMENTOPAG, CP.VALORPAG, CFG.FORMADUPLICATAPARCELA from FPRCONTAPAGAR CP "
          "join FPRCONTAPAGARCAB CAB on CAB.CODIGOESCRIT = CP.CODIGOESCRIT and CAB.CODIGOPAGARCAB = CP.CODIGOPAGARCAB "
          "join ESCRITORIO E on E.CODIGOESCRIT = CP.CODIGOESCRIT "
          "join PESSOAFINANCEIRO PF on PF.CODIGOPESSOAFIN = CP.CODIGOPESSOAFIN "
          "left join VENDERECO VE on VE.CODIGOPESSOAFIN = PF.CODIGOPESSOAFIN and VE.PADRAO = 1 "
          "left join CFGEMPRESAFIS CFG on CFG.CODIGOEMPRESA = E.CODIGOEMPRESA "
          "where CP.CODIGOESCRIT = ? and CP.DATALANCAMENTOPAG between ? and ? order by CP.CODIGOPAGARCAB, "
          "CP.CODIGOPAGAR"),
        {FCodigoEscrit, FDataInicial, FFimMes});
    // First pass over the result: one element per row, repeated persons included, so that row i of
    // the second pass matches partes[i].
    QVector<TnParte> partes;
    for (r->First(); !r->Eof(); r->Next())
        partes.append({r->Fields(0)->AsInteger(), r->Fields(1)->AsString(), r->Fields(2)->AsString(), 0});
    ConfigurarProgressoTotal(0, int(partes.size()), L("Validando dados de cliente/fornecedor..."));
    // Nothing was queued yet, so leaving here writes no bill.
    if (!ResolverPessoas(partes, false))
        return;
    ConfigurarProgressoTotal(0, int(partes.size()), L("Montando lista de duplicatas de Contas a Pagar..."));
    QVector<TnInsDuplicataEnt> lista;
    int i = 0;
    for (r->First(); !r->Eof(); r->Next(), ++i) {
        TnInsDuplicataEnt d;
        d.CODIGOEMPRESA = r->Fields(3)->AsInteger();
        d.CODIGOESTAB = r->Fields(4)->AsInteger();
        d.CODIGOPESSOA = partes[i].CodigoPessoa;
        QString documento;
        // The document number comes from the first source that has one: the invoice number if not
        // 0, then the document description cut to 25 characters, then the header code. With
        // invoice 0, description "ALUGUEL" gives "ALUGUEL"; with a blank description, header 57
        // gives "57". Pagamentos applies the same rule and has to stay equal, or its payments will
        // not find these bills.
        if (!r->Fields(5)->IsNull() && r->Fields(5)->AsInt64() != 0)
            documento = QString::number(r->Fields(5)->AsInt64());
        else if (!r->Fields(6)->AsString().trimmed().isEmpty())
            documento = r->Fields(6)->AsString().left(25);
        else
            documento = QString::number(r->Fields(7)->AsInteger());
        d.NUMERODUPLICATA = NumeroDuplicata(documento);
        d.DATALCTOFIS = r->Fields(10)->AsDate();
        d.DATAVENCIMENTO = r->Fields(11)->AsDate();
        d.VALORPARCELA = r->Fields(12)->AsDecimal();
        d.NUMEROPARCELA = CodigoParcela(r->Fields(9)->AsInteger(), r->Fields(13)->AsInteger());
        // Needs the fiscal person resolved above, not the financial one, because entries are
        // compared by fiscal person.
        d.CHAVELCTOFISENT = ChaveEntrada(d.CODIGOEMPRESA, d.CODIGOESTAB, r->Fields(8)->AsString(),
                                         r->Fields(5)->AsInt64(), d.CODIGOPESSOA, d.DATALCTOFIS);
        lista.append(d);
    }
    int manuais = 0;
    if (!lista.isEmpty()) {
        ConfigurarProgressoTotal(0, 0, L("Validando duplicatas com lançamentos manuais de Contas a Pagar..."));
        // Checked before any command is queued: ComandosEnt spares other origins in its deletes
        // but would still insert a second bill with the same number.
        manuais = ChecarManualEnt(lista, L("Conta Pagar"));
    }
    ConfigurarProgressoTotal(0, int(lista.size()));
    for (const TnInsDuplicataEnt &d : std::as_const(lista)) {
        Progresso().SetTextoTotal(L("Gerando duplicata para conta ") + L("Pagar") + L(": ") +
                                  d.NUMERODUPLICATA.trimmed());
        ComandosEnt(d);
        IncProgressoTotal();
    }
    // Called with an empty list too, so the block and the set of bills are left empty for the next
    // kind.
    ExecutarBloco(L("Contas a Pagar"));
    Gravados(int(lista.size()), manuais);
    if (lista.isEmpty())
        MsgTree(tmAviso, L("Não há Contas a Pagar para integração."));
    else
        MsgTree(tmSucesso, QString::number(lista.size()) + L(" Contas a Pagar integradas com sucesso."));
}

void TKalvoDpIntegrarDuplicatas::ContasReceber()
{
    ConfigurarProgressoTotal(0, 0, L("Carregando dados de Contas a Receber..."));
    // The join with SERVICONOTA leaves out receivables without an invoice. PO is the office itself
    // seen as a financial person, found where the person code equals the office code; its fiscal
    // code is the supplier in the bills created for clients. PF.CODIGOEMPRESA and PF.CODIGOESTAB
    // tell whether the client is a company of the fiscal module.
    Nutildb::TnSQLResult r = Nutildb::AbrirSQL(
        L("select CR.CODIGOCLIENTE, PF.INSCFEDERAL, VE.SIGLAESTADO, PF.CODIGOPESSOA, CFG.FORMADUPLICATAPARCELA, "
          "CR.NUMERODCTOCR, CR.DATAEMISSAOCR, CR.DATAVCTOCR, SN.VALORBRUTO, CR.VALORCR, CR.SERIENS, CR.NUMERONS, "
          "SC.NFSENUMERO, PO.CODIGOPESSOA, PF.CODIGOEMPRESA, PF.CODIGOESTAB from CONTARECEBER CR "
          "join SERVICONOTA SN on SN.CODIGOESCRIT = CR.CODIGOESCRIT and SN.SERIENS = CR.SERIENS and SN.NUMERONS = "
          "CR.NUMERONS "
          "left join SERVICONOTACOMPLEM SC on SC.CODIGOESCRIT = SN.CODIGOESCRIT and SC.SERIENS = SN.SERIENS and "
          "SC.NUMERONS = SN.NUMERONS "
          "join ESCRITORIO E on E.CODIGOESCRIT = CR.CODIGOESCRIT "
          "left join CFGEMPRESAFIS CFG on CFG.CODIGOEMPRESA = E.CODIGOEMPRESA "
          "join PESSOAFINANCEIRO PF on PF.CODIGOPESSOAFIN = CR.CODIGOCLIENTE "
          "left join VENDERECO VE on VE.CODIGOPESSOAFIN = PF.CODIGOPESSOAFIN and VE.PADRAO = 1 "
          "left join PESSOAFINANCEIRO PO on PO.CODIGOPESSOAFIN = CR.CODIGOESCRIT "
          "where CR.CODIGOESCRIT = ? and CR.DATAEMISSAOCR between ? and ? order by CR.NUMERODCTOCR"),
        {FCodigoEscrit, FDataInicial, FFimMes});
    ConfigurarProgressoTotal(0, 0, L("Carregando dados de Saídas..."));
    QVector<TnParte> partes;
    // A fiscal person already linked to the client goes along in the last field, and 0 asks
    // ResolverPessoas to find or create one.
    for (r->First(); !r->Eof(); r->Next())
        partes.append({r->Fields(0)->AsInteger(), r->Fields(1)->AsString(), r->Fields(2)->AsString(),
                       r->Fields(3)->IsNull() ? 0 : r->Fields(3)->AsInteger()});
    ConfigurarProgressoTotal(0, int(partes.size()), L("Validando dados de clientes..."));
    if (!ResolverPessoas(partes, true))
        return;
    ConfigurarProgressoTotal(0, int(partes.size()), L("Montando lista de duplicatas de Contas a Receber..."));
    QVector<TnInsDuplicataSai> saidas;
    QVector<TnInsDuplicataEnt> entradas;
    int i = 0;
    for (r->First(); !r->Eof(); r->Next(), ++i) {
        const int forma = r->Fields(4)->AsInteger();
        const QString documento = r->Fields(5)->AsString().trimmed();
        const QString serie = r->Fields(10)->AsString().trimmed(), nfse = r->Fields(12)->AsString().trimmed();
        const qint64 numeroNs = r->Fields(11)->AsInt64();
        TnInsDuplicataSai d;
        d.CODIGOEMPRESA = FCodigoEmpresa;
        d.CODIGOESTAB = FCodigoEstab;
        d.CODIGOPESSOA = partes[i].CodigoPessoa;
        d.NUMERODUPLICATA = NumeroDuplicata(documento);
        d.DATALCTOFIS = r->Fields(6)->AsDate();
        d.DATAVENCIMENTO = r->Fields(7)->AsDate();
        d.VALORPARCELA = r->Fields(9)->AsDecimal();
        // Here a receivable is a bill of its own with a single parcel, so the code is fixed: "A"
        // when the company's form is 2, otherwise "01". Recebimentos rebuilds the same code to
        // find the client's parcel.
        d.NUMEROPARCELA = forma == 2 ? L("A") : L("01");
        // The fiscal entry is searched by the NFS-e number when there is one, otherwise by the
        // invoice's own number. Cutting to the last 18 digits guarantees that the value fits: a
        // qint64 goes up to 9223372036854775807, which has 19 digits, and a longer text would
        // convert to 0.
        const qint64 numeroNota = nfse.isEmpty() ? numeroNs : Nutil::LimparStrToInteger(nfse).right(18).toLongLong();
        // Same rule as ChaveEntrada: year and month must agree, the day may differ, and the first
        // match is taken. With no match the key stays empty and is written as null.
        for (const TnLcto &l : std::as_const(FLctoFisSai))
            if (l.Empresa == FCodigoEmpresa && l.Estab == FCodigoEstab && l.Serie == serie && l.Numero == numeroNota &&
                l.Pessoa == d.CODIGOPESSOA && l.Data.year() == d.DATALCTOFIS.year() &&
                l.Data.month() == d.DATALCTOFIS.month()) {
                d.CHAVELCTOFISSAI = l.Chave;
                break;
            }
        // A hyphen in the document marks one part of a divided invoice, whose gross value is that
        // part's own value. For an invoice of 1000.00, document "1234-2" of 500.00 records 500.00,
        // while document "1234" records 1000.00.
        d.VALORBRUTO = documento.contains(u'-') ? d.VALORPARCELA : r->Fields(8)->AsDecimal();
        d.NFSENUMERO = nfse;
        saidas.append(d);
        const int pessoaEscrit = r->Fields(13)->IsNull() ? 0 : r->Fields(13)->AsInteger();
        const int empresaCli = r->Fields(14)->AsInteger(), estabCli = r->Fields(15)->AsInteger();
        // When the client is also a company of the fiscal module, the same title is a payable
        // there, with the office as supplier. The three codes must be present; otherwise only the
        // office's exit bill is created.
        if (empresaCli > 0 && estabCli > 0 && pessoaEscrit > 0) {
            TnInsDuplicataEnt e;
            // Copies the fields shared by both kinds of bill, such as number, dates, value and
            // parcel. The owner fields must be set afterwards, because the copy brings the
            // office's company and the client as person.
            static_cast<TnInsDuplicata &>(e) = d;
            e.CODIGOEMPRESA = empresaCli;
            e.CODIGOESTAB = estabCli;
            e.CODIGOPESSOA = pessoaEscrit;
            e.CHAVELCTOFISENT = ChaveEntrada(empresaCli, estabCli, serie, numeroNs, pessoaEscrit, d.DATALCTOFIS);
            entradas.append(e);
        }
    }
    int gravadas = 0, manuais = 0;
    TBlockCommand &b = *FBlocoComandoSQL;
    // Lots limit the size of the query in ChecarManualSai: 2000 receivables make one lot of 1535
    // and one of 465. `lote` is a copy, so manual rows removed from it remain in `saidas`; that is
    // why the total adds up the lot sizes.
    for (qsizetype de = 0; de < saidas.size(); de += 1535) {
        QVector<TnInsDuplicataSai> lote = saidas.mid(de, 1535);
        ConfigurarProgressoTotal(0, 0, L("Validando duplicatas com lançamentos manuais de Contas a Receber..."));
        manuais += ChecarManualSai(lote, L("Conta receber"));
        for (const TnInsDuplicataSai &d : std::as_const(lote)) {
            Progresso().SetTextoTotal(L("Gerando duplicata para conta receber: ") + d.NUMERODUPLICATA.trimmed());
            const QString numero = d.NUMERODUPLICATA.trimmed();
            // Selects the bill of this number written by the integration, with three parameters.
            // The commands that use it repeat company and establishment, hence k + k: one pair for
            // the outer table and one for the subquery.
            const QString bills = L("(select CHAVEDUPLICATASAI from DUPLICATASAI where CODIGOEMPRESA = ? and "
                                    "CODIGOESTAB = ? and ORIGEMDADO = 3 and SERIEDUPLICATASAI is null and "
                                    "trim(NUMERODUPLICATASAI) = ?)");
            const QVariantList k{d.CODIGOEMPRESA, d.CODIGOESTAB};
            // The withheld tax payments point to the bill by key, so they go before the bill
            // itself; afterwards the subquery would no longer find the key.
            if (!d.CHAVELCTOFISSAI.isEmpty())
                b.Add(L("delete from LCTOFISSAIRETIDOPAGAMENTO where CODIGOEMPRESA = ? and CODIGOESTAB = ? and "
                        "CHAVEDUPLICATASAI in (select CHAVEDUPLICATASAI from DUPLICATASAI where CODIGOEMPRESA = ? and "
                        "CODIGOESTAB = ? and trim(NUMERODUPLICATASAI) = ?)"),
                      k + k + QVariantList{numero});
            // Removes a first parcel of this number left without a bill, which the deletes by key
            // below cannot reach.
            b.Add(L("delete from DUPLICATASAIPARCELA where CODIGOEMPRESA = ? and CODIGOESTAB = ? and "
                    "trim(NUMERODUPLICATASAI) = ? and NUMEROPARCELA in ('01', 'A') and not exists (select 1 from "
                    "DUPLICATASAI D where D.CODIGOEMPRESA = DUPLICATASAIPARCELA.CODIGOEMPRESA and D.CODIGOESTAB = "
                    "DUPLICATASAIPARCELA.CODIGOESTAB and D.CHAVEDUPLICATASAI = DUPLICATASAIPARCELA.CHAVEDUPLICATASAI)"),
                  k + QVariantList{numero});
            // Settlements, then parcels, then the bill: both subqueries need the bill's row to be
            // still there. No set of replaced bills is needed as in ComandosEnt, because a
            // receivable carries its bill and its only parcel together.
            for (const char *t : {"DUPLICATASAIPGTO", "DUPLICATASAIPARCELA"})
                b.Add(L("delete from %1 where CODIGOEMPRESA = ? and CODIGOESTAB = ? and CHAVEDUPLICATASAI in %2")
                          .arg(QLatin1String(t), bills),
                      k + k + QVariantList{numero});
            b.Add(L("delete from DUPLICATASAI where CODIGOEMPRESA = ? and CODIGOESTAB = ? and ORIGEMDADO = 3 and "
                    "SERIEDUPLICATASAI is null and trim(NUMERODUPLICATASAI) = ?"),
                  k + QVariantList{numero});
            const qint64 nfse = Nutil::LimparStrToInteger(d.NFSENUMERO).right(18).toLongLong();
            // The key is the highest of the establishment plus one, calculated when the command
            // runs, so successive bills of the block get successive keys. A missing fiscal entry
            // or NFS-e number is stored as null rather than 0.
            b.Add(L("insert into DUPLICATASAI (CODIGOEMPRESA, CODIGOESTAB, CHAVEDUPLICATASAI, CODIGOPESSOA, "
                    "NUMERODUPLICATASAI, DATALCTOFIS, INDTITULO, CODIGOUSUARIO, DATAHORALCTOFIS, ORIGEMDADO, "
                    "CHAVELCTOFISSAI, NFSENUMERO) values (?, ?, (select coalesce(max(D.CHAVEDUPLICATASAI), 0) + 1 from "
                    "DUPLICATASAI D where D.CODIGOEMPRESA = ? and D.CODIGOESTAB = ?), ?, ?, ?, ?, ?, ?, 3, ?, ?)"),
                  k + k +
                      QVariantList{d.CODIGOPESSOA, d.NUMERODUPLICATA, d.DATALCTOFIS, d.INDTITULO,
                                   nDMConexao().CodigoUsuario(), FAgora,
                                   d.CHAVELCTOFISSAI.isEmpty() ? QVariant() : QVariant(d.CHAVELCTOFISSAI.toLongLong()),
                                   d.NFSENUMERO.isEmpty() ? QVariant() : QVariant(nfse)});
            // Recovers the key just generated by number, origin and absence of series. The parcel
            // is created open, with situation 1, and Recebimentos recalculates it.
            b.Add(L("insert into DUPLICATASAIPARCELA (CODIGOEMPRESA, CODIGOESTAB, CHAVEDUPLICATASAI, NUMEROPARCELA, "
                    "NUMERODUPLICATASAI, DATALCTOFIS, DATAVENCIMENTO, VALORPARCELA, VALORBRUTO, DATAHORALCTOFIS, "
                    "SITUACAO) values (?, ?, (select max(CHAVEDUPLICATASAI) from DUPLICATASAI where CODIGOEMPRESA = ? "
                    "and CODIGOESTAB = ? and ORIGEMDADO = 3 and SERIEDUPLICATASAI is null and trim(NUMERODUPLICATASAI) "
                    "= ?), ?, ?, ?, ?, ?, ?, ?, 1)"),
                  k + k +
                      QVariantList{numero, d.NUMEROPARCELA, d.NUMERODUPLICATA, d.DATALCTOFIS, d.DATAVENCIMENTO,
                                   Dv(d.VALORPARCELA), Dv(d.VALORBRUTO), FAgora});
        }
        gravadas += int(lote.size());
    }
    // The client side goes into the same block as the exit bills, so both are executed by the same
    // call. A receivable of a client that is also a company counts twice in the total: once as
    // exit and once as entry.
    if (!entradas.isEmpty()) {
        manuais += ChecarManualEnt(entradas, L("Conta Receber"));
        for (const TnInsDuplicataEnt &e : std::as_const(entradas))
            ComandosEnt(e);
        gravadas += int(entradas.size());
    }
    ExecutarBloco(L("Conta a Receber"));
    Gravados(gravadas, manuais);
    if (gravadas == 0)
        MsgTree(tmAviso, L("Não há Contas a Receber para integração."));
    else
        MsgTree(tmSucesso, QString::number(gravadas) + L(" Contas a Receber integradas com sucesso."));
}

// ---- Payments and receipts ---------------------------------------------------------------------------------------

void TKalvoDpIntegrarDuplicatas::Pagamentos()
{
    ConfigurarProgressoTotal(0, 0, L("Carregando dados de Pagamentos..."));
    // Starts from the settlements by their own posting date, so a payment of the period can belong
    // to a title of an earlier one.
    Nutildb::TnSQLResult r = Nutildb::AbrirSQL(
        L("select CP.CODIGOPESSOAFIN, PF.INSCFEDERAL, VE.SIGLAESTADO, E.CODIGOEMPRESA, E.CODIGOESTAB, CAB.NUMERONF, "
          "CAB.DESCRTIPODOCCAB, CAB.CODIGOPAGARCAB, B.CODIGOPAGBAIXA, B.DATALANCAMENTOBAIXA, B.VALORBAIXA, "
          "B.VALORJUROBAIXA, B.VALORMULTABAIXA, B.VALORDESCBAIXA, CP.PARCELAPAG, CFG.FORMADUPLICATAPARCELA "
          "from FPRCONTAPAGARBAIXA B "
          "join FPRCONTAPAGAR CP on CP.CODIGOESCRIT = B.CODIGOESCRIT and CP.CODIGOPAGARCAB = B.CODIGOPAGARCAB and "
          "CP.CODIGOPAGAR = B.CODIGOPAGAR "
          "join FPRCONTAPAGARCAB CAB on CAB.CODIGOESCRIT = CP.CODIGOESCRIT and CAB.CODIGOPAGARCAB = CP.CODIGOPAGARCAB "
          "join ESCRITORIO E on E.CODIGOESCRIT = CP.CODIGOESCRIT "
          "join PESSOAFINANCEIRO PF on PF.CODIGOPESSOAFIN = CP.CODIGOPESSOAFIN "
          "left join VENDERECO VE on VE.CODIGOPESSOAFIN = PF.CODIGOPESSOAFIN and VE.PADRAO = 1 "
          "left join CFGEMPRESAFIS CFG on CFG.CODIGOEMPRESA = E.CODIGOEMPRESA "
          "where B.CODIGOESCRIT = ? and B.DATALANCAMENTOBAIXA between ? and ? order by B.CODIGOPAGARCAB, "
          "B.CODIGOPAGAR, B.CODIGOPAGBAIXA"),
        {FCodigoEscrit, FDataInicial, FFimMes});
    // As in ContasPagar, one element per row in query order. Persons are resolved by the same
    // method, so the fiscal person in the search key is the one used when the bill was written.
    QVector<TnParte> partes;
    for (r->First(); !r->Eof(); r->Next())
        partes.append({r->Fields(0)->AsInteger(), r->Fields(1)->AsString(), r->Fields(2)->AsString(), 0});
    ConfigurarProgressoTotal(0, int(partes.size()), L("Validando dados de fornecedor..."));
    if (!ResolverPessoas(partes, false))
        return;
    ConfigurarProgressoTotal(0, int(partes.size()), L("Montando lista de duplicatas de Pagamentos..."));
    QVector<TnInsDuplicataEntPgto> lista;
    int i = 0;
    for (r->First(); !r->Eof(); r->Next(), ++i) {
        QString documento;
        if (!r->Fields(5)->IsNull() && r->Fields(5)->AsInt64() != 0)
            documento = QString::number(r->Fields(5)->AsInt64());
        else if (!r->Fields(6)->AsString().trimmed().isEmpty())
            documento = r->Fields(6)->AsString().left(25);
        else
            documento = QString::number(r->Fields(7)->AsInteger());
        const int empresa = r->Fields(3)->AsInteger(), estab = r->Fields(4)->AsInteger();
        const int pessoa = partes[i].CodigoPessoa;
        const QString parcela = CodigoParcela(r->Fields(14)->AsInteger(), r->Fields(15)->AsInteger());
        const auto it = FParcelasEnt.constFind(ChaveParcela(empresa, estab, pessoa, documento, parcela));
        // A payment without its integrated bill is reported and left out, and the run goes on. The
        // row counter advances in the loop header, so skipping here keeps rows and persons paired.
        if (it == FParcelasEnt.constEnd()) {
            MsgTree(tmAviso, L("Pagamento nº ") + documento.trimmed() + L(" ") +
                                 L("não pode ser integrado com o módulo Fiscal pois a ") +
                                 L("Conta a Pagar relacionada (nº ") + documento.trimmed() + L(" Fornecedor nº ") +
                                 QString::number(pessoa) + L(") ") + L("deve ser lançada/exportada antes."));
            continue;
        }
        TnInsDuplicataEntPgto p;
        p.CODIGOEMPRESA = empresa;
        p.CODIGOESTAB = estab;
        p.CODIGOPESSOA = pessoa;
        // Key and parcel are taken from the stored bill, since the delete, insert and update of
        // ComandosEntPgto compare with those values.
        p.CHAVEDUPLICATAENT = it->Chave;
        p.NUMEROPARCELA = it->Parcela;
        p.NUMERODUPLICATAENT = NumeroDuplicata(documento);
        // The settlement code of the financial module serves as the sequence, which makes the row
        // recognisable in a later run.
        p.SEQ = r->Fields(8)->AsInteger();
        p.DATALCTOFIS = p.DATAPGTO = r->Fields(9)->AsDate();
        p.VALORPAGO = r->Fields(10)->AsDecimal();
        p.VALORJUROS = r->Fields(11)->AsDecimal();
        p.VALORMULTA = r->Fields(12)->AsDecimal();
        p.VALORDESCONTO = r->Fields(13)->AsDecimal();
        lista.append(p);
    }
    int manuais = 0;
    if (!lista.isEmpty()) {
        ConfigurarProgressoTotal(0, 0, L("Validando duplicatas com lançamentos manuais de Pagamentos..."));
        manuais = ChecarManualEntPgto(lista, L("Pagamento"));
    }
    for (const TnInsDuplicataEntPgto &p : std::as_const(lista)) {
        Progresso().SetTextoTotal(L("Gerando baixa duplicata de Pagamento: ") + p.NUMERODUPLICATAENT.trimmed());
        ComandosEntPgto(p);
    }
    // The situation of each parcel is recalculated within this block, next to the payment that
    // changes it.
    ExecutarBloco(L("Pagamentos"));
    Gravados(int(lista.size()), manuais);
    if (lista.isEmpty())
        MsgTree(tmAviso, L("Não há Pagamentos para integração."));
    else
        MsgTree(tmSucesso, QString::number(lista.size()) + L(" Pagamentos integradas com sucesso."));
}

void TKalvoDpIntegrarDuplicatas::Recebimentos()
{
    ConfigurarProgressoTotal(0, 0, L("Carregando dados de Recebimentos..."));
    // Rows with nothing received and a fee above 0 are left out: a receipt of 0.00 with a fee of
    // 3.50 is not a settlement of the bill. The client and office persons come by left join, so a
    // receipt without them still settles the exit bill.
    Nutildb::TnSQLResult r = Nutildb::AbrirSQL(
        L("select RC.SEQCR, RC.NUMERODCTOCR, RC.DATARCTOCR, RC.VALORTARIFA, RC.VALORRCTOCR, RC.VALORDEVOLVER, "
          "RC.JURORCTOCR, RC.MULTARCTOCR, RC.DESCONTORCTOCR, CR.VALORCR, SN.VALORBRUTO, CR.CODIGOCLIENTE, "
          "CFG.FORMADUPLICATAPARCELA, PF.CODIGOEMPRESA, PF.CODIGOESTAB, PO.CODIGOPESSOA from CONTARECEBIDA RC "
          "join CONTARECEBER CR on CR.CODIGOESCRIT = RC.CODIGOESCRIT and CR.NUMERODCTOCR = RC.NUMERODCTOCR "
          "join SERVICONOTA SN on SN.CODIGOESCRIT = CR.CODIGOESCRIT and SN.SERIENS = CR.SERIENS and SN.NUMERONS = "
          "CR.NUMERONS "
          "join ESCRITORIO E on E.CODIGOESCRIT = CR.CODIGOESCRIT "
          "left join CFGEMPRESAFIS CFG on CFG.CODIGOEMPRESA = E.CODIGOEMPRESA "
          "left join PESSOAFINANCEIRO PF on PF.CODIGOPESSOAFIN = CR.CODIGOCLIENTE "
          "left join PESSOAFINANCEIRO PO on PO.CODIGOPESSOAFIN = CR.CODIGOESCRIT "
          "where RC.CODIGOESCRIT = ? and RC.DATARCTOCR between ? and ? and not (RC.VALORRCTOCR = 0 and "
          "RC.VALORTARIFA > 0) order by RC.NUMERODCTOCR, RC.SEQCR"),
        {FCodigoEscrit, FDataInicial, FFimMes});
    ConfigurarProgressoTotal(0, 0, L("Carregando parcelas de saída..."));
    struct TnDupSai {
        int Chave;
        QString ChaveLcto, Parcela;
    };
    QHash<QString, TnDupSai> dupSai;
    {
        // There is an upper date limit but no lower one, because a receipt may settle a bill of an
        // earlier period. The highest parcel code stands for the bill: it is the parcel to settle,
        // and it also reveals a bill with more than one.
        Nutildb::TnSQLResult s = Nutildb::AbrirSQL(
            L("select D.CHAVEDUPLICATASAI, D.CHAVELCTOFISSAI, D.NUMERODUPLICATASAI, (select max(P.NUMEROPARCELA) from "
              "DUPLICATASAIPARCELA P where P.CODIGOEMPRESA = D.CODIGOEMPRESA and P.CODIGOESTAB = D.CODIGOESTAB and "
              "P.CHAVEDUPLICATASAI = D.CHAVEDUPLICATASAI) from DUPLICATASAI D where D.ORIGEMDADO = 3 and "
              "D.SERIEDUPLICATASAI is null and D.CODIGOEMPRESA = ? and D.CODIGOESTAB = ? and D.DATALCTOFIS <= ?"),
            {FCodigoEmpresa, FCodigoEstab, FDataFinal});
        for (s->First(); !s->Eof(); s->Next())
            dupSai.insert(s->Fields(2)->AsString().trimmed(),
                          {s->Fields(0)->AsInteger(), s->Fields(1)->IsNull() ? QString() : s->Fields(1)->AsString(),
                           s->Fields(3)->AsString()});
    }
    ConfigurarProgressoTotal(0, 0, L("Montando lista de duplicatas de Recebimentos..."));
    QVector<TnInsDuplicataSaiPgto> saidas;
    QVector<TnInsDuplicataEntPgto> entradas;
    for (r->First(); !r->Eof(); r->Next()) {
        const QString documento = r->Fields(1)->AsString().trimmed();
        // Dates, sequence and values are common to both sides of the receipt, so they are prepared
        // once and copied into the exit settlement and the client's entry settlement.
        TnInsDuplicataPgto base;
        base.DATALCTOFIS = base.DATAPGTO = r->Fields(2)->AsDate();
        base.SEQ = r->Fields(0)->AsInteger();
        base.VALORTARIFA = r->Fields(3)->AsDecimal();
        // The part to be given back does not settle the title: 110.00 received with 10.00 to
        // return counts as 100.00 paid.
        base.VALORPAGO = r->Fields(4)->AsDecimal() - r->Fields(5)->AsDecimal();
        base.VALORJUROS = r->Fields(6)->AsDecimal();
        base.VALORMULTA = r->Fields(7)->AsDecimal();
        base.VALORDESCONTO = r->Fields(8)->AsDecimal();
        const auto it = dupSai.constFind(documento);
        if (it == dupSai.constEnd()) {
            MsgTree(tmAviso, L("Recebimento nº ") + documento + L(" ") +
                                 L("não pode ser integrado com o módulo Fiscal pois a ") +
                                 L("Conta a Receber relacionada (nº ") + documento + L(" Cliente nº ") +
                                 r->Fields(11)->AsString() + L(") ") + L("deve ser lançada/exportada antes."));
        } else if (Nutil::VarToIntDef(it->Parcela.trimmed(), 0) >= 2) {
            // The highest parcel decides: "02" becomes 2 and is refused, "01" becomes 1 and "A",
            // which is not a number, becomes 0, and both of these go on. With several parcels the
            // receipt does not say which one it settles.
            MsgTree(tmAviso, L("Recebimento duplicata de saída ") + QString::number(it->Chave) +
                                 L(" não foi integrado, lançamento de múltiplas parcelas foi realizado de forma") +
                                 L(" manual no módulo Fiscal, deve conter apenas uma parcela. ") +
                                 L("Realize o ajuste das parcelas no módulo fiscal ou integre novamente o registro da "
                                   "duplicata. "));
        } else {
            TnInsDuplicataSaiPgto s;
            static_cast<TnInsDuplicataPgto &>(s) = base;
            s.CODIGOEMPRESA = FCodigoEmpresa;
            s.CODIGOESTAB = FCodigoEstab;
            s.CHAVEDUPLICATASAI = it->Chave;
            // Empty when the bill has no fiscal entry; further down this decides whether withheld
            // taxes are generated.
            s.CHAVELCTOFISSAI = it->ChaveLcto;
            s.NUMEROPARCELA = it->Parcela;
            s.NUMERODUPLICATASAI = NumeroDuplicata(documento);
            s.VALORPARCELA = r->Fields(9)->AsDecimal();
            // Same gross value rule as in ContasReceber, so that the withheld taxes are worked out
            // over the value recorded in the parcel.
            s.VALORBRUTO = documento.contains(u'-') ? s.VALORPARCELA : r->Fields(10)->AsDecimal();
            saidas.append(s);
        }
        const int empresaCli = r->Fields(13)->AsInteger(), estabCli = r->Fields(14)->AsInteger();
        const int pessoaEscrit = r->Fields(15)->IsNull() ? 0 : r->Fields(15)->AsInteger();
        // The client side is evaluated on its own, even if the exit side has just been refused,
        // because the two bills live in different companies.
        if (empresaCli > 0 && estabCli > 0 && pessoaEscrit > 0) {
            const QString parcela = r->Fields(12)->AsInteger() == 2 ? L("A") : L("01");
            const auto p = FParcelasEnt.constFind(ChaveParcela(empresaCli, estabCli, pessoaEscrit, documento, parcela));
            // A missing entry parcel is passed over without a notice.
            if (p != FParcelasEnt.constEnd()) {
                TnInsDuplicataEntPgto e;
                static_cast<TnInsDuplicataPgto &>(e) = base;
                e.CODIGOEMPRESA = empresaCli;
                e.CODIGOESTAB = estabCli;
                e.CODIGOPESSOA = pessoaEscrit;
                e.CHAVEDUPLICATAENT = p->Chave;
                e.NUMEROPARCELA = p->Parcela;
                e.NUMERODUPLICATAENT = NumeroDuplicata(documento);
                entradas.append(e);
            }
        }
    }
    TBlockCommand &b = *FBlocoComandoSQL;
    QList<NFiscal::TPagamentoDuplicataInfo> retidos;
    int manuais = 0;
    if (!saidas.isEmpty()) {
        ConfigurarProgressoTotal(0, 0, L("Validando duplicatas com lançamentos manuais de Recebimentos..."));
        manuais = ChecarManualSaiPgto(saidas, L("Recebimento"));
    }
    for (const TnInsDuplicataSaiPgto &s : std::as_const(saidas)) {
        Progresso().SetTextoTotal(L("Gerando baixa duplicata de conta receber: ") + s.NUMERODUPLICATASAI.trimmed());
        // Withheld tax payments of this settlement are removed before being generated again.
        // Parcel and sequence narrow the delete when they are known; with neither, it covers the
        // whole bill.
        QString ret = L("delete from LCTOFISSAIRETIDOPAGAMENTO where CODIGOEMPRESA = ? and CODIGOESTAB = ? and "
                        "CHAVEDUPLICATASAI = ?");
        QVariantList par{s.CODIGOEMPRESA, s.CODIGOESTAB, s.CHAVEDUPLICATASAI};
        if (!s.NUMEROPARCELA.isEmpty()) {
            ret += L(" and NUMEROPARCELA = ?");
            par << s.NUMEROPARCELA;
        }
        if (s.SEQ > 0) {
            ret += L(" and SEQDUPLICATA = ?");
            par << s.SEQ;
        }
        b.Add(ret, par);
        // The same sequence written by an earlier run is replaced. Settlements of other origins
        // are kept by the filter, and ChecarManualSaiPgto has already taken their counterparts out
        // of the list.
        b.Add(L("delete from DUPLICATASAIPGTO where CODIGOEMPRESA = ? and CODIGOESTAB = ? and trim(NUMERODUPLICATASAI) "
                "= ? and NUMEROPARCELA = ? and SEQ = ? and ORIGEMDADO = 3"),
              {s.CODIGOEMPRESA, s.CODIGOESTAB, s.NUMERODUPLICATASAI.trimmed(), s.NUMEROPARCELA, s.SEQ});
        b.Add(L("insert into DUPLICATASAIPGTO (CODIGOEMPRESA, CODIGOESTAB, CHAVEDUPLICATASAI, NUMEROPARCELA, SEQ, "
                "NUMERODUPLICATASAI, DATALCTOFIS, DATAPGTO, VALORTARIFA, VALORPAGO, VALORJUROS, VALORMULTA, "
                "VALORDESCONTO, CODIGOUSUARIO, DATAHORALCTOFIS, ORIGEMDADO) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                "?, ?, ?, ?, 3)"),
              {s.CODIGOEMPRESA, s.CODIGOESTAB, s.CHAVEDUPLICATASAI, s.NUMEROPARCELA, s.SEQ, s.NUMERODUPLICATASAI,
               s.DATALCTOFIS, s.DATAPGTO, Dv(s.VALORTARIFA), Dv(s.VALORPAGO), Dv(s.VALORJUROS), Dv(s.VALORMULTA),
               Dv(s.VALORDESCONTO), nDMConexao().CodigoUsuario(), FAgora});
        // Comes after the insert so that the sum of payments includes this one.
        b.Add(L("update DUPLICATASAIPARCELA set DATAHORALCTOFIS = ?, SITUACAO = %1 where CODIGOEMPRESA = ? and "
                "CODIGOESTAB = ? and CHAVEDUPLICATASAI = ? and NUMEROPARCELA = ?")
                  .arg(SitParcelaSai()),
              {FAgora, s.CODIGOEMPRESA, s.CODIGOESTAB, s.CHAVEDUPLICATASAI, s.NUMEROPARCELA});
        // Withheld taxes belong to a fiscal exit entry, so a bill without one is left out.
        if (!s.CHAVELCTOFISSAI.isEmpty())
            retidos.append({s.CODIGOEMPRESA, s.CODIGOESTAB, s.CHAVELCTOFISSAI.toLongLong(), s.CHAVEDUPLICATASAI,
                            s.NUMEROPARCELA, s.SEQ, s.DATAPGTO, s.VALORPAGO, s.VALORDESCONTO, s.VALORPARCELA,
                            s.VALORBRUTO});
    }
    // The generated commands join the block after the loop, behind the deletes of the old withheld
    // payments and the new settlements, and are executed with them.
    if (!retidos.isEmpty()) {
        Progresso().SetTextoTotal(L("Gerando recebimentos de impostos retidos..."));
        for (const TBlockCommand::TnComando &c :
             NFiscal::TnFisServicosRetidoDuplicataIntegracaoFin::GerarListaComandoPagamentoSaidaRetidos(retidos))
            b.Add(c.sql, c.params);
    }
    if (!entradas.isEmpty()) {
        ConfigurarProgressoTotal(0, 0, L("Validando duplicatas com lançamentos manuais de Contas Recebidas..."));
        // Adds to the count of the exit side instead of replacing it, because both go to Gravados
        // in one total.
        manuais += ChecarManualEntPgto(entradas, L("Recebidas"));
        for (const TnInsDuplicataEntPgto &e : std::as_const(entradas)) {
            Progresso().SetTextoTotal(L("Gerando duplicata para conta ") + L("Recebida") + L(": ") +
                                      e.NUMERODUPLICATAENT.trimmed());
            ComandosEntPgto(e);
        }
    }
    ExecutarBloco(L("Recebimentos"));
    // Taken after the manual rows were removed, so it counts settlements actually queued; one
    // receipt counts twice when the client's side is also settled.
    const qsizetype total = saidas.size() + entradas.size();
    Gravados(int(total), manuais);
    if (total == 0)
        MsgTree(tmAviso, L("Não há Recebimentos para integração."));
    else
        MsgTree(tmSucesso, QString::number(total) + L(" Recebimentos integradas com sucesso."));
}

QString TKalvoDpIntegrarDuplicatas::TextoConclusao(const TnResultadoExecucao &r) const
{
    // Passes on the rows found as manual in this run, so that the closing text can tell them apart
    // from new ones even though Gravados counted both as items.
    return nConclusaoComAnteriores(TnDMPowerParam::TextoConclusao(r), r, FJaGravados, L("nenhuma duplicata nova"));
}

KALVO_REGISTER_CLASS(TKalvoDpIntegrarDuplicatas);
