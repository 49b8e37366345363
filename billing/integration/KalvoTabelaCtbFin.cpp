// The accounting tables of billing and their links to services, plan accounts and cash accounts.
#include "billing/integration/KalvoTabelaCtbFin.h"

#include "billing/model/KalvoMensagens.h"
#include "framework/core/Exceptions.h"
#include "framework/core/GlobalValues.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/Connection.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/Schema.h"
#include "framework/modules/FormModel.h"
#include "framework/modules/MacrosComplemento.h"

using namespace KalvoMensagens;

namespace
{

// clang-format off
TnTableDeclarer declTabelaCtbFin([] {
    // The key pairs office and code, so code 5 can exist once in each office, with its own
    // history, complement and account. A code alone does not identify a row; links to this table
    // must carry the office too.
    return TnTableDef(L("TABELACTBFIN"))
        .SmallInt(L("CODIGOESCRIT"), true)
        .SmallInt(L("CODIGOTABCTBFIN"), true)
        .String(L("DESCRTABCTBFIN"), 50, true)
        .SmallInt(L("CODIGOHISTCTB"), true)
        .String(L("COMPLHISTCTB"), 100)
        .BigInt(L("CONTACTB"), true)
        .Key({L("CODIGOESCRIT"), L("CODIGOTABCTBFIN")});
});

// One row per office and service holds both table codes, cash and term, so a service cannot be
// linked for one form of payment and left open for the other.
TnTableDeclarer declServicoEscritCtb([] {
    return TnTableDef(L("SERVICOESCRITCTB"))
        .SmallInt(L("CODIGOESCRIT"), true)
        .SmallInt(L("CODIGOSERVICOESCRIT"), true)
        .SmallInt(L("CODIGOTABCTBFINVISTA"), true)
        .SmallInt(L("CODIGOTABCTBFINPRAZO"), true)
        .Key({L("CODIGOESCRIT"), L("CODIGOSERVICOESCRIT")});
});

// One plan account is looked up by office and account, so it appears in one row per office.
TnTableDeclarer declTabelaCtbFinCaixaPlano([] {
    // The key has the table code between office and plan account, so a search by those two alone
    // can use no more of it than the office. The second index puts them side by side for that
    // search.
    return TnTableDef(L("TABELACTBFINCAIXAPLANO"))
        .SmallInt(L("CODIGOESCRIT"), true)
        .SmallInt(L("CODIGOTABCTBFIN"), true)
        .Integer(L("CODIGOCAIXAPLANO"), true)
        .Key({L("CODIGOESCRIT"), L("CODIGOTABCTBFIN"), L("CODIGOCAIXAPLANO")})
        .Index(L("IXTABCTBFINCAIXAPLANOPLANO"), {L("CODIGOESCRIT"), L("CODIGOCAIXAPLANO")});
});

// The table codes stay outside the key: a cash account has a single row in an office, with one
// table for its debits and one for its credits.
TnTableDeclarer declTabelaCtbFinCaixaConta([] {
    return TnTableDef(L("TABELACTBFINCAIXACONTA"))
        .SmallInt(L("CODIGOESCRIT"), true)
        .SmallInt(L("CODIGOCAIXACONTA"), true)
        .SmallInt(L("CODIGOTABCTBFINDEB"), true)
        .SmallInt(L("CODIGOTABCTBFINCRED"), true)
        .Key({L("CODIGOESCRIT"), L("CODIGOCAIXACONTA")});
});
// clang-format on

const char *const kCategoriaCadastro = "01 Cadastros\\70 Contabilização\\01 Faturamento/Conta Receber/Recebimento";
const char *const kCategoriaConsulta = "01 Cadastros\\70 Tabelas Contábeis\\00 Consultas";

void Dica(TnCampoRecurso &c, const char *hint)
{
    c.Definicao.Hint = L(hint);
}

void CampoEscritorio(TnRecursoDM &r)
{
    r.Campo(L("CODIGOESCRIT")).Label(L("Escritório")).Requerido().Dicionario(L("CODIGOESCRIT"));
}

// A link to an accounting table of the row's office.
void CampoTabela(TnRecursoDM &r, const char *campo, const char *label, const char *hint = nullptr)
{
    TnCampoRecurso &c = r.Campo(L(campo)).Label(L(label)).Requerido().Lookup(
        L("KalvoDCTabelaCtbFin"), L("CODIGOESCRIT;CODIGOTABCTBFIN"), L("DESCRTABCTBFIN"));
    // The link fields match the lookup's key fields by position, office first. For
    // CODIGOTABCTBFINDEB this gives "CODIGOESCRIT;CODIGOTABCTBFINDEB" against
    // "CODIGOESCRIT;CODIGOTABCTBFIN", so the code is resolved within the row's own office and not
    // in another that uses the same number.
    c.Definicao.LinkKeyFields = L("CODIGOESCRIT;") + L(campo);
    if (hint)
        Dica(c, hint);
}

} // namespace

