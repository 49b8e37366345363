// The company financial configuration: fields by product, the analytic accounts it requires, and the move of the
// office's opening-balance entries with its cash-control start date.
#include "financial/ledger/FprDMFprCfgFinanceiro.h"
#include "framework/core/Literal.h"
#include "framework/finance/ListaCds.h"

#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/finance/FprDireitos.h"
#include "framework/finance/FprMensagens.h"
#include "framework/modules/MacrosComplemento.h"

namespace
{

// Null-safe and case-insensitive. A null field matches no name, which is why ConfigurarCampo tests
// for a null sender separately.
bool Eh(const TnField *f, const char *name)
{
    return f && f->FieldName().compare(L(name), Qt::CaseInsensitive) == 0;
}

const QStringList kSimNao = {L("Não=0"), L("Sim=1")};
// Cash entries of this origin are the opening balances, dated the day before the start of the cash control.
constexpr int kOrigemImplantacao = 9;

// DataModuleCreate hides these receipt fields and drops their required rule when the product is 0.
// The receipt complement fields are left out because Recurso never makes them required, so they
// only need hiding.
const QStringList kCredito = {L("CONTAMULTACRED"),     L("CODIGOHISTMULTACRED"),  L("CONTAJUROSCRED"),
                              L("CODIGOHISTJUROCRED"), L("CONTADESCONTOCRED"),    L("CODIGOHISTDESCONTOCRED"),
                              L("CONTATARIFACRED"),    L("CODIGOHISTTARIFACRED"), L("CODIGOHISTCRED"),
                              L("CODIGOHISTCONTCRED")};

QString Titulo()
{
    return PegarProduto() == 2 ? L("Gerais da Empresa") : L("Configuração Escritório - Novo");
}

} // namespace

// The split is the one DataModuleCreate uses: the products that get the office field here are
// those whose form hides it and takes the active office instead.
QString TnFprDMFprCfgFinanceiro::PegarVerificaSelecao()
{
    return PegarProduto() != 0 ? L("CODIGOESCRIT") : QString();
}

// The suffix of the field name picks the list. COMPLHISTCRED and COMPLHISTCONTCRED end in CRED and
// get the two receipt macros; any other name falls through to the payment list, so a new receipt
// field must keep that suffix.
QStringList TnFprDMFprCfgFinanceiro::MacrosHistorico(const QString &campo)
{
    if (campo.endsWith(L("CRED"), Qt::CaseInsensitive))
        return {L("Nº Documento [NRDOCUMENTO]"), L("Nome Cliente [NOMECLIFOR]")};
    return {L("Nº Documento [NRDOCUMENTO]"), L("Nome Fornecedor [NOMECLIFOR]"), L("Pagar [CODPAGAR]"),
            L("Documento [DESCRDOC]"),       L("Observação [OBSERV]"),          L("Parcelas [QTDPARC]")};
}

