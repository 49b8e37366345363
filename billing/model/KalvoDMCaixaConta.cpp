// Cash accounts: bank data, the beneficiary code proposed and checked per bank, the plan-account rules; receipt
// numbers.
#include "billing/model/KalvoDMCaixaConta.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Nutil.h"
#include "framework/data/SQLDataSet.h"

namespace
{

// Reads the literal as UTF-8, which the accented captions and messages below depend on.
QString L(const char *s)
{
    return QString::fromUtf8(s);
}

// A number read from the database or typed (0 when it is none).
int comoInteiro(const QVariant &v)
{
    return Nutil::VarToIntDef(v, 0);
}

} // namespace

// ---------------------------------------------------------------- cash accounts

TnRecursoDM TKalvoDMCaixaConta::Recurso()
{
    TnRecursoDM r;
    r.Tabela = L("CAIXACONTA");
    r.Caption = L("Contas Caixa");
    r.CadCons = L("KalvoDCCaixaConta");
    r.Relatorios = {L("KalvoRRCaixaConta")};
    // The records are ordered by code, which is also the key, so the order is the same on every
    // opening.
    r.DefAdic.Ordem = L("CodigoCaixaConta");
    r.Menu({7}, L("01 Cadastros\\30 Contas Caixa"), L("Contas Caixa"), 1);
    r.DefAdic.Menus.last().atalho = L("Shift+Ctrl+B");
    r.DefAdic.Menus.last().imagem = 111;

    // Codes run from 1 to 9999 and a new account gets its code proposed; a code outside the range
    // is answered with the message set below.
    TnCampoRecurso &codigo = r.Campo(L("CODIGOCAIXACONTA"))
                                 .Label(L("Conta Caixa"))
                                 .Requerido()
                                 .Dicionario(L("CODIGOCAIXACONTA"))
                                 .Faixa(1, 9999)
                                 .AutoIncrementar();
    codigo.ConstraintErrorMessage = L("Código da conta inválido!");
    codigo.Definicao.Hint = L("Código da conta caixa");
    r.Campo(L("DESCRCAIXACONTA")).Label(L("Descrição")).Requerido().Definicao.Hint = L("Descrição da conta caixa");
    // An empty chart (a new database, or one from before the financial module)
    // leaves the account unset until the association with the chart fills it.
    r.Campo(L("CODIGOCAIXAPLANO"))
        .Label(L("Conta do Plano"))
        .Dicionario(L("CODIGOCAIXAPLANO"))
        .Lookup(L("TnFprDCFPRCONTA"), L("CODIGOCONTA"), L("DESCRCONTA"));
    {
        TnCampoRecurso &c = r.Campo(L("CODIGOBANCO"))
                                .Label(L("Banco"))
                                .Dicionario(L("CODIGOBANCO"))
                                .Lookup(L("DrunvelDCBanco"), L("CODIGOBANCO"), L("NOMEBANCO"));
        c.Definicao.Hint = L("Código do banco");
        // The handler is given by name and has to match the Q_INVOKABLE method in the header
        // letter for letter; the compiler does not check it. The same goes for OnEnter of
        // CODIGOCEDENTE.
        c.Definicao.OnChange = L("nClientDataSetCODIGOBANCODefIntChange");
    }
    {
        // Agency numbers repeat between banks, so the lookup needs the bank as well as the number.
        TnCampoRecurso &c = r.Campo(L("NUMEROAGENCIA"))
                                .Label(L("Agência"))
                                .Dicionario(L("NUMEROAGENCIA"))
                                .Lookup(L("DrunvelDCAgencia"), L("CODIGOBANCO;NUMEROAGENCIA"), L("NOMEAGENCIA"));
        c.Definicao.Hint = L("Número da agência bancária");
    }
    r.Campo(L("POSTOBENEFICIARIO")).Label(L("Posto Beneficiário")).Dicionario(L("DIGITOCONTA"));
    r.Campo(L("NUMEROCONTA")).Label(L("Número Conta Bancária")).Dicionario(L("NUMEROCONTA")).Definicao.Hint =
        L("Número da conta bancária");
    r.Campo(L("DIGITOCONTA")).Label(L("Dígito Conta Bancária")).Dicionario(L("DIGITOCONTA")).Definicao.Hint =
        L("Dígito da conta bancária");
    r.Campo(L("TAXAMULTACONTA"))
        .Padrao(L("0"))
        .Label(L("Taxa Multa (%)"))
        .Requerido()
        .Formato(L("##0.00"))
        .Definicao.Hint = L("Percentual aplicado à taxa de multa");
    r.Campo(L("TAXAJUROCONTA"))
        .Padrao(L("0"))
        .Label(L("Taxa Juro (%)"))
        .Requerido()
        .Formato(L("##0.00"))
        .Definicao.Hint = L("Percentual aplicado à taxa de juro");
    r.Campo(L("TARIFABANCARIA"))
        .Padrao(L("0"))
        .Label(L("Tarifa Bancária"))
        .Requerido()
        .Formato(L("##0.00"))
        .Definicao.Hint = L("Valor da tarifa bancária");
    r.Campo(L("NUMEROCONVENIO")).Label(L("Convênio Banco")).Definicao.Hint =
        L("Número do convênio firmado com o banco para emissão de boleto bancário");
    r.Campo(L("NUMEROCONVENIOREMESSA")).Label(L("Convênio Banco Remessa")).Definicao.Hint =
        L("Número do convênio firmado com o banco para emissão de boleto bancário usado para o arquivo de Remessa");
    {
        TnCampoRecurso &c = r.Campo(L("CODIGOCEDENTE")).Label(L("Código Cedente"));
        c.Definicao.Hint = L("Informe o código do cedente.");
        c.Definicao.OnEnter = L("nClientDataSetCODIGOCEDENTEDefIntEnter");
    }
    r.Campo(L("NUMEROARQREM")).Label(L("Número Arquivo Remessa")).Definicao.Hint =
        L("Número Seqüencial do Arquivo de Remessa");
    return r;
}