// The office's rows only, when one is active.
void KalvoFiltrarEscritorioAtivo(QString &sql, QVariantList &params)
{
    // Zero means that no office is active; the statement and its parameters then stay untouched
    // and the rows of all offices remain.
    const int escrit = nCodigoEscritAtivo();
    if (escrit == 0)
        return;
    // The value goes to the end of the list, so the new placeholder must be the last one in the
    // statement. A parameter inside the order by would take the wrong value.
    params << escrit;
    // The condition must stand before the final order by, or at the end when there is none: "...
    // t_t order by X" becomes "... t_t where t_t.CODIGOESCRIT = ? order by X". Searching from the
    // end passes over an earlier order by in a subquery. The caller's statement must use the alias
    // t_t and have no outer where of its own.
    const qsizetype pos = sql.lastIndexOf(L(" order by "), -1, Qt::CaseInsensitive);
    sql.insert(pos < 0 ? sql.size() : pos, L(" where t_t.CODIGOESCRIT = ?"));
}

void KalvoProporEscritorioAtivo(TnDMClientDataSet &dm)
{
    // The office is only a proposal: it fills a null field and never replaces a value already
    // there.
    const int escrit = nCodigoEscritAtivo();
    if (escrit != 0 && dm.Campo(L("CODIGOESCRIT"))->IsNull())
        dm.Campo(L("CODIGOESCRIT"))->SetAsInteger(escrit);
}

namespace
{

// Shared by the entry form and the browse, so a change here reaches both. The flag only decides
// whether the code numbers itself, which the browse leaves out.
TnRecursoDM RecursoTabelaCtbFin(bool browse)
{
    TnRecursoDM r;
    r.Tabela = L("TABELACTBFIN");
    r.Caption = L("Tabelas Contábeis");
    r.DefAdic.Ordem = L("CODIGOESCRIT, CODIGOTABCTBFIN");
    r.Relatorios = {L("KalvoRRTabelaCtbFin")};
    CampoEscritorio(r);
    // The upper limit of 9999 also keeps the code well inside the SmallInt column, which ends at
    // 32767.
    TnCampoRecurso &cod = r.Campo(L("CODIGOTABCTBFIN")).Label(L("Código Contábil")).Requerido().Faixa(1, 9999);
    cod.ConstraintErrorMessage = L("Código contábil inválido!");
    if (!browse)
        cod.AutoIncrementar();
    Dica(r.Campo(L("DESCRTABCTBFIN")).Label(L("Descrição Contábil")).Requerido(),
         "Descrição da tabela contábil do financeiro");
    r.Campo(L("CODIGOHISTCTB"))
        .Label(L("Código histórico Contábil"))
        .Requerido()
        .Dicionario(L("CODIGOHISTCTBATIVO"))
        .Lookup(L("TnMobDCHistoricoCtb"), L("CODIGOHISTCTB"), L("DESCRHISTCTB"));
    // Free text; the macros of KalvoMacrosComplemento are appended through InserirMacro.
    Dica(r.Campo(L("COMPLHISTCTB")).Label(L("Complemento Histórico Contábil")),
         "Inserir o complemento do histórico contábil");
    r.Campo(L("CONTACTB")).Label(L("Conta Contábil")).Requerido().Dicionario(L("CONTACTB"));
    return r;
}

} // namespace