// Sets the starting rules of the fields, the same for all products apart from the title and the
// selection field. DataModuleCreate then adapts them to the product, and ConfigurarCampo to the
// values of the current row.
TnRecursoDM TnFprDMFprCfgFinanceiro::Recurso()
{
    TnRecursoDM r;
    r.Tabela = L("FPRCFGFINANCEIRO");
    r.Caption = L("Gerais da Empresa");
    r.DefAdic.Ordem = L("CODIGOESCRIT");
    r.DefAdic.VerificaSelecao = PegarVerificaSelecao();
    r.Menu({7, 51}, L("10 Configurações"), Titulo(), 10);
    r.DefAdic.Menus.last().imagem = 101;
    r.Campo(L("CODIGOESCRIT"))
        .Label(L("Escritório"))
        .Requerido()
        .Dicionario(L("CODIGOESCRIT"))
        .Lookup(L("nMobDCEscritorio"), L("CODIGOESCRIT"), L("NOME"));
    // Each reference returned by Campo is finished with before the next Campo call, so nothing
    // here relies on an earlier one staying valid while more fields are added.
    TnCampoRecurso &data = r.Campo(L("DATAINICIOUTILFPR")).Label(L("Data Inicial Controle Caixa")).Requerido();
    data.Dicionario(L("DICDATA")).Separador(L("Controle Caixa"));
    data.Definicao.Hint = L("Informe a data inicial do controle de caixa");
    // The code in this class only tells zero from non-zero: 1 and 2 both count as accounting when
    // ConfigurarCampo decides on the accounting cost centre.
    TnCampoRecurso &ctb = r.Campo(L("CONTABILIZA"))
                              .Label(L("Contabilizar"))
                              .Requerido()
                              .Combo({L("Sim, regime de competência=1"), L("Sim, regime de caixa=2"), L("Não=0")})
                              .Separador(L("Contabilização"));
    ctb.Definicao.Hint = L("Informe o regime pelo qual será realizada a contabilização.");
    TnCampoRecurso &cc = r.Campo(L("UTILCENTROCUSTO")).Label(L("Utiliza Centro de Custo")).Requerido();
    cc.Combo(kSimNao).Padrao(L("'1'")).Separador(L("Centro de Custo Financeiro"));
    cc.Definicao.Hint = L("Faça a configuração se teremos centro de custo ou não.");
    // Not required here because that depends on the switch above; ConfigurarCampo turns the rule
    // on and off.
    r.Campo(L("INICIOUTILCENTROCUSTO")).Label(L("Data Inicial Centro Custo")).Dicionario(L("DICDATA")).Definicao.Hint =
        L("Data inicial da utilização de centro de custo");
    TnCampoRecurso &ccc = r.Campo(L("UTILCENTROCUSTOCTB")).Label(L("Utiliza Centro de Custo")).Requerido();
    ccc.Combo(kSimNao).Padrao(L("'1'")).Separador(L("Centro de Custo Contábil"));
    ccc.Definicao.Hint = L("Faça a configuração se teremos centro de custo contábil ou não.");
    r.Campo(L("INICIOUTILCENTROCUSTOCTB"))
        .Label(L("Data Inicial Centro Custo"))
        .Dicionario(L("DICDATA"))
        .Definicao.Hint = L("Data inicial da utilização de centro de custo contábil");

    // A null grupo keeps the field under the last heading given, and conta chooses the accounts
    // lookup over the histories one.
    struct Linha {
        const char *campo, *label, *grupo;
        bool conta;
    };
    // Row order matters: a heading is set only by the row that names it, so a row moved above
    // "CONTAMULTADEB" would fall under the receipts.
    const Linha linhas[] = {
        {"CONTAMULTACRED", "Plano Receita Multa", "Recebimentos", true},
        {"CODIGOHISTMULTACRED", "Histórico Multa", nullptr, false},
        {"CONTAJUROSCRED", "Plano Receita Juro", nullptr, true},
        {"CODIGOHISTJUROCRED", "Histórico Juro", nullptr, false},
        {"CONTADESCONTOCRED", "Plano Receita Desconto", nullptr, true},
        {"CODIGOHISTDESCONTOCRED", "Histórico Desconto", nullptr, false},
        {"CONTATARIFACRED", "Plano Receita Tarifa", nullptr, true},
        {"CODIGOHISTTARIFACRED", "Histórico Tarifa", nullptr, false},
        {"CODIGOHISTCRED", "Histórico Recebimento", nullptr, false},
        {"COMPLHISTCRED", "Complemento Histórico", nullptr, false},
        {"CODIGOHISTCONTCRED", "Histórico Contrapartida", nullptr, false},
        {"COMPLHISTCONTCRED", "Complemento Histórico", nullptr, false},
        {"CONTAMULTADEB", "Plano Despesa Multa", "Pagamentos", true},
        {"CODIGOHISTMULTADEB", "Histórico Multa", nullptr, false},
        {"CONTAJUROSDEB", "Plano Despesa Juro", nullptr, true},
        {"CODIGOHISTJURODEB", "Histórico Juro", nullptr, false},
        {"CONTADESCONTODEB", "Plano Despesa Desconto", nullptr, true},
        {"CODIGOHISTDESCONTODEB", "Histórico Desconto", nullptr, false},
        {"CONTATARIFADEB", "Plano Despesa Tarifa", nullptr, true},
        {"CODIGOHISTTARIFADEB", "Histórico Tarifa", nullptr, false},
        {"CODIGOHISTDEB", "Histórico Pagamento", nullptr, false},
        {"COMPLHISTDEB", "Complemento Histórico", nullptr, false},
        {"CODIGOHISTCONTDEB", "Histórico Contrapartida", nullptr, false},
        {"COMPLHISTCONTDEB", "Complemento Histórico", nullptr, false},
        {"CODIGOHISTMOVIMENTACAO", "Histórico Movimentação", "Movimentações", false},
        {"CODIGOHISTMVTOCONTRP", "Histórico Movimentação Contrapartida", nullptr, false},
    };
    // Three kinds of field come out of the table. CONTAMULTACRED becomes a required account
    // lookup, CODIGOHISTCRED a required history lookup with a link to its register, and
    // COMPLHISTCRED an optional field with a label alone.
    for (const Linha &l : linhas) {
        TnCampoRecurso &c = r.Campo(L(l.campo)).Label(L(l.label));
        const bool complemento = QByteArray(l.campo).startsWith("COMPL");
        if (!complemento)
            c.Requerido();
        if (l.grupo)
            c.Separador(L(l.grupo));
        if (l.conta)
            c.Dicionario(L("CODIGOCONTA")).Lookup(L("TnFprDCFPRCONTA"), L("CODIGOCONTA"), L("DESCRCONTA"));
        else if (!complemento)
            c.Dicionario(L("CODIGOHISTCTBFPR"))
                .Lookup(L("TnMobDCHistoricoCtb"), L("CODIGOHISTCTB"), L("DESCRHISTCTB"))
                .Definicao.LinkLookupCadastro = L("TnMobDMHistoricoCtb");
    }
    return r;
}

