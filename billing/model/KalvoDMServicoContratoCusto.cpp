// Cost-centre splits of a service's revenue: per contract (SERVICOCONTRATOCUSTO) and per client
// (PESSOAFINCLIENTECUSTO).
#include "billing/model/KalvoDMServicoContratoCusto.h"

#include "framework/core/Action.h"
#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/Schema.h"

namespace
{

// clang-format off
TnTableDeclarer gServicoContratoCusto([] {
    // The key holds the cost centre too, so a service of a contract can be split among several
    // centres, with one row for each centre.
    return TnTableDef(L("SERVICOCONTRATOCUSTO"))
        .Integer(L("CODIGOESCRIT"), true)
        .Integer(L("CODIGOCLIENTE"), true)
        .SmallInt(L("CODIGOSERVICOESCRIT"), true)
        .BigInt(L("CODIGOCENTROCUSTO"), true)
        .Numeric(L("PERCENTUALCC"), 18, 2, true)
        .Key({L("CODIGOESCRIT"), L("CODIGOCLIENTE"), L("CODIGOSERVICOESCRIT"), L("CODIGOCENTROCUSTO")});
});

TnTableDeclarer gPessoaFinClienteCusto([] {
    // Without CODIGOESCRIT the split belongs to the client as a whole.
    // TKalvoDMPESSOAFINCLIENTECUSTO spreads a new row over the client's contracts in each office.
    return TnTableDef(L("PESSOAFINCLIENTECUSTO"))
        .Integer(L("CODIGOCLIENTE"), true)
        .SmallInt(L("CODIGOSERVICOESCRIT"), true)
        .BigInt(L("CODIGOCENTROCUSTO"), true)
        .Numeric(L("PERCENTUALCC"), 18, 2, true)
        .Key({L("CODIGOCLIENTE"), L("CODIGOSERVICOESCRIT"), L("CODIGOCENTROCUSTO")});
});
// clang-format on

} // namespace

namespace
{

// Tolerates a null field and ignores case, so field names can be compared whatever case the
// dataset gives them.
bool Eh(const TnField *f, const char *name)
{
    return f && f->FieldName().compare(L(name), Qt::CaseInsensitive) == 0;
}

// The limit in three places: the range of a single row, the remainder that is proposed and the sum
// of a service's split.
const Decimal kCem(100);

// Declares the fields both splits have in common. Each entity's Recurso adds its own group columns
// first and then calls this.
void CamposRateio(TnRecursoDM &r)
{
    r.Campo(L("CODIGOSERVICOESCRIT"))
        .Dicionario(L("CODIGOSERVICOESCRIT"))
        .Label(L("Serviço"))
        .Lookup(L("KalvoDCServicoEscrit"), L("CODIGOSERVICOESCRIT"), L("DESCRSERVICOESCRIT"));
    {
        TnCampoRecurso &c = r.Campo(L("CODIGOCENTROCUSTO"))
                                .Dicionario(L("FPRCODIGOCENTROCUSTO"))
                                .Label(L("Centro de Custo"))
                                .Lookup(L("nFprDCFprCentroCusto"), L("CODIGOCENTROCUSTO"), L("DESCRCENTROCUSTO"));
        c.Definicao.LinkLookupCadastro = L("nFprDMFprCentroCusto");
    }
    // The range runs from 0.01 to 100, so a zero split is refused. It bounds one row only: 70 and
    // 40 each fit it, and their sum of 110 is caught by ValidarDado.
    r.Campo(L("PERCENTUALCC"))
        .Dicionario(L("DICVALOR"))
        .Label(L("% Percentual"))
        .Formato(L("#,##0.00"))
        .Faixa(Decimal::Parse(u"0.01").ToVariant(), kCem.ToVariant());
}

// Takes the entity's resource by value and turns the copy into its browse, so table, fields and
// labels stay the same in both. `entidade` points back to the entity the browse belongs to.
TnRecursoDM Browse(TnRecursoDM r, const QString &entidade, const QString &indice)
{
    r.TipoForm = ntfConGrid;
    r.CadCons = entidade;
    r.nLogChanges = false;
    r.Indexs = {{L("Centro Custo"), indice}};
    return r;
}

} // namespace

// ---------------------------------------------------------------- rules

