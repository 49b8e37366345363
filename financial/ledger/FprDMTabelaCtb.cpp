// Accounting tables (TABELACTB) and their rules (TABELACTBREGRA).
#include "financial/ledger/FprDMTabelaCtb.h"

#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Hooks.h"
#include "framework/core/Literal.h"
#include "framework/data/Connection.h"
#include "framework/data/SQLDataSet.h"
#include "framework/finance/FprDireitos.h"
#include "framework/finance/RegraBaseCalculo.h"
#include "framework/modules/FormModel.h"

#include <QRegularExpression>

namespace
{
// Each item pairs a caption with the number kept in ORIGEMCONTACTB, so the order of the items is
// free but the numbers are not. ConfigurarCampo relies on "Informar" being 0.
const QStringList kOrigensTodas{L("Informar=0"),  L("Cliente=1"),      L("Fornecedor=2"),   L("Angariador=3"),
                                L("Inquilino=4"), L("Proprietário=5"), L("Própria Conta=6")};
const QStringList kOrigensProduto0{L("Informar=0"), L("Própria Conta=6"), L("Cliente=1"), L("Fornecedor=2")};
const QStringList kOrigensConsultaProduto0{L("Informar=0"), L("Cliente=1"), L("Fornecedor=2")};

// Fields common to the edit and browse modules of TABELACTB. Each Recurso() starts from this and
// adds its own form type, counterpart and menu, so a column added here appears in both.
TnRecursoDM RecursoTabela()
{
    TnRecursoDM r;
    r.Tabela = L("TABELACTB");
    r.Caption = L("Tabela Contábil");
    r.DefAdic.Ordem = L("CodigoTabelaCtb");
    r.Campo(L("CODIGOTABELACTB")).Label(L("Código")).Requerido().AutoIncrementar();
    r.Campo(L("DESCRTABELACTB")).Label(L("Descrição")).Requerido().Definicao.Hint =
        L("Informe a descrição da tabela contábil");
    // Required yet hidden, so the person cannot fill it in. nClientDataSetBeforePost supplies the
    // value when it is still null.
    r.Campo(L("CODIGOMODULO")).Requerido().Oculto();
    return r;
}

// Fields common to the edit and browse modules of the rules. The `consulta` flag changes only the
// list of origins, and only in product 0; other products get the full list in both modules.
TnRecursoDM RecursoRegra(bool consulta)
{
    const bool produto0 = PegarProduto() == 0;
    TnRecursoDM r;
    r.Tabela = L("TABELACTBREGRA");
    r.Caption = L("Regras Contábeis");
    r.DefAdic.Ordem = L("CodigotabelaCtb, CodigoRegra");
    r.Campo(L("CODIGOTABELACTB")).Label(L("Tabela Contábil")).Requerido().Oculto();
    r.Campo(L("CODIGOREGRA")).Label(L("Regra")).Requerido().AutoIncrementar();
    r.Campo(L("ORIGEMCONTACTB"))
        .Label(L("Origem Conta Contábil"))
        .Requerido()
        .Combo(produto0 ? (consulta ? kOrigensConsultaProduto0 : kOrigensProduto0) : kOrigensTodas)
        .Definicao.Hint = L("Informe a origem da conta contábil");
    // The side is stored as a sign: 1 for debit, -1 for credit.
    r.Campo(L("NATUREZAREGRA")).Label(L("Natureza")).Requerido().Combo({L("Débito=1"), L("Crédito=-1")});
    TnCampoRecurso &empresa = r.Campo(L("CODIGOEMPRESA"))
                                  .Label(L("Empresa"))
                                  .Lookup(L("TnMobDCEmpresaGrupo"), L("CODIGOEMPRESA"), L("NOMEEMPRESA"));
    // ConfigurarCampo requires the company only in product 0, so a company hidden here is never
    // one the person is obliged to fill in.
    if (!produto0)
        empresa.Oculto();
    r.Campo(L("CONTACTB")).Label(L("Conta Contábil"));
    // Required, but the default 0 lets a rule be saved without choosing a history.
    // ConfigurarAutoValor puts 0 back if the field is null.
    r.Campo(L("CODIGOHISTORICO"))
        .Label(L("Histórico"))
        .Requerido()
        .Padrao(L("0"))
        .Lookup(L("TnMobDCHistoricoCtb"), L("CODIGOHISTCTB"), L("DESCRHISTCTB"));
    TnCampoRecurso &compl_ = r.Campo(L("COMPLEMENTOHIST")).Label(L("Complemento")).Requerido();
    compl_.Definicao.Hint = L("Informe o complemento para o histórico");
    r.Campo(L("REGRAVALOR")).Label(L("Regra Valor")).Requerido();
    // This column and the next are disabled because ConfigurarAutoValor writes them.
    r.Campo(L("CODIGOUSUARIO")).Label(L("Usuário")).Definicao.Enabled = false;
    r.Campo(L("DATAHORAALTERACAO")).Label(L("Data Hora Alteração")).Definicao.Enabled = false;
    return r;
}
} // namespace