// The base call comes first, then the adjustments to the fields. Products other than 0 only lose
// the office field from view, since PadroesContexto fills it.
void TnFprDMFprCfgFinanceiro::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    if (PegarProduto() != 0) {
        Campo(L("CODIGOESCRIT"))->SetVisible(false);
        return;
    }
    // The basic edition chooses the office on the form and has no receipt side.
    for (const QString &c : kCredito) {
        // The required rule has to go together with the visibility: the user could not fill a
        // hidden field, and it would still be demanded on saving.
        Campo(c)->SetRequired(false);
        Campo(c)->SetVisible(false);
    }
    for (const char *c : {"COMPLHISTCRED", "COMPLHISTCONTCRED", "CONTABILIZA"})
        Campo(L(c))->SetVisible(false);
    // The field is hidden but still used: ConfigurarAutoValor fills it and ConfigurarCampo reads
    // it.
    Campo(L("CONTABILIZA"))->SetRequired(false);
}

// Reads the visibility set by DataModuleCreate, so it must run after it. For product 0 only the
// two payment complements are offered to the macro button.
void TnFprDMFprCfgFinanceiro::DepoisConfigurar(TnFormModel &form)
{
    TnDMClientDataSet::DepoisConfigurar(form);
    QStringList campos;
    for (const char *c : {"COMPLHISTCRED", "COMPLHISTCONTCRED", "COMPLHISTDEB", "COMPLHISTCONTDEB"})
        if (Campo(L(c))->Visible())
            campos << L(c);
    form.AdicionarBotao(nMacrosComplemento::Botao(*this, campos, &TnFprDMFprCfgFinanceiro::MacrosHistorico));
}

void TnFprDMFprCfgFinanceiro::PadroesContexto()
{
    TnDMClientDataSet::PadroesContexto();
    // Fills the office only when it is still empty, so one already set is kept. With no active
    // office (zero or less) the field stays null and its required rule applies.
    if (PegarProduto() != 0 && Campo(L("CODIGOESCRIT"))->IsNull()) {
        const int escritorio = nFprEscritorioAtivo();
        if (escritorio > 0)
            Campo(L("CODIGOESCRIT"))->SetAsInteger(escritorio);
    }
}

