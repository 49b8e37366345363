// The graphic boleto: numbering, bar code write-back, the boleto rows and their printed form.
#include "billing/collection/KalvoDPGerarBoletoGrafico.h"

#include "billing/collection/KalvoBoletoSelecao.h"
#include "billing/model/KalvoDMContaRecebida.h"
#include "billing/processes/KalvoServicoVariavelApoio.h"
#include "framework/collection/Boleto.h"
#include "framework/collection/CobrancaMensagens.h"
#include "framework/collection/CodigoBarras.h"
#include "framework/core/Exceptions.h"
#include "framework/core/FormatoNumero.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Connection.h"
#include "framework/data/Fields.h"
#include "framework/data/FilterInterval.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/modules/Action.h"
#include "framework/modules/Relatorios.h"

namespace A = KalvoServicoVariavelApoio;

namespace
{
// Turns open receivables into boletos with bar code and typeable line, each printed as a payer's
// receipt above a compensation slip. Executar checks the cash account first, then for each title
// settles the number, has Ncobranca::MontarBoleto compute the code, writes both back and appends a
// row to FInformBoleto. MontarDocumento renders whatever rows that set holds, with the texts in
// FInstrucoes, so both must be filled before it is called. MontarBoletos is the second way in: it
// replaces the same set and instructions with data the caller has ready and does no numbering or
// title update.
QString T(const QString &texto)
{
    return TnDocumentoRelatorio::Texto(texto);
}
} // namespace

// The set starts without fields; CriarInformBoleto adds them on first use.
TKalvoDPGerarBoletoGrafico::TKalvoDPGerarBoletoGrafico() : FInformBoleto(std::make_unique<TnClientDataSet>()) {}
// Kept out of the class declaration so that the unique_ptr member is destroyed where
// TnClientDataSet is a complete type.
TKalvoDPGerarBoletoGrafico::~TKalvoDPGerarBoletoGrafico() = default;

void TKalvoDPGerarBoletoGrafico::GerarPrincAction(TnActionList &list, int host)
{
    A::Acao(list, host, L("TKalvoDPGerarBoletoGrafico"), L("02 Movimentos\\03 Financeiro"),
            L("Gerar Boleto Bancário Gráfico"), 31);
}

// Called from DataModuleCreate, Executar and MontarBoletos, so the set is ready whichever comes
// first. The field order is a contract with the two AppendRow calls, which pass their values by
// position.
void TKalvoDPGerarBoletoGrafico::CriarInformBoleto()
{
    TnClientDataSet &ds = *FInformBoleto;
    // Fields already there mean an earlier call did the work; adding them again would duplicate
    // each name.
    if (ds.FieldCount() > 0)
        return;
    ds.AddField<TnDateField>(L("DataDocumento"));
    ds.AddField<TnStringField>(L("NumeroDcto"), 50);
    ds.AddField<TnDateField>(L("DataVencimento"));
    ds.AddField<TnFMTBCDField>(L("ValorDocumento"), 2, 18);
    ds.AddField<TnStringField>(L("Sacado"), 50);
    ds.AddField<TnStringField>(L("InscrFederalSacado"), 18);
    ds.AddField<TnStringField>(L("EnderSacado"), 120);
    ds.AddField<TnStringField>(L("MunicSacado"), 60);
    ds.AddField<TnStringField>(L("CepEnderSacado"), 10);
    ds.AddField<TnStringField>(L("LinhaDigitavel"), 55);
    // A boleto's bar code has exactly 44 digits, so the value is stored without the left() cut
    // other texts get.
    ds.AddField<TnStringField>(L("CodigoBarra"), 44);
    // Text, unlike the numeric field of the pre-printed boleto: this holds the number as
    // MontarBoleto formats it for the bank, while CONTARECEBER keeps the plain sequence.
    ds.AddField<TnStringField>(L("NossoNumero"), 20);
    ds.AddField<TnStringField>(L("NomeEscritorio"), 50);
    ds.AddField<TnStringField>(L("InscrFederalCedente"), 20);
    ds.AddField<TnStringField>(L("EnderEscritorio"), 200);
    ds.AddField<TnStringField>(L("SerieNS"), 20);
    ds.AddField<TnIntegerField>(L("NumeroNS"));
    ds.AddField<TnStringField>(L("Carteira"), 20);
    ds.AddField<TnIntegerField>(L("CodigoClienteTxt"));
    ds.AddField<TnIntegerField>(L("CodigoBanco"));
    ds.AddField<TnStringField>(L("AgenciaConta"), 30);
    ds.AddField<TnStringField>(L("DigitaoCobranca"), 20);
    // This field and the next stay last because MontarBoletos passes no value for them. A new
    // field placed before them needs a value in both AppendRow calls, or the later values shift
    // into the wrong fields.
    ds.AddField<TnStringField>(L("NfseNumero"), 25);
    ds.AddField<TnStringField>(L("FoneSacado"), 25);
    ds.CreateDataSet();
}

