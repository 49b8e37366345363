// The remittance process: options, layout, file name, the run, and the layout's saved options.
#include "billing/collection/KalvoDPGerarRemessa.h"

#include "billing/collection/KalvoOrigemRemessa.h"
#include "billing/collection/KalvoRRCobranca.h"
#include "billing/collection/layouts/KalvoRemDestBB240.h"
#include "billing/collection/layouts/KalvoRemDestBRADESCO.h"
#include "billing/collection/layouts/KalvoRemDestCEF240.h"
#include "billing/collection/layouts/KalvoRemDestCEF400.h"
#include "billing/collection/layouts/KalvoRemDestITAU400.h"
#include "billing/collection/layouts/KalvoRemDestMERCANTIL400.h"
#include "billing/collection/layouts/KalvoRemDestNORDESTE400.h"
#include "billing/collection/layouts/KalvoRemDestSICOOBBradesco400.h"
#include "billing/collection/layouts/KalvoRemDestUnicred400.h"
#include "billing/processes/KalvoServicoVariavelApoio.h"
#include "framework/collection/ArquivoBancario.h"
#include "framework/collection/CobrancaMensagens.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Connection.h"
#include "framework/data/SQLDataSet.h"
#include "framework/modules/Action.h"

#include <QDir>
#include <QFileInfo>

namespace
{
QString L(const char *s)
{
    return QString::fromUtf8(s);
}
namespace A = KalvoServicoVariavelApoio;

const char *const kLayouts =
    "BB - Padrão CNAB 240=1;Bradesco - Padrão 400=15;Bradesco - Padrão 400 - Unicred=16;"
    "Bradesco - Padrão 400 - Unicred - SC=35;CEF - Padrão CNAB 240=3;CEF - Padrão CNAB 240 SIGCB=27;"
    "CEF - Padrão CNAB 400=4;Itaú - Padrão 400=19;Mercantil - Padrão CNAB 400=37;Nordeste - Padrão CNAB 400=38;"
    "SICOOB - Padrão CNAB 400 - Corresp. Bradesco=39;Unicred - Padrão CNAB 400=32;";
const char *const kEspecieBradesco = "Duplicata=1;Nota Promissória=2;Nota de Seguro=3;Cobrança Seriada=4;Recibo=5;"
                                     "Letras de Câmbio=10;Nota de Débito=11;Duplicata de Serviço=12;Outros=99;";
const char *const kEspecieItau =
    "Duplicata Mercantil=1;Nota Promissória=2;Nota de Seguro=3;Mensalidade Escolar=4;Recibo=5;Contrato=6;"
    "Cosseguros=7;Duplicata de Serviço=8;Letra de Câmbio=9;Nota de Débitos=13;Documento de Dívida=15;"
    "Encargos Condominiais=16;Conta de Prestação de Serviços=17;Diversos=99;";
const char *const kEspecieMercantil = "Duplicata Mercantil=01;Nota Promissória=02;Recibo=03;Nota de Seguro=05;"
                                      "Duplicata de Prestação de Serviços=06;Outros Documentos=07;"
                                      "Desconto Escritural=09;";
const char *const kEspecieNordeste = "DM - Duplicata Mercantil=01;NP - Nota Promissória=02;CH - Cheque=03;Carnê=04;"
                                     "RC - Recibo=05;DS - Duplicata de Prestação de Serviços=06;"
                                     "OU - Outros Documentos=19;";
const char *const kEspecieSicoobBradesco = "Duplicata=01;Nota Promissória=02;Recibo=03;Letra de Câmbio=10;"
                                           "Nota de Débito=11;Duplicata de Serviço=12;Outros=99;";
const char *const kOcorrencia = "Inclusão=01;Pedido de baixa=02;Alteração de vencimento=06;Pedido de Protesto=09;"
                                "Sustar protesto e baixar título=18;Sustar protesto e manter carteira=19;";
const char *const kOcorrenciaUnicred = "Remessa=01;Pedido de baixa=02;Concessão de Abatimento=04;"
                                       "Cancelamento de Abatimento=05;Alteração de vencimento=06;"
                                       "Alteração de Seu Número=08;"
                                       "Alteração de outros dados (Alteração de dados do pagador)=31;";
const char *const kPostagem = "Postar o título=S;Não postar e remeter para o Cedente=N;";
const char *const kPostagemBB250 =
    "Bloqueto Envelopado e Expedido pelo BB=01;Bloqueto Aberto e Devolvido ao Cliente=02;"
    "Bloqueto Envelopado e Devolvido ao Cliente=03;";
const char *const kNegativacao = "Não Incluir=0;Não negativar automaticamente=1;Negativar automaticamente=2;";
const char *const kNegativacaoSicoob = "Não Incluir=0;Negativação Sem Protesto=2;";
const char *const kPostagemSigcb = "Postagem pelo Cedente=0;Sacado via Correios=1;Cedente via Agência CAIXA=2;"
                                   "Sacado via e-mail=3;Sacado via SMS=4;";
const char *const kEspecieBB =
    "CH - Cheque=1;DM - Duplicata Mercantil=2;DMI - Duplicata Mercantil p/ Indicação=3;DS - Duplicata de Serviço=4;"
    "DSI - Duplicata de Serviço p/ Indicação=5;DR - Duplicata Rural=6;LC - Letra de Cambio=7;"
    "NCC - Nota de Credito Comercial=8;NCE - Nota de Credito A Exportação=9;NCI - Nota de Credito Industrial=10;"
    "NCR - Nota de Credito Rural=11;NP - Nota Promissória=12;NPR - Nota Promissória Rural=13;"
    "TM - Triplicata Mercantil=14;TS - Triplicata de Serviço=15;NS - Nota de Seguro=16;RC - Recibo=17;"
    "FAT - Fatura=18;ND - Nota de Debito=19;AP - Apólice de Seguro=20;ME - Mensalidade Escolar=21;"
    "PC - Parcela de Consorcio=22;";
const char *const kEspecieCEF400 = "DM - Duplicata Mercantil=1;NP - Nota Promissória=2;DS - Duplicata de Prestação de "
                                   "Serviços=3;NS - Nota de Seguro=5;LC - Letra de Câmbio=6;OU - Outros=9;";
const char *const kExcluidos = "pCodigoEscrit;pContaCaixa;pFiltrarCliente;pData;pSerieNS;pNotaInicial;pNotaFinal;"
                               "pNumeroDctoInicial;pNumeroDctoFinal;pMensagem;pLayout;pArquivoRelatorio;";

bool Em(int v, std::initializer_list<int> lista)
{
    return std::find(lista.begin(), lista.end(), v) != lista.end();
}
} // namespace