// Here the description comes first and the macro last, the reverse of the menu items, so the two
// lists cannot stand in for each other.
QStringList KalvoMacrosComplemento()
{
    return {L("Número da Nota Fiscal [NUMNOT]"), L("Nome do Serviço [NOMSER]"),
            L("Nome do Cliente [NOMCLI]"),       L("Nome do Fornecedor/Cliente [NOMFOR]"),
            L("Observação do Caixa [OBSERV]"),   L("Data Geração [COMPET]"),
            L("Número da NFSE [NUMNFS]"),        L("Data Emissção Nota Fiscal [DTEMISSAONF]")};
}

// The position of an item is its identity: the menu reports an index and InserirMacro reads the
// same index from this list, so index 2 is [NOMCLI]. The list is built anew on each call and must
// keep the same order every time.
QStringList KalvoItensMenuMacros()
{
    return {L("[NUMNOT] - Número da Nota Fiscal"),
            L("[NOMSER] - Nome do Serviço"),
            L("[NOMCLI] - Nome do Cliente"),
            L("[NOMFOR] - Nome do Fornecedor/Cliente"),
            L("[OBSERV] - Observação do Caixa"),
            L("[COMPET] - Data Geração"),
            L(" [DTEMISSAONF] - Data Emissão Nota Fiscal")};
}

// ---------------------------------------------------------------- accounting tables

TnRecursoDM TKalvoDMTabelaCtbFin::Recurso()
{
    TnRecursoDM r = RecursoTabelaCtbFin(false);
    r.CadCons = L("KalvoDCTabelaCtbFin");
    r.Menu({7}, L(kCategoriaCadastro), L("Tabelas Contábeis"), 10);
    return r;
}

// The base defaults run first, so an office they set is kept and the active office fills the field
// only if it is still null.
void TKalvoDMTabelaCtbFin::PadroesContexto()
{
    TnDMClientDataSet::PadroesContexto();
    KalvoProporEscritorioAtivo(*this);
}

QString TKalvoDMTabelaCtbFin::DescricaoHistorico() const
{
    const TnField *h = Campo(L("CODIGOHISTCTB"));
    if (h->IsNull())
        return QString();
    // Read from the database on each call, over the record's own connection. A code without a row
    // in HISTORICOCTB gives an empty text, as a null code does above, so the status panel goes
    // blank instead of failing.
    const QVariant d = nDMSQLDataSet::PegarValorCampo(L("HISTORICOCTB"), L("DESCRHISTCTB"), L("CODIGOHISTCTB = ?"),
                                                      {h->AsInteger()}, &Conexao());
    return d.isNull() ? QString() : d.toString();
}

void TKalvoDMTabelaCtbFin::DepoisConfigurar(TnFormModel &form)
{
    // The base sets up the form before the button and panel are added. Both callbacks below hold
    // this object's pointer, so it must outlive the form's use of them.
    TnDMClientDataSet::DepoisConfigurar(form);
    form.AdicionarBotao({.Nome = L("actMacros"),
                         .Caption = L("Macros"),
                         .Hint = L("Macros para Complementos"),
                         .Atalho = L("F6"),
                         .Menu = KalvoItensMenuMacros(),
                         .OnMenu = [this](int i) { InserirMacro(i); },
                         .CampoFoco = L("COMPLHISTCTB")});
    // What the history of the complement says, beside the record's position.
    form.AdicionarPainelStatus({.Nome = L("DescricaoHistorico"), .Texto = [this] { return DescricaoHistorico(); }});
}

void TKalvoDMTabelaCtbFin::InserirMacro(int indice)
{
    // An index outside the list is ignored without an error. Otherwise the whole menu item, macro
    // and description, is handed on together with the field it belongs to.
    const QStringList itens = KalvoItensMenuMacros();
    if (indice < 0 || indice >= itens.size())
        return;
    nMacrosComplemento::Anexar(*this, L("COMPLHISTCTB"), itens[indice]);
}