// A null sender means that every dependent field is worked out again; a named sender refreshes
// only the fields that depend on it. An inactive dataset has no row to read, hence the early
// return.
void TnFprDMFprCfgFinanceiro::ConfigurarCampo(TnField *sender)
{
    TnDMClientDataSet::ConfigurarCampo(sender);
    if (nClientDataSet()->State() == dsInactive)
        return;
    if (Eh(sender, "CODIGOESCRIT"))
        ConfigurarAutoValor(sender);
    // The rule on the field is set even without a form, so saving enforces it either way; the
    // editors are touched only when a form exists.
    const auto estado = [this](const char *campo, bool habilitado, bool exigido) {
        Campo(L(campo))->SetRequired(exigido);
        if (Form()) {
            EdEnabledField(L(campo), habilitado);
            EdRequiredField(L(campo), exigido);
        }
    };
    // With the switch at "1" the start date is enabled and required; with any other value, null
    // included, it is disabled and optional. ValidarDado clears a date left behind.
    if (!sender || Eh(sender, "UTILCENTROCUSTO")) {
        const bool usa = Campo(L("UTILCENTROCUSTO"))->AsString() == L("1");
        estado("INICIOUTILCENTROCUSTO", usa, usa);
    }
    if (!sender || Eh(sender, "UTILCENTROCUSTOCTB") || Eh(sender, "CONTABILIZA")) {
        const bool contabiliza = Campo(L("CONTABILIZA"))->AsInteger() != 0;
        if (Form())
            EdEnabledField(L("UTILCENTROCUSTOCTB"), contabiliza);
        // Both conditions must hold. CONTABILIZA = 2 with the switch at "1" requires the date;
        // CONTABILIZA = 0 does not, even if the switch still holds "1".
        const bool usa = contabiliza && Campo(L("UTILCENTROCUSTOCTB"))->AsString() == L("1");
        estado("INICIOUTILCENTROCUSTOCTB", usa, usa);
    }
}

// Only null fields are filled, so a value already chosen survives a change of office. It needs a
// row in insert or edit and a known office.
void TnFprDMFprCfgFinanceiro::ConfigurarAutoValor(TnField *sender)
{
    TnDMClientDataSet::ConfigurarAutoValor(sender);
    const TnDataSetState st = nClientDataSet()->State();
    if (PegarProduto() != 0 || (st != dsInsert && st != dsEdit) || Campo(L("CODIGOESCRIT"))->IsNull())
        return;
    // The basic edition follows the office's own accounting switch.
    if (Campo(L("CONTABILIZA"))->IsNull()) {
        const QVariant v = nDMSQLDataSet::PegarValorCampo(L("CFGESCRITORIO"), L("CONTABILIZA"), L("CODIGOESCRIT = ?"),
                                                          {Campo(L("CODIGOESCRIT"))->Value()}, &Conexao());
        // A null switch on the office counts as 0, no accounting.
        Campo(L("CONTABILIZA"))->SetAsInteger(nValor::IsNull(v) ? 0 : nValor::AsInteger(v, L("CONTABILIZA")));
    }
    if (Campo(L("UTILCENTROCUSTOCTB"))->IsNull())
        Campo(L("UTILCENTROCUSTOCTB"))->SetAsString(L("0"));
}

