// Tax control: taxes a company owes (IMPOSTOCONTROLE) and their payments (IMPOSTOBAIXA).
#include "billing/model/KalvoDMImpostoControle.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/Schema.h"

namespace
{

// clang-format off
// STATUSIMPOSTO: 1 open, 2 partly paid, 3 paid; kept by the payment entity.
TnTableDeclarer gImpostoControle([] {
    // VALORIMPOSTO keeps two decimals, as does the payment value in IMPOSTOBAIXA, so paid and owed
    // amounts compare exactly. A new row starts with status 1, which is also what StatusImposto
    // answers for a tax without payments. CODIGOESTAB is the one business column besides the note
    // that may be null, so readers must cope with a tax without an establishment.
    return TnTableDef(L("IMPOSTOCONTROLE"))
        .Integer(L("CHAVECONTROLEIMPOSTO"), true)
        .SmallInt(L("CODIGOEMPRESA"), true)
        .SmallInt(L("CODIGOESTAB"))
        .Integer(L("CODIGOIMPOSTO"), true)
        .SmallInt(L("VARIACAOIMPOSTO"), true)
        .Date(L("DATAINICIALAPURACAO"), true)
        .Date(L("DATAFINALAPURACAO"), true)
        .Date(L("DATAVCTOIMPOSTO"), true)
        .Numeric(L("VALORIMPOSTO"), 18, 2, true)
        .SmallInt(L("STATUSIMPOSTO"), true).Default(L("1"))
        .String(L("OBSERVIMPOSTOCONTROLE"), 50)
        .SmallInt(L("CODIGOUSUARIO"), true)
        .DateTime(L("DATAHORALCTO"), true)
        .SmallInt(L("ORIGEMDADO"), true)
        .Key({L("CHAVECONTROLEIMPOSTO")});
});

TnTableDeclarer gImpostoBaixa([] {
    // A payment is identified by its tax plus a sequence, so one tax can have several payments and
    // each of them counts towards its status.
    return TnTableDef(L("IMPOSTOBAIXA"))
        .Integer(L("CHAVECONTROLEIMPOSTO"), true)
        .SmallInt(L("SEQIMPOSTOBAIXA"), true)
        .Date(L("DATAPGTOIMPOSTO"), true)
        .Numeric(L("VALORPGTOIMPOSTO"), 18, 2, true)
        .String(L("OBSERVIMPOSTOBAIXA"), 50)
        .SmallInt(L("CODIGOUSUARIO"), true)
        .DateTime(L("DATAHORALCTO"), true)
        .SmallInt(L("ORIGEMDADO"), true)
        .Key({L("CHAVECONTROLEIMPOSTO"), L("SEQIMPOSTOBAIXA")});
});
// clang-format on

} // namespace

namespace
{

// Field names are compared without regard to case, and a null field simply answers false, so
// callers may pass an event's sender unchecked.
bool Eh(const TnField *f, const char *name)
{
    return f && f->FieldName().compare(L(name), Qt::CaseInsensitive) == 0;
}

// The record stamps are the framework's: hidden, never typed.
void CamposCarimbo(TnRecursoDM &r)
{
    r.Campo(L("CODIGOUSUARIO")).Dicionario(L("CODIGOUSUARIO")).Oculto();
    r.Campo(L("DATAHORALCTO")).Label(L("Lançamento")).Oculto();
    r.Campo(L("ORIGEMDADO")).Dicionario(L("ORIGEMDADO")).Oculto();
}

// Called after the base DepoisConfigurar in both entities, on the same three stamp columns that
// CamposCarimbo hides.
void CarimboSomenteLeitura(TnDMClientDataSet &dm)
{
    for (const char *f : {"CODIGOUSUARIO", "DATAHORALCTO", "ORIGEMDADO"})
        dm.EdReadOnlyField(L(f), true);
}

// Code and name as the payment form shows them: "0012 Name"; empty without a name.
QString CodigoENome(const QVariant &codigo, const QVariant &nome)
{
    // A missing name blanks the whole text, code included: code 12 with "Name" gives "0012 Name",
    // but a code whose name was not found shows nothing.
    const QString n = nValor::AsString(nome).trimmed();
    if (n.isEmpty() || nValor::IsNull(codigo))
        return QString();
    return Nutil::PreencherEsquerda(nValor::AsString(codigo).trimmed(), 4, u'0') + u' ' + n;
}

// "##,###,##0.00": thousands with ".", two decimals after ",".
QString FormatarValor(const Decimal &v)
{
    // The sign is taken off before grouping and put back at the end; left in, "-123456" would be
    // grouped as "-.123.456".
    QString t = v.Abs().ToString(2);
    const qsizetype ponto = t.indexOf(u'.');
    QString inteiro = t.left(ponto);
    const QString fracao = t.mid(ponto + 1);
    // Separators go in from right to left, so the positions still to be visited do not shift:
    // "1234567" becomes "1234.567" at 4, then "1.234.567" at 1. Stopping at 0 keeps "123" from
    // getting a leading point.
    for (qsizetype i = inteiro.size() - 3; i > 0; i -= 3)
        inteiro.insert(i, u'.');
    return (v.Sign() < 0 ? L("-") : QString()) + inteiro + u',' + fracao;
}

QString DataTexto(const QVariant &v)
{
    return nValor::IsNull(v) ? QString() : nValor::AsDate(v, QString()).toString(L("dd/MM/yyyy"));
}

} // namespace