// The account must be an analytic account of the chart of the office's company.
void TKalvoDMTabelaCtbFin::ValidarDado()
{
    // The base checks come first. A null account then ends the method, as there is nothing to look
    // up in the chart.
    TnDMClientDataSet::ValidarDado();
    const TnField *conta = Campo(L("CONTACTB"));
    if (conta->IsNull())
        return;
    // The chart belongs to a company, not to an office, so the join goes through ESCRITORIO. If
    // office 3 belongs to company 12, the account is sought in the chart of company 12 only.
    const QVariant tipo = nDMSQLDataSet::PegarValorCampo(
        L("PLANOESPEC P join ESCRITORIO E on E.CODIGOEMPRESA = P.CODIGOEMPRESA"), L("P.TIPOCONTA"),
        L("E.CODIGOESCRIT = ? and P.CONTACTB = ?"), {Campo(L("CODIGOESCRIT"))->Value(), conta->AsInt64()}, &Conexao());
    // A null type means that the account was not found. An import lets this pass, so a table can
    // be stored before its account exists in the chart.
    if (tipo.isNull() && !Importacao())
        throw EnField(L("CONTACTB"), KalvoSFaltaContaCtb());
    // Type 1 is refused during an import as well; only the absence of the account is tolerated
    // there.
    if (!tipo.isNull() && tipo.toInt() == 1)
        throw EnField(L("CONTACTB"), nCtbSTipoContaInvalida());
}
KALVO_REGISTER_CLASS(TKalvoDMTabelaCtbFin);

TnRecursoDM TKalvoDCTabelaCtbFin::Recurso()
{
    // Starts from the shared fields without the automatic code, then replaces the source: the
    // table name is cleared further down and the select takes its place.
    TnRecursoDM r = RecursoTabelaCtbFin(true);
    r.TipoForm = ntfConGrid;
    r.CadCons = L("KalvoDMTabelaCtbFin");
    r.OrdemCaption = L("Tabelas Contábeis");
    r.nLogChanges = false;
    r.Tabela.clear();
    // The inner join brings in the company of each office, a column the table itself lacks. A row
    // whose office is not in ESCRITORIO does not appear in the browse.
    r.CommandText = L("select T.CODIGOESCRIT, T.CODIGOTABCTBFIN, T.DESCRTABCTBFIN, T.CODIGOHISTCTB, T.COMPLHISTCTB, "
                      "T.CONTACTB, E.CODIGOEMPRESA from TABELACTBFIN T join ESCRITORIO E on E.CODIGOESCRIT = "
                      "T.CODIGOESCRIT order by T.CODIGOESCRIT, T.CODIGOTABCTBFIN");
    // A browse over its own select: the columns say their types as the table declares them.
    r.Campo(L("CODIGOESCRIT")).Tipagem(TnFieldType::SmallInt);
    r.Campo(L("CODIGOTABCTBFIN")).Tipagem(TnFieldType::SmallInt);
    r.Campo(L("DESCRTABCTBFIN")).Tipagem(TnFieldType::String, 50);
    // The shared resource gave this field the dictionary entry CODIGOHISTCTBATIVO. It is emptied
    // for the browse only and stays in force on the entry form.
    r.Campo(L("CODIGOHISTCTB")).Tipagem(TnFieldType::SmallInt).Definicao.Dicionario.clear();
    r.Campo(L("COMPLHISTCTB")).Tipagem(TnFieldType::String, 100);
    r.Campo(L("CONTACTB")).Tipagem(TnFieldType::LargeInt);
    r.Campo(L("CODIGOEMPRESA")).Label(L("Empresa")).Tipagem(TnFieldType::Integer);
    r.Indexs = {{L("Escritório\\Código"), L("CodigoEscrit;CodigoTabCtbFin")}, {L("Descrição"), L("DescrTabCtbFin")}};
    r.Menu({7}, L(kCategoriaConsulta), L("Tabelas Contábeis"), 17);
    // Acts on the menu added last, so it must directly follow the call to Menu.
    r.DefAdic.Menus.last().criarMenu = false;
    return r;
}
KALVO_REGISTER_CLASS(TKalvoDCTabelaCtbFin);

// ---------------------------------------------------------------- services