TKalvoDPGerarRemessa::TKalvoDPGerarRemessa() = default;
TKalvoDPGerarRemessa::~TKalvoDPGerarRemessa() = default;

void TKalvoDPGerarRemessa::GerarPrincAction(TnActionList &list, int host)
{
    A::Acao(list, host, L("TKalvoDPGerarRemessa"), L("02 Movimentos\\03 Financeiro"),
            L("Gerar Arquivo Remessa Bancária"), 32, true);
}

void TKalvoDPGerarRemessa::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    SetMsgTreeExibir(true);
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Gerar Arquivo Remessa Bancária"));
    TnpqParamDef escrit = A::ParamEscritorio(L("pCodigoEscrit"), 0);
    escrit.Hint = L("Informe quem deve emitir os boletos bancários");
    p.Add(escrit);
    p.Add({.Alias = L("pContaCaixa"),
           .Caption = L("Conta Caixa"),
           .CtrlType = ntcLink,
           .Position = 1,
           .Requerid = true,
           .Dicionario = L("CODIGOCAIXACONTA"),
           .Consult = L("KalvoDCCaixaConta"),
           .ConsultFields = L("CODIGOCAIXACONTA")});
    p.Add({.Alias = L("pFiltrarCliente"),
           .Caption = L("Filtrar Clientes"),
           .Position = 2,
           .Requerid = true,
           .Value = L("0"),
           .Dicionario = L("DICSIMNAO")});
    p.Add(A::ParamData(L("pData"), L("Data"), 3, true));
    p.Add({.Alias = L("pSerieNS"), .Caption = L("Série"), .Position = 4, .MaxLength = 4});
    p.Add({.Alias = L("pNotaInicial"),
           .Caption = L("Número Inicial Nota"),
           .Position = 5,
           .Dicionario = L("DICNUMERICO")});
    p.Add({.Alias = L("pNotaFinal"), .Caption = L("Número Final Nota"), .Position = 6, .Dicionario = L("DICNUMERICO")});
    p.Add({.Alias = L("pNumeroDctoInicial"), .Caption = L("Número Inicial Documento"), .Position = 7, .MaxLength = 15});
    p.Add({.Alias = L("pNumeroDctoFinal"), .Caption = L("Número Final Documento"), .Position = 8, .MaxLength = 15});
    p.Add({.Alias = L("pMensagem"),
           .Caption = L("Mensagem Boleto"),
           .Position = 9,
           .Hint = L("Mensagem que será impressa no boleto bancário. Deverá conter, no máximo, 40 caracteres.")});
    p.Add({.Alias = L("pLayout"),
           .Caption = L("Leiaute"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L(kLayouts),
           .Position = 10,
           .Requerid = true});
    p.Add({.Alias = L("pPrefixoNossoNumero"), .Caption = L("Prefixo Nosso Número"), .Position = 11, .Enabled = false});
    p.Add({.Alias = L("pCaminhoArquivo"),
           .Caption = L("Arquivo"),
           .Position = 12,
           .Requerid = true,
           .Dicionario = L("DICARQUIVOSALVAR")});
    p.Add({.Alias = L("pCaminhoPastaDestino"),
           .Caption = L("Pasta Destino"),
           .Position = 13,
           .Dicionario = L("DICDIRETORIO"),
           .Enabled = false});
    p.Add({.Alias = L("pCarteira"), .Caption = L("Carteira"), .Position = 14, .Dicionario = L("DICNUMERICO")});
    p.Add({.Alias = L("pVariacao"),
           .Caption = L("Variação da Carteira"),
           .Position = 15,
           .Dicionario = L("DICNUMERICO")});
    p.Add({.Alias = L("pTipo"),
           .Caption = L("Tipo"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L("Produção=1;Teste=2"),
           .Position = 16,
           .Value = L("1"),
           .Enabled = false});
    p.Add({.Alias = L("pTipoCobranca"),
           .Caption = L("Tipo Cobrança"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L("Cobrança com registro=1;Cobrança sem registro=2"),
           .Position = 17,
           .Requerid = true,
           .Value = L("1")});
    p.Add({.Alias = L("pPostagemTitulo"),
           .Caption = L("Postagem do titulo"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L(kPostagem),
           .Position = 18,
           .Value = L("S"),
           .Hint = L("Informe o tipo de postagem do título")});
    p.Add({.Alias = L("pEmissaoBoleto"),
           .Caption = L("Emissão Boleto"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L("Banco Emite=1;Cliente Emite=2;Banco Emite e Gera Nosso Número=3"),
           .Position = 19,
           .Requerid = true,
           .Value = L("2")});
    p.Add({.Alias = L("pNossoNumero"),
           .Caption = L("Nosso Número Inicial"),
           .Position = 20,
           .Dicionario = L("DICNUMERICO"),
           .Hint = L("Nosso Número Inicial"),
           .Enabled = false});
    p.Add({.Alias = L("pJuro"),
           .Caption = L("Juro"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L("Valor por Dia=1;Taxa Mensal=2;Isento=3"),
           .Position = 21,
           .Requerid = true,
           .Value = L("1"),
           .Hint = L("Informe o tipo de cobrança de juro")});
    p.Add({.Alias = L("pMulta"),
           .Caption = L("Multa"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L("Sem Multa=0;Valor Fixo=1;Percentual=2"),
           .Position = 22,
           .Requerid = true,
           .Value = L("0"),
           .Hint = L("Informe o tipo de cobrança de multa")});
    p.Add({.Alias = L("pProtesto"),
           .Caption = L("Protestar Título"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L("Protestar Dias Corridos=1;Protestar Dias Úteis=2;Não Protestar=3"),
           .Position = 28,
           .Requerid = true,
           .Value = L("3"),
           .Hint = L("Informe se o título deve ser protestado")});
    p.Add({.Alias = L("pProtestoDias"),
           .Caption = L("Dias Protestar"),
           .Position = 29,
           .Dicionario = L("DICINTEIRO2"),
           .Hint = L("Quantidade de dias corridos para protestar título"),
           .Enabled = false,
           .MaxLength = 2});
    p.Add({.Alias = L("pEspecieTitulo"),
           .Caption = L("Espécie do Título"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L(kEspecieBB) + L("Outros=23;"),
           .Position = 30,
           .Requerid = true,
           .Value = L("2")});
    p.Add(
        {.Alias = L("pRelatorioProcesso"), .Caption = L("RelatorioProcesso"), .ParType = npqptHidden, .Position = 31});
    p.Add({.Alias = L("pBxaDevolucao"),
           .Caption = L("Baixa/Devolução"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L("Baixar/Devolver=1;Não Baixar/Não Devolver=2"),
           .Position = 33,
           .Hint = L("Informe se o título deve ser baixado/devolvido"),
           .Enabled = false});
    p.Add({.Alias = L("pBxaDevolucaoDias"),
           .Caption = L("Dias para Baixa/Devolução"),
           .Position = 34,
           .Dicionario = L("DICINTEIRO3"),
           .Hint = L("Quantidade de dias corridos para baixar/devolver título"),
           .Enabled = false,
           .MaxLength = 3});
    p.Add({.Alias = L("pDiaCobrancaMulta"),
           .Caption = L("Dias Cobrança Multa"),
           .Position = 23,
           .Value = L("0"),
           .Dicionario = L("DICINTEIRO3"),
           .Enabled = false});
    p.Add({.Alias = L("pIdentificacaoOcorrencia"),
           .Caption = L("Identificação da Ocorrência"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L(kOcorrencia),
           .Position = 25,
           .Value = L("01"),
           .Enabled = false});
    p.Add({.Alias = L("pAceite"),
           .Caption = L("Aceite"),
           .Position = 24,
           .Dicionario = L("DICSIMNAO"),
           .Enabled = false});
    p.Add({.Alias = L("pFormaNegativacao"),
           .Caption = L("Forma de negativação"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L(kNegativacao),
           .Position = 26,
           .Value = L("0"),
           .Enabled = false});
    p.Add({.Alias = L("pNegativacaoDias"),
           .Caption = L("Número de dias para negativação automática"),
           .Position = 27,
           .Dicionario = L("DICINTEIRO3"),
           .Enabled = false,
           .MaxLength = 3});
    p.Add({.Alias = L("pCodigoBancoCorrespondente"), .ParType = npqptHidden, .Position = 35, .Value = L("0")});
    p.Add(KalvoParamArquivoRelatorio(36, L("da remessa")));
    p.OnParamChange = [this](TnpqPowerParam &s, TnpqParamItem &i) { npqPowerParamParamChange(s, i); };
    p.OnParamExit = [this](TnpqPowerParam &, TnpqParamItem &i) {
        if (i.Alias().compare(L("pContaCaixa"), Qt::CaseInsensitive) != 0)
            return;
        if (Param(L("pEmissaoBoleto")).GetAsString() == L("1"))
            ConfigurarNossoNumero();
        ConfigurarComboPostagemTitulos();
        const bool sigcb = Param(L("pLayout")).GetAsIntegerDef(0) == 27;
        EdEnabledField(L("pTipo"), sigcb);
        EdRequiredField(L("pTipo"), sigcb);
    };
}

void TKalvoDPGerarRemessa::DepoisConfigurar(QObject *form)
{
    TnDMPowerParam::DepoisConfigurar(form);
    FDeveCarregarParamsLayout = false;
    Param(L("pData")).SetAsDate(QDate::currentDate());
    const int escrit = A::EscritorioAtivo();
    if (escrit != 0)
        Param(L("pCodigoEscrit")).SetAsInteger(escrit);
    ConfigurarLayout();
    if (!Param(L("pLayout")).IsEmpty())
        CarregarParametrosLayout();
    FDeveCarregarParamsLayout = true;
}

bool TKalvoDPGerarRemessa::EhCefSigcb() const
{
    return npqPowerParam().Param(L("pLayout")).GetAsString().trimmed() == L("27");
}

bool TKalvoDPGerarRemessa::VerificarCodigoCedenteSigcb() const
{
    const QString conta = npqPowerParam().Param(L("pContaCaixa")).GetAsString().trimmed();
    if (conta.isEmpty())
        return false;
    const QVariant v = nDMSQLDataSet::PegarValorCampo(L("CAIXACONTA"), L("CODIGOBANCO,CODIGOCEDENTE"),
                                                      L("CODIGOCAIXACONTA = ?"), {conta.toInt()});
    if (v.isNull())
        return false;
    const QVariantList c = v.toList();
    return c.value(0).toInt() == 104 && c.value(1).toString().size() != 14;
}

int TKalvoDPGerarRemessa::PegarCodigoBancoConta() const
{
    const QVariant v = nDMSQLDataSet::PegarValorCampo(L("CAIXACONTA"), L("CODIGOBANCO"), L("CODIGOCAIXACONTA = ?"),
                                                      {npqPowerParam().Param(L("pContaCaixa")).GetAsIntegerDef(0)});
    if (v.isNull())
        throw EnException(Zrconsts::KalvoSCaixaContaBanco);
    return v.toInt();
}

std::unique_ptr<Ncobranca::TnDestinoRem> TKalvoDPGerarRemessa::CriarLayout(int banco, int layout)
{
    if (banco == 1 && layout == 1)
        return std::make_unique<TKalvoRemDestBB240>();
    if (banco == 104 && layout == 4)
        return std::make_unique<TKalvoRemDestCEF400>();
    if (banco == 237 && (layout == 15 || layout == 16 || layout == 35))
        return std::make_unique<TKalvoRemDestBRADESCO>();
    if (banco == 237 && layout == 39)
        return std::make_unique<TKalvoRemDestSICOOBBradesco400>();
    if (banco == 341 && layout == 19)
        return std::make_unique<TKalvoRemDestITAU400>();
    if (banco == 389 && layout == 37)
        return std::make_unique<TKalvoRemDestMERCANTIL400>();
    if (banco == 4 && layout == 38)
        return std::make_unique<TKalvoRemDestNORDESTE400>();
    if ((banco == 91 || banco == 136) && layout == 16)
        return std::make_unique<TKalvoRemDestUnicredBra400>();
    if ((banco == 91 || banco == 136) && layout == 32)
        return std::make_unique<TKalvoRemDestUnicred400>();
    if (banco == 104 && (layout == 3 || layout == 27)) {
        auto l = std::make_unique<TKalvoRemDestCEF240>();
        l->SetSigcb(layout == 27);
        return l;
    }
    throw EnException(Zrconsts::KalvoSCaixaContaLayout);
}

QString TKalvoDPGerarRemessa::NomeArquivoParametros() const
{
    return L("TKalvoDPGerarRemessa_L") + npqPowerParam().Param(L("pLayout")).GetAsString().trimmed();
}

void TKalvoDPGerarRemessa::CarregarParametrosLayout()
{
    const QString nome = NomeArquivoParametros();
    TnpqPowerParam &p = npqPowerParam();
    try {
        p.LoadParamFromFile(nome + L(".npr"), nome, L(kExcluidos), true);
    } catch (const EnArquivoParamsInvalido &) {
        return; // no options saved for this layout yet
    }
    const QStringList excluidos = L(kExcluidos).toLower().split(u';', Qt::SkipEmptyParts);
    for (TnpqParamItem *item : p.Items())
        if (!item->Oculto() && !excluidos.contains(item->Alias().toLower()))
            p.ExecutarParamChange(*item);
}

void TKalvoDPGerarRemessa::ConfigurarNossoNumero()
{
    const QString conta = Param(L("pContaCaixa")).GetAsString().trimmed();
    if (conta.isEmpty())
        return;
    EdEnabledField(L("pNossoNumero"), true);
    EdRequiredField(L("pNossoNumero"), true);
    Param(L("pNossoNumero"))
        .SetAsString(QString::number(nDMSQLDataSet::PegarProximoCodigo(
            L("CONTARECEBER"), L("NOSSONUMERO"), L("CODIGOCAIXACONTA = ?"), 0, 0, {conta.toInt()})));
}

void TKalvoDPGerarRemessa::ConfigurarProtestoBaixa()
{
    const int layout = Param(L("pLayout")).GetAsIntegerDef(0);
    // A title sent to the credit bureaus is not protested as well.
    const TnpqParamItem &negativacao = Param(L("pFormaNegativacao"));
    const bool negativar = negativacao.Enabled() && negativacao.GetAsString().trimmed() != L("0");
    EdEnabledField(L("pProtesto"), !negativar);
    if (negativar)
        Param(L("pProtesto")).SetAsString(L("3"));
    const QString protesto = Param(L("pProtesto")).GetAsString().trimmed();
    const bool protestar = (protesto == L("1") || protesto == L("2")) && Param(L("pProtesto")).Enabled();
    EdEnabledField(L("pProtestoDias"), protestar);
    EdRequiredField(L("pProtestoDias"), protestar);
    if (!protestar)
        Param(L("pProtestoDias")).Clear();
    const bool baixa = protesto == L("3") && Em(layout, {3, 4, 17, 19, 27, 31});
    EdEnabledField(L("pBxaDevolucao"), baixa);
    EdRequiredField(L("pBxaDevolucao"), baixa);
    Param(L("pBxaDevolucao")).SetAsString(protestar ? L("2") : L("1"));
    const bool dias = baixa && Param(L("pBxaDevolucao")).GetAsString() == L("1");
    EdEnabledField(L("pBxaDevolucaoDias"), dias);
    EdRequiredField(L("pBxaDevolucaoDias"), dias);
    Param(L("pBxaDevolucaoDias")).Clear();
}

void TKalvoDPGerarRemessa::ConfigurarDiaCobrancaMulta()
{
    const bool dias =
        Param(L("pLayout")).GetAsIntegerDef(0) == 19 && Param(L("pMulta")).GetAsString().trimmed() != L("0");
    EdEnabledField(L("pDiaCobrancaMulta"), dias);
    EdRequiredField(L("pDiaCobrancaMulta"), dias);
    if (!dias)
        Param(L("pDiaCobrancaMulta")).SetAsString(L("0"));
}

void TKalvoDPGerarRemessa::ConfigurarComboPostagemTitulos()
{
    const int layout = Param(L("pLayout")).GetAsIntegerDef(0);
    TnpqParamItem &postagem = Param(L("pPostagemTitulo"));
    postagem.SetCtrlNameValues(layout == 24 ? L(kPostagemBB250) : (layout == 27 ? L(kPostagemSigcb) : L(kPostagem)));
    postagem.SetAsString(layout == 24 ? L("01") : (layout == 27 ? L("1") : L("S")));
    const bool postar = Em(layout, {3, 4, 7, 24, 27});
    EdEnabledField(L("pPostagemTitulo"), postar);
    EdRequiredField(L("pPostagemTitulo"), postar);
}

void TKalvoDPGerarRemessa::ConfigurarCampoDestinoArquivo()
{
    // These layouts name their files themselves, in the folder chosen.
    const bool pasta = Em(Param(L("pLayout")).GetAsIntegerDef(0), {7, 16, 26, 29, 32});
    EdEnabledField(L("pCaminhoPastaDestino"), pasta);
    EdRequiredField(L("pCaminhoPastaDestino"), pasta);
    EdEnabledField(L("pCaminhoArquivo"), !pasta);
    EdRequiredField(L("pCaminhoArquivo"), !pasta);
}

void TKalvoDPGerarRemessa::ConfigurarParametroAceite()
{
    const bool aceite = Em(Param(L("pLayout")).GetAsIntegerDef(0), {23, 46});
    EdEnabledField(L("pAceite"), aceite);
    EdRequiredField(L("pAceite"), aceite);
}

void TKalvoDPGerarRemessa::ConfigurarFormaNegativacao()
{
    const int layout = Param(L("pLayout")).GetAsIntegerDef(0);
    TnpqParamItem &forma = Param(L("pFormaNegativacao"));
    forma.SetCtrlNameValues(layout == 29 ? L(kNegativacaoSicoob) : L(kNegativacao));
    if (forma.IsEmpty())
        forma.SetAsString(L("0"));
    EdEnabledField(L("pFormaNegativacao"), layout == 7 || layout == 29);
    EdRequiredField(L("pFormaNegativacao"), layout == 7 || layout == 29);
    ConfigurarNegativacaoDias();
}

void TKalvoDPGerarRemessa::ConfigurarNegativacaoDias()
{
    const int layout = Param(L("pLayout")).GetAsIntegerDef(0);
    const TnpqParamItem &forma = Param(L("pFormaNegativacao"));
    const bool dias = forma.Enabled() && (layout == 7 || layout == 29) && forma.GetAsString().trimmed() == L("2");
    EdEnabledField(L("pNegativacaoDias"), dias);
    EdRequiredField(L("pNegativacaoDias"), dias);
    if (!dias)
        Param(L("pNegativacaoDias")).Clear();
}

QString TKalvoDPGerarRemessa::SetarNomeArquivo()
{
    const int layout = Param(L("pLayout")).GetAsIntegerDef(0);
    if (Em(layout, {16, 26, 29, 32})) {
        const QString pasta = Param(L("pCaminhoPastaDestino")).GetAsString().trimmed();
        const QString nome = layout == 16 ? GerarNomeArquivoUnicred400() : GerarNomeArquivoSicoob240();
        Param(L("pCaminhoArquivo")).SetAsString(QDir(pasta).filePath(nome));
    }
    return Param(L("pCaminhoArquivo")).GetAsString().trimmed();
}

QString TKalvoDPGerarRemessa::GerarNomeArquivoSicoob240() const
{
    const QVariant n = nDMSQLDataSet::PegarValorCampo(L("CAIXACONTA"), L("NUMEROARQREM"), L("CODIGOCAIXACONTA = ?"),
                                                      {npqPowerParam().Param(L("pContaCaixa")).GetAsIntegerDef(0)});
    return L("CBR") + QDate::currentDate().toString(L("yyyyMMdd")) +
           (n.isNull() ? L("01") : Nutil::PreencherEsquerda(n.toString(), 2, u'0')) + L(".REM");
}

QString TKalvoDPGerarRemessa::GerarNomeArquivoUnicred400() const
{
    const QVariantList c = nDMSQLDataSet::PegarValorCampo(L("CAIXACONTA"), L("NUMEROCONTA,DIGITOCONTA,NUMEROARQREM"),
                                                          L("CODIGOCAIXACONTA = ?"),
                                                          {npqPowerParam().Param(L("pContaCaixa")).GetAsIntegerDef(0)})
                               .toList();
    if (c.value(0).isNull())
        throw EnException(L("O Número da Conta não foi encontrado."));
    if (c.value(1).isNull())
        throw EnException(L("O Digito da Conta não foi encontrado."));
    if (c.value(2).isNull())
        throw EnException(L("O Número do Arquivo de Remessa não foi encontrado."));
    const QString arquivo = c.value(2).toString().trimmed();
    return L("R400_") + c.value(0).toString().trimmed() + c.value(1).toString().trimmed() + arquivo + L("_0060_") +
           QDate::currentDate().toString(L("ddMMyyyy")) + L("_") + arquivo + L(".REM");
}

void TKalvoDPGerarRemessa::ConfigurarLayout()
{
    const int layout = Param(L("pLayout")).GetAsIntegerDef(0);
    const bool carteira = Em(layout, {1, 3, 4, 15, 16, 19, 27, 32, 35, 38, 39});
    EdEnabledField(L("pCarteira"), carteira);
    EdRequiredField(L("pCarteira"), carteira);
    if (!carteira)
        Param(L("pCarteira")).Clear();
    EdEnabledField(L("pTipo"), layout == 27);
    EdRequiredField(L("pTipo"), layout == 27);
    ConfigurarComboPostagemTitulos();
    ConfigurarCampoDestinoArquivo();
    ConfigurarParametroAceite();
    ConfigurarFormaNegativacao();
    TnpqParamItem &especie = Param(L("pEspecieTitulo"));
    if (Em(layout, {15, 16, 32, 35})) {
        especie.SetCtrlNameValues(L(kEspecieBradesco));
        especie.SetAsString(L("12"));
    } else if (layout == 19) {
        especie.SetCtrlNameValues(L(kEspecieItau));
        especie.SetAsString(L("1"));
    } else if (Em(layout, {37, 38, 39})) {
        especie.SetCtrlNameValues(
            L(layout == 37 ? kEspecieMercantil : (layout == 38 ? kEspecieNordeste : kEspecieSicoobBradesco)));
        especie.SetAsString(L("01"));
    } else {
        especie.SetCtrlNameValues(layout == 4 ? L(kEspecieCEF400)
                                              : L(kEspecieBB) + (layout == 1 ? L("Outros=23;") : L("Outros=99;")));
        especie.SetAsString(L("2"));
    }
    TnpqParamItem &ocorrencia = Param(L("pIdentificacaoOcorrencia"));
    ocorrencia.SetCtrlNameValues(L(layout == 32 ? kOcorrenciaUnicred : kOcorrencia));
    ocorrencia.SetAsString(L("01"));
    EdEnabledField(L("pIdentificacaoOcorrencia"), layout == 16 || layout == 32);
    EdRequiredField(L("pIdentificacaoOcorrencia"), layout == 16 || layout == 32);
    EdEnabledField(L("pPrefixoNossoNumero"), layout == 39);
    EdRequiredField(L("pPrefixoNossoNumero"), layout == 39);
    ConfigurarDiaCobrancaMulta();
    ConfigurarProtestoBaixa();
}

void TKalvoDPGerarRemessa::npqPowerParamParamChange(TnpqPowerParam &, TnpqParamItem &item)
{
    const QString alias = item.Alias().toLower();
    const int layout = Param(L("pLayout")).GetAsIntegerDef(0);
    if (alias == L("pemissaoboleto")) {
        if (item.GetAsString() == L("1")) {
            ConfigurarNossoNumero();
        } else {
            EdEnabledField(L("pNossoNumero"), false);
            EdRequiredField(L("pNossoNumero"), false);
            Param(L("pNossoNumero")).Clear();
        }
    } else if (alias == L("pprotesto") || alias == L("pbxadevolucao")) {
        if (alias == L("pprotesto")) {
            ConfigurarProtestoBaixa();
        } else {
            const bool dias = Param(L("pBxaDevolucao")).Enabled() && item.GetAsString() == L("1");
            EdEnabledField(L("pBxaDevolucaoDias"), dias);
            EdRequiredField(L("pBxaDevolucaoDias"), dias);
            Param(L("pBxaDevolucaoDias")).Clear();
        }
    } else if (alias == L("playout")) {
        ConfigurarLayout();
    } else if (alias == L("pmulta")) {
        ConfigurarDiaCobrancaMulta();
    } else if (alias == L("pformanegativacao")) {
        ConfigurarNegativacaoDias();
        ConfigurarProtestoBaixa();
    }
    EdEnabledField(L("pVariacao"), layout == 1);
    EdRequiredField(L("pVariacao"), layout == 1);
    if (layout == 1 && Param(L("pVariacao")).IsEmpty())
        Param(L("pVariacao")).SetAsString(L("0"));
    else if (layout != 1)
        Param(L("pVariacao")).Clear();
    if (alias == L("playout") && FDeveCarregarParamsLayout)
        CarregarParametrosLayout();
}

void TKalvoDPGerarRemessa::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    TnpqParamItem &postagem = Param(L("pPostagemTitulo"));
    if (postagem.Enabled() && postagem.IsEmpty())
        throw EnField(L("pPostagemTitulo"), L("Gentileza informar novamente o parâmetro Postagem do Titulo"));
}

void TKalvoDPGerarRemessa::AntesExecutareAbrirTransacao()
{
    TnDMPowerParam::AntesExecutareAbrirTransacao();
    if (!Param(L("pLayout")).IsEmpty())
        npqPowerParam().SaveParamToFile(NomeArquivoParametros() + L(".npr"), NomeArquivoParametros(), true);
}

void TKalvoDPGerarRemessa::Executar()
{
    TnDMPowerParam::Executar();
    FArquivo.reset();
    FRelatorio = TnDocumentoRelatorio();
    auto texto = [this](const char *alias) { return Param(L(alias)).GetAsString(); };
    if (Param(L("pVariacao")).Enabled() && texto("pVariacao").trimmed().size() > 3)
        throw EnException(L("A variação da carteira deve ter no máximo três dígitos"));
    if (Param(L("pNegativacaoDias")).Enabled() && Param(L("pNegativacaoDias")).GetAsIntegerDef(0) >= 100)
        throw EnException(L("O valor de \"Número de dias para negativação automática\" deve ser menor que 100"));
    Param(L("pCodigoBancoCorrespondente")).SetAsString(L("0"));
    const int layout = Param(L("pLayout")).GetAsIntegerDef(0);
    if (layout == 3 || EhCefSigcb()) {
        const int dias = texto("pBxaDevolucaoDias").trimmed().toInt();
        if (texto("pProtesto").trimmed() == L("3") && texto("pBxaDevolucao").trimmed() == L("1") &&
            (dias < 5 || dias > 120)) {
            MsgTree(tmErro, L("A quantidade de dias para Baixa/Devolução do titulo deve estar entre o intervalo de 5 a "
                              "120."));
            return;
        }
    }
    if (EhCefSigcb() && !VerificarCodigoCedenteSigcb())
        throw EnException(L("O código do cedente da conta caixa informada não é compatível com o layout \"CEF Padrão "
                            "CNAB 240 SIGCB\". O mesmo deve possuir o formato \"000000\""));
    if (layout == 3 && VerificarCodigoCedenteSigcb())
        throw EnException(L("O código do cedente da conta caixa informada não é compatível com o layout \"CEF Padrão "
                            "CNAB 240\". O mesmo deve possuir o formato \"000.00000000.0\""));
    if (texto("pEmissaoBoleto").trimmed() == L("3") && layout != 1) {
        MsgTree(tmErro, L("A Emissão de Boleto selecionada disponibiliza apenas os Leiautes \"BB - Padrão CNAB 240\", "
                          "\"Leiaute BANCOOB - Padrão 240\" e \"Leiaute SICOOB - Padrão 240\"."));
        return;
    }

    Ncobranca::TnGerenteRemessa gerente;
    TnOrigemRemessa origem;
    origem.ExibirMensagem = [this](int tipo, const QString &t) { MsgTree(tipo, t); };
    std::unique_ptr<Ncobranca::TnDestinoRem> destino = CriarLayout(PegarCodigoBancoConta(), layout);
    destino->SetLayout(layout);
    origem.SetSigcb(destino->Sigcb());
    if (auto *direto = dynamic_cast<TKalvoRemDestDireto *>(destino.get()))
        direto->ExibirMensagem = [this](int tipo, const QString &t) { MsgTree(tipo, t); };
    if (auto *bradesco = dynamic_cast<TKalvoRemDestBRADESCO *>(destino.get()))
        bradesco->FIdentificacaoOcorrencia = layout == 16 ? texto("pIdentificacaoOcorrencia").trimmed() : L("01");
    if (auto *unicred = dynamic_cast<TKalvoRemDestUnicred400 *>(destino.get()))
        unicred->FIdentificacaoOcorrencia = texto("pIdentificacaoOcorrencia").trimmed();
    if (auto *itau = dynamic_cast<TKalvoRemDestITAU400 *>(destino.get()))
        itau->FDiaCobrancaMulta = Param(L("pDiaCobrancaMulta")).GetAsIntegerDef(0);
    if (auto *bb = dynamic_cast<TKalvoRemDestBB240 *>(destino.get())) {
        bb->FCarteira = Param(L("pCarteira")).GetAsIntegerDef(0);
        bb->FVariacaoCarteira = Param(L("pVariacao")).GetAsIntegerDef(0);
    }
    const QString caminho = SetarNomeArquivo();
    if (QFileInfo::exists(caminho) &&
        !Confirmar(L("O arquivo %1 já existe. Deseja substituí-lo?").arg(QDir::toNativeSeparators(caminho)))) {
        MsgTree(tmErro, L("O arquivo não foi gerado: %1 já existe.").arg(caminho));
        return;
    }
    gerente.SetPanel(&npqPowerParam());
    gerente.SetOrigem(&origem);
    gerente.SetDestino(destino.get());
    // The layout writes under a temporary name; the file takes its own name only when the numbers it carries
    // (nosso números, the account's file number) are committed, and is removed when they are undone.
    FArquivo = std::make_unique<Ncobranca::TnArquivoTransacional>(caminho);

    Ncobranca::TnArgsGravar a;
    a.CodigoEscrit = texto("pCodigoEscrit");
    a.Data = texto("pData");
    a.Mensagem = texto("pMensagem");
    a.CaminhoArquivo = FArquivo->Temporario();
    a.EmissaoBoleto = texto("pEmissaoBoleto");
    a.NossoNumero = texto("pNossoNumero");
    a.Juro = texto("pJuro");
    a.Multa = texto("pMulta");
    a.Protesto = texto("pProtesto");
    a.ProtestoDias = texto("pProtestoDias");
    a.Carteira = texto("pCarteira");
    a.PostagemTitulo = texto("pPostagemTitulo");
    a.TipoCobranca = texto("pTipoCobranca");
    a.EspecieTitulo = texto("pEspecieTitulo");
    a.BxaDevolucao = texto("pBxaDevolucao");
    a.BxaDevolucaoDias = texto("pBxaDevolucaoDias");
    a.ProducaoTeste = texto("pTipo");
    a.CaixaConta = Param(L("pContaCaixa")).GetAsIntegerDef(0);
    a.PrefixoNossoNumero = texto("pPrefixoNossoNumero");
    gerente.Gerar(a);
    FArquivo->Vincular(nDMConexao());

    if (gerente.DataSet().IsEmpty())
        return;
    for (const QString &m : destino->GetMensagens())
        MsgTree(tmInformacao, m);
    if (texto("pRelatorioProcesso").trimmed().compare(L("R"), Qt::CaseInsensitive) != 0)
        FRelatorio = MontarRelatorio(gerente.DataSet());
}

TnDocumentoRelatorio TKalvoDPGerarRemessa::MontarRelatorio(TnClientDataSet &titulos)
{
    std::unique_ptr<TnComponent> objeto = CriarDMNovo(L("TKalvoRRRemessa"));
    auto *relatorio = dynamic_cast<TKalvoRRRemessa *>(objeto.get());
    if (!relatorio)
        return TnDocumentoRelatorio();
    for (const char *alias : {"pCodigoEscrit",
                              "pContaCaixa",
                              "pData",
                              "pSerieNS",
                              "pNotaInicial",
                              "pNotaFinal",
                              "pNumeroDctoInicial",
                              "pNumeroDctoFinal",
                              "pMensagem",
                              "pCaminhoArquivo",
                              "pLayout",
                              "pCarteira",
                              "pTipoCobranca",
                              "pPostagemTitulo",
                              "pEmissaoBoleto",
                              "pNossoNumero",
                              "pJuro",
                              "pMulta",
                              "pProtesto",
                              "pProtestoDias",
                              "pIdentificacaoOcorrencia"})
        relatorio->SetParametro(L(alias), Param(L(alias)).GetText());
    relatorio->SetParametro(L("pAceite"), L("0"));
    relatorio->SetParametro(L("pRelatorioProcesso"), L("P"));
    relatorio->SetDados(&titulos);
    return relatorio->Montar();
}

void TKalvoDPGerarRemessa::DepoisExecutareFecharTransacao()
{
    TnDMPowerParam::DepoisExecutareFecharTransacao();
    const std::unique_ptr<Ncobranca::TnArquivoTransacional> arquivo = std::move(FArquivo);
    const TnDocumentoRelatorio relatorio = std::exchange(FRelatorio, TnDocumentoRelatorio());
    if (!arquivo)
        return;
    if (arquivo->Estado() == Ncobranca::TnArquivoTransacional::TnEstado::Falhou) {
        MsgTree(tmErro, arquivo->Erro());
        return;
    }
    if (arquivo->Estado() != Ncobranca::TnArquivoTransacional::TnEstado::Gravado)
        return; // no rows: no file
    if (Param(L("pRelatorioProcesso")).GetAsString().trimmed().compare(L("R"), Qt::CaseInsensitive) == 0)
        return; // the calling report tells what it made of the run
    MsgTree(tmSucesso, L("Concluído!"));
    MsgTree(tmInformacao, arquivo->Destino());
    if (!relatorio.Html().isEmpty())
        KalvoOferecerRelatorio(*this, relatorio, Zrconsts::KalvoSRemessaImpRelatorio);
}

KALVO_REGISTER_CLASS(TKalvoDPGerarRemessa);