// ---------------------------------------------------------------- rules

namespace KalvoImpostoControle
{

int StatusImposto(const Decimal &pago, const Decimal &valor)
{
    // This test comes first, so a tax of value 0 with nothing paid stays open instead of counting
    // as paid. For a value of 100.00, a sum of 0 gives 1, 40.00 gives 2, and 100.00 or 120.00
    // gives 3.
    if (pago.Sign() <= 0)
        return 1;
    return pago < valor ? 2 : 3;
}

Decimal TotalPago(int chave, TnDMConexao *con)
{
    // Added row by row: each value arrives exact at the column's scale.
    Nutildb::TnSQLResult ds =
        Nutildb::AbrirSQL(L("select VALORPGTOIMPOSTO from IMPOSTOBAIXA where CHAVECONTROLEIMPOSTO = ?"), {chave}, con);
    Decimal total;
    // Null values are skipped, and a tax without payments leaves the total at 0.
    for (ds->First(); !ds->Eof(); ds->Next())
        if (!ds->Fields(0)->IsNull())
            total += ds->Fields(0)->AsDecimal();
    return total;
}

int AtualizarStatusImposto(int chave, TnDMConexao *con)
{
    // Setting the status to itself changes nothing but makes the database lock the tax row until
    // the transaction ends. It has to run before the payments are read: if the sum came first, two
    // simultaneous payments could each miss the other and store a status that is too low.
    Nutildb::ExecutarSQLDireto(
        L("update IMPOSTOCONTROLE set STATUSIMPOSTO = STATUSIMPOSTO where CHAVECONTROLEIMPOSTO = ?"), {chave}, con);
    const Decimal pago = TotalPago(chave, con);
    // With nothing paid the status is 1 whatever the tax is worth, so its value is read only when
    // there is a positive sum.
    int status = 1;
    if (pago.Sign() > 0) {
        const QVariant valor = nDMSQLDataSet::PegarValorCampo(L("IMPOSTOCONTROLE"), L("VALORIMPOSTO"),
                                                              L("CHAVECONTROLEIMPOSTO = ?"), {chave}, con);
        // A null value counts as 0, so any positive payment then makes the tax fully paid (3).
        status = StatusImposto(pago, nValor::IsNull(valor) ? Decimal() : nValor::AsDecimal(valor, L("VALORIMPOSTO")));
    }
    Nutildb::ExecutarSQLDireto(L("update IMPOSTOCONTROLE set STATUSIMPOSTO = ? where CHAVECONTROLEIMPOSTO = ?"),
                               {status, chave}, con);
    return status;
}

} // namespace KalvoImpostoControle

using namespace KalvoImpostoControle;

// ---------------------------------------------------------------- taxes

