// The remittance process: options, layout, file name, the run, and the layout's saved options.
#include "billing/collection/KalvoDPGerarRemessa.h"

#include "billing/collection/KalvoOrigemRemessa.h"
#include "billing/collection/KalvoRRCobranca.h"
#include "billing/collection/layouts/KalvoRemDestBANCOOB240.h"
#include "billing/collection/layouts/KalvoRemDestBANCOOB400.h"
#include "billing/collection/layouts/KalvoRemDestBANRISUL400.h"
#include "billing/collection/layouts/KalvoRemDestBB240.h"
#include "billing/collection/layouts/KalvoRemDestBB250.h"
#include "billing/collection/layouts/KalvoRemDestBESC400.h"
#include "billing/collection/layouts/KalvoRemDestBRADESCO.h"
#include "billing/collection/layouts/KalvoRemDestCECRED240.h"
#include "billing/collection/layouts/KalvoRemDestCEF240.h"
#include "billing/collection/layouts/KalvoRemDestCEF400.h"
#include "billing/collection/layouts/KalvoRemDestHSBC240.h"
#include "billing/collection/layouts/KalvoRemDestITAU400.h"
#include "billing/collection/layouts/KalvoRemDestMERCANTIL400.h"
#include "billing/collection/layouts/KalvoRemDestNORDESTE400.h"
#include "billing/collection/layouts/KalvoRemDestREAL240.h"
#include "billing/collection/layouts/KalvoRemDestSAFRA400.h"
#include "billing/collection/layouts/KalvoRemDestSANTANDER240.h"
#include "billing/collection/layouts/KalvoRemDestSICOOB240.h"
#include "billing/collection/layouts/KalvoRemDestSICOOBBradesco400.h"
#include "billing/collection/layouts/KalvoRemDestSICREDI400.h"
#include "billing/collection/layouts/KalvoRemDestUNIBANCO400.h"
#include "billing/collection/layouts/KalvoRemDestUnicred240.h"
#include "billing/collection/layouts/KalvoRemDestUnicred400.h"
#include "billing/collection/layouts/KalvoRemDestUniprime400.h"
#include "billing/processes/KalvoServicoVariavelApoio.h"
#include "framework/collection/ArquivoBancario.h"
#include "framework/collection/CobrancaMensagens.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Connection.h"
#include "framework/data/SQLDataSet.h"
#include "framework/modules/Action.h"

#include <QDir>
#include <QFileInfo>