// What gets inserted is the text from the first "[" onwards, so a caption must not contain a
// bracket of its own. The blank before it is optional: "Data Nota Fiscal[DataNF]" yields
// "[DataNF]".
QStringList FprMacrosComplementoRegra(int produto)
{
    QStringList m{L("Data Nota Fiscal[DataNF]"),       L("Data Pagamento [DataPgto]"),
                  L("Espécie Nota Fiscal [EspNF]"),    L("Histórico Financeiro [HistFin]"),
                  L("Nome Pessoa [NomePessoa]"),       L("Número Cheque Emitido [NumCheque]"),
                  L("Número Nota Fiscal [NumNF]"),     L("Número Parcela [NumParcela]"),
                  L("Observação Pagar/Receber [Obs]"), L("Série Nota Fiscal [SerNF]")};
    if (produto == 2)
        m << L("Código Venda [CodigoVenda]") << L("Data Venda [DataVenda]") << L("Estrutura Imóvel [EstrutImovel]")
          << L("Complemento Imóvel [ComplImovel]") << L("Tipo Imóvel [TipoImovel]") << L("Empreendimento [NomeEmpre]");
    return m;
}

// ---------------------------------------------------------------- tables

TnRecursoDM TnFprDMTabelaCtb::Recurso()
{
    TnRecursoDM r = RecursoTabela();
    r.CadCons = L("nFprDCTabelaCtb");
    r.Menu({51, 53, 54}, L("01 Cadastros\\50 Tabelas Contábeis"), L("Tabela Contábil"), 5);
    // last() is the menu added by the line above, so this must stay right after the Menu call.
    r.DefAdic.Menus.last().separador = true;
    return r;
}

void TnFprDMTabelaCtb::DepoisConfigurar(TnFormModel &form)
{
    TnDMClientDataSet::DepoisConfigurar(form);
    // The rules open as a detail tied to the table by CODIGOTABELACTB. The detail module is given
    // by class name, so renaming that class means changing this text too.
    CriarDetalhe(L("TnFprDMTabelaCtbRegra"), L("CODIGOTABELACTB"), L("Regras Contábeis"), CriarPageControl());
}

// A new table belongs to the host module that made it.
void TnFprDMTabelaCtb::nClientDataSetBeforePost()
{
    TnField *modulo = Campo(L("CODIGOMODULO"));
    // Only a null value is filled, so editing a table keeps the module it already has. The stored
    // number is the host module plus one: host 0 is saved as 1.
    if (modulo->IsNull())
        modulo->SetAsInteger(nHostModule() + 1);
    TnDMClientDataSet::nClientDataSetBeforePost();
}
KALVO_REGISTER_CLASS(TnFprDMTabelaCtb);

TnRecursoDM TnFprDCTabelaCtb::Recurso()
{
    TnRecursoDM r = RecursoTabela();
    r.TipoForm = ntfConGrid;
    r.CadCons = L("nFprDMTabelaCtb");
    r.OrdemCaption = L("Tabela Contábil");
    r.nLogChanges = false;
    r.Indexs = {{L("Tabela Contábil"), L("CodigoTabelaCtb")}};
    r.Menu({7, 51, 53, 54}, L("Consultas"), L("Tabela Contábil"));
    r.DefAdic.Menus.last().criarMenu = false;
    r.SemControleDireito();
    return r;
}
KALVO_REGISTER_CLASS(TnFprDCTabelaCtb);

// ---------------------------------------------------------------- rules