namespace
{
TnRecursoDM RecursoServicoEscritCtb()
{
    TnRecursoDM r;
    r.Tabela = L("SERVICOESCRITCTB");
    r.Caption = L("Configurações Contábeis Serviços");
    r.DefAdic.Ordem = L("CODIGOESCRIT, CODIGOSERVICOESCRIT");
    r.DefAdic.VerificaSelecao = L("CodigoEscrit");
    r.Relatorios = {L("KalvoRRServicoEscritCtb")};
    CampoEscritorio(r);
    TnCampoRecurso &s = r.Campo(L("CODIGOSERVICOESCRIT"))
                            .Label(L("Código Serviço Escritório"))
                            .Requerido()
                            .Faixa(1, 9999)
                            .Lookup(L("KalvoDCServicoEscrit"), L("CODIGOSERVICOESCRIT"), L("DESCRSERVICOESCRIT"));
    s.ConstraintErrorMessage = L("Código do serviço inválido!");
    // Both links point to the same entity and differ only in the column that holds the code, so
    // cash and term may name the same table.
    CampoTabela(r, "CODIGOTABCTBFINVISTA", "Tabela Contábil Vista",
                "Tabela contábil para pagamentos e recebimentos à vista");
    CampoTabela(r, "CODIGOTABCTBFINPRAZO", "Tabela Contábil Prazo",
                "Tabela contábil para pagamentos e recebimentos à prazo");
    return r;
}

TnRecursoDM RecursoCaixaPlano()
{
    TnRecursoDM r;
    r.Tabela = L("TABELACTBFINCAIXAPLANO");
    r.Caption = L("Tabelas Contábeis Plano Despesa / Receita");
    r.DefAdic.Ordem = L("CODIGOESCRIT, CODIGOTABCTBFIN, CODIGOCAIXAPLANO");
    r.DefAdic.VerificaSelecao = L("CodigoEscrit");
    r.Relatorios = {L("KalvoRRTabelaCtbFinCaixaPlano")};
    CampoEscritorio(r);
    CampoTabela(r, "CODIGOTABCTBFIN", "Código Contábil");
    // Unlike the table link above, this one is made by the account alone, without the office: plan
    // accounts are looked up by CODIGOCONTA only. The upper limit of 999999999 fits the 32-bit
    // Integer column.
    r.Campo(L("CODIGOCAIXAPLANO"))
        .Label(L("Conta"))
        .Requerido()
        .Faixa(1, 999999999)
        .Lookup(L("TnFprDCFPRCONTA"), L("CODIGOCONTA"), L("CODIGOCONTA"))
        .Definicao.LinkKeyFields = L("CODIGOCAIXAPLANO");
    return r;
}

TnRecursoDM RecursoCaixaConta()
{
    TnRecursoDM r;
    r.Tabela = L("TABELACTBFINCAIXACONTA");
    r.Caption = L("Tabelas Contábeis Conta");
    r.DefAdic.Ordem = L("CODIGOESCRIT, CODIGOCAIXACONTA");
    r.DefAdic.VerificaSelecao = L("CodigoEscrit");
    r.Relatorios = {L("KalvoRRTabelaCtbFinCaixaConta")};
    CampoEscritorio(r);
    r.Campo(L("CODIGOCAIXACONTA"))
        .Label(L("Conta Caixa"))
        .Requerido()
        .Lookup(L("KalvoDCCaixaConta"), L("CODIGOCAIXACONTA"), L("DESCRCAIXACONTA"));
    // Two links to the same entity, each through its own column: which one applies depends on
    // whether the cash account is debited or credited.
    CampoTabela(r, "CODIGOTABCTBFINDEB", "Tabela Contábil Débito", "Código da tabela contábil para débitos");
    CampoTabela(r, "CODIGOTABCTBFINCRED", "Tabela Contábil Crédito", "Código da tabela contábil para créditos");
    return r;
}

// The browse of an entity's resource.
TnRecursoDM ComoConsulta(TnRecursoDM r, const char *entidade, int index)
{
    // The resource comes by value, so these changes touch only this copy and the entry form keeps
    // its own. Menus are cleared before the browse's own is added, which leaves exactly one for
    // the last line to act on.
    r.TipoForm = ntfConGrid;
    r.CadCons = L(entidade);
    r.OrdemCaption = r.Caption;
    r.nLogChanges = false;
    r.DefAdic.Menus.clear();
    r.Menu({7}, L(kCategoriaConsulta), r.Caption, index);
    r.DefAdic.Menus.last().criarMenu = false;
    return r;
}

TnRecursoDM ComoCadastro(TnRecursoDM r, const char *consulta, int index, bool separador)
{
    // Entry form and browse refer to each other by class name in a string. Renaming either class
    // means changing the text its partner passes here or to ComoConsulta.
    r.CadCons = L(consulta);
    r.Menu({7}, L(kCategoriaCadastro), r.Caption, index);
    r.DefAdic.Menus.last().separador = separador;
    return r;
}
} // namespace