TnRecursoDM TKalvoDMImpostoControle::Recurso()
{
    TnRecursoDM r;
    r.Tabela = L("IMPOSTOCONTROLE");
    r.Caption = L("Lançamento Impostos");
    r.CadCons = L("KalvoDCImpostoControle");
    r.Relatorios = {L("KalvoRRDebitoCliente"), L("KalvoRRDebitoImposto")};
    r.DefAdic.Ordem = L("ChaveControleImposto");
    r.Menu({7}, L("02 Movimentos\\01 Controle Impostos"), L("Lançamento Impostos"), 30);
    {
        TnCampoRecurso &c = r.Campo(L("CHAVECONTROLEIMPOSTO"))
                                .Label(L("Chave Imposto"))
                                .Dicionario(L("CHAVECONTROLEIMPOSTO"))
                                .AutoIncrementar()
                                .Faixa(1, 999999999);
        c.ConstraintErrorMessage = L("Chave do controle de impostos inválido!");
    }
    r.Campo(L("CODIGOEMPRESA"))
        .Label(L("Empresa"))
        .Dicionario(L("CODIGOEMPRESA"))
        .Lookup(L("TnMobDCEmpresaGrupo"), L("CODIGOEMPRESA"), L("NOMEEMPRESA"));
    {
        // The establishment is looked up by company and code together, because its code alone does
        // not identify it; the link fields below name the same pair in the same order.
        TnCampoRecurso &c = r.Campo(L("CODIGOESTAB"))
                                .Label(L("Estabelecimento"))
                                .Dicionario(L("CODIGOESTAB"))
                                .Lookup(L("TnMobDCEstab"), L("CODIGOEMPRESA;CODIGOESTAB"), L("NOMEESTAB"));
        c.Definicao.LinkKeyFields = L("CODIGOEMPRESA;CODIGOESTAB");
    }
    {
        TnCampoRecurso &c = r.Campo(L("CODIGOIMPOSTO"))
                                .Label(L("Imposto"))
                                .Dicionario(L("CODIGOIMPOSTO"))
                                .Lookup(L("DrunvelDCImposto"), L("CODIGOIMPOSTO"), L("DESCRIMPOSTO"))
                                .Faixa(1, 999999999);
        c.ConstraintErrorMessage = L("Código do imposto inválido!");
        c.Definicao.LinkLookupCadastro = L("DrunvelDMImposto");
    }
    {
        TnCampoRecurso &c = r.Campo(L("VARIACAOIMPOSTO")).Label(L("Variação Imposto")).Dicionario(L("VARIACAOIMPOSTO"));
        // A variation has meaning only within its tax, so the link carries both codes.
        c.Definicao.LinkKeyFields = L("CODIGOIMPOSTO;VARIACAOIMPOSTO");
    }
    r.Campo(L("DATAINICIALAPURACAO")).Label(L("Data Inicial Apuração")).Controle(ntcActData);
    r.Campo(L("DATAFINALAPURACAO")).Label(L("Data Final Apuração")).Controle(ntcActData);
    r.Campo(L("DATAVCTOIMPOSTO")).Label(L("Data Vencimento")).Controle(ntcActData);
    r.Campo(L("VALORIMPOSTO")).Label(L("Valor")).Formato(L("#,##0.00"));
    // The stored numbers are those StatusImposto answers, and InformacoesImposto repeats the same
    // captions by position; a new status has to be added in all three places.
    r.Campo(L("STATUSIMPOSTO"))
        .Label(L("Situação"))
        .Padrao(L("1"))
        .Combo({L("Aberto=1"), L("Parcial=2"), L("Total=3")});
    r.Campo(L("OBSERVIMPOSTOCONTROLE")).Label(L("Observação"));
    CamposCarimbo(r);
    return r;
}

void TKalvoDMImpostoControle::DepoisConfigurar(TnFormModel &form)
{
    // The base configuration runs first, and the read-only marks are then set on the fields it
    // leaves configured.
    TnDMClientDataSet::DepoisConfigurar(form);
    // The status follows the payments; it is shown, never typed.
    EdReadOnlyField(L("STATUSIMPOSTO"), true);
    CarimboSomenteLeitura(*this);
}