namespace KalvoCentroCusto
{

QString CentroCustoAnalitica()
{
    return L("O centro de custo informado deve ser analítico!");
}
QString MaximoPercentual()
{
    return L("A soma dos percentuais do serviço ultrapassa o máximo de 100%!");
}

bool Analitico(const QVariant &codigo, TnDMConexao *con)
{
    // A null code, or a schema without FPRCENTROCUSTO, counts as not analytic. ValidarDado then
    // refuses the row, so splits need the financial module's table.
    if (nValor::IsNull(codigo) || !TnSchema::Instance().Find(L("FPRCENTROCUSTO")))
        return false;
    const QVariant tipo =
        nDMSQLDataSet::PegarValorCampo(L("FPRCENTROCUSTO"), L("TIPOCENTROCUSTO"), L("CODIGOCENTROCUSTO = ?"),
                                       {nValor::AsInt64(codigo, L("CODIGOCENTROCUSTO"))}, con);
    // A null type also answers false; it is tested first so that AsInteger only gets a real value.
    return !nValor::IsNull(tipo) && nValor::AsInteger(tipo, L("TIPOCENTROCUSTO")) == 2;
}

bool EscritorioUsaCentroCusto(int codigoEscrit, TnDMConexao *con)
{
    // The schema is asked before the query, since naming a table or column it doesn't have would
    // fail. An office without this configuration simply counts as not using cost centres.
    const TnTableDef *cfg = TnSchema::Instance().Find(L("FPRCFGFINANCEIRO"));
    if (!cfg || !cfg->FindColumn(L("UTILCENTROCUSTOCTB")))
        return false;
    return nValor::AsString(nDMSQLDataSet::PegarValorCampo(L("FPRCFGFINANCEIRO"), L("UTILCENTROCUSTOCTB"),
                                                           L("CODIGOESCRIT = ?"), {codigoEscrit}, con))
               .trimmed() == L("1");
}

} // namespace KalvoCentroCusto

using namespace KalvoCentroCusto;

// ---------------------------------------------------------------- shared rules of the two splits

Decimal TKalvoDMRateioCentroCusto::SomaGravada(const QVariantList &grupo, const QVariant &servico) const
{
    // Builds the condition from the entity's group columns plus the service, e.g. "CODIGOESCRIT =
    // ? and CODIGOCLIENTE = ? and CODIGOSERVICOESCRIT = ?" for a contract. The values in `grupo`
    // must come in the order of CamposGrupo, because they are matched by position.
    QStringList cond;
    QVariantList params;
    const QStringList campos = CamposGrupo();
    for (int i = 0; i < campos.size(); ++i) {
        cond << campos.at(i) + L(" = ?");
        params << grupo.value(i);
    }
    cond << L("CODIGOSERVICOESCRIT = ?");
    params << servico;
    // Added row by row: each value arrives exact at the column's scale.
    Nutildb::TnSQLResult ds = Nutildb::AbrirSQL(
        L("select PERCENTUALCC from %1 where %2").arg(Recurso().Tabela, cond.join(L(" and "))), params, &Conexao());
    Decimal soma;
    for (ds->First(); !ds->Eof(); ds->Next())
        if (!ds->Fields(0)->IsNull())
            soma += ds->Fields(0)->AsDecimal();
    return soma;
}

// Reads the group from the current row and leaves the sum to SomaGravada. If a group column or the
// service is still null there is no split to look up, and the answer is zero without a query.
Decimal TKalvoDMRateioCentroCusto::SomaServico() const
{
    QVariantList grupo;
    for (const QString &c : CamposGrupo()) {
        if (Campo(c)->IsNull())
            return Decimal();
        grupo << Campo(c)->Value();
    }
    const TnField *servico = Campo(L("CODIGOSERVICOESCRIT"));
    return servico->IsNull() ? Decimal() : SomaGravada(grupo, servico->Value());
}

// Fills an empty percentage with what the stored rows leave over: with 60 stored for the service,
// 40 is proposed. It is called from several events, so it must do nothing when a percentage is
// already there; a typed value is never overwritten.
void TKalvoDMRateioCentroCusto::ProporPercentual()
{
    const TnDataSetState st = nClientDataSet()->State();
    TnField *percentual = Campo(L("PERCENTUALCC"));
    if ((st != dsInsert && st != dsEdit) || Campo(L("CODIGOSERVICOESCRIT"))->IsNull() || !percentual->IsNull())
        return;
    const Decimal resto = kCem - SomaServico();
    // Nothing left to split: the user types the percentage and the rules answer.
    if (resto.Sign() > 0)
        percentual->SetAsDecimal(resto);
}