TnRecursoDM TnFprDMTabelaCtbRegra::Recurso()
{
    TnRecursoDM r = RecursoRegra(false);
    r.TipoForm = ntfCadGrid;
    r.CadCons = L("nFprDCTabelaCtbRegra");
    r.Menu({7, 51, 53, 54}, QString(), L("Regras Contábeis"));
    r.DefAdic.Menus.last().criarMenu = false;
    r.SemControleDireito();
    return r;
}

void TnFprDMTabelaCtbRegra::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    FUsaContabilidade = PegarProduto() == 0;
}

// The account is typed only for the origin "Informar"; the company with it where the accounting module is used.
void TnFprDMTabelaCtbRegra::ConfigurarCampo(TnField *sender)
{
    TnDMClientDataSet::ConfigurarCampo(sender);
    // A null sender means the whole record is being configured, so the rules below run. Otherwise
    // only a change of the origin matters, since nothing else in the record decides them.
    if (sender && sender->FieldName().compare(L("ORIGEMCONTACTB"), Qt::CaseInsensitive) != 0)
        return;
    const TnField *origem = Campo(L("ORIGEMCONTACTB"));
    // The null test keeps an origin not yet chosen from counting as "Informar", whose value is 0.
    const bool informar = !origem->IsNull() && origem->AsInteger() == 0;
    Campo(L("CONTACTB"))->SetRequired(informar);
    // With origin 0 in product 0 both account and company are required; with origin 0 in product
    // 2, only the account; with origin 1, neither.
    Campo(L("CODIGOEMPRESA"))->SetRequired(informar && PegarProduto() == 0 && FUsaContabilidade);
    // The requirement is set on the fields even without a form; only the editors' marking needs
    // one.
    if (Form()) {
        EdRequiredField(L("CONTACTB"), informar);
        EdRequiredField(L("CODIGOEMPRESA"), Campo(L("CODIGOEMPRESA"))->Required());
    }
}

// Inserted rules take the defaults; an edited rule is stamped with who changed it and when.
void TnFprDMTabelaCtbRegra::ConfigurarAutoValor(TnField *sender)
{
    // Runs only for the record as a whole; a call for a single field leaves the stamp alone.
    if (sender)
        return;
    const bool insercao = nClientDataSet()->State() == dsInsert;
    TnField *hist = Campo(L("CODIGOHISTORICO"));
    if (hist->IsNull())
        hist->SetAsInteger(0);
    TnField *usuario = Campo(L("CODIGOUSUARIO"));
    TnField *quando = Campo(L("DATAHORAALTERACAO"));
    // On insertion a user or time already present is kept. In any other state both are
    // overwritten, so the stamp tells of the latest change.
    if (!insercao || usuario->IsNull())
        usuario->SetAsInteger(Conexao().CodigoUsuario());
    if (!insercao || quando->IsNull()) {
        const QDateTime agora = QDateTime::currentDateTime();
        // Drops the milliseconds: 10:15:30.750 is stored as 10:15:30.000.
        quando->SetAsDateTime(agora.addMSecs(-agora.time().msec()));
    }
}

// Reads the description from FPRHISTORICO on each call. A null code returns early without a query,
// and a code with no description also gives an empty text.
QString TnFprDMTabelaCtbRegra::TextoHistorico() const
{
    const TnField *h = Campo(L("CODIGOHISTORICO"));
    if (h->IsNull())
        return QString();
    const QVariant d = nDMSQLDataSet::PegarValorCampo(L("FPRHISTORICO"), L("DESCRHISTCTB"), L("CODIGOHISTCTB = ?"),
                                                      {h->AsInteger()}, &Conexao());
    return d.isNull() ? QString() : d.toString();
}

void TnFprDMTabelaCtbRegra::DepoisConfigurar(TnFormModel &form)
{
    TnDMClientDataSet::DepoisConfigurar(form);
    // The click handler captures this module, so the module must outlive the button.
    form.AdicionarBotao({.Nome = L("btnMacros"),
                         .Caption = L("Macros"),
                         .Hint = L("Insere uma macro no complemento do histórico"),
                         .Atalho = L("F6"),
                         .OnClick = [this] { InserirMacro(); }});
}