void TKalvoDMImpostoControle::ValidarDado()
{
    // The base checks run first; the date rules below skip a null date rather than report it.
    TnDMClientDataSet::ValidarDado();
    const TnField *inicial = Campo(L("DATAINICIALAPURACAO"));
    const TnField *final_ = Campo(L("DATAFINALAPURACAO"));
    const TnField *vcto = Campo(L("DATAVCTOIMPOSTO"));
    // Equal dates pass both rules: a period from 01/03 to 31/03 due on 31/03 is accepted, while
    // the same period due on 30/03 is refused on the due date.
    if (!inicial->IsNull() && !final_->IsNull() && inicial->AsDate() > final_->AsDate())
        throw EnField(L("DATAFINALAPURACAO"), KalvoSDataApuracao());
    if (!final_->IsNull() && !vcto->IsNull() && final_->AsDate() > vcto->AsDate())
        throw EnField(L("DATAVCTOIMPOSTO"), KalvoSDataVCtoImposto());
}

KALVO_REGISTER_CLASS(TKalvoDMImpostoControle);

TnRecursoDM TKalvoDCImpostoControle::Recurso()
{
    // The browse starts from the entity's resource, so a field added there shows up here too; only
    // what differs is changed below.
    TnRecursoDM r = TKalvoDMImpostoControle::Recurso();
    r.TipoForm = ntfConGrid;
    r.CadCons = L("KalvoDMImpostoControle");
    r.nLogChanges = false;
    r.Relatorios.clear();
    // The entity's menus are dropped before the browse adds its own, so last() on the following
    // lines is the entry just added.
    r.DefAdic.Menus.clear();
    r.Menu({7}, L("02 Movimentos\\01 Controle Impostos\\00 Consultas"), L("Pagamentos Impostos"), 10);
    r.DefAdic.Menus.last().criarMenu = false;
    // The copied key field still carries the entity's auto-increment, which is switched off for
    // the browse.
    for (TnCampoRecurso &c : r.Campos)
        c.Definicao.AutoIncrementar = false;
    return r;
}

KALVO_REGISTER_CLASS(TKalvoDCImpostoControle);

// ---------------------------------------------------------------- payments

TnRecursoDM TKalvoDMImpostoBaixa::Recurso()
{
    TnRecursoDM r;
    r.Tabela = L("IMPOSTOBAIXA");
    r.Caption = L("Recebimentos Impostos");
    r.CadCons = L("KalvoDCImpostoBaixa");
    r.Relatorios = {L("KalvoRRCreditoCliente"), L("KalvoRRCreditoImposto")};
    r.DefAdic.Ordem = L("ChaveControleImposto,SeqImpostoBaixa");
    r.Menu({7}, L("02 Movimentos\\03 Controle Impostos"), L("Recebimentos Impostos"), 31);
    // The exit handler is given by name as text, so renaming the method in the class requires the
    // same change here; the compiler does not check it.
    r.Campo(L("CHAVECONTROLEIMPOSTO"))
        .Label(L("Chave"))
        .Dicionario(L("CHAVECONTROLEIMPOSTO"))
        .Lookup(L("KalvoDCImpostoControle"), L("CHAVECONTROLEIMPOSTO"), L("CHAVECONTROLEIMPOSTO"))
        .AoSair(L("nClientDataSetCHAVECONTROLEIMPOSTODefIntExit"));
    r.Campo(L("SEQIMPOSTOBAIXA")).Label(L("Sequência")).Dicionario(L("SEQSMALLINT")).AutoIncrementar();
    r.Campo(L("DATAPGTOIMPOSTO")).Label(L("Data Pagamento")).Controle(ntcActData);
    r.Campo(L("VALORPGTOIMPOSTO")).Label(L("Valor")).Formato(L("#,##0.00"));
    r.Campo(L("OBSERVIMPOSTOBAIXA")).Label(L("Observação"));
    CamposCarimbo(r);
    return r;
}

void TKalvoDMImpostoBaixa::DepoisConfigurar(TnFormModel &form)
{
    TnDMClientDataSet::DepoisConfigurar(form);
    CarimboSomenteLeitura(*this);
    // Fills the display once when the form is configured, so an already selected tax shows before
    // any field changes.
    InserirValores();
}

void TKalvoDMImpostoBaixa::ConfigurarCampo(TnField *sender)
{
    TnDMClientDataSet::ConfigurarCampo(sender);
    // The display depends on the tax key alone. A change to another field does not query the
    // database again, while a null sender refreshes it as a key change does.
    if (!sender || Eh(sender, "CHAVECONTROLEIMPOSTO"))
        InserirValores();
}