// Clears what an earlier save may have left pending, so that a refused or abandoned date change
// cannot move entries in this one.
void TnFprDMFprCfgFinanceiro::ValidarDado()
{
    TnDMClientDataSet::ValidarDado();
    FNovaDataImplantacao = QDate();
    FImplantacaoMovida = false;
    QStringList analiticas;
    // The receipt accounts are checked only for the products that show them.
    if (PegarProduto() != 0)
        analiticas << L("CONTAMULTACRED") << L("CONTAJUROSCRED") << L("CONTADESCONTOCRED");
    analiticas << L("CONTAMULTADEB") << L("CONTAJUROSDEB") << L("CONTADESCONTODEB");
    for (const QString &campo : analiticas) {
        const TnField *f = Campo(campo);
        // Empty accounts are left to the required rule; this loop judges only the type of an
        // account that was given.
        if (f->IsNull())
            continue;
        const QVariant tipo = nDMSQLDataSet::PegarValorCampo(L("FPRCONTA"), L("TIPOCONTA"), L("CODIGOCONTA = ?"),
                                                             {f->Value()}, &Conexao());
        if (!nValor::Iguais(tipo, 2))
            throw EnField(campo, TFprMensagens::ContaAnalitica());
    }
    // A history is one the histories register holds (the transactions refuse any other).
    for (int i = 0; i < nClientDataSet()->FieldCount(); ++i) {
        // Fields are found by prefix, so a new CODIGOHIST field is covered without a change here.
        // The COMPLHIST texts do not match.
        const TnField *f = nClientDataSet()->Fields(i);
        if (f->IsNull() || !f->FieldName().startsWith(L("CODIGOHIST")))
            continue;
        if (!nDMSQLDataSet::PegarTemRegistro(L("HISTORICOCTB"), L("CODIGOHISTCTB = ?"), {f->AsInteger()}, &Conexao()))
            throw EnField(f->FieldName(),
                          L("O histórico %1 informado em \"%2\" não está cadastrado: cadastre-o em Cadastros > "
                            "Contabilidade > Históricos Contábeis.")
                              .arg(f->AsString(), f->DisplayLabel()));
    }
    // Runs after the account and history checks because it may ask the user a question, which
    // would be pointless for a row about to be refused.
    ValidarMudancaDataInicio();
    if (Campo(L("UTILCENTROCUSTO"))->AsString() != L("1") && !Campo(L("INICIOUTILCENTROCUSTO"))->IsNull())
        Campo(L("INICIOUTILCENTROCUSTO"))->Clear();
}

// A start date moved forward over the office's entries is refused; moved either way, the opening-balance entries
// may follow it (the day before). They are moved when the row is written, in its transaction.
void TnFprDMFprCfgFinanceiro::ValidarMudancaDataInicio()
{
    const TnField *data = Campo(L("DATAINICIOUTILFPR"));
    // An insert, a row that had no start date or a blank new date gives no move to check.
    if (nClientDataSet()->State() != dsEdit || nValor::IsNull(data->OldValue()) || data->IsNull())
        return;
    const QDate antiga = nValor::AsDate(data->OldValue(), data->FieldName());
    const QDate nova = data->AsDate();
    if (antiga == nova)
        return;
    const QVariant escritorio = Campo(L("CODIGOESCRIT"))->Value();
    // Moving from 1 March to 10 March is refused if an entry is dated 1 to 9 March; one on 10
    // March is accepted. Opening balances are left out by origin, and a move to an earlier date
    // skips this test.
    if (nova > antiga &&
        nDMSQLDataSet::PegarTemRegistro(
            L("FPRCAIXA"), L("CODIGOESCRIT = ? and ORIGEMLCTOCAIXA <> ? and DATACAIXA >= ? and DATACAIXA < ?"),
            {escritorio, kOrigemImplantacao, antiga, nova}, &Conexao()))
        throw EnException(L("Existem lançamentos anteriores a nova data, favor excluir os mesmos ou informar outra "
                            "data."));
    if (!nDMSQLDataSet::PegarTemRegistro(L("FPRCAIXA"), L("CODIGOESCRIT = ? and ORIGEMLCTOCAIXA = ?"),
                                         {escritorio, kOrigemImplantacao}, &Conexao()))
        return;
    // The result is the index of the button, 0 being "Sim". Any other answer returns without an
    // exception: the new start date is still saved and the opening balances keep their date.
    if (Ndialogs::nMessageDlg(L("Existem contas com implantação de saldos, a data da implantação será modificada. "
                                "Confirma alteração?"),
                              mtInformation, {L("Sim"), L("Não")}) != 0)
        return;
    // A new start on 1 March 2024 gives 29 February 2024.
    const QDate vespera = nova.addDays(-1);
    // Lists the currencies, other than code 0, of the modality 5 accounts that hold opening
    // balances. The left join keeps a currency with no quotation on that day as a null value. The
    // date is the first parameter because its placeholder, in the join, precedes those of the
    // where clause.
    Nutildb::TnSQLResult cotacoes = Nutildb::AbrirSQL(
        L("select distinct CO.CODIGOMOEDA || ' - ' || MO.NOMEMOEDA, CT.VALORCOTACAO from FPRCAIXA CA join FPRCONTA CO "
          "on CO.CODIGOCONTA = CA.CODIGOCONTA and CO.MODALIDADECONTA = 5 join FPRMOEDA MO on MO.CODIGOMOEDA = "
          "CO.CODIGOMOEDA and MO.CODIGOMOEDA <> 0 left join FPRCOTACAO CT on CT.CODIGOMOEDA = CO.CODIGOMOEDA and "
          "CT.DATACOTACAO = ? where CA.CODIGOESCRIT = ? and CA.ORIGEMLCTOCAIXA = ? order by 1"),
        {vespera, escritorio, kOrigemImplantacao}, &Conexao());
    QStringList semCotacao;
    for (cotacoes->First(); !cotacoes->Eof(); cotacoes->Next()) {
        const TnField *valor = cotacoes->Fields(1);
        // A quotation of zero counts as missing, just like no quotation at all.
        if (valor->IsNull() || valor->AsDecimal().Sign() == 0)
            semCotacao << cotacoes->Fields(0)->AsString();
    }
    if (!semCotacao.isEmpty())
        throw EnException(L("Não é possível atualizar os lançamentos de implantação de saldo. \nNão há cotações na "
                            "data ") +
                          vespera.toString(L("dd/MM/yyyy")) + L(" para as moedas: \n") + semCotacao.join(L("\n")) +
                          L("\n\nFavor cadastrar, acesse o menu: Cadastros \\ Tabelas / Corações da Moedas"));
    // Set last, so a refusal or a "Não" above leaves the date invalid and
    // nDataSetProviderAfterUpdateRecord moves nothing.
    FNovaDataImplantacao = vespera;
}