void TKalvoDPGerarBoletoGrafico::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    SetMsgTreeExibir(true);
    CriarInformBoleto();
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Gerar Boleto Bancário Gráfico"));
    p.Add(A::ParamEscritorio(L("pCodigoEscrit"), 0));
    // The list skips 9 and 10, which the instalment range added below takes.
    KalvoBoleto::AdicionarParametrosTitulos(p, {3, 4, 5, 6, 7, 8, 11, 12});
    p.Add({.Alias = L("pParcelaInicial"),
           .Caption = L("Parcela Inicial"),
           .Position = 9,
           .Dicionario = L("DICNUMERICO")});
    p.Add({.Alias = L("pParcelaFinal"), .Caption = L("Parcela Final"), .Position = 10, .Dicionario = L("DICNUMERICO")});
    p.Add({.Alias = L("pNossoNumero"),
           .Caption = L("Primeiro Nosso Número"),
           .Position = 13,
           .Requerid = true,
           .Value = L("1"),
           .Dicionario = L("DICNUMERICO"),
           .Hint = L("Os títulos sem nosso número recebem o primeiro número livre da conta a partir deste.")});
    // Left empty, it reaches MontarBoleto as 0.
    p.Add({.Alias = L("pCarteira"), .Caption = L("Carteira"), .Position = 15, .Dicionario = L("DICNUMERICO")});
    p.Add({.Alias = L("pOrdem"),
           .Caption = L("Ordenar"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L("Cliente=1;Data Emissão=2;Data Vencimento=3;Nosso Número=4;Número Documento=5"),
           .Position = 16,
           .Value = L("5")});
    // Left empty, it counts as 7 in Executar.
    p.Add({.Alias = L("pCobranca"), .Caption = L("Cobrança"), .Position = 17, .Dicionario = L("DICNUMERICO")});
    p.Add({.Alias = L("pTipoCobranca"),
           .Caption = L("Tipo Cobrança"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L("Cobrança Registrada=1;Cobrança sem Registro=2;Cobrança Direta=336"),
           .Position = 18,
           .Value = L("1")});
    // Set by a calling report: the nosso-número range of the selection and the banks its layout accepts.
    p.Add({.Alias = L("pNossoNumeroInicial"), .ParType = npqptHidden, .Position = 19});
    p.Add({.Alias = L("pNossoNumeroFinal"), .ParType = npqptHidden, .Position = 20});
    p.Add({.Alias = L("pBancoValidar"), .ParType = npqptHidden, .Position = 0});
    // Shares its alias with a parameter of TKalvoDPGerarBoleto but not its values: there 0 to 2
    // decide what happens to an existing bar code, here 1 forces a new number for titles with or
    // without one.
    p.Add({.Alias = L("pBoletoGrafico"),
           .Caption = L("Gerar Novo Nosso Número"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L("Não=0;Sim=1"),
           .Position = 21,
           .Value = L("0"),
           .Hint = L("Sim: também os títulos que já têm nosso número nesta conta recebem um novo.")});
    // The titles without a bar code (a remittance may have registered their number at the bank): kept, numbered
    // anew (1 and 2, only when the clerk chooses it) or printed without bar code on a pre-printed form (3).
    p.Add({.Alias = L("pBoletoPreImpresso"),
           .Caption = L("Títulos sem Código de Barras"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L("Manter o nosso número=0;Novo nosso número (substitui o atual)=1;Novo nosso número, "
                               "formulário pré-impresso (substitui o atual)=2;Manter o nosso número, sem código de "
                               "barras=3"),
           .Position = 22,
           .Value = L("0"),
           .Hint = L("Os títulos que já têm nosso número (registrado em remessa) o mantêm, a não ser que se escolha "
                     "um novo")});
    // Bradesco as correspondent bank (Sicoob through Bradesco): the nosso número as the remittance registers it,
    // the emission year and the prefix before the title's number.
    p.Add({.Alias = L("pCodigoBancoCorrespondente"),
           .Caption = L("Banco Correspondente"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L("Nenhum=0;Bradesco=237"),
           .Position = 23,
           .Value = L("0"),
           .Hint = L("Bradesco: a conta emite pelo banco correspondente (Sicoob via Bradesco)")});
    p.Add({.Alias = L("pPrefixoNossoNumero"),
           .Caption = L("Prefixo Nosso Número"),
           .Position = 24,
           .Dicionario = L("DICNUMERICO"),
           .Hint = L("O prefixo de três dígitos que a remessa Sicoob via Bradesco usa"),
           .Enabled = false,
           .MaxLength = 3});
    // Keeps the prefix field in step with the correspondent bank. Choosing 237 enables the prefix
    // and makes it required; going back to 0 disables and empties it, so that a prefix typed
    // earlier does not reach MontarBoleto through tb.Prefixo.
    p.OnParamChange = [this](TnpqPowerParam &, TnpqParamItem &i) {
        // Changes of other parameters end here, including a change of the prefix itself.
        if (i.Alias().compare(L("pCodigoBancoCorrespondente"), Qt::CaseInsensitive) != 0)
            return;
        const bool correspondente = i.GetAsIntegerDef(0) == 237;
        EdEnabledField(L("pPrefixoNossoNumero"), correspondente);
        EdRequiredField(L("pPrefixoNossoNumero"), correspondente);
        if (!correspondente)
            Param(L("pPrefixoNossoNumero")).Clear();
    };
    p.Add({.Alias = L("pArquivo"),
           .Caption = L("Gravar no Arquivo PDF"),
           .Position = 25,
           .Hint = L("Vazio: os boletos são exibidos na tela, de onde podem ser impressos ou salvos")});
}

void TKalvoDPGerarBoletoGrafico::DepoisConfigurar(QObject *form)
{
    TnDMPowerParam::DepoisConfigurar(form);
    const int ativo = A::EscritorioAtivo();
    // An office that is already set wins over the active one.
    if (Param(L("pCodigoEscrit")).IsEmpty() && ativo > 0)
        Param(L("pCodigoEscrit")).SetAsInteger(ativo);
}

// Works in a fixed order: account checks, selection, numbering with write-back, sorting, printing.
// The checks that can stop the run on account data come before the loop, so a run they end has
// taken no number.
void TKalvoDPGerarBoletoGrafico::Executar()
{
    TnDMPowerParam::Executar();
    // Harmless after DataModuleCreate, and it guarantees the fields exist before the set is
    // emptied and filled.
    CriarInformBoleto();
    FInformBoleto->EmptyDataSet();
    // Cleared at the start so that a run that returns early does not leave the previous run's
    // pages behind.
    FDocumento = TnDocumentoRelatorio();
    const int escrit = Param(L("pCodigoEscrit")).GetAsIntegerDef(0);
    const int caixa = Param(L("pCodigoCaixaConta")).GetAsIntegerDef(0);
    // Text that is empty or not a number gives 0 and is lifted to 1, the lowest number handed out.
    const qint64 primeiro = qMax<qint64>(1, Param(L("pNossoNumero")).GetAsString().trimmed().toLongLong());
    const bool renumerar = Param(L("pBoletoGrafico")).GetAsIntegerDef(0) == 1;
    // An empty value becomes -1, which matches none of the modes tested below and so acts like 0:
    // the number is kept and the code is printed. Modes 1 and 2 act alike in this method. The
    // numbers do not mean the same as in TKalvoDPGerarBoleto, where 2 renumbers only titles
    // without a number.
    const int preImpresso = Param(L("pBoletoPreImpresso")).GetAsIntegerDef(-1);

    // The cash account, complete before any title is numbered.
    const Ncobranca::TnCaixaContaBoleto cc = Ncobranca::LerCaixaContaBoleto(nDMConexao(), caixa);
    // An unknown account throws, while an incomplete one is reported in the message tree and ends
    // the run normally.
    if (!cc.Encontrada)
        throw EnException(L("A conta caixa %1 não foi encontrada.").arg(caixa));
    // A field missing from the map reads as an empty string, so it is reported below like a blank
    // one.
    auto c = [&cc](const char *campo) { return cc.Campos.value(L(campo)); };
    // Collects all the gaps before reporting, so the clerk can complete the account in one go.
    // With bank and account digit blank the message ends in "( Código Banco  Dígito Conta ).".
    QString faltando;
    if (c("CODIGOBANCO").isEmpty())
        faltando += L(" Código Banco ");
    if (c("NUMEROAGENCIA").isEmpty())
        faltando += L(" Número Agência ");
    // An account number of "0" counts as not filled in.
    if (c("NUMEROCONTA").isEmpty() || c("NUMEROCONTA") == L("0"))
        faltando += L(" Número Conta ");
    if (c("DIGITOCONTA").isEmpty())
        faltando += L(" Dígito Conta ");
    if (c("CODIGOCEDENTE").isEmpty())
        faltando += L(" Código Cedente ");
    if (!faltando.isEmpty()) {
        MsgTree(tmErro, Zrconsts::KalvoSBoletoGraficoCaixaConta + L("(") + faltando + L(")."));
        return;
    }
    // Stored in the member because MontarDocumento takes no arguments and reads the instructions
    // from there.
    FInstrucoes = cc.Instrucoes;
    const Ncobranca::TnContaBoleto conta = cc.Conta;
    KalvoBoleto::ValidarBanco(*this, conta.Banco);
    if (!Ncobranca::BancoSuportado(conta.Banco)) {
        MsgTree(tmErro, L("O boleto gráfico do banco %1 não está disponível.").arg(conta.Banco));
        return;
    }
    // For bank 1 the agreement is expected to have six or seven digits: 12345 and an empty value
    // bring the warning, 1234567 does not. It is only a warning, and the run goes on.
    if (conta.Banco == 1) {
        const qint64 convenio = conta.Convenio.toLongLong();
        if (convenio < 100000 || convenio > 9999999)
            MsgTree(tmAviso, Zrconsts::KalvoSBoletoGraficoConvenioBB);
    }
    // The checks for bank 104 also only warn. An empty carteira reads as 0 and therefore brings
    // the second message.
    if (conta.Banco == 104) {
        if (conta.Convenio.isEmpty())
            MsgTree(tmAviso, Zrconsts::KalvoSBoletoGraficoConvenio);
        const int k = Param(L("pCarteira")).GetAsIntegerDef(0);
        if (k != 11 && k != 12 && k != 14)
            MsgTree(tmAviso, Zrconsts::KalvoSBoletoGraficoCarteiraCEF);
    }

    // The titles that are not settled, in the order the numbers are handed out.
    const Nutildb::TnSQLResult t = KalvoBoleto::SelecionarTitulos(*this, escrit, caixa, false);
    // Leaves the set and the document empty, as cleared above.
    if (t->IsEmpty()) {
        MsgTree(tmAviso, L("Nenhum título em aberto para gerar boleto com os filtros informados."));
        return;
    }

    // The office as printed.
    const KalvoBoleto::TnDadosEscrit escritorio = KalvoBoleto::PegarDadosEscrit(escrit);
    const QString enderEscrit = escritorio.MontarEndereco();

    // Documents left untouched because they hold a boleto of another account; they are listed for
    // the clerk after the loop.
    QStringList pulados;
    const int carteira = Param(L("pCarteira")).GetAsIntegerDef(0);
    // Both an empty and an unreadable value give 7.
    const int modalidade = Param(L("pCobranca")).IsEmpty() ? 7 : Param(L("pCobranca")).GetAsIntegerDef(7);
    const int tipoCobranca = Param(L("pTipoCobranca")).GetAsIntegerDef(1);
    for (t->First(); !t->Eof(); t->Next()) {
        auto s = [&](const char *campo) { return t->FieldByName(L(campo))->AsString().trimmed(); };
        const QString dcto = s("NUMERODCTOCR");
        // Tested before a number is taken, so a title outside the intervals uses up none.
        if (!KalvoBoleto::DentroDosIntervalos(*this, *t))
            continue;
        const bool temCodigo = !s("CODIGOBARRA").isEmpty();
        // Compared as text, so a title with no account yet differs from this one and is numbered
        // for it below.
        const bool mesmaConta = s("CODIGOCAIXACONTA") == QString::number(caixa);
        // A title with bar code and number from account 3 is passed over when the run is for
        // account 5: its old boleto has to be deleted first, as the message after the loop says.
        // Without a stored number the title goes on and is numbered here.
        if (temCodigo && !mesmaConta && !s("NOSSONUMERO").isEmpty()) {
            pulados << dcto;
            continue;
        }
        qint64 numero = s("NOSSONUMERO").toLongLong();
        // Modes 1 and 2 renumber only titles without a bar code; one that has a code is governed
        // by the renumber choice instead.
        const bool novoPreImpresso = !temCodigo && (preImpresso == 1 || preImpresso == 2);
        // Any one of four reasons is enough: no number, a number from another account, the clerk's
        // request, or the mode for titles without a code. A title numbered 80 on account 3 with no
        // bar code gets a new number in a run for account 5, because numbers are counted per
        // account.
        if (numero == 0 || !mesmaConta || renumerar || novoPreImpresso) {
            // Taken and written in the run's transaction; the account's unique index refuses a number another
            // user took first, and the next free one is tried.
            numero = nDMSQLDataSet::nProximoCodigoSeguro(
                L("CONTARECEBER"), L("NOSSONUMERO"), L("CODIGOCAIXACONTA = ?"), {caixa},
                [&](qint64 n) {
                    // The old bar code is cleared with the number it was built from. The update
                    // after MontarBoleto stores the new one.
                    Nutildb::ExecutarSQLDireto(L("update CONTARECEBER set NOSSONUMERO = ?, CODIGOCAIXACONTA = ?, "
                                                 "CODIGOBARRA = null where CODIGOESCRIT = ? and NUMERODCTOCR = ?"),
                                               {n, caixa, escrit, dcto});
                },
                {.low = primeiro});
        }
        // Gathers what MontarBoleto needs from the title and the parameters; the account side was
        // read once before the loop.
        Ncobranca::TnTituloBoleto tb;
        tb.Vencimento = t->FieldByName(L("DATAVCTOCR"))->AsDate();
        // A partly received title's boleto charges what is still open.
        tb.Valor = KalvoContaRecebida::ValorEmAberto(
            escrit, dcto,
            t->FieldByName(L("VALORCR"))->IsNull() ? Decimal() : t->FieldByName(L("VALORCR"))->AsDecimal());
        tb.Emissao = t->FieldByName(L("DATAEMISSAOCR"))->AsDate();
        // The plain number, new or kept. MontarBoleto returns the form the bank prints in
        // b.NossoNumero.
        tb.Sequencia = numero;
        tb.Carteira = carteira;
        tb.Modalidade = modalidade;
        tb.TipoCobranca = tipoCobranca;
        tb.Correspondente = Param(L("pCodigoBancoCorrespondente")).GetAsIntegerDef(0);
        tb.Prefixo = Param(L("pPrefixoNossoNumero")).GetAsString().trimmed();
        // Declared outside the try block because the update and the row below still use it.
        Ncobranca::TnBoleto b;
        // The error is thrown again with the document number in front, which tells the clerk which
        // title stopped the run.
        try {
            b = Ncobranca::MontarBoleto(conta, tb);
        } catch (const EnException &ex) {
            // Nothing of the run is kept: the numbers taken so far are rolled back with it.
            throw EnException(L("Documento %1: %2").arg(dcto, ex.Message()));
        }
        // A pre-printed form without bar code: the title keeps its number and no code.
        if (!temCodigo && preImpresso == 3) {
            // Both are cleared together: MontarDocumento leaves out the bars when the code is
            // empty, and prints the typeable line as it finds it.
            b.CodigoBarra.clear();
            b.LinhaDigitavel.clear();
        }
        // Also runs for titles that kept their number, since the code was just rebuilt from the
        // due date and the amount now open. An empty code is stored as null, so that the next run
        // sees the title as one without bar code.
        Nutildb::ExecutarSQLDireto(
            L("update CONTARECEBER set NOSSONUMERO = ?, CODIGOCAIXACONTA = ?, CODIGOBARRA = ? "
              "where CODIGOESCRIT = ? and NUMERODCTOCR = ?"),
            {numero, caixa, b.CodigoBarra.isEmpty() ? QVariant() : QVariant(b.CodigoBarra), escrit, dcto});

        const KalvoBoleto::TnEnderecoPagador end = KalvoBoleto::EnderecoPagador(*t);
        // Agency and account as printed. Agency 1234-5 with account 6789-0 gives "1234-5 /
        // 6789-0"; for banks 104, 748 and 756 the part after the slash is the cedente code
        // instead.
        const QString agenciaConta =
            KalvoBoleto::Juntar({KalvoBoleto::Juntar({conta.Agencia, conta.DigitoAgencia}, L("-")),
                                 // BESC's direct collection prints its agreement with the agreement's digits.
                                 !b.ConvenioBescTRX.isEmpty() ? b.ConvenioBescTRX
                                 : conta.Banco == 104 || conta.Banco == 748 || conta.Banco == 756
                                     ? conta.Cedente
                                     : KalvoBoleto::Juntar({conta.Conta, conta.DigitoConta}, L("-"))},
                                L(" / "));
        // The values follow the field order of CriarInformBoleto one by one, and the left() cuts
        // match the field sizes there.
        FInformBoleto->AppendRow({tb.Emissao,
                                  dcto,
                                  tb.Vencimento,
                                  tb.Valor.ToVariant(),
                                  s("RAZAOSOCIALCLIENTE").left(50),
                                  KalvoBoleto::Inscricao(s("INSCRFEDERALCLI")).left(18),
                                  end.Endereco.left(120),
                                  end.Municipio.left(60),
                                  end.Cep.left(10),
                                  b.LinhaDigitavel,
                                  b.CodigoBarra,
                                  b.NossoNumero.left(20),
                                  escritorio.Nome.left(50),
                                  KalvoBoleto::Inscricao(escritorio.InscricaoFederal).left(20),
                                  enderEscrit.left(200),
                                  s("SERIENS"),
                                  t->FieldByName(L("NUMERONS"))->Value(),
                                  b.Carteira.left(20),
                                  t->FieldByName(L("CODIGOCLIENTE"))->Value(),
                                  conta.Banco,
                                  agenciaConta.left(30),
                                  b.DigitaoCobranca,
                                  s("NFSENUMERO").left(25),
                                  end.Fone.left(25)});
    }
    // Stands before the test for an empty set, so the list is shown even when all the titles were
    // passed over.
    if (!pulados.isEmpty()) {
        MsgTree(tmAviso, L("Não foi possível gerar os Boletos abaixo."));
        MsgTree(tmAviso, L("Para gerar os boletos com esta conta bancária, por favor exclua os antigos em "
                           "Movimentos/Financeiro/Excluir Boletos."));
        for (const QString &d : std::as_const(pulados))
            MsgTree(tmInformacao, L("Documento ") + d);
    }
    const int quantidade = FInformBoleto->RecordCount();
    // With no rows nothing is printed, and FDocumento stays the empty document set at the start.
    if (quantidade == 0)
        return;
    // The numbers went out in the selection's order (client code first); the pages go by payer name within it.
    static const char *const paginas[] = {"Sacado", "DataDocumento;Sacado", "DataVencimento;Sacado", "NossoNumero",
                                          "SerieNS;NumeroNS"};
    // Choices 1 to 5 map to indexes 0 to 4: 3 gives paginas[2], "DataVencimento;Sacado". The range
    // test keeps other values from reading outside the array; they leave the set without an index.
    const int ordem = Param(L("pOrdem")).GetAsIntegerDef(0);
    FInformBoleto->SetIndexFieldNames(ordem >= 1 && ordem <= 5 ? L(paginas[ordem - 1]) : QString());
    // Has to follow the sorting, since the pages are built in the order in which the set is
    // walked.
    FDocumento = MontarDocumento();
    KalvoBoleto::Imprimir(*this, FDocumento, quantidade, L("TKalvoDPGerarBoletoGrafico"));
}

// Builds one HTML text for all rows of the set. Although const, it moves the cursor of
// FInformBoleto, so it must not be called from inside a loop over that set.
TnDocumentoRelatorio TKalvoDPGerarBoletoGrafico::MontarDocumento() const
{
    TnDocumentoRelatorio doc;
    doc.SetTitulo(L("Boletos"));
    TnClientDataSet &ds = *FInformBoleto;
    QString html;
    // Counts rows, not bar codes, and serves to give each image its own name. With three rows and
    // no code in the second, the images are numbered 0 and 2.
    int i = 0;
    // Each pass adds the receipt, the cut line and the slip. The page break is set on the slip's
    // table, so the next receipt starts a new page.
    for (ds.First(); !ds.Eof(); ds.Next(), ++i) {
        auto v = [&](const char *campo) { return ds.FieldByName(L(campo))->AsString(); };
        auto data = [&](const char *campo) { return ds.FieldByName(L(campo))->AsDate().toString(L("dd/MM/yyyy")); };
        // The same name registers the image in the document and is used in the img tag below; the
        // two must match for the bars to appear.
        const QString imagem = L("boleto:codigo/%1").arg(i);
        if (!v("CodigoBarra").isEmpty())
            doc.AdicionarCodigoBarras(imagem, Ncobranca::BarrasInterleaved2de5(v("CodigoBarra")));
        const QString banco = Ncobranca::CodigoBancoComDigito(ds.FieldByName(L("CodigoBanco"))->AsInteger());
        const QString valor = nFormatarNumero(ds.FieldByName(L("ValorDocumento"))->AsDecimal());
        // Escapes label and text itself, so callers pass plain text; markup or text escaped
        // beforehand would show up literally. Label and text go in through one arg call, which
        // keeps a percent sign in either from being read as a placeholder.
        auto celula = [](const QString &rotulo, const QString &texto, int colunas = 1, bool direita = false) {
            return L("<td colspan=\"%1\"%2><span style=\"font-size:6pt\">%3</span><br/>%4</td>")
                .arg(colunas)
                .arg(direita ? L(" align=\"right\" width=\"30%\"") : QString())
                .arg(T(rotulo), T(texto));
        };
        // The "CNPJ/CPF" label is added only when there is a number, so it is never printed alone.
        // The payer's line below does the same for its number and phone.
        const QString beneficiario = KalvoBoleto::Juntar(
            {v("NomeEscritorio"),
             v("InscrFederalCedente").isEmpty() ? QString() : L("CNPJ/CPF ") + v("InscrFederalCedente")},
            L(" - "));
        const QString pagador = KalvoBoleto::Juntar(
            {v("Sacado"), v("InscrFederalSacado").isEmpty() ? QString() : L("CNPJ/CPF ") + v("InscrFederalSacado"),
             v("FoneSacado").isEmpty() ? QString() : L("Fone ") + v("FoneSacado")},
            L(" - "));
        // The document number, with the NFS-e the title's invoice became.
        const QString documento = v("NfseNumero").trimmed().isEmpty()
                                      ? v("NumeroDcto")
                                      : v("NumeroDcto") + L(" / NFS-e ") + v("NfseNumero").trimmed();
        // An eight-digit code gets its hyphen, "88010000" becoming "88010-000"; other lengths,
        // such as one that already has the hyphen, are printed as they are.
        const QString cep = v("CepEnderSacado").trimmed().size() == 8
                                ? v("CepEnderSacado").left(5) + u'-' + v("CepEnderSacado").mid(5)
                                : v("CepEnderSacado");
        // The extra digit is shown only for boletos whose DigitaoCobranca is filled.
        const QString nosso = v("DigitaoCobranca").isEmpty()
                                  ? v("NossoNumero")
                                  : v("NossoNumero") + L(" / Dígito de Cobrança ") + v("DigitaoCobranca");
        // The payer's receipt, kept by whoever pays, above the cut line.
        html += L("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\">");
        html += L("<tr><td><b>%1</b></td><td colspan=\"4\" align=\"right\"><b>Recibo do Pagador</b></td></tr>")
                    .arg(T(banco));
        // The spans of a row add up to the table's five columns, here 3 + 1 + 1. A cell added or
        // widened must be balanced within its row, in this table and in the slip.
        html += L("<tr>") + celula(L("Beneficiário"), beneficiario, 3) +
                celula(L("Agência/Código do Beneficiário"), v("AgenciaConta")) +
                celula(L("Vencimento"), data("DataVencimento"), 1, true) + L("</tr>");
        html += L("<tr>") + celula(L("Endereço do Beneficiário"), v("EnderEscritorio"), 5) + L("</tr>");
        html += L("<tr>") + celula(L("Pagador"), pagador, 2) + celula(L("Número do Documento"), documento) +
                celula(L("Nosso Número"), nosso) + celula(L("(=) Valor do Documento"), valor, 1, true) + L("</tr>");
        // Blank room for the teller's stamp, made by the bottom padding.
        html += L("<tr><td colspan=\"5\" align=\"right\" style=\"padding-bottom: 18px\"><span "
                  "style=\"font-size:6pt\">Autenticação Mecânica</span></td></tr></table>");
        html += L("<p style=\"font-size:6pt\" align=\"right\">Corte na linha pontilhada<br/>"
                  "- - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - "
                  "- - - - - - - - - - - - - - - - - - - - - - -</p>");
        // The compensation slip the bank reads.
        html += L("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\"%1>")
                    .arg(ds.RecNo() < ds.RecordCount() ? L(" style=\"page-break-after: always\"") : QString());
        // The typeable line stands beside the bank code; it is blank for a title printed without a
        // bar code.
        html += L("<tr><td><b>%1</b></td><td colspan=\"4\" align=\"right\"><b>%2</b></td></tr>")
                    .arg(T(banco), T(v("LinhaDigitavel")));
        html += L("<tr>") + celula(L("Local de Pagamento"), L("Pagável em qualquer banco até o vencimento"), 4) +
                celula(L("Vencimento"), data("DataVencimento"), 1, true) + L("</tr>");
        html += L("<tr>") + celula(L("Beneficiário"), beneficiario, 4) +
                celula(L("Agência/Código do Beneficiário"), v("AgenciaConta"), 1, true) + L("</tr>");
        html += L("<tr>") + celula(L("Endereço do Beneficiário"), v("EnderEscritorio"), 4) +
                celula(L("Nosso Número"), nosso, 1, true) + L("</tr>");
        html += L("<tr>") + celula(L("Data do Documento"), data("DataDocumento")) +
                celula(L("Número do Documento"), documento) + celula(L("Carteira"), v("Carteira")) +
                celula(L("Espécie"), L("R$")) + celula(L("(=) Valor do Documento"), valor, 1, true) + L("</tr>");
        // A copy for each page: the invoice line added below belongs to one title and would
        // otherwise pile up in FInstrucoes from page to page.
        QStringList instrucoes = FInstrucoes;
        // Either a series or a number above zero is enough. Series A with number 15 prints
        // "Referente à Nota Fiscal série A nº 15."; rows from MontarBoletos carry neither and get
        // no such line.
        if (!v("SerieNS").trimmed().isEmpty() || ds.FieldByName(L("NumeroNS"))->AsInteger() > 0)
            instrucoes << L("Referente à Nota Fiscal série %1 nº %2.")
                              .arg(v("SerieNS").trimmed())
                              .arg(ds.FieldByName(L("NumeroNS"))->AsInteger());
        // The lambda is called on the spot to build the cell's content; without instructions a
        // non-breaking space keeps the cell from being empty.
        html += L("<tr><td colspan=\"4\"><span style=\"font-size:6pt\">Instruções (texto de responsabilidade do "
                  "beneficiário)</span><br/>%1</td>")
                    .arg(instrucoes.isEmpty() ? L("&nbsp;") : [&] {
                        QStringList linhas;
                        // This i is an instruction text and hides the page counter of the outer
                        // loop.
                        for (const QString &i : std::as_const(instrucoes))
                            linhas << T(i);
                        // Joined after each line was escaped, so that the break tags stay markup.
                        return linhas.join(L("<br/>"));
                    }()) +
                celula(L("(-) Desconto / Abatimento"), QString(), 1, true) + L("</tr>");
        // The payer's name line and the address share one cell across all five columns.
        html +=
            L("<tr>") +
            celula(L("Pagador"),
                   pagador + L("\n") + KalvoBoleto::Juntar({v("EnderSacado"), cep, v("MunicSacado")}, L(" - ")), 5) +
            L("</tr>");
        // The bars keep a blank margin on each side (the quiet zone a reader needs to find the code).
        if (v("CodigoBarra").isEmpty())
            html += L("</table>");
        else
            html += L("<tr><td colspan=\"5\" style=\"padding-left: 30px; padding-top: 8px; padding-bottom: 8px\">"
                      "<img src=\"%1\" width=\"390\" height=\"50\"/></td></tr></table>")
                        .arg(imagem);
    }
    doc.SetHtml(html);
    return doc;
}

// Prints boletos whose numbers and codes the caller already has. The document is returned and not
// kept in FDocumento, but rows and instructions from an earlier run are replaced.
TnDocumentoRelatorio TKalvoDPGerarBoletoGrafico::MontarBoletos(const QList<TnBoletoImpresso> &boletos,
                                                               const QStringList &instrucoes)
{
    // Lets this be called on an object whose DataModuleCreate has not run.
    CriarInformBoleto();
    FInformBoleto->EmptyDataSet();
    FInstrucoes = instrucoes;
    // Passes 22 values for the 24 fields. The blanks stand for SerieNS, NumeroNS and
    // CodigoClienteTxt and hold the later values in place; NfseNumero and FoneSacado are left out
    // at the end, and MontarDocumento omits their labels when they are empty.
    for (const TnBoletoImpresso &b : boletos)
        FInformBoleto->AppendRow({b.DataDocumento,   b.NumeroDcto,
                                  b.DataVencimento,  b.ValorDocumento.ToVariant(),
                                  b.Sacado,          b.InscrFederalSacado,
                                  b.EnderSacado,     b.MunicSacado,
                                  b.CepEnderSacado,  b.LinhaDigitavel,
                                  b.CodigoBarra,     b.NossoNumero,
                                  b.NomeEscritorio,  b.InscrFederalCedente,
                                  b.EnderEscritorio, QString(),
                                  QVariant(),        b.Carteira,
                                  QVariant(),        b.CodigoBanco,
                                  b.AgenciaConta,    b.DigitaoCobranca});
    return MontarDocumento();
}

KALVO_REGISTER_CLASS(TKalvoDPGerarBoletoGrafico);