void FprInserirMacroComplemento(TnDMClientDataSet &dm, const QString &campo, const QStringList &macros)
{
    TnClientDataSet *ds = dm.nClientDataSet();
    // An empty dataset in browse has no record to change. One being inserted into passes, even if
    // it holds no other rows.
    if (!ds->Active() || (ds->State() == dsBrowse && ds->IsEmpty()))
        return;
    int escolhida = -1;
    if (!Ndialogs::nInputQueryListBox(L("Macros"), macros, escolhida) || escolhida < 0 || escolhida >= macros.size())
        return;
    const QString &entrada = macros[escolhida];
    const QString macro = entrada.mid(entrada.indexOf(QLatin1Char('[')));
    TnField *complemento = dm.Campo(campo);
    // The new text is built and measured before the record is touched, so a refusal leaves both
    // value and state as they were. With a size of 60, 55 characters plus "[DataNF]" (8) make 63
    // and are refused. A size of 0 means no limit is checked.
    const QString texto = complemento->AsString() + macro;
    if (complemento->Size() > 0 && texto.size() > complemento->Size())
        throw EnField(
            campo,
            L("O complemento não comporta a macro %1: são até %2 caracteres.").arg(macro).arg(complemento->Size()));
    // A record already in insert or edit keeps its state. Nothing is posted here; saving is left
    // to the person.
    if (ds->State() == dsBrowse)
        ds->Edit();
    complemento->SetAsString(texto);
}

void TnFprDMTabelaCtbRegra::InserirMacro()
{
    FprInserirMacroComplemento(*this, L("COMPLEMENTOHIST"), FprMacrosComplementoRegra(PegarProduto()));
}

void TnFprDMTabelaCtbRegra::ValidarDado()
{
    // The formula is kept without blanks, also when it is then refused.
    TnField *regra = Campo(L("REGRAVALOR"));
    // Done before the base validation, so that it already sees the cleaned formula. "A + B"
    // becomes "A+B", and the field is written only if something was removed.
    if (!regra->IsNull()) {
        QString semBrancos = regra->AsString();
        semBrancos.remove(QRegularExpression(L("\\s")));
        if (semBrancos != regra->AsString())
            regra->SetAsString(semBrancos);
    }
    TnDMClientDataSet::ValidarDado();
    TnDMRegraBaseCalculo calculo;
    // The FPR names are registered before the formula is checked. The null and empty tests come
    // first, so the parser is never handed an empty formula.
    calculo.RegistrarFPR();
    if (regra->IsNull() || regra->AsString().isEmpty() || !calculo.ValidarFormulaFPR(regra->AsString()))
        throw EnField(L("REGRAVALOR"), L("Problema na fórmula para gerar o valor do lançamento!"));
    const TnField *conta = Campo(L("CONTACTB"));
    // The chart of accounts is consulted only in product 0 and only when an account was given.
    if (PegarProduto() == 0 && !conta->IsNull()) {
        const TnField *empresa = Campo(L("CODIGOEMPRESA"));
        // A null company is looked up as company 0. Only an account found with TIPOCONTA 1 is
        // refused; when the lookup returns nothing, this check raises no error.
        const QVariant tipo = nDMSQLDataSet::PegarValorCampo(
            L("PLANOESPEC"), L("TIPOCONTA"), L("CODIGOEMPRESA = ? and CONTACTB = ?"),
            {empresa->IsNull() ? QVariant(0) : empresa->Value(), conta->AsInt64()}, &Conexao());
        if (!tipo.isNull() && tipo.toInt() == 1)
            throw EnField(L("CONTACTB"), L("A conta contábil deve ser analítica, verifique!"));
    }
}
KALVO_REGISTER_CLASS(TnFprDMTabelaCtbRegra);

TnRecursoDM TnFprDCTabelaCtbRegra::Recurso()
{
    TnRecursoDM r = RecursoRegra(true);
    r.TipoForm = ntfConGrid;
    r.CadCons = L("nFprDMTabelaCtbRegra");
    r.OrdemCaption = L("Regra Contábil");
    r.nLogChanges = false;
    r.Indexs = {{L("Regra Contábil"), L("CodigoTabelaCtb;CodigoRegra")}};
    r.Menu({7, 51, 53, 54}, QString(), L("Regras Contábeis"));
    r.DefAdic.Menus.last().criarMenu = false;
    r.SemControleDireito();
    return r;
}
KALVO_REGISTER_CLASS(TnFprDCTabelaCtbRegra);