void TKalvoDMRateioCentroCusto::ConfigurarAutoValor(TnField *sender)
{
    TnDMClientDataSet::ConfigurarAutoValor(sender);
    ProporPercentual();
}

void TKalvoDMRateioCentroCusto::ConfigurarCampo(TnField *sender)
{
    TnDMClientDataSet::ConfigurarCampo(sender);
    // The remainder depends on the service, so it can only be proposed once that field is filled.
    // The other fields don't trigger it.
    if (Eh(sender, "CODIGOSERVICOESCRIT"))
        ProporPercentual();
}

void TKalvoDMRateioCentroCusto::ValidarDado()
{
    TnDMClientDataSet::ValidarDado();
    if (!Analitico(Campo(L("CODIGOCENTROCUSTO"))->Value(), &Conexao()))
        throw EnException(CentroCustoAnalitica());
    // Last chance to fill the percentage before it is checked, for rows whose service was set
    // without passing through the field events.
    ProporPercentual();
    const TnField *percentual = Campo(L("PERCENTUALCC"));
    if (percentual->IsNull())
        return;
    // SomaServico reads the stored rows, which in an edit still include this row's old value, so
    // that value is taken out again. With 60 and 40 stored, changing 40 to 30 gives 100 + 30 - 40
    // = 90 and passes; changing it to 45 gives 105 and is refused. A total of exactly 100 is
    // allowed.
    Decimal total = SomaServico() + percentual->AsDecimal();
    if (nClientDataSet()->State() == dsEdit && !nValor::IsNull(percentual->OldValue()))
        total -= nValor::AsDecimal(percentual->OldValue(), L("PERCENTUALCC"));
    if (total > kCem)
        throw EnField(L("PERCENTUALCC"), MaximoPercentual());
}

void TKalvoDMRateioCentroCusto::nDataSetProviderBeforeUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source,
                                                                   TnDelta &delta, TnUpdateKind kind, bool &applied)
{
    TnDMClientDataSet::nDataSetProviderBeforeUpdateRecord(sender, source, delta, kind, applied);
    // The lock has to come before the row is written, so that the sum read afterwards already sees
    // what a concurrent writer has committed. A delete can only lower the sum and needs no lock.
    if (kind != ukDelete)
        BloquearGrupo(delta);
}

// The check of ValidarDado again, on the rows stored now, inside the write: another
// user may have stored a split of the same service since this row was checked.
void TKalvoDMRateioCentroCusto::nDataSetProviderAfterUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source,
                                                                  TnDelta &delta, TnUpdateKind kind)
{
    TnDMClientDataSet::nDataSetProviderAfterUpdateRecord(sender, source, delta, kind);
    if (kind == ukDelete)
        return;
    // The group comes from the delta being applied, not from the dataset's current row, which may
    // be a different one while several changes are written.
    QVariantList grupo;
    for (const QString &c : CamposGrupo())
        grupo << PegarValorDelta(delta, c);
    // The row is already stored here, so the sum includes its new value and, unlike in
    // ValidarDado, no old value is subtracted.
    if (SomaGravada(grupo, PegarValorDelta(delta, L("CODIGOSERVICOESCRIT"))) > kCem)
        throw EnField(L("PERCENTUALCC"), MaximoPercentual());
}

// ---------------------------------------------------------------- contract split

TnRecursoDM TKalvoDMSERVICOCONTRATOCUSTO::Recurso()
{
    TnRecursoDM r;
    r.Tabela = L("SERVICOCONTRATOCUSTO");
    r.Caption = L("Rateio Automático");
    r.TipoForm = ntfCadGrid;
    r.CadCons = L("KalvoDCSERVICOCONTRATOCUSTO");
    r.DefAdic.Ordem = L("CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, CODIGOCENTROCUSTO");
    r.Menu({7}, L("02 Movimentos\\"), L("Rateio Automático"));
    // Changes the menu entry that the Menu call just above has added, so it must stay right after
    // that call.
    r.DefAdic.Menus.last().criarMenu = false;
    r.Campo(L("CODIGOESCRIT")).Dicionario(L("CODIGOESCRIT")).Label(L("Escritório"));
    r.Campo(L("CODIGOCLIENTE")).Dicionario(L("CODIGOCLIENTE")).Label(L("Cliente")).Oculto();
    CamposRateio(r);
    // The splits and their browses are free of user rights.
    r.SemControleDireito();
    return r;
}