TnRecursoDM TKalvoDMServicoEscritCtb::Recurso()
{
    // The indexes 30, 40 and 50 of the three link forms follow the 10 of the accounting tables in
    // the same menu category. This is the only one of them that asks for a separator.
    return ComoCadastro(RecursoServicoEscritCtb(), "KalvoDCServicoEscritCtb", 30, true);
}

// Change services (type -2) are added to the cash or client amount: they take no accounting link.
void TKalvoDMServicoEscritCtb::ValidarDado()
{
    TnDMClientDataSet::ValidarDado();
    const TnField *s = Campo(L("CODIGOSERVICOESCRIT"));
    if (s->IsNull())
        return;
    const QVariant tipo = nDMSQLDataSet::PegarValorCampo(L("SERVICOESCRIT"), L("TIPOSERVICO"),
                                                         L("CODIGOSERVICOESCRIT = ?"), {s->AsInteger()}, &Conexao());
    // Only type -2 is refused. A service that is not found gives a null type and passes this
    // check.
    if (!tipo.isNull() && tipo.toInt() == -2)
        throw EnField(L("CODIGOSERVICOESCRIT"), KalvoSServicoEscritCTBTroco());
}
KALVO_REGISTER_CLASS(TKalvoDMServicoEscritCtb);

TnRecursoDM TKalvoDMTabelaCtbFinCaixaPlano::Recurso()
{
    return ComoCadastro(RecursoCaixaPlano(), "KalvoDCTabelaCtbFinCaixaPlano", 40, false);
}

void TKalvoDMTabelaCtbFinCaixaPlano::ValidarDado()
{
    TnDMClientDataSet::ValidarDado();
    const TnField *plano = Campo(L("CODIGOCAIXAPLANO"));
    // The table of plan accounts may be absent from the database. Its existence is tested before
    // the query, which would otherwise fail and block saving; without the table the account is
    // accepted unchecked.
    if (plano->IsNull() || !Conexao().Dialect().TableExists(Conexao(), L("FPRCONTA")))
        return;
    const QVariant tipo = nDMSQLDataSet::PegarValorCampo(L("FPRCONTA"), L("TIPOCONTA"), L("CODIGOCONTA = ?"),
                                                         {plano->AsInteger()}, &Conexao());
    // Type 1 is the summary account, which takes no link. An account not found in FPRCONTA gives a
    // null type and raises no error here.
    if (!tipo.isNull() && tipo.toInt() == 1)
        throw EnField(L("CODIGOCAIXAPLANO"), KalvoSCaixaPlanoSintetico());
}
KALVO_REGISTER_CLASS(TKalvoDMTabelaCtbFinCaixaPlano);

TnRecursoDM TKalvoDMTabelaCtbFinCaixaConta::Recurso()
{
    return ComoCadastro(RecursoCaixaConta(), "KalvoDCTabelaCtbFinCaixaConta", 50, false);
}

KALVO_REGISTER_CLASS(TKalvoDMTabelaCtbFinCaixaConta);

TnRecursoDM TKalvoDCServicoEscritCtb::Recurso()
{
    // Built from the same resource as the entry form, so fields, ranges and lookups stay equal in
    // both. The browses take indexes 18 to 20, after the 17 of the accounting tables.
    return ComoConsulta(RecursoServicoEscritCtb(), "KalvoDMServicoEscritCtb", 18);
}
KALVO_REGISTER_CLASS(TKalvoDCServicoEscritCtb);

TnRecursoDM TKalvoDCTabelaCtbFinCaixaPlano::Recurso()
{
    return ComoConsulta(RecursoCaixaPlano(), "KalvoDMTabelaCtbFinCaixaPlano", 19);
}
KALVO_REGISTER_CLASS(TKalvoDCTabelaCtbFinCaixaPlano);

TnRecursoDM TKalvoDCTabelaCtbFinCaixaConta::Recurso()
{
    return ComoConsulta(RecursoCaixaConta(), "KalvoDMTabelaCtbFinCaixaConta", 20);
}
KALVO_REGISTER_CLASS(TKalvoDCTabelaCtbFinCaixaConta);