// Only taxes not fully paid are offered.
void TKalvoDMImpostoBaixa::FiltroLookup(const QString &campo, QString &condicao, QVariantList &params)
{
    TnDMClientDataSet::FiltroLookup(campo, condicao, params);
    if (campo.compare(L("CHAVECONTROLEIMPOSTO"), Qt::CaseInsensitive) != 0)
        return;
    // The base may already have put a condition there, so this one is joined to it: "X = 1"
    // becomes "X = 1 and STATUSIMPOSTO <> 3". It uses no placeholder, so the parameter list stays
    // in step with the text.
    if (!condicao.trimmed().isEmpty())
        condicao += L(" and ");
    condicao += L("STATUSIMPOSTO <> 3");
}

void TKalvoDMImpostoBaixa::nClientDataSetCHAVECONTROLEIMPOSTODefIntExit()
{
    TnField *chave = Campo(L("CHAVECONTROLEIMPOSTO"));
    // An empty key is refused in every state, before the test for a new record.
    if (chave->IsNull())
        throw EnField(L("CHAVECONTROLEIMPOSTO"), KalvoSChaveImpostoControleNull());
    // When a stored payment is edited, its own amount is already in the total, so going on would
    // refuse a fully paid tax and would overwrite the date and value on record.
    if (nClientDataSet()->State() != dsInsert)
        return;
    // Two columns are asked for at once, so the answer is read as a list: value at 0, due date at
    // 1.
    const QVariant linha =
        nDMSQLDataSet::PegarValorCampo(L("IMPOSTOCONTROLE"), L("VALORIMPOSTO, DATAVCTOIMPOSTO"),
                                       L("CHAVECONTROLEIMPOSTO = ?"), {chave->AsInteger()}, &Conexao());
    const QVariantList valores = linha.toList();
    const Decimal valor = valores.isEmpty() || nValor::IsNull(valores.at(0))
                              ? Decimal()
                              : nValor::AsDecimal(valores.at(0), L("VALORIMPOSTO"));
    const Decimal pago = TotalPago(chave->AsInteger(), &Conexao());
    // An empty answer counts as value 0, so with nothing paid it is refused here as well.
    if (!(valor > pago))
        throw EnField(L("CHAVECONTROLEIMPOSTO"), KalvoSImpostoPago());
    if (valores.size() > 1 && !nValor::IsNull(valores.at(1)))
        Campo(L("DATAPGTOIMPOSTO"))->SetValue(valores.at(1));
    // Proposes what is still owed: a tax of 1000.00 with 350.00 paid gets 650.00.
    Campo(L("VALORPGTOIMPOSTO"))->SetAsDecimal(valor - pago);
}

void TKalvoDMImpostoBaixa::nDataSetProviderAfterUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source,
                                                             TnDelta &delta, TnUpdateKind kind)
{
    // The recalculation waits until the record has been written, so that TotalPago, reading on the
    // same connection, sees it. The kind of update is not tested: an inserted, changed or deleted
    // payment recomputes the status alike.
    TnDMClientDataSet::nDataSetProviderAfterUpdateRecord(sender, source, delta, kind);
    const QVariant chave = PegarValorDelta(delta, L("CHAVECONTROLEIMPOSTO"));
    if (!nValor::IsNull(chave))
        AtualizarStatusImposto(nValor::AsInteger(chave, L("CHAVECONTROLEIMPOSTO")), &Conexao());
}