QStringList TKalvoDMSERVICOCONTRATOCUSTO::CamposGrupo() const
{
    return {L("CODIGOESCRIT"), L("CODIGOCLIENTE")};
}

void TKalvoDMSERVICOCONTRATOCUSTO::BloquearGrupo(const TnDelta &delta)
{
    // Assigning DIAVCTO to itself changes no data; the update is there for the row lock, which
    // lasts until the transaction ends. The contract row is the common point for all splits of
    // that contract.
    Nutildb::ExecutarSQLDireto(
        L("update SERVICOCONTRATO set DIAVCTO = DIAVCTO where CODIGOESCRIT = ? and CODIGOCLIENTE = ?"),
        {PegarValorDelta(delta, L("CODIGOESCRIT")), PegarValorDelta(delta, L("CODIGOCLIENTE"))}, &Conexao());
}

void TKalvoDMSERVICOCONTRATOCUSTO::ValidarDado()
{
    TKalvoDMRateioCentroCusto::ValidarDado();
    const TnField *escrit = Campo(L("CODIGOESCRIT"));
    // Only a warning: the row is still accepted. It comes after the base rules, so it is shown
    // only for a row that passed them, and only in interactive use.
    if (Interativo() && !escrit->IsNull() && !EscritorioUsaCentroCusto(escrit->AsInteger(), &Conexao()))
        Ndialogs::nShowMessage(L("Escritório não está configurado para utilizar centro de custo contábil..."));
}

KALVO_REGISTER_CLASS(TKalvoDMSERVICOCONTRATOCUSTO);

TnRecursoDM TKalvoDCSERVICOCONTRATOCUSTO::Recurso()
{
    return Browse(TKalvoDMSERVICOCONTRATOCUSTO::Recurso(), L("KalvoDMSERVICOCONTRATOCUSTO"),
                  L("CODIGOESCRIT;CODIGOCLIENTE;CODIGOCENTROCUSTO"));
}

KALVO_REGISTER_CLASS(TKalvoDCSERVICOCONTRATOCUSTO);

// ---------------------------------------------------------------- client split

TnRecursoDM TKalvoDMPESSOAFINCLIENTECUSTO::Recurso()
{
    TnRecursoDM r;
    r.Tabela = L("PESSOAFINCLIENTECUSTO");
    r.Caption = L("Centro de Custos");
    r.TipoForm = ntfCadGrid;
    r.CadCons = L("KalvoDCPESSOAFINCLIENTECUSTO");
    r.DefAdic.Ordem = L("CODIGOCLIENTE, CODIGOSERVICOESCRIT, CODIGOCENTROCUSTO");
    r.Menu({7}, L("02 Movimentos\\"), L("Centro de Custos"));
    r.DefAdic.Menus.last().criarMenu = false;
    r.Campo(L("CODIGOCLIENTE")).Dicionario(L("CODIGOCLIENTE")).Label(L("Cliente")).Oculto();
    CamposRateio(r);
    // The splits and their browses are free of user rights.
    r.SemControleDireito();
    return r;
}

QStringList TKalvoDMPESSOAFINCLIENTECUSTO::CamposGrupo() const
{
    // With the client as the only group column, the inherited checks add up the client's own
    // split, whatever the office.
    return {L("CODIGOCLIENTE")};
}

void TKalvoDMPESSOAFINCLIENTECUSTO::BloquearGrupo(const TnDelta &delta)
{
    // Same technique as in the contract split: SEQUENCIA keeps its value and the client's row is
    // locked. The client's code is matched against CODIGOPESSOAFIN.
    Nutildb::ExecutarSQLDireto(L("update PESSOAFINANCEIRO set SEQUENCIA = SEQUENCIA where CODIGOPESSOAFIN = ?"),
                               {PegarValorDelta(delta, L("CODIGOCLIENTE"))}, &Conexao());
}

// Client splits are only added here; changing them goes through the contracts' splits.
void TKalvoDMPESSOAFINCLIENTECUSTO::nClientDataSetBeforeEdit()
{
    TKalvoDMRateioCentroCusto::nClientDataSetBeforeEdit();
    throw EnException(
        L("Para realizar operações de alteração/exclusão acesse: Cadastros \\ Clientes / Contratos Clientes."));
}