namespace
{
namespace A = KalvoServicoVariavelApoio;

const char *const kLayouts =
    "BB - Padrão CNAB 240=1;Bradesco - Padrão 400=15;Bradesco - Padrão 400 - Unicred=16;"
    "Bradesco - Padrão 400 - Unicred - SC=35;CEF - Padrão CNAB 240=3;CEF - Padrão CNAB 240 SIGCB=27;"
    "CEF - Padrão CNAB 400=4;Itaú - Padrão 400=19;Mercantil - Padrão CNAB 400=37;Nordeste - Padrão CNAB 400=38;"
    "SICOOB - Padrão CNAB 400 - Corresp. Bradesco=39;Unicred - Padrão CNAB 400=32;"
    "Santander - Padrão 240=17;"
    "Sicredi - Padrão 400=7;"
    "Banrisul - Padrão 400=23;Banrisul - Padrão 400 Verso Sacado=25;"
    "BANCOOB - Padrão 400=13;BANCOOB - Padrão 240=26;SICOOB - Padrão 240=29;SICOOB - Padrão 400=30;"
    "SICOOB - Padrão 240 - PR=28;"
    "Unicred - Padrão CNAB 240=50;"
    "BB - Padrão 250=24;"
    "Real - Padrão CNAB 240=5;"
    "HSBC - Padrão CNAB 240=21;AILOS - Padrão CNAB 240=31;"
    "BESC - Padrão 400=9;Safra - Padrão CNAB 400=46;Unibanco - Padrão 400=11;Uniprime - Padrão CNAB 400=47;";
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
const char *const kEspecieBescBanco = "Duplicata=1;Nota  Promissória=2;Nota  de  Seguro=3;Cobrança  Seriada=4;"
                                      "Recibo=5;Letra  de  Câmbio=10;Duplicata  Prestação  de  Serviço=11;Outros=99;";
const char *const kEspecieBescCliente = "Duplicata=21;Nota Promissória=22;Nota de Seguro=23;Cobrança Seriada=24;"
                                        "Recibo=25;Letra de Câmbio=30;Duplicata Prestação de Serviço=31;Outros=39;";
const char *const kEspecieUnibanco = "DM - Duplicata Mercantil=1;NP - Nota Promissória=2;RC - Recibo=5;"
                                     "LC - Letra de Cambio=10;DS - Duplicata de Serviço=11;Outros=99;";
const char *const kEspecieSafra =
    "Duplicata Mercantil=01;Nota Promissória=02;Nota de Seguro=03;Recibo=05;Duplicata de Serviços=09;";
const char *const kEspecieUniprime = "Duplicata Mercantil=01;Nota Promissória=02;Nota de Seguro=03;Cobrança Seriada=04;"
                                     "Recibo=05;Letras de Câmbio=10;Nota de Débito=11;Duplicata de Serviço=12;"
                                     "Boleto de Proposta=30;outros=99;";
const char *const kOcorrencia = "Inclusão=01;Pedido de baixa=02;Alteração de vencimento=06;Pedido de Protesto=09;"
                                "Sustar protesto e baixar título=18;Sustar protesto e manter carteira=19;";
const char *const kOcorrenciaUnicred = "Remessa=01;Pedido de baixa=02;Concessão de Abatimento=04;"
                                       "Cancelamento de Abatimento=05;Alteração de vencimento=06;"
                                       "Alteração de Seu Número=08;"
                                       "Alteração de outros dados (Alteração de dados do pagador)=31;";
const char *const kPostagem = "Postar o título=S;Não postar e remeter para o Cedente=N;";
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
const char *const kEspecieSantander = "DM - Duplicata Mercantil=2;DS - Duplicata de Serviço=4;NP - Nota Promissória=12;"
                                      "RC - Recibo=17;AP - Apólice de Seguro=20;";
const char *const kEspecieSicredi =
    "Duplicata Mercantil por Indicação (DMI)=A;Duplicata Rural (DR)=B;Nota Promissória (NP)=C;"
    "Nota Promissória Rural (NR)=D;Nota de Seguros (NS)=E;Recibo (RC)=G;Letra de Câmbio (LC)=H;Nota de Débito (ND)=I;"
    "Duplicata de Serviço por Indicação (DSI)=J;Outros (OS)=K;";
const char *const kEmissaoBoleto = "Banco Emite=1;Cliente Emite=2;Banco Emite e Gera Nosso Número=3";
const char *const kDocumentoBanrisul = "04 - Cobrança Direta=04;06 - Cobrança Escritural=06;"
                                       "08 - Cobrança Credenciada Banrisul=08;09 - Títulos de Terceiros=09;";
const char *const kEspecieSicoob = "DM – Duplicata Mercantil=02;DS – Duplicata de Serviço=04;"
                                   "DSI - Duplicata de serviço p/ Indicação=05;LC – Letra de Câmbio=07;"
                                   "NP – Nota Promissória=12;RC – Recibo=17;ND – Nota de Débito=19;"
                                   "NS – Nota de Serviço=20;Outros=99;";
const char *const kOcorrenciaBancoob =
    "Registro de Títulos=01;Solicitação de Baixa=02;Concessão de Abatimento=04;Cancelamento de Abatimento=05;"
    "Alteração de Vencimento=06;Alteração de Seu Número=08;Instrução para Protestar=09;"
    "Instrução para Sustar Protesto=10;Instrução para Dispensar Juros=11;Alteração de Pagador=12;"
    "Alteração de Outros Dados=31;Baixa - Pagamento Direto ao Beneficiário=34;";
const char *const kNegativacao = "Não Incluir=0;Não negativar automaticamente=1;Negativar automaticamente=2";
const char *const kNegativacaoSicoob = "Não Incluir=0;Negativação Sem Protesto=2";
const char *const kOcorrenciaUnicred240 =
    "Entrada de Títulos - Remessa=01;Pedido de Baixa=02;Alteração de Vencimento=06;Protestar=09;"
    "Sustar Protesto e Manter em Carteira=11;Alteração número controle do Participante - de Seu número=22;"
    "Alterar dados do Pagador=23;Sustar Protesto e Baixar Título=25;Protesto automático=26;Alteração de Carteira=40;";
const char *const kPostagemBB250 =
    "Bloqueto Envelopado e Expedido pelo BB=01;Bloqueto Aberto e Devolvido ao Cliente=02;"
    "Bloqueto Envelopado e Devolvido ao Cliente=03;";
const char *const kEspecieBB250 =
    "Apólice de Seguro=AP;Dívida Ativa da União=DU;Dívida Ativa do Estado=DE;"
    "Dívida Ativa do Município=DP;Duplicata Mercantil=DM;Duplicata de Prest. Serviço=DS;"
    "Letra de Cambio=LC;Nota de Débito=ND;Recibo=RC;Nota de Seguro=SG;Nota Promissoria=NP;";
const char *const kEspecieReal =
    "CH - Cheque=1;DM - Duplicata Mercantil=2;DMI - Duplicata Mercantil p/ Indicação=3;DS - Duplicata de Serviço=4;"
    "DSI - Duplicata de Serviço p/ Indicação=5;DR - Duplicata Rural=6;LC - Letra de Câmbio=7;"
    "NCC - Nota de Crédito Comercial=8;NCE - Nota de Crédito a Exportação=9;NCI - Nota de Crédito Industrial=10;"
    "NCR - Nota de Crédito Rural=11;NP - Nota Promissória=12;NPR - Nota Promissória Rural=13;"
    "TM - Triplicata Mercantil=14;TS - Triplicata de Serviço=15;NS - Nota de Seguro=16;RC - Recibo=17;"
    "ND - Nota de Débito=19;AP - Apólice de Seguro=20;";
const char *const kEspecieHSBC =
    "DM - DUPLICATA MERCANTIL=2;DS - DUPLICATA DE SERVIÇO=4;DR - DUPLICATA RURAL=6;LC - LETRA DE CÂMBIO=7;"
    "NCC - NOTA DE CRÉDITO COMERCIAL=8;NCI - NOTA DE CRÉDITO INDUSTRIAL=10;NP - NOTA PROMISSÓRIA=12;"
    "NPR - NOTA PROMISSÓRIA RURAL=13;NS - NOTA DE SEGURO=16;RC - RECIBO=17;ND - NOTA DE DÉBITO=19;"
    "AP - APÓLICE DE SEGURO=20;OUTROS=99;";
const char *const kEspecieAilos =
    "CH - Cheque=01;DM - Duplicata Mercantil=02;DMI - Duplicata Mercantil p/ Indicação=03;"
    "DS - Duplicata de Serviço=04;DSI - Duplicata de Serviço p/ Indicação=05;DR - Duplicata Rural=06;"
    "LC - Letra de Câmbio=07;NCC - Nota de Crédito Comercial=08;NCE - Nota de Crédito a Exportação=09;"
    "NCI - Nota de Crédito Industrial=10;NCR - Nota de Crédito Rural=11;NP - Nota Promissória=12;"
    "NPR - Nota Promissória Rural=13;TM - Triplicata Mercantil=14;TS - Triplicata de Serviço=15;"
    "NS - Nota de Seguro=16;RC - Recibo=17;FAT - Fatura=18;ND - Nota de Débito=19;AP - Apólice de Seguro=20;"
    "ME - Mensalidade Escolar=21;PC - Parcela de Consórcio=22;NF - Nota Fiscal=23;DD - Documento de Dívida=24;"
    "CPR - Cédula de Produto Rural =25;WA - Warrant=26;DAE - Dívida Ativa de Estado=27;"
    "DAM - Dívida Ativa de Município=28;DAU - Dívida Ativa da União=29;EC - Encargos Condominais=30;OU - Outros=99;";
const char *const kJuroSantander = "Valor por Dia=1;Taxa Mensal=2;Isento=3;"
                                   "Utilizar comissão permanência do Banco por dia de atraso=4;"
                                   "Tolerância valor por dia (cobrar juros a partir de)=5;"
                                   "Tolerância taxa mensal (cobrar juros a partir de)=6;";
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
    p.Add({.Alias = L("pSerieNS"),
           .Caption = L("Série"),
           .CtrlType = ntcLink,
           .Position = 4,
           .Consult = L("KalvoDCServicoNotaSerie"),
           .ConsultFields = L("SERIENS"),
           .MaxLength = 4});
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
           .CtrlNameValues = L(kEmissaoBoleto),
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
    p.Add({.Alias = L("pAceite"),
           .Caption = L("Aceite"),
           .Position = 24,
           .Value = L("0"),
           .Dicionario = L("DICSIMNAO"),
           .Enabled = false});
    p.Add({.Alias = L("pIdentificacaoOcorrencia"),
           .Caption = L("Identificação da Ocorrência"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L(kOcorrencia),
           .Position = 25,
           .Value = L("01"),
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
    if (banco == 1 && layout == 24)
        return std::make_unique<TKalvoRemDestBB250>();
    if (banco == 1 && layout == 28)
        return std::make_unique<TKalvoRemDestSICOOB240>();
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
    if ((banco == 91 || banco == 136) && layout == 50)
        return std::make_unique<TKalvoRemDestUnicred240>();
    if ((banco == 91 || banco == 136) && layout == 32)
        return std::make_unique<TKalvoRemDestUnicred400>();
    if (banco == 399 && layout == 21)
        return std::make_unique<TKalvoRemDestHSBC240>();
    if (banco == 85 && layout == 31)
        return std::make_unique<TKalvoRemDestCECRED240>();
    if ((banco == 275 || banco == 356) && layout == 5)
        return std::make_unique<TKalvoRemDestREAL240>();
    if ((banco == 8 || banco == 33 || banco == 351 || banco == 353) && layout == 17)
        return std::make_unique<TKalvoRemDestSANTANDER240>();
    if (banco == 41 && layout == 23)
        return std::make_unique<TKalvoRemDestBANRISUL400>();
    if (banco == 41 && layout == 25)
        return std::make_unique<TKalvoRemDestBANRISULSacado>();
    if (banco == 756 && (layout == 13 || layout == 30))
        return std::make_unique<TKalvoRemDestBANCOOB400>();
    if (banco == 756 && (layout == 26 || layout == 29))
        return std::make_unique<TKalvoRemDestBANCOOB240>();
    if (banco == 748 && layout == 7)
        return std::make_unique<TKalvoRemDestSICREDI400>();
    if (banco == 27 && layout == 9)
        return std::make_unique<TKalvoRemDestBESC400>();
    if (banco == 409 && layout == 11)
        return std::make_unique<TKalvoRemDestUNIBANCO400>();
    if (banco == 422 && layout == 46)
        return std::make_unique<TKalvoRemDestSAFRA400>();
    if (banco == 84 && layout == 47)
        return std::make_unique<TKalvoRemDestUniprime400>();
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
    // A title listed with the credit bureaus is not protested.
    TnpqParamItem &negativacao = Param(L("pFormaNegativacao"));
    const bool negativar = negativacao.Enabled() && negativacao.GetAsIntegerDef(0) != 0;
    EdEnabledField(L("pProtesto"), !negativar);
    if (negativar)
        Param(L("pProtesto")).SetAsString(L("3"));
    const QString protesto = Param(L("pProtesto")).GetAsString().trimmed();
    const bool protestar = protesto == L("1") || protesto == L("2");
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
    const bool dias = Em(Param(L("pLayout")).GetAsIntegerDef(0), {17, 19, 29}) &&
                      Param(L("pMulta")).GetAsString().trimmed() != L("0");
    EdEnabledField(L("pDiaCobrancaMulta"), dias);
    EdRequiredField(L("pDiaCobrancaMulta"), dias);
    if (!dias)
        Param(L("pDiaCobrancaMulta")).SetAsString(L("0"));
}

void TKalvoDPGerarRemessa::ConfigurarNegativacaoDias()
{
    TnpqParamItem &negativacao = Param(L("pFormaNegativacao"));
    const bool dias = negativacao.Enabled() && Em(Param(L("pLayout")).GetAsIntegerDef(0), {7, 29}) &&
                      negativacao.GetAsString().trimmed() == L("2");
    EdEnabledField(L("pNegativacaoDias"), dias);
    EdRequiredField(L("pNegativacaoDias"), dias);
    if (!dias)
        Param(L("pNegativacaoDias")).Clear();
}

void TKalvoDPGerarRemessa::ConfigurarComboPostagemTitulos()
{
    const int layout = Param(L("pLayout")).GetAsIntegerDef(0);
    TnpqParamItem &postagem = Param(L("pPostagemTitulo"));
    postagem.SetCtrlNameValues(layout == 27 ? L(kPostagemSigcb) : (layout == 24 ? L(kPostagemBB250) : L(kPostagem)));
    postagem.SetAsString(layout == 27 ? L("1") : (layout == 24 ? L("01") : L("S")));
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

QString TKalvoDPGerarRemessa::SetarNomeArquivo()
{
    const int layout = Param(L("pLayout")).GetAsIntegerDef(0);
    if (Em(layout, {7, 16, 26, 29, 32})) {
        const QString pasta = Param(L("pCaminhoPastaDestino")).GetAsString().trimmed();
        const QString nome = layout == 7    ? GerarNomeArquivoSicredi400()
                             : layout == 16 ? GerarNomeArquivoUnicred400()
                                            : GerarNomeArquivoSicoob240();
        Param(L("pCaminhoArquivo")).SetAsString(QDir(pasta).filePath(nome));
    } else if (layout == 47) {
        // Uniprime's name follows what was typed: a folder, or the start of the name.
        const QString inicio = Param(L("pCaminhoArquivo")).GetAsString().trimmed();
        const QString nome = GerarNomeArquivoUniPrime400();
        Param(L("pCaminhoArquivo"))
            .SetAsString(QFileInfo(inicio).isDir() ? QDir(inicio).filePath(nome) : inicio + nome);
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

QString TKalvoDPGerarRemessa::GerarNomeArquivoSicredi400() const
{
    const QVariant cedente =
        nDMSQLDataSet::PegarValorCampo(L("CAIXACONTA"), L("CODIGOCEDENTE"), L("CODIGOCAIXACONTA = ?"),
                                       {npqPowerParam().Param(L("pContaCaixa")).GetAsIntegerDef(0)});
    const QDate hoje = QDate::currentDate();
    return Nutil::PreencherEsquerda(cedente.isNull() ? L("0") : cedente.toString().trimmed(), 5, u'0').left(5) +
           Ncobranca::PegarCodigoMesSicredi(hoje) + hoje.toString(L("dd")) + L(".CRM");
}

QString TKalvoDPGerarRemessa::GerarNomeArquivoUnicred400() const
{
    return NomeArquivoContaNumero(L("R400_"));
}

QString TKalvoDPGerarRemessa::GerarNomeArquivoUniPrime400() const
{
    return NomeArquivoContaNumero(L("cb"));
}

void TKalvoDPGerarRemessa::ConfigurarEspecieBesc()
{
    TnpqParamItem &especie = Param(L("pEspecieTitulo"));
    const bool banco = Param(L("pEmissaoBoleto")).GetAsIntegerDef(0) == 1;
    especie.SetCtrlNameValues(L(banco ? kEspecieBescBanco : kEspecieBescCliente));
    especie.SetAsString(banco ? L("1") : L("21"));
}

QString TKalvoDPGerarRemessa::NomeArquivoContaNumero(const QString &prefixo) const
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
    return prefixo + c.value(0).toString().trimmed() + c.value(1).toString().trimmed() + arquivo + L("_0060_") +
           QDate::currentDate().toString(L("ddMMyyyy")) + L("_") + arquivo + L(".REM");
}

void TKalvoDPGerarRemessa::ConfigurarLayout()
{
    const int layout = Param(L("pLayout")).GetAsIntegerDef(0);
    const bool carteira = Em(layout, {1, 3, 4, 15, 16, 19, 23, 24, 25, 26, 27, 29, 31, 32, 35, 38, 39, 47});
    EdEnabledField(L("pCarteira"), carteira);
    EdRequiredField(L("pCarteira"), carteira);
    if (!carteira)
        Param(L("pCarteira")).Clear();
    EdEnabledField(L("pTipo"), layout == 27);
    EdRequiredField(L("pTipo"), layout == 27);
    ConfigurarComboPostagemTitulos();
    ConfigurarCampoDestinoArquivo();
    TnpqParamItem &especie = Param(L("pEspecieTitulo"));
    if (Em(layout, {15, 16, 32, 35})) {
        especie.SetCtrlNameValues(L(kEspecieBradesco));
        especie.SetAsString(L("12"));
    } else if (layout == 21) {
        especie.SetCtrlNameValues(L(kEspecieHSBC));
        especie.SetAsString(L("2"));
    } else if (layout == 31) {
        especie.SetCtrlNameValues(L(kEspecieAilos));
        especie.SetAsString(L("02"));
    } else if (layout == 5) {
        especie.SetCtrlNameValues(L(kEspecieReal));
        especie.SetAsString(L("2"));
    } else if (layout == 24) {
        especie.SetCtrlNameValues(L(kEspecieBB250));
        especie.SetAsString(L("DM"));
    } else if (Em(layout, {26, 28, 29})) {
        especie.SetCtrlNameValues(L(kEspecieSicoob));
        especie.SetAsString(L("02"));
    } else if (layout == 7) {
        especie.SetCtrlNameValues(L(kEspecieSicredi));
        especie.SetAsString(L("A"));
    } else if (layout == 17) {
        especie.SetCtrlNameValues(L(kEspecieSantander));
        especie.SetAsString(L("2"));
    } else if (layout == 19) {
        especie.SetCtrlNameValues(L(kEspecieItau));
        especie.SetAsString(L("1"));
    } else if (layout == 9) {
        ConfigurarEspecieBesc();
    } else if (layout == 11) {
        especie.SetCtrlNameValues(L(kEspecieUnibanco));
        especie.SetAsString(L("1"));
    } else if (layout == 46 || layout == 47) {
        especie.SetCtrlNameValues(L(layout == 46 ? kEspecieSafra : kEspecieUniprime));
        especie.SetAsString(L("01"));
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
    ocorrencia.SetCtrlNameValues(L(layout == 32   ? kOcorrenciaUnicred
                                   : layout == 50 ? kOcorrenciaUnicred240
                                                  : (Em(layout, {13, 30}) ? kOcorrenciaBancoob : kOcorrencia)));
    ocorrencia.SetAsString(L("01"));
    EdEnabledField(L("pIdentificacaoOcorrencia"), Em(layout, {13, 16, 30, 32, 50}));
    EdRequiredField(L("pIdentificacaoOcorrencia"), Em(layout, {13, 16, 30, 32, 50}));
    // Unicred 240 sends registered titles only and no species.
    if (layout == 50)
        Param(L("pTipoCobranca")).SetAsString(L("1"));
    EdEnabledField(L("pTipoCobranca"), layout != 50);
    EdEnabledField(L("pPrefixoNossoNumero"), layout == 39);
    EdRequiredField(L("pPrefixoNossoNumero"), layout == 39);
    // Banrisul's boleto option is the bank's document type; its species are not written.
    const bool banrisul = Em(layout, {23, 25});
    TnpqParamItem &emissao = Param(L("pEmissaoBoleto"));
    emissao.SetCtrlNameValues(banrisul ? L(kDocumentoBanrisul) : L(kEmissaoBoleto));
    if (emissao.IsEmpty())
        emissao.SetAsString(banrisul ? L("04") : L("2"));
    if (banrisul) {
        EdEnabledField(L("pNossoNumero"), false);
        EdRequiredField(L("pNossoNumero"), false);
        Param(L("pNossoNumero")).Clear();
        especie.SetCtrlNameValues(QString());
    }
    if (Em(layout, {13, 30, 50}))
        especie.SetCtrlNameValues(QString());
    if (Em(layout, {26, 29}))
        emissao.SetAsString(L("3"));
    EdEnabledField(L("pEspecieTitulo"), !banrisul && !Em(layout, {13, 30, 50}));
    EdRequiredField(L("pEspecieTitulo"), !banrisul && !Em(layout, {13, 30, 50}));
    EdEnabledField(L("pAceite"), Em(layout, {23, 46}));
    EdRequiredField(L("pAceite"), Em(layout, {23, 46}));
    TnpqParamItem &negativacao = Param(L("pFormaNegativacao"));
    negativacao.SetCtrlNameValues(layout == 29 ? L(kNegativacaoSicoob) : L(kNegativacao));
    if (negativacao.IsEmpty() || !Em(layout, {7, 29}))
        negativacao.SetAsString(L("0"));
    EdEnabledField(L("pFormaNegativacao"), Em(layout, {7, 29}));
    EdRequiredField(L("pFormaNegativacao"), Em(layout, {7, 29}));
    ConfigurarNegativacaoDias();
    // Santander has more interest options and always a fine.
    // Safra takes interest as a value per day only.
    Param(L("pJuro"))
        .SetCtrlNameValues(layout == 17   ? L(kJuroSantander)
                           : layout == 46 ? L("Valor por Dia=1")
                                          : L("Valor por Dia=1;Taxa Mensal=2;Isento=3"));
    if (layout == 46)
        Param(L("pJuro")).SetAsString(L("1"));
    Param(L("pMulta"))
        .SetCtrlNameValues(layout == 17 ? L("Valor Fixo=1;Percentual=2") : L("Sem Multa=0;Valor Fixo=1;Percentual=2"));
    if (layout == 17 && !Em(Param(L("pMulta")).GetAsIntegerDef(0), {1, 2}))
        Param(L("pMulta")).SetAsString(L("1"));
    ConfigurarDiaCobrancaMulta();
    ConfigurarProtestoBaixa();
}

void TKalvoDPGerarRemessa::ConfigurarComboEmissaoBoleto()
{
    const int layout = Param(L("pLayout")).GetAsIntegerDef(0);
    TnpqParamItem &emissao = Param(L("pEmissaoBoleto"));
    if (Em(layout, {23, 25})) {
        emissao.SetCtrlNameValues(L(kDocumentoBanrisul));
        emissao.SetAsString(L("04"));
        EdEnabledField(L("pNossoNumero"), false);
        EdRequiredField(L("pNossoNumero"), false);
        Param(L("pNossoNumero")).Clear();
    } else {
        emissao.SetCtrlNameValues(L(kEmissaoBoleto));
        emissao.SetAsString(L("1"));
        ConfigurarNossoNumero();
    }
    if (Em(layout, {26, 29}))
        emissao.SetAsString(L("3"));
    // BESC's species codes follow who issues the boleto, as now proposed.
    if (layout == 9)
        ConfigurarEspecieBesc();
}

void TKalvoDPGerarRemessa::npqPowerParamParamChange(TnpqPowerParam &, TnpqParamItem &item)
{
    const QString alias = item.Alias().toLower();
    const int layout = Param(L("pLayout")).GetAsIntegerDef(0);
    if (alias == L("pemissaoboleto")) {
        // BESC's species codes depend on who issues the boleto.
        if (layout == 9)
            ConfigurarEspecieBesc();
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
        ConfigurarComboEmissaoBoleto();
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
    PedirItens(); // the file, counted by its titles
    FArquivo.reset();
    FTitulosArquivo = 0;
    FRelatorio = TnDocumentoRelatorio();
    auto texto = [this](const char *alias) { return Param(L(alias)).GetAsString(); };
    if (Param(L("pVariacao")).Enabled() && texto("pVariacao").trimmed().size() > 3)
        throw EnException(L("A variação da carteira deve ter no máximo três dígitos"));
    if (Param(L("pNegativacaoDias")).Enabled() && Param(L("pNegativacaoDias")).GetAsIntegerDef(0) >= 100)
        throw EnException(L("O valor de \"Número de dias para negativação automática\" deve ser menor que 100"));
    const int layout = Param(L("pLayout")).GetAsIntegerDef(0);
    // Sicoob through Bradesco: the titles are numbered as the correspondent bank numbers them.
    Param(L("pCodigoBancoCorrespondente")).SetAsString(layout == 39 ? L("237") : L("0"));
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
    if (layout == 26 || layout == 29) {
        const QString leiaute =
            layout == 26 ? L("\"Leiaute BANCOOB - Padrão 240\"") : L("\"Leiaute SICOOB - Padrão 240\"");
        if (layout == 26 && texto("pProtesto").trimmed() == L("2")) {
            MsgTree(tmErro, L("A opção de Protesto selecionada não está disponível para o %1.").arg(leiaute));
            return;
        }
        if (texto("pEmissaoBoleto").trimmed() == L("1")) {
            MsgTree(tmErro, L("A Emissão de Boleto selecionada não está disponível para o %1.").arg(leiaute));
            return;
        }
    }
    if (layout == 46 && texto("pProtesto").trimmed() == L("2")) {
        MsgTree(tmErro, L("A opção de Protesto selecionada não está disponível para o leiaute \"Safra - Padrão CNAB "
                          "400\"."));
        return;
    }
    if (texto("pEmissaoBoleto").trimmed() == L("3") && !Em(layout, {1, 26, 29})) {
        MsgTree(tmErro, L("A Emissão de Boleto selecionada disponibiliza apenas os Leiautes \"BB - Padrão CNAB 240\", "
                          "\"Leiaute BANCOOB - Padrão 240\" e \"Leiaute SICOOB - Padrão 240\"."));
        return;
    }

    if (layout == 13 || layout == 30) {
        if (Param(L("pEmissaoBoleto")).GetAsIntegerDef(0) != 2)
            throw EnException(L("A única opção de Emissão de Boleto disponível para o layout Bancoob 400 é a \"Cliente "
                                "Emite\""));
        if (Param(L("pJuro")).GetAsIntegerDef(0) == 1)
            throw EnException(L("As únicas opções de Tipo de Juro disponíveis para o layout Bancoob 400 são: \"Taxa "
                                "Mensal\" e \"Isento\""));
        if (Param(L("pMulta")).GetAsIntegerDef(0) == 1)
            throw EnException(L("As únicas opções de Tipo de Multa disponíveis para o layout Bancoob 400 são: \"Sem "
                                "Multa\" e \"Percentual\""));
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
    if (auto *unicred = dynamic_cast<TKalvoRemDestUnicred240 *>(destino.get()))
        unicred->FIdentificacaoOcorrencia = texto("pIdentificacaoOcorrencia").trimmed();
    if (auto *unicred = dynamic_cast<TKalvoRemDestUnicred400 *>(destino.get()))
        unicred->FIdentificacaoOcorrencia = texto("pIdentificacaoOcorrencia").trimmed();
    if (auto *itau = dynamic_cast<TKalvoRemDestITAU400 *>(destino.get()))
        itau->FDiaCobrancaMulta = Param(L("pDiaCobrancaMulta")).GetAsIntegerDef(0);
    if (auto *bancoob = dynamic_cast<TKalvoRemDestBANCOOB400 *>(destino.get()))
        bancoob->FIdentificacaoOcorrencia = texto("pIdentificacaoOcorrencia").trimmed();
    if (auto *bancoob = dynamic_cast<TKalvoRemDestBANCOOB240 *>(destino.get())) {
        bancoob->FDiaCobrancaMulta = Param(L("pDiaCobrancaMulta")).GetAsIntegerDef(0);
        if (layout == 29) {
            bancoob->FFormaNegativacao = Param(L("pFormaNegativacao")).GetAsIntegerDef(0);
            bancoob->FNumeroDiasNegativacaoAutomatica = Param(L("pNegativacaoDias")).GetAsIntegerDef(0);
        }
    }
    if (auto *banrisul = dynamic_cast<TKalvoRemDestBANRISUL400 *>(destino.get()))
        banrisul->FAceite = layout == 23 ? Param(L("pAceite")).GetAsIntegerDef(0) : 0;
    if (auto *safra = dynamic_cast<TKalvoRemDestSAFRA400 *>(destino.get()))
        safra->FAceite = Param(L("pAceite")).GetAsIntegerDef(0) == 1;
    if (auto *sicredi = dynamic_cast<TKalvoRemDestSICREDI400 *>(destino.get())) {
        sicredi->FFormaNegativacao = Param(L("pFormaNegativacao")).GetAsIntegerDef(0);
        sicredi->FNumeroDiasNegativacaoAutomatica = Param(L("pNegativacaoDias")).GetAsIntegerDef(0);
    }
    if (auto *santander = dynamic_cast<TKalvoRemDestSANTANDER240 *>(destino.get()))
        santander->FDiaCobrancaMulta = Param(L("pDiaCobrancaMulta")).GetAsIntegerDef(0);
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
    FTitulosArquivo = gerente.DataSet().RecordCount();
    for (const QString &m : destino->GetMensagens())
        MsgTree(tmInformacao, m);
    if (texto("pRelatorioProcesso").trimmed().compare(L("R"), Qt::CaseInsensitive) != 0 &&
        KalvoRelatorioSeraUsado(*this))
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
    if (arquivo->Estado() != Ncobranca::TnArquivoTransacional::TnEstado::Gravado) {
        // No title went into the file (none selected, or every one skipped): nothing was made of what was asked.
        if (arquivo->Estado() == Ncobranca::TnArquivoTransacional::TnEstado::Pendente)
            MsgTree(tmErro, L("Nenhum título foi gravado na remessa; o arquivo não foi gerado."));
        return;
    }
    ItemGravado(FTitulosArquivo);
    if (Param(L("pRelatorioProcesso")).GetAsString().trimmed().compare(L("R"), Qt::CaseInsensitive) == 0)
        return; // the calling report tells what it made of the run
    MsgTree(tmSucesso, L("Concluído!"));
    MsgTree(tmInformacao, arquivo->Destino());
    if (!relatorio.Html().isEmpty())
        KalvoOferecerRelatorio(*this, relatorio, Zrconsts::KalvoSRemessaImpRelatorio);
}

KALVO_REGISTER_CLASS(TKalvoDPGerarRemessa);