void TKalvoDMCaixaConta::nClientDataSetAfterOpen()
{
    TnDMClientDataSet::nClientDataSetAfterOpen();
    // The dot and the hyphen are needed for the formats KalvoValidarCodigoCedente accepts, such as
    // 000.00000000.0 for bank 104 and 00000000-0 for bank 1. X is let through for check digits
    // that are not numbers.
    Campo(L("CODIGOCEDENTE"))->Definicao().CaracteresValidos = L("-.0123456789X");
}

void TKalvoDMCaixaConta::ConfigurarCampo(TnField *sender)
{
    TnDMClientDataSet::ConfigurarCampo(sender);
    // Without a form there are no editors to enable, and the query on BANCO below is spared.
    if (!Form())
        return;
    const int banco = comoInteiro(Campo(L("CODIGOBANCO"))->Value());
    // Convention, beneficiary code and remittance number make sense for a bank account; with no
    // bank (null counts as 0) the account is a plain cash box and they are closed.
    for (const char *c : {"NUMEROCONVENIO", "CODIGOCEDENTE", "NUMEROARQREM"})
        EdEnabledField(L(c), banco != 0);
    bool posto = false;
    if (banco > 0) {
        // The bank's own record decides whether the beneficiary post is open: the field must hold
        // 1 there. A null value, or no such bank, leaves the editor closed.
        const QVariant v = nDMSQLDataSet::PegarValorCampo(L("BANCO"), L("POSTOBENEFICIARIO"), L("CODIGOBANCO = ?"),
                                                          {banco}, &Conexao());
        posto = !nValor::IsNull(v) && v.toString().trimmed() == QLatin1String("1");
    }
    EdEnabledField(L("POSTOBENEFICIARIO"), posto);
}

void TKalvoDMCaixaConta::nClientDataSetCODIGOBANCODefIntChange()
{
    // Runs the field configuration again, so the editors opened or closed by bank follow the bank
    // just chosen.
    ChecarConfigurarCampo(Campo(L("CODIGOBANCO")));
}

void TKalvoDMCaixaConta::nClientDataSetCODIGOCEDENTEDefIntEnter()
{
    // Entering the field while merely browsing must not alter the record.
    TnClientDataSet *ds = nClientDataSet();
    if (ds->State() != dsInsert && ds->State() != dsEdit)
        return;
    // Bank 1 with account 12345 and digit 6 proposes 00012345-6: eight digits, a hyphen, one
    // digit. The proposal is made on each entry to the field and replaces what it holds.
    const QString proposto =
        KalvoCodigoCedenteProposto(comoInteiro(Campo(L("CODIGOBANCO"))->Value()),
                                   Campo(L("NUMEROCONTA"))->IsNull() ? 0 : Campo(L("NUMEROCONTA"))->AsInt64(),
                                   Campo(L("DIGITOCONTA"))->AsString());
    // Empty means the bank has no rule for a proposal; what was typed stays.
    if (!proposto.isEmpty())
        Campo(L("CODIGOCEDENTE"))->SetAsString(proposto);
}