void TKalvoDMPESSOAFINCLIENTECUSTO::nClientDataSetBeforeDelete()
{
    TKalvoDMRateioCentroCusto::nClientDataSetBeforeDelete();
    throw EnException(
        L("Para realizar operações de alteração/exclusão acesse: Cadastros \\ Clientes / Contratos Clientes."));
}

// A new client split goes at once into every contract of the client (every office),
// in the same write; a contract whose split of the service would pass 100% refuses it.
void TKalvoDMPESSOAFINCLIENTECUSTO::nDataSetProviderAfterUpdateRecord(TnDataSetProvider *sender,
                                                                      TnClientDataSet *source, TnDelta &delta,
                                                                      TnUpdateKind kind)
{
    // The base checks the client's own split first, so a row that already breaks the 100% there is
    // never copied to the contracts.
    TKalvoDMRateioCentroCusto::nDataSetProviderAfterUpdateRecord(sender, source, delta, kind);
    if (kind != ukInsert)
        return;
    const QVariant cliente = PegarValorDelta(delta, L("CODIGOCLIENTE"));
    const QVariant servico = PegarValorDelta(delta, L("CODIGOSERVICOESCRIT"));
    const QVariant centro = PegarValorDelta(delta, L("CODIGOCENTROCUSTO"));
    // Locks all contracts of the client before their splits are touched. It is the same row that
    // BloquearGrupo of the contract split locks, so a user saving a split directly in one of these
    // contracts has to wait, or is waited for.
    Nutildb::ExecutarSQLDireto(L("update SERVICOCONTRATO set DIAVCTO = DIAVCTO where CODIGOCLIENTE = ?"), {cliente},
                               &Conexao());
    // The percentage is read back from the client row just stored, and the join yields one new row
    // for each contract of the client. A client without contracts gets none, and the checks below
    // then have nothing new to refuse.
    Nutildb::ExecutarSQLDireto(
        L("insert into SERVICOCONTRATOCUSTO (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, CODIGOCENTROCUSTO, "
          "PERCENTUALCC) "
          "select SC.CODIGOESCRIT, SC.CODIGOCLIENTE, PC.CODIGOSERVICOESCRIT, PC.CODIGOCENTROCUSTO, PC.PERCENTUALCC "
          "from SERVICOCONTRATO SC join PESSOAFINCLIENTECUSTO PC on PC.CODIGOCLIENTE = SC.CODIGOCLIENTE "
          "where PC.CODIGOCLIENTE = ? and PC.CODIGOSERVICOESCRIT = ? and PC.CODIGOCENTROCUSTO = ?"),
        {cliente, servico, centro}, &Conexao());
    Nutildb::TnSQLResult ds =
        Nutildb::AbrirSQL(L("select CODIGOESCRIT, PERCENTUALCC from SERVICOCONTRATOCUSTO where CODIGOCLIENTE = ? and "
                            "CODIGOSERVICOESCRIT = ? order by CODIGOESCRIT"),
                          {cliente, servico}, &Conexao());
    // One query brings the service's rows of all offices, and the map adds them up per office. If
    // office 1 had 70 and office 2 had 80, a new split of 30 gives 100 and 110: office 1 passes
    // and office 2 raises the error. The map is ordered by office code, so the lowest office over
    // the limit is the one named.
    QMap<int, Decimal> porEscritorio;
    for (ds->First(); !ds->Eof(); ds->Next())
        if (!ds->Fields(1)->IsNull())
            porEscritorio[ds->Fields(0)->AsInteger()] += ds->Fields(1)->AsDecimal();
    for (auto it = porEscritorio.cbegin(); it != porEscritorio.cend(); ++it)
        if (it.value() > kCem)
            throw EnField(L("PERCENTUALCC"), MaximoPercentual() + L(" (contrato do escritório %1)").arg(it.key()));
}

KALVO_REGISTER_CLASS(TKalvoDMPESSOAFINCLIENTECUSTO);

TnRecursoDM TKalvoDCPESSOAFINCLIENTECUSTO::Recurso()
{
    return Browse(TKalvoDMPESSOAFINCLIENTECUSTO::Recurso(), L("KalvoDMPESSOAFINCLIENTECUSTO"),
                  L("CODIGOCLIENTE;CODIGOCENTROCUSTO"));
}

KALVO_REGISTER_CLASS(TKalvoDCPESSOAFINCLIENTECUSTO);