void TnFprDMFprCfgFinanceiro::nDataSetProviderAfterUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source,
                                                                TnDelta &delta, TnUpdateKind kind)
{
    TnDMClientDataSet::nDataSetProviderAfterUpdateRecord(sender, source, delta, kind);
    // A valid date exists only when ValidarMudancaDataInicio went through to its end; inserts and
    // deletes never move entries.
    if (kind != ukModify || !FNovaDataImplantacao.isValid())
        return;
    // The office comes from the delta, the record being written. The row count decides whether
    // nClientDataSetAfterPost reports the move.
    const int n = Nutildb::ExecutarSQLDireto(
        L("update FPRCAIXA set DATACAIXA = ? where CODIGOESCRIT = ? and ORIGEMLCTOCAIXA = ?"),
        {FNovaDataImplantacao, PegarValorDelta(delta, L("CODIGOESCRIT")), kOrigemImplantacao}, &Conexao());
    FImplantacaoMovida = n > 0;
}

// Drops the pending date once it has served, then tells the listeners which office changed, with 0
// standing for a row without an office.
void TnFprDMFprCfgFinanceiro::nClientDataSetAfterPost()
{
    TnDMClientDataSet::nClientDataSetAfterPost();
    FNovaDataImplantacao = QDate();
    const int escrit = Campo(L("CODIGOESCRIT"))->IsNull() ? 0 : Campo(L("CODIGOESCRIT"))->AsInteger();
    nFprNotificarListaCds<TnSujeitoCfgFinanceiro>([escrit](TnSujeitoCfgFinanceiro &s) { s.CodigoEscrit = escrit; });
    if (FImplantacaoMovida) {
        // Lowered before the message is shown, so the same move is not announced twice.
        FImplantacaoMovida = false;
        Ndialogs::nShowMessage(L("Data da implantação de saldo atualizada com sucesso."));
    }
}

// The deleted row can no longer supply its office, so listeners get 0, the value also sent after a
// post without an office.
void TnFprDMFprCfgFinanceiro::nClientDataSetAfterDelete()
{
    TnDMClientDataSet::nClientDataSetAfterDelete();
    nFprNotificarListaCds<TnSujeitoCfgFinanceiro>([](TnSujeitoCfgFinanceiro &s) { s.CodigoEscrit = 0; });
}

KALVO_REGISTER_CLASS(TnFprDMFprCfgFinanceiro);