void TKalvoDMCaixaConta::ValidarDado()
{
    TnDMClientDataSet::ValidarDado();
    const TnField *plano = Campo(L("CODIGOCAIXAPLANO"));
    // The plan account becomes compulsory once the chart has an account of TIPOCONTA 2. Before
    // that there is nothing to choose, and the cash account may be saved without one.
    if (plano->IsNull() && nDMSQLDataSet::PegarTemRegistro(L("FPRCONTA"), L("TIPOCONTA = 2"), {}, &Conexao()))
        throw EnField(L("CODIGOCAIXAPLANO"), L("Informe a conta do plano de contas da conta caixa."));
    if (!plano->IsNull()) {
        // The first character of the classification is the group: 1.01.002 belongs to group 1,
        // whose kind is read from column TIPOGRUPO1 of FPRCFGCONTA. An account that is not found
        // gives an empty text, a null character and so the message for a missing group.
        const QString classif = nDMSQLDataSet::PegarValorCampo(L("FPRCONTA"), L("CLASSIFCONTA"), L("CODIGOCONTA = ?"),
                                                               {plano->AsInteger()}, &Conexao())
                                    .toString()
                                    .trimmed();
        const QChar g = classif.isEmpty() ? QChar() : classif[0];
        // The column is one of TIPOGRUPO1..9: nothing else ever reaches the statement.
        if (g < QLatin1Char('1') || g > QLatin1Char('9'))
            throw EnField(L("CODIGOCAIXAPLANO"), KalvoSGrupoPlanoCaixaContaNaoExistente());
        // A column name cannot be bound as a parameter, so it is joined into the statement; the
        // range check above has to come first.
        const QVariant tipo =
            nDMSQLDataSet::PegarValorCampo(L("FPRCFGCONTA"), L("TIPOGRUPO") + g, QString(), {}, &Conexao());
        if (nValor::IsNull(tipo))
            throw EnField(L("CODIGOCAIXAPLANO"), KalvoSGrupoPlanoCaixaContaNaoExistente());
        // Only a group of kind 1 may hold cash accounts. A null kind was refused just before with
        // another message, since there the group is not set up at all.
        if (comoInteiro(tipo) != 1)
            throw EnField(L("CODIGOCAIXAPLANO"), KalvoSTipoGrupoPlanoCaixaConta().arg(g));
        const QVariant tipoConta = nDMSQLDataSet::PegarValorCampo(L("FPRCONTA"), L("TIPOCONTA"), L("CODIGOCONTA = ?"),
                                                                  {plano->AsInteger()}, &Conexao());
        // Accounts of TIPOCONTA 1 are the synthetic ones, which a cash account cannot book to.
        if (comoInteiro(tipoConta) == 1)
            throw EnField(L("CODIGOCAIXAPLANO"), KalvoSCaixaPlanoSintetico());
    }
    // Checked last, against the bank now in the record, so a code typed for one bank is tested
    // again after the bank changes. An empty code passes.
    const QString mensagem =
        KalvoValidarCodigoCedente(comoInteiro(Campo(L("CODIGOBANCO"))->Value()), Campo(L("CODIGOCEDENTE"))->AsString());
    if (!mensagem.isEmpty())
        throw EnField(L("CODIGOCEDENTE"), mensagem);
}

KALVO_REGISTER_CLASS(TKalvoDMCaixaConta);

// ---------------------------------------------------------------- receipt numbers

TnRecursoDM TKalvoDMNumeroRecibo::Recurso()
{
    TnRecursoDM r;
    r.Tabela = L("NUMERORECIBO");
    r.Caption = L("Sequência de numeração para recibos");
    r.DefAdic.Ordem = L("CodigoEscrit, CodigoCaixaConta, DespesaReceita, NumeroRecibo");
    // The action exists without a menu entry and without user rights.
    r.Menu({7}, QString(), L("Sequência de numeração para recibos"), 0);
    r.DefAdic.Menus.last().criarMenu = false;
    r.SemControleDireito();
    r.Campo(L("CODIGOESCRIT")).Label(L("Escritório")).Requerido().Dicionario(L("CODIGOESCRIT"));
    r.Campo(L("CODIGOCAIXACONTA")).Label(L("Conta Caixa")).Requerido().Dicionario(L("CODIGOCAIXACONTA"));
    r.Campo(L("DESPESARECEITA")).Label(L("Despesa/Receita")).Requerido();
    r.Campo(L("NUMERORECIBO")).Label(L("Número do Recibo")).Requerido();
    return r;
}

KALVO_REGISTER_CLASS(TKalvoDMNumeroRecibo);