QList<QPair<QString, QString>> TKalvoDMImpostoBaixa::InformacoesImposto() const
{
    QList<QPair<QString, QString>> out;
    QVariantList v;
    // With the dataset closed or the key empty, the list stays empty and every caption comes out
    // with a blank text, so the form always gets the same nine lines.
    const TnField *chave = nClientDataSet()->Active() ? Campo(L("CHAVECONTROLEIMPOSTO")) : nullptr;
    if (chave && !chave->IsNull())
        v = nDMSQLDataSet::PegarValorCampo(
                L("IMPOSTOCONTROLE"),
                L("CODIGOEMPRESA, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATAINICIALAPURACAO, "
                  "DATAFINALAPURACAO, DATAVCTOIMPOSTO, VALORIMPOSTO, STATUSIMPOSTO"),
                L("CHAVECONTROLEIMPOSTO = ?"), {chave->AsInteger()}, &Conexao())
                .toList();
    // Values are read by their position in the select above, so a column inserted in the middle
    // shifts the later ones. A position beyond the list answers null.
    const auto at = [&](int i) { return i < v.size() ? v.at(i) : QVariant(); };
    // Any null key answers null without a query, as for a tax without an establishment;
    // CodigoENome then leaves the text blank.
    const auto nome = [&](const char *tabela, const char *coluna, const char *cond, const QVariantList &chaves) {
        for (const QVariant &k : chaves)
            if (nValor::IsNull(k))
                return QVariant();
        return nDMSQLDataSet::PegarValorCampo(L(tabela), L(coluna), L(cond), chaves, &Conexao());
    };
    out << qMakePair(L("Empresa"), CodigoENome(at(0), nome("EMPRESA", "NOMEEMPRESA", "CODIGOEMPRESA = ?", {at(0)})));
    out << qMakePair(L("Filial"), CodigoENome(at(1), nome("ESTAB", "NOMEESTAB", "CODIGOEMPRESA = ? and CODIGOESTAB = ?",
                                                          {at(0), at(1)})));
    out << qMakePair(L("Imposto"),
                     CodigoENome(at(2), nome("IMPOSTO", "DESCRIMPOSTO", "CODIGOIMPOSTO = ? and VARIACAOIMPOSTO = ?",
                                             {at(2), at(3)})));
    out << qMakePair(L("Variação"), nValor::IsNull(at(3)) ? QString() : nValor::AsString(at(3)).trimmed());
    out << qMakePair(L("Data Inicial Apuração"), DataTexto(at(4)));
    out << qMakePair(L("Data Final Apuração"), DataTexto(at(5)));
    out << qMakePair(L("Data Vencimento"), DataTexto(at(6)));
    const Decimal valor = nValor::IsNull(at(7)) ? Decimal() : nValor::AsDecimal(at(7), L("VALORIMPOSTO"));
    // A value of 0 is shown blank, the same as a missing one.
    out << qMakePair(L("Valor Imposto"), valor.IsZero() ? QString() : FormatarValor(valor));
    // Position 0 is the blank text for a null status, so the stored 1, 2 and 3 index the list
    // directly; a number outside it also shows blank.
    static const QStringList situacoes = {QString(), L("Aberto"), L("Parcial"), L("Total")};
    const int status = nValor::IsNull(at(8)) ? 0 : nValor::AsInteger(at(8), L("STATUSIMPOSTO"));
    out << qMakePair(L("Situação"), status >= 0 && status < situacoes.size() ? situacoes.at(status) : QString());
    return out;
}

QStringList TKalvoDMImpostoBaixa::InformacoesTexto() const
{
    QStringList out;
    // Gives lines such as "Situação=Parcial", from the stored display and without a new query.
    for (const auto &[caption, texto] : FInformacoes)
        out << caption + u'=' + texto;
    return out;
}

// The display exists only on a form.
void TKalvoDMImpostoBaixa::InserirValores()
{
    if (Form())
        FInformacoes = InformacoesImposto();
}

KALVO_REGISTER_CLASS(TKalvoDMImpostoBaixa);

TnRecursoDM TKalvoDCImpostoBaixa::Recurso()
{
    TnRecursoDM r = TKalvoDMImpostoBaixa::Recurso();
    r.TipoForm = ntfConGrid;
    r.CadCons = L("KalvoDMImpostoBaixa");
    r.nLogChanges = false;
    r.OrdemCaption = L("Recebimentos Clientes");
    r.Relatorios.clear();
    r.Indexs = {{L("Recebimentos Clientes"), L("CHAVECONTROLEIMPOSTO")}};
    r.DefAdic.Menus.clear();
    r.Menu({7}, L("02 Movimentos\\03 Controle Impostos\\00 Consultas"), L("Recebimentos Clientes"), 11);
    r.DefAdic.Menus.last().criarMenu = false;
    // The copied key field names an exit handler that only the payment entity declares, so the
    // browse clears it along with the auto-increment.
    for (TnCampoRecurso &c : r.Campos) {
        c.Definicao.AutoIncrementar = false;
        c.Definicao.OnExit.clear();
    }
    return r;
}

KALVO_REGISTER_CLASS(TKalvoDCImpostoBaixa);
