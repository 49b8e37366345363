// The RPS generator base: parameters, read model, field rules, lot numbers, protocol rows, files and messages.
#include "billing/nfse/core/KalvoGerarArqRPS.h"

#include "billing/nfse/core/KalvoDPConsultarLoteRPS.h"
#include "framework/core/Action.h"
#include "framework/core/Dialogs.h"
#include "framework/core/FormatoNumero.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Connection.h"
#include "framework/data/Dialect.h"
#include "framework/data/Fields.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/SQLStatement.h"
#include "framework/nfse/Certificados.h"
#include "framework/nfse/CfgNfse.h"
#include "framework/nfse/UtilNFSE.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QThread>
#include <utility>

using namespace Nutildb;
using namespace nDMSQLDataSet;

namespace
{
// Brazil's country code, for states of Brazil whatever country they name.
const char *kPaisBrasil = "(select min(PB.CODIGOPAIS) from PAIS PB where upper(PB.NOMEPAIS) = 'BRASIL')";

// The joins the invoice cursor needs (inner: an invoice lacking any of them is not read).
const char *kJuncoesNota =
    "from SERVICONOTA SN "
    "join CFGESCRITORIO CFG on CFG.CODIGOESCRIT = SN.CODIGOESCRIT "
    "join ESCRITORIO E on E.CODIGOESCRIT = SN.CODIGOESCRIT "
    "join ESTAB ES on ES.CODIGOEMPRESA = E.CODIGOEMPRESA and ES.CODIGOESTAB = E.CODIGOESTAB "
    "join TIPOLOGRADOURO TLE on TLE.CODIGOTIPOLOGRAD = ES.CODIGOTIPOLOGRAD "
    "join MUNICIPIO ME on ME.SIGLAESTADO = ES.SIGLAESTADO and ME.CODIGOMUNIC = ES.CODIGOMUNIC "
    "join ESTADO EE on EE.SIGLAESTADO = ME.SIGLAESTADO "
    "join SERVICOCONTRATO SC on SC.CODIGOESCRIT = SN.CODIGOESCRIT and SC.CODIGOCLIENTE = SN.CODIGOCLIENTE "
    "join PESSOAFINANCEIRO PF on PF.CODIGOPESSOAFIN = SN.CODIGOCLIENTE "
    "join PESSOAFINCLIENTE PC on PC.CODIGOPESSOAFIN = SN.CODIGOCLIENTE "
    "join PESSOAENDERECO PE on PE.CODIGOPESSOAFIN = SN.CODIGOCLIENTE and PE.PADRAO = 1 "
    "join ENDERECO EN on EN.CODIGOENDERECO = PE.CODIGOENDERECO "
    "join MUNICIPIO MC on MC.CODIGOMUNICIPIO = EN.CODIGOMUNICIPIO "
    "join ESTADO EC on EC.SIGLAESTADO = MC.SIGLAESTADO "
    "left join LOGRADORO LG on LG.CODIGOLOGRADORO = EN.CODIGOLOGRADORO "
    "left join TIPOLOGRADORO TL on TL.CODIGOTIPOLOGRADORO = LG.CODIGOTIPOLOGRADORO "
    "left join BAIRRO BA on BA.CODIGOBAIRRO = EN.CODIGOBAIRRO "
    "left join PAIS PAC on PAC.CODIGOPAIS = EC.CODIGOPAIS "
    "left join PESSOA PS on PS.CODIGOPESSOA = PF.CODIGOPESSOA "
    // The person's own data count only where it lives in the client's municipality.
    "left join PESSOA PSM on PSM.CODIGOPESSOA = PF.CODIGOPESSOA and PSM.SIGLAESTADO = MC.SIGLAESTADO and "
    "PSM.CODIGOMUNIC = MC.CODIGOMUNIC "
    // The client's first telephone (fax apart) and first fax among its contacts.
    "left join PESSOACONTATO FN on FN.CODIGOPESSOAFIN = SN.CODIGOCLIENTE and FN.CODIGOPESSOACONTATO = (select "
    "min(C2.CODIGOPESSOACONTATO) from PESSOACONTATO C2 where C2.CODIGOPESSOAFIN = SN.CODIGOCLIENTE and "
    "C2.TIPOCONTATO between 0 and 5 and C2.TIPOCONTATO <> 2) "
    "left join PESSOACONTATO FX on FX.CODIGOPESSOAFIN = SN.CODIGOCLIENTE and FX.CODIGOPESSOACONTATO = (select "
    "min(C3.CODIGOPESSOACONTATO) from PESSOACONTATO C3 where C3.CODIGOPESSOAFIN = SN.CODIGOCLIENTE and "
    "C3.TIPOCONTATO = 2) "
    "left join ESTAB ESC on ESC.CODIGOEMPRESA = PF.CODIGOEMPRESA and ESC.CODIGOESTAB = PF.CODIGOESTAB ";

// Both SqlNotas and RelatarNotasForaDoLote append this filter, so they look at the same range of
// invoices and the difference between the two results is what the inner joins dropped. The four
// placeholders are bound in the order office, series, first number, last number; a change here has
// to be made in both parameter lists.
const char *kFiltroFaixa = "where SN.CODIGOESCRIT > 0 and SN.CODIGOESCRIT = ? and SN.SERIENS = ? "
                           "and SN.NUMERONS between ? and ? ";

// Builds the statement of the invoice cursor, one row per invoice with office, client and address
// data beside the amounts. Readers fetch columns by alias through Nota and NotaValor, which give
// an empty or zero value for an unknown name, so renaming an alias here raises no error there.
QString SqlNotas()
{
    // The first fax contact is selected twice, as DDDFAXCLIENTE and as NUMEROFAXCLIENTE: both
    // start with the whole free text, and SepararTelefonesClientes overwrites them with area code
    // and number. FONECONTATOCLIENTE holds the raw telephone in the same way, but is split into
    // DDDFONECLIENTE and NUMEROFONECLIENTE.
    return L("select '1.0' as VERSAO, '1' as TIPO, CFG.CODIGOESCRIT, CFG.SITUACAOTRIBUTARIAIPM, "
             "CFG.DESCRPADRAOSERVICOS, CFG.SERIERPS, CFG.DEDUZIRRESSARCIMENTOS, CFG.SOMARDESCONTOS, "
             "CFG.ALIQUOTAISSPADRAO, CFG.NUMEROCADMOBCONTRIB, CFG.AEDFESCRIT, CFG.CODIGOTRIBMUNICSIMPLESNACIONAL, "
             "CFG.OPCAOENVIOBASECALCULO, CFG.NATUREZATRIBUTACAO, E.NOMEESCRIT, ES.CODIGOEMPRESA, ES.CODIGOESTAB, "
             "ES.INSCRFEDERAL, ES.NOMEESTAB, ES.INSCRMUNIC as INSCRMUNICESTAB, ES.DDDFONE as DDDFONEESTAB, "
             "ES.NUMEROFONE as NUMEROFONEESTAB, ES.TIPOINSCR as TIPOINSCRESCRIT, ES.INSCRESTAD as INSCRESTADUALESTAB, "
             "ES.NOMEFANTASIA as NOMEFANTASIAESCRIT, ES.ENDERECOESTAB, ES.NUMENDERESTAB, ES.COMPLENDERESTAB, "
             "ES.BAIRROENDERESTAB, ES.CEPENDERESTAB, ES.EMAIL as EMAILESTAB, ES.CODIGOATIVFEDERAL as CODIGOCNAEESTAB, "
             "ES.CODIGOMUNIC as CODIGOMUNICESTAB, ES.SIGLAESTADO as SIGLAESTADOESTAB, TLE.DESCRTIPOLOGRAD, "
             "ESC.INSCRMUNIC as INSCRMUNICESTABCLIENTE, SN.SERIENS, SN.DATAEMISSAONS, SN.NUMERONS, "
             "SN.CANCELADANS as OPERACAO, SN.VALORBRUTO, SN.DATABASENS, SN.OBSERVNOTA, SN.ALIQISS as ALIQISSNOTA, "
             "SN.ALIQISSRETIDO as ALIQISSRETIDONOTA, SN.ALIQIRRF, SN.ALIQCSLL, SN.ALIQPIS, SN.ALIQCOFINS, "
             "SN.ALIQINSS, SN.VALORBONIF, SN.VALORISS, SN.VALORISSRETIDO, SN.VALORIRRF, SN.VALORINSS, SN.VALORPIS, "
             "SN.VALORCOFINS, SN.VALORCSLL, SN.VISTAPRAZO, SN.VALORLIQUIDO, SN.VALORSERVICO, SN.BASEISS, "
             "SN.BASEIRRF, SN.BASEINSS, SN.BASEPIS, SN.BASECOFINS, SN.BASECSLL, SN.BASEISSRETIDO, "
             "PF.CODIGOEMPRESA as CODIGOEMPRESACLIENTE, PF.INSCFEDERAL as TOMADOR_DOC, PF.TIPOINSCFEDERAL as "
             "TIPOINSCR, PF.NOME as TOMADOR_RAZAO, PF.APELIDO as TOMADOR_FANTASIA, PC.INSCRESTAD as "
             "INSCRESTADTOMADOR, PS.DDDFONE as DDDFONECLIENTE, PS.NUMEROFONE as NUMEROFONECLIENTE, FN.VALOR as "
             "FONECONTATOCLIENTE, FX.VALOR as DDDFAXCLIENTE, FX.VALOR as NUMEROFAXCLIENTE, "
             "coalesce(PC.SITUACAOCLIENTE, '0') as SITUACAOCLIENTE, SN.CODIGOCLIENTE, EN.CEP as CEPENDERCLIENTE, "
             "LG.NOMELOGRADORO as ENDERECOCLIENTE, TL.DSTIPOLOGRADORO as LOGRADCLIENTE, PE.NRENDERECO as "
             "NUMENDERCLIENTE, EN.COMPLEMENTO as COMPLENDERCLIENTE, BA.NOMEBAIRRO as BAIRROENDERCLIENTE, "
             "MC.CODIGOMUNIC as CODIGOMUNICCLIENTE, MC.SIGLAESTADO, coalesce((") +
           TKalvoGerarArqRPS::MontarSQLEmailsPessoaFinanceiroRps(L("SN.CODIGOCLIENTE")) +
           L("), '') as EMAILCLIENTE, MC.NOMEMUNIC, MC.CODIGORAIS as CODIGOMUNICRAIS, MC.CODIGOESTAD as "
             "CODIGOESTADCLIENTE, MC.CODIGOFEDERAL as CODIGOFEDERALCLIENTE, EC.ESTADOBRASIL, case when "
             "EC.ESTADOBRASIL = 1 then ") +
           L(kPaisBrasil) +
           L(" else EC.CODIGOPAIS end as CODIGOPAIS, PAC.NOMEPAIS as NOMEPAISCLIENTE, coalesce(PSM.INSCRMUNIC, '0') "
             "as INSCRMUNIC, PSM.DDDFONE as DDDFONEPESSOA, PSM.NUMEROFONE as NUMEROFONEPESSOA, PSM.SIGLAESTADO as "
             "SIGLAESTADOPESSOA, PSM.CODIGOMUNIC as CODIGOMUNICPESSOA, PS.INSCRMUNIC as INSCRMUNICPESSOACLIENTE, "
             "ME.SIGLAESTADO as SIGLAESTADOESCRIT, "
             "ME.CODIGOMUNIC as CODIGOMUNICESCRIT, ME.CODIGORAIS as CODIGORAISESCRIT, ME.CODIGOFEDERAL as "
             "CODIGOFEDERALESCRIT, ME.NOMEMUNIC as NOMEMUNICESCRIT, ME.CODIGOESTAD as CODIGOESTADESCRIT, "
             "EE.CODIGOIBGE as CODIGOIBGEESTADO, case when EE.ESTADOBRASIL = 1 then ") +
           L(kPaisBrasil) + L(" else EE.CODIGOPAIS end as CODIGOPAISESCRIT, SC.CFPS ") + L(kJuncoesNota) +
           L(kFiltroFaixa) + L("order by SN.SERIENS, SN.NUMERONS");
}

// A null data set, a column that does not exist and a null value all give an empty string. Callers
// can therefore read optional columns without a check, but cannot tell a misspelt column from an
// empty one.
QString Texto(TnClientDataSet *ds, const char *coluna)
{
    TnField *f = ds ? ds->FindField(L(coluna)) : nullptr;
    return f && !f->IsNull() ? f->AsString() : QString();
}

// As with Texto, what is absent or null becomes zero. The rules below test amounts with "greater
// than zero", so a null rate and a rate of 0 are treated alike.
Decimal Valor(TnClientDataSet *ds, const char *coluna)
{
    TnField *f = ds ? ds->FindField(L(coluna)) : nullptr;
    return f && !f->IsNull() ? f->AsDecimal() : Decimal();
}

// Goes through the text so that codes stored in character columns work too: " 2 " gives 2, while
// an empty or non-numeric text gives 0. A flag compared with 1 or 2 is therefore off when its
// column is null.
int Inteiro(TnClientDataSet *ds, const char *coluna)
{
    bool ok = false;
    const int v = Texto(ds, coluna).trimmed().toInt(&ok);
    return ok ? v : 0;
}

// One field of a record set: T text of `tamanho`, I integer, N small integer, H date and time, B Boolean,
// V exact decimal.
struct TnCampoRps {
    // The field name callers later pass to FieldByName, so it is part of the contract with the
    // code that fills and reads the record set.
    const char *nome;
    char tipo;
    // The width counts for type 'T' alone; the other types ignore it, which is why their entries
    // carry 0.
    int tamanho;
};

// Turns a compact field list into an open, empty in-memory record set owned by the caller. The
// fields are created in list order.
std::unique_ptr<TnClientDataSet> CriarRecordSet(std::initializer_list<TnCampoRps> campos)
{
    auto ds = std::make_unique<TnClientDataSet>();
    for (const TnCampoRps &c : campos) {
        switch (c.tipo) {
        case 'T':
            ds->AddField(L(c.nome), TnFieldType::String, c.tamanho);
            break;
        case 'I':
            ds->AddField(L(c.nome), TnFieldType::Integer);
            break;
        case 'N':
            ds->AddField(L(c.nome), TnFieldType::SmallInt);
            break;
        case 'H':
            ds->AddField(L(c.nome), TnFieldType::DateTime);
            break;
        case 'B':
            ds->AddField(L(c.nome), TnFieldType::Boolean);
            break;
        // Type 'V' lands here, as does any letter not handled above: an exact decimal with 18
        // digits, 6 of them after the point. A mistyped letter thus yields a decimal field and no
        // error.
        default:
            ds->AddField(L(c.nome), TnFieldType::Decimal, 0, 18, 6);
        }
    }
    // The structure is materialised after the last AddField; rows can be inserted from this point
    // on.
    ds->CreateDataSet();
    return ds;
}

// The text layouts' RPS: every field a text of the layout's width.
std::unique_ptr<TnClientDataSet> CriarCdsRPS()
{
    return CriarRecordSet({{"TipoRegistro", 'T', 1},
                           {"TipoRps", 'T', 1},
                           {"SerieRps", 'T', 5},
                           {"NroRps", 'T', 15},
                           {"DataEmissaoRps", 'T', 8},
                           {"SituacaoRps", 'T', 1},
                           {"ValorServicos", 'T', 15},
                           {"ValorDeducoes", 'T', 15},
                           {"CodigoServPrestado", 'T', 8},
                           {"Aliquota", 'T', 5},
                           {"IssRetido", 'T', 1},
                           {"IndicadorCpfCnpjTomador", 'T', 1},
                           {"CpfCnpjTomador", 'T', 14},
                           {"InscrMunicTomador", 'T', 15},
                           {"InscEstadTomador", 'T', 15},
                           {"NomeRazaoSocialTomador", 'T', 115},
                           {"TipoEnderTomador", 'T', 3},
                           {"EnderTomador", 'T', 100},
                           {"NroEnderTomador", 'T', 10},
                           {"ComplemEnderTomador", 'T', 60},
                           {"BairroTomador", 'T', 72},
                           {"CidadeTomador", 'T', 50},
                           {"UFTomador", 'T', 2},
                           {"CepTomador", 'T', 8},
                           {"EmailTomador", 'T', 80},
                           {"ValorCofins", 'T', 15},
                           {"ValorCsll", 'T', 15},
                           {"ValorInss", 'T', 15},
                           {"ValorIrpj", 'T', 15},
                           {"ValorPis", 'T', 15},
                           {"DiscriminacaoServicos", 'T', 1000}});
}

// The object-model providers' RPS; texts are 20 wide unless given.
std::unique_ptr<TnClientDataSet> CriarFCdsRps()
{
    return CriarRecordSet({{"NumeroLote", 'I', 0},
                           {"IdentificacaoRpsNumero", 'I', 0},
                           {"IdentificacaoRpsSerie", 'T', 20},
                           {"IdentificacaoRpsTipo", 'T', 20},
                           {"DataEmissao", 'H', 0},
                           {"NaturezaOperacao", 'T', 20},
                           {"RegimeEspecialTributacao", 'T', 20},
                           {"OptanteSimplesNacional", 'B', 0},
                           {"IncentivadorCultural", 'B', 0},
                           {"Status", 'B', 0},
                           {"ServicoValorServicos", 'V', 0},
                           {"ServicoValorPis", 'V', 0},
                           {"ServicoValorCofins", 'V', 0},
                           {"ServicoValorInss", 'V', 0},
                           {"ServicoValorIr", 'V', 0},
                           {"ServicoValorCsll", 'V', 0},
                           {"ServicoIssRetido", 'B', 0},
                           {"ServicoValorIss", 'V', 0},
                           {"ServicoValorIssRetido", 'V', 0},
                           {"ServicoBaseCalculo", 'V', 0},
                           {"ServicoAliquota", 'V', 0},
                           {"ServicoAliqPis", 'V', 0},
                           {"ServicoAliqCofins", 'V', 0},
                           {"ServicoAliqCsll", 'V', 0},
                           {"ServicoAliqInss", 'V', 0},
                           {"ServicoAliqIR", 'V', 0},
                           {"ServicoValorLiquidoNfse", 'V', 0},
                           {"ServicoItemListaServico", 'T', 20},
                           {"ServicoCodigoCnae", 'T', 100},
                           {"ServicoDiscriminacao", 'T', 1000},
                           {"ServicoCodigoMunicipio", 'I', 0},
                           {"PrestadorCnpj", 'T', 20},
                           {"PrestadorInscricaoMunicipal", 'T', 50},
                           {"PrestadorInscricaoEstadual", 'T', 50},
                           {"PrestadorCodigoRAIS", 'T', 20},
                           {"PrestadorCEP", 'T', 20},
                           {"PrestadorCodigoMunicipio", 'I', 0},
                           {"PrestadorUF", 'T', 20},
                           {"TomadorInscrFederalTipo", 'I', 0},
                           {"TomadorInscrFederal", 'T', 25},
                           {"TomadorRazaoSocial", 'T', 500},
                           {"TomadorEndereco", 'T', 500},
                           {"TomadorEnderecoNumero", 'T', 20},
                           {"TomadorEnderecoComplemento", 'T', 500},
                           {"TomadorEnderecoBairro", 'T', 500},
                           {"TomadorEnderecoCodigoMunicipio", 'T', 50},
                           {"TomadorEnderecoUf", 'T', 20},
                           {"TomadorEnderecoCep", 'T', 50},
                           {"TomadorContatoTelefone", 'T', 100},
                           {"TomadorEmail", 'T', 500},
                           {"IxCurEscritorio", 'I', 0},
                           {"IxCurComplemento", 'I', 0},
                           {"ServicoCodigoTributacaoMunicipio", 'T', 100},
                           {"CodigoMunicRaisLocalTrib", 'T', 20},
                           {"NumeroProcesso", 'T', 200},
                           {"SerieRPSSubstituido", 'T', 20},
                           {"TipoRPSSubstituido", 'T', 20},
                           {"NumeroRPSSubstituido", 'T', 20},
                           {"TemRPSSubstituido", 'B', 0},
                           {"TomadorEnderecoNomeMunic", 'T', 200},
                           {"TomadorNomeFantasia", 'T', 200},
                           {"TomadorInscricaoMunicipal", 'T', 50},
                           {"TomadorInscricaoEstadual", 'T', 50},
                           {"TomadorContatoDDD", 'T', 20},
                           {"ServicoUF", 'T', 2},
                           {"ServicoCodigoPais", 'I', 0},
                           {"TomadorEnderecoPais", 'I', 0},
                           {"CodigoCliente", 'I', 0},
                           {"SituacaoTributaria", 'T', 20},
                           {"ServicoValorIncondicional", 'V', 0},
                           {"UnidadeCodigo", 'T', 4},
                           {"ServicoBaseISSRetido", 'V', 0},
                           {"ServicoBaseCSLL", 'V', 0},
                           {"ServicoBaseCOFINS", 'V', 0},
                           {"ServicoBasePIS", 'V', 0},
                           {"ServicoBaseINSS", 'V', 0},
                           {"ServicoBaseIRRF", 'T', 20},
                           {"ServicoBaseISS", 'V', 0},
                           {"TomadorEnderecoTipoLogradouro", 'T', 60},
                           {"TomadorEnderecoLogradouro", 'T', 100},
                           {"ServicoBaseCalculoImpostos", 'V', 0},
                           {"TomadorEnderecoNomePais", 'T', 100},
                           {"ServicoValorBruto", 'V', 0},
                           {"ServicoVISTAPRAZO", 'I', 0},
                           {"PrestadorEnderecoBairro", 'T', 500},
                           {"PrestadorEnderecoNomeMunic", 'T', 200},
                           {"PrestadorEnderecoComplemento", 'T', 500},
                           {"PrestadorEnderecoLogradouro", 'T', 100},
                           {"PrestadorEnderecoNumero", 'T', 20},
                           {"PrestadorEnderecoTipoLogradouro", 'T', 20},
                           {"NaturezaTributacao", 'N', 0},
                           {"DataVencimento", 'H', 0}});
}

// Detail record set of FCdsRps: each row is one service of an invoice, tied to its RPS by number
// and series.
std::unique_ptr<TnClientDataSet> CriarFCdsItensNota()
{
    auto ds = CriarRecordSet({{"NumeroNs", 'I', 0},
                              {"SerieNS", 'T', 20},
                              {"Quantidade", 'V', 0},
                              {"Descricao", 'T', 1000},
                              {"ValorUnitario", 'V', 0},
                              {"ItemListaServico", 'T', 20},
                              {"ValorInss", 'V', 0},
                              {"AliqIss", 'V', 0},
                              {"ValorISs", 'V', 0},
                              {"AliqIssRetido", 'V', 0},
                              {"ValorIssRetido", 'V', 0},
                              {"DescricaoServico", 'T', 200}});
    // The index is what lets SeguirRpsAtual restrict the items with SetRange. The range key is
    // given by position, so number must stay first and series second in both places.
    ds->SetIndexFieldNames(L("NumeroNs;SerieNS"));
    return ds;
}
} // namespace

// Gives code outside this unit an empty record set with the very structure of FCdsRps, so that
// both keep the same fields and widths from one definition.
std::unique_ptr<TnClientDataSet> CriarRecordSetRpsProvedores()
{
    return CriarFCdsRps();
}

// The record sets are created here, before any parameter is known, and live as long as the
// generator. The two handlers capture this object, so the destructor has to detach them before the
// members go.
TKalvoGerarArqRPS::TKalvoGerarArqRPS()
    : cdsRPS(CriarCdsRPS()), FCdsRps(CriarFCdsRps()), FCdsItensNota(CriarFCdsItensNota())
{
    // The items follow the master's current RPS.
    FCdsRps->AfterScroll = [this](TnClientDataSet *) { SeguirRpsAtual(); };
    // Posting a new RPS need not scroll the cursor, so the range is set here as well; otherwise
    // the items would stay unfiltered after an insert, as SeguirRpsAtual leaves them while the row
    // is being typed.
    FCdsRps->AfterPost = [this](TnClientDataSet *) { SeguirRpsAtual(); };
}

// Narrows FCdsItensNota to the items of the RPS the master stands on. Code that has to see the
// items of several RPS must lift the range first, and moving the master sets it again.
void TKalvoGerarArqRPS::SeguirRpsAtual()
{
    // With no RPS, or one still being inserted, there is no complete key to filter by, so the
    // range is lifted and every item is visible.
    if (FCdsRps->IsEmpty() || FCdsRps->State() == dsInsert) {
        FCdsItensNota->CancelRange();
        return;
    }
    // The same key is used as lower and upper bound, which makes the range an equality: RPS 15 of
    // series "A" shows the items from (15, "A") to (15, "A").
    const QVariantList chave{FCdsRps->FieldByName(L("IdentificacaoRpsNumero"))->AsInteger(),
                             FCdsRps->FieldByName(L("IdentificacaoRpsSerie"))->AsString()};
    FCdsItensNota->SetRange(chave, chave);
}

// Created on first use and kept for the generator's lifetime; callers get a reference and do not
// own it.
TnSQLDataSet &TKalvoGerarArqRPS::sdsUpdServComplem()
{
    if (!FSdsUpdServComplem)
        FSdsUpdServComplem = std::make_unique<TnSQLDataSet>();
    return *FSdsUpdServComplem;
}

// Builds a subselect giving the client's contacts of types 7 to 9 in one text, joined by ";" in
// contact order. It comes without parentheses, and it yields null for a client with none, so both
// users here wrap it in coalesce. The argument is pasted into the SQL as it stands: pass a column
// such as SN.CODIGOCLIENTE or a "?" placeholder, not a user's text.
QString TKalvoGerarArqRPS::MontarSQLEmailsPessoaFinanceiroRps(const QString &expressaoCliente)
{
    if (nDMConexao().Dialect().Kind() == TnTipoCon::PostgreSQL)
        return L("select string_agg(EP.VALOR, ';' order by EP.CODIGOPESSOACONTATO) from PESSOACONTATO EP where "
                 "EP.CODIGOPESSOAFIN = ") +
               expressaoCliente + L(" and EP.TIPOCONTATO between 7 and 9");
    // SQLite's group_concat keeps the order of the rows it is given.
    return L("select group_concat(EP.VALOR, ';') from (select E1.VALOR from PESSOACONTATO E1 where "
             "E1.CODIGOPESSOAFIN = ") +
           expressaoCliente + L(" and E1.TIPOCONTATO between 7 and 9 order by E1.CODIGOPESSOACONTATO) EP");
}

QString TKalvoGerarArqRPS::EmailsPessoaFinanceiroRps(int codigoCliente)
{
    // The same subselect as in the invoice cursor, here with "?" in place of the column, so that a
    // single client's list comes out identical to the one in EMAILCLIENTE.
    TnSQLResult r = AbrirSQL(
        L("select coalesce((") + MontarSQLEmailsPessoaFinanceiroRps(L("?")) + L("), '') as EMAILS"), {codigoCliente});
    r->First();
    return Texto(r.get(), "EMAILS");
}

// Shared registration for the generators: each passes its own class name, and the caption, group
// and position stay the same. When nRamoAtende answers no for this host, nothing is registered.
void TKalvoGerarArqRPS::AcaoGerarRps(TnActionList &list, int host, const QString &classe, bool criarMenu)
{
    if (!nRamoAtende({7}, host))
        return;
    TnAction *a = nNovaActionClasse(list, classe, L("110 Arquivos"), L("Gerar RPS NFSe"), 15);
    a->SetSeparador(true);
    a->SetVerificaSelecao(TnDMPowerParam::PegarVerificaSelecao());
    a->SetCriarMenu(criarMenu);
}

void TKalvoGerarArqRPS::GerarPrincAction(TnActionList &list, int host)
{
    // The base class registers itself without a menu entry.
    AcaoGerarRps(list, host, L("TKalvoGerarArqRPS"), false);
}

// Declares the parameters that ValidarCarregarParametros and the cursor methods read back by
// alias, so an alias changed here has to be changed at each Param call. The positions leave gaps,
// which lets a layout place its own parameters between these.
void TKalvoGerarArqRPS::AdicionarParametrosLote(TnpqPowerParam &p)
{
    p.SetCaption(L("Gerar RPS NFSe"));
    p.Add({.Alias = L("pCodigoEscrit"),
           .Caption = L("Escritório"),
           .CtrlType = ntcLinkEdit,
           .Position = 0,
           .Requerid = true,
           .Dicionario = L("CODIGOESCRIT")});
    p.Add({.Alias = L("pSerieNF"),
           .Caption = L("Série NF"),
           .CtrlType = ntcLinkEdit,
           .Position = 5,
           .Requerid = true,
           .Dicionario = L("SERIENS"),
           .Consult = L("KalvoDCServicoNotaSerie")});
    p.Add({.Alias = L("pNumNotaInicio"),
           .Caption = L("Número NF-RPS Inicial"),
           .Position = 10,
           .Requerid = true,
           .Tipo = TnTipoValorParam::Inteiro});
    p.Add({.Alias = L("pNumNotaFinal"),
           .Caption = L("Número NF-RPS Final"),
           .Position = 15,
           .Requerid = true,
           .Tipo = TnTipoValorParam::Inteiro});
    // Hidden from the user and preset to "1"; it is there for code that reads the parameter, not
    // as a question on the form.
    p.Add({.Alias = L("pTipo"),
           .Caption = L("Tipo"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L("Recibo Provisório=1;Nota Fiscal Conjugada Mista=2"),
           .Position = 20,
           .Value = L("1"),
           .Visible = false});
    p.Add({.Alias = L("pLote"),
           .Caption = L("Lote"),
           .Position = 25,
           .Requerid = true,
           .Tipo = TnTipoValorParam::Inteiro});
    // Unlike its neighbours this one is neither required nor typed, so code that reads it has to
    // cope with an empty value.
    p.Add({.Alias = L("pIdUnicoNfse"), .Caption = L("Número Sequêncial RPS Enviada"), .Position = 27});
    p.Add({.Alias = L("pPath"),
           .Caption = L("Pasta Destino"),
           .Position = 30,
           .Requerid = true,
           .Dicionario = L("DICDIRETORIO"),
           .Hint = L("Caminho da pasta onde será gerado o arquivo")});
    p.Add({.Alias = L("pObservacao"), .Caption = L("Observações"), .CtrlType = ntcMemo, .Position = 35});
}

TKalvoGerarArqRPS::~TKalvoGerarArqRPS()
{
    // The items go first: the master must not reach them on its way out.
    FCdsRps->AfterScroll = nullptr;
    // A reservation still held here was neither turned into a received lot nor released on the
    // way, for instance because the run ended in an exception. It is given back so that its number
    // can be used again.
    FCdsRps->AfterPost = nullptr;
    if (FLoteReservado <= 0)
        return;
    // An exception leaving a destructor would end the program, so a failure to release is logged
    // and the reservation row stays in the table.
    try {
        LiberarReservaLote(FLoteReservado);
    } catch (const EnException &e) {
        qWarning("Reserva do lote RPS %d não liberada: %s", FLoteReservado, qPrintable(e.Message()));
    }
}

// Finds the certificate for signing in three steps: the one named in the office's NFS-e
// configuration, then what PegarCertificadoEscritorio gives, then an exception. It relies on
// FParCodigoEscrit, so the parameters must have been loaded.
QString TKalvoGerarArqRPS::PegarCertificadoEnvio()
{
    // An office may name its certificate (thumbprint or holder) under the key CertificadoEnvio of its NFS-e
    // configuration: runs without a window (the command line) send with it and nobody is asked.
    const QString configurado = VarNfse(L("CertificadoEnvio"), FParCodigoEscrit).trimmed();
    // A configured certificate is binding: when it is not among the installed ones the run stops,
    // and no other is taken in its place. The identifier is compared without regard to case, the
    // holder's name exactly.
    if (!configurado.isEmpty()) {
        for (const TnCertificadoInfo &i : nCertificados::Listar())
            if (i.Id.compare(configurado, Qt::CaseInsensitive) == 0 || i.Titular == configurado)
                return i.Id;
        // Raised instead of falling through to the user's choice, because a run without a window
        // could not answer a question and would otherwise sign with a certificate nobody
        // configured.
        throw EnException(L("O certificado digital \"%1\" da configuração de NFS-e do escritório %2 não está "
                            "instalado; nada foi gerado. Instale-o em %3.")
                              .arg(configurado)
                              .arg(FParCodigoEscrit)
                              .arg(nCertificados::CaminhoMenuCertificados()));
    }
    // The office's own certificate (chosen in the certificates window), else the user's choice.
    const QString c = nCertificados::PegarCertificadoEscritorio(FParCodigoEscrit);
    // The text "Nenhum" is treated as no choice, like a blank answer; without this test it would
    // be handed on as if it were a certificate's identifier.
    if (c.trimmed().isEmpty() || c == L("Nenhum"))
        throw EnException(
            L("Nenhum certificado digital foi escolhido para assinar o lote RPS; nada foi gerado. Instale o "
              "certificado do escritório e escolha-o em %1.")
                .arg(nCertificados::CaminhoMenuCertificados()));
    return c;
}

void TKalvoGerarArqRPS::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    SetMsgTreeExibir(true);
    // Each step commits on its own (lot reservation, protocol row, NFS-e of the consultation): what the city
    // accepted stays recorded when a later step fails.
    SetTransacaoExecucao(false);
    AdicionarParametrosLote(npqPowerParam());
}

void TKalvoGerarArqRPS::Executar()
{
    TnDMPowerParam::Executar();
}

// Reports the run's result in lots, unless the layout has already reported it in RPS. It compares
// the current tally with the one ValidarCarregarParametros saved at the start of the run: if
// either number has moved, adding the lots would count the same work twice.
void TKalvoGerarArqRPS::ApurarLotes()
{
    if (FLotesApurados)
        return;
    // Set before the comparison, so that a second call in the same run adds nothing. It also tells
    // the next ValidarCarregarParametros that a new run begins.
    FLotesApurados = true;
    const TnApuracaoItens &a = GetMsgTreeLista()->Apuracao();
    if (a.Gravados != FApuracaoInicio.Gravados || a.Recusados != FApuracaoInicio.Recusados)
        return; // the layout counted its RPS
    // FLotesGravados holds distinct lot numbers, so a lot stored more than once in the run, say
    // 102 twice, still counts as one.
    ItemGravado(int(FLotesGravados.size()));
    ItensRecusados(FLotesRecusados);
}

// The lots are counted after the base class has finished, when lots stored or refused during the
// run are already in the sets.
void TKalvoGerarArqRPS::DepoisExecutareFecharTransacao()
{
    TnDMPowerParam::DepoisExecutareFecharTransacao();
    ApurarLotes();
}

// Checks the parameters and copies them into the FPar fields that most methods here use, so it has
// to run before them. The cursor methods AbrirCurCfgEscritorio and AbrirCurServicoNotaComplem are
// the exception: they read the parameters directly.
void TKalvoGerarArqRPS::ValidarCarregarParametros()
{
    // The first call of a run starts its tally; a layout that calls it again for each block of its lots keeps it.
    if (FLotesApurados) {
        PedirItens(); // the lot, or its RPS
        // Kept as the zero point of this run: the message tree's tally may already hold earlier
        // counts, and ApurarLotes looks for a change, not for an absolute number.
        FApuracaoInicio = GetMsgTreeLista()->Apuracao();
        FLotesGravados.clear();
        FLotesSemItem.clear();
        FLotesRecusados = 0;
        FLotesApurados = false;
    }
    // -1 stands for "not counted yet". GravarNumeroLote skips a lot when the count is exactly 0,
    // so a layout that does not call RelatarNotasForaDoLote still has its lots counted.
    FNotasNoLote = -1;
    const QString pasta = Param(L("pPath")).GetAsString().trimmed();
    // The folder is not created on demand: an empty or missing one stops the run before any lot
    // number is reserved.
    if (pasta.isEmpty() || !QDir(pasta).exists())
        throw EnException(L("Pasta de destino do arquivo não existe"));
    FParCodigoEscrit = Param(L("pCodigoEscrit")).GetAsIntegerDef(0);
    FParSerieNF = Param(L("pSerieNF")).GetAsString();
    FParNumNotaInicio = Param(L("pNumNotaInicio")).GetAsIntegerDef(0);
    FParNumNotaFinal = Param(L("pNumNotaFinal")).GetAsIntegerDef(0);
    FParLote = Param(L("pLote")).GetAsIntegerDef(0);
    FParPath = ArrumarBarraPathArquivo(pasta);
    FParObservacao = Param(L("pObservacao")).GetAsString();
    // Equal numbers are allowed and mean a single invoice; a reversed range would match nothing in
    // the "between" of the queries.
    if (FParNumNotaFinal < FParNumNotaInicio)
        throw EnException(L("Número NF-RPS Final é anterior a Inicial, verifique!"));
    // Taken from the parameter when no number is set yet. A layout that produces several lots
    // calls this method again for each block, and the number already advanced by
    // IncrementarNumeroLote must survive: started at 50, the second block goes on with 51.
    if (FNumeroLote.isEmpty())
        FNumeroLote = QString::number(FParLote);
}

// Asks the office's NFS-e configuration. When that cannot be obtained and raises EnException, the
// answer is false and the exception goes no further.
bool TKalvoGerarArqRPS::EhAmbienteHomologacao()
{
    try {
        return PegarCfgNfsePorEscrit(FParCodigoEscrit)->Homologacao();
    } catch (const EnException &) {
        return false;
    }
}

// Claims a lot number by inserting its row into LOTERPSPROTOCOLO in status '1', before the lot is
// sent. The table's key decides between concurrent users, so no prior query is needed. The row is
// later turned to status '2' by GravarLoteRPSProtocolo or removed by LiberarReservaLote.
int TKalvoGerarArqRPS::ReservarNumeroLote()
{
    // The running number goes before the typed one, so that the second lot of a run asks for its
    // own number and not again for the first.
    const int pedido = FNumeroLote.toInt() > 0 ? FNumeroLote.toInt() : FParLote;
    if (pedido <= 0)
        throw EnException(L("Informe um número de lote RPS maior que zero."));
    // Calling it twice for the same lot is harmless: without this test the run would clash with
    // its own row and move on to the next number.
    if (pedido == FLoteReservado)
        return pedido; // already this run's
    TnDMConexao &con = nDMConexao();
    constexpr int kTentativas = 20;
    // Tries up to 20 consecutive numbers. With 100 requested, and 100 and 101 taken, the lot
    // becomes 102; if 100 to 119 are all in use, the exception after the loop names that range.
    for (int lote = pedido; lote < pedido + kTentativas; ++lote) {
        try {
            // Each attempt has a transaction of its own. On PostgreSQL a key clash makes the rest
            // of its transaction unusable, so the next number could not be tried in the same one.
            // The commit makes the claim visible to other users at once.
            TnTransacao t(con);
            ExecutarSQLDireto(
                L("insert into LOTERPSPROTOCOLO (CODIGOESCRIT, NUMEROLOTERPS, PROTOCOLORECEB, "
                  "DATAEMISSAO, STATUS, SERIERPSORIGINAL, NUMERONSINICIO, NUMERONSFIM) values (?, ?, '', ") +
                    con.Dialect().CurrentTimestamp() + L(", '1', ?, ?, ?)"),
                {FParCodigoEscrit, lote, FParSerieNF, FParNumNotaInicio, FParNumNotaFinal});
            t.Commit();
        } catch (const EnKeyClash &) {
            continue;
        }
        if (lote != pedido)
            MsgTree(tmInformacao,
                    L("O lote RPS nº %1 já está em uso; o lote foi gerado com o nº %2.").arg(pedido).arg(lote));
        // From here on GravaLoteBanco holds the number back and the destructor knows there is a
        // row to remove. FNumeroLote takes the number really reserved, which may be higher than
        // the one asked for.
        FLoteReservado = lote;
        FNumeroLote = QString::number(lote);
        return lote;
    }
    throw EnException(L("Não foi possível reservar um número de lote RPS para o escritório %1: os lotes %2 a %3 já "
                        "estão em uso. Informe outro número de lote.")
                          .arg(FParCodigoEscrit)
                          .arg(pedido)
                          .arg(pedido + kTentativas - 1));
}

// Deletes the row while it is still a reservation in status '1'. A lot whose protocol was recorded
// has status '2' and is not touched, so a late call cannot erase a received lot.
void TKalvoGerarArqRPS::LiberarReservaLote(int lote)
{
    TnTransacao t(nDMConexao());
    ExecutarSQLDireto(L("delete from LOTERPSPROTOCOLO where CODIGOESCRIT = ? and NUMEROLOTERPS = ? and STATUS = '1' "
                        "and PROTOCOLORECEB = ''"),
                      {FParCodigoEscrit, lote});
    t.Commit();
    // When the released lot is this run's, the number waiting to be stored is dropped too: the
    // office's last lot number stays as it was and the number can be used again. After this the
    // destructor has nothing left to release.
    if (lote == FLoteReservado) {
        FLoteReservado = 0;
        FNumeroLoteAguardando = 0;
    }
}

// Stores the number just used as the office's last lot and moves FNumeroLote on to the next one.
// Called after each lot that was generated; with FOcorreramErros set it changes nothing.
void TKalvoGerarArqRPS::IncrementarNumeroLote()
{
    // A run whose lot was not generated spent no number: the next lot takes the same one.
    if (FOcorreramErros)
        return;
    int lote = FNumeroLote.toInt();
    // For SIGISS a lot takes one number per invoice number of the range. With lot 50 and invoices
    // 10 to 12, two are added: 52 is stored as the last used and the next lot is 53.
    if (FSistemaNFSe == nSistemaNFSe::SIGISS && FParNumNotaFinal - FParNumNotaInicio > 0)
        lote += FParNumNotaFinal - FParNumNotaInicio;
    // GravaLoteBanco reads FNumeroLote, so the field must hold the last used number during that
    // call and may move to the next one after it. Doing both at once would store a number that was
    // not used.
    FNumeroLote = QString::number(lote);
    GravaLoteBanco();
    FNumeroLote = QString::number(lote + 1);
}

// Stores the office's last lot number, or postpones it while a reservation is open. With errors
// reported it does neither.
void TKalvoGerarArqRPS::GravaLoteBanco()
{
    if (FOcorreramErros)
        return;
    const int lote = FNumeroLote.toInt();
    // A number at or above the reserved one is not final until the lot is received, so it waits in
    // FNumeroLoteAguardando, where the highest wins. With lot 102 reserved, 102 waits while 101,
    // from an earlier block, is stored at once. ConfirmarNumeroLoteSemEnvio stores what waits and
    // LiberarReservaLote drops it.
    if (FLoteReservado > 0 && lote >= FLoteReservado) {
        FNumeroLoteAguardando = qMax(FNumeroLoteAguardando, lote);
        return;
    }
    GravarNumeroLote(lote);
}

void TKalvoGerarArqRPS::GravarNumeroLote(int lote)
{
    // Never lowered: another user may have stored a later lot meanwhile.
    TnTransacao t(nDMConexao());
    // The condition on the old value makes the step safe to repeat and independent of order: with
    // 120 already stored, storing 102 changes no row and is no error.
    ExecutarSQLDireto(L("update CFGESCRITORIO set NUMEROLOTE = ? where CODIGOESCRIT = ? and (NUMEROLOTE is null or "
                        "NUMEROLOTE < ?)"),
                      {lote, FParCodigoEscrit, lote});
    t.Commit();
    // A number spent by a block without invoices (the lots of a limited size) or by a refused lot is no lot.
    if (FNotasNoLote != 0 && !FLotesSemItem.contains(lote))
        FLotesGravados.insert(lote);
}

// Takes a lot out of the run's count of written items; the stored lot number is left alone.
void TKalvoGerarArqRPS::DescontarLote(int lote, bool recusado)
{
    FLotesGravados.remove(lote);
    if (recusado) {
        // Removing the number is not enough, since GravarNumeroLote may still be called for it
        // afterwards. Remembered here, it is not put back into FLotesGravados.
        FLotesSemItem.insert(lote);
        ++FLotesRecusados;
    }
}

// Stores the postponed lot number as the office's last one. GravarLoteRPSProtocolo calls it as
// well, once a lot has been received.
void TKalvoGerarArqRPS::ConfirmarNumeroLoteSemEnvio()
{
    // Read and cleared in one step, so a second call finds 0 and does nothing.
    const int lote = std::exchange(FNumeroLoteAguardando, 0);
    if (lote > 0)
        GravarNumeroLote(lote);
}

// Records the received lot with its protocol and status '2'. Office, series and range come from
// the current FPar fields, so it must be called before those are loaded for another block.
void TKalvoGerarArqRPS::GravarLoteRPSProtocolo(const QString &protocolo, int numeroLote)
{
    TnDMConexao &con = nDMConexao();
    TnTransacao t(con);
    const QString agora = con.Dialect().CurrentTimestamp();
    // First tries to convert the reservation. The status condition keeps it from overwriting a lot
    // that already has its protocol.
    const int n = ExecutarSQLDireto(
        L("update LOTERPSPROTOCOLO set PROTOCOLORECEB = ?, DATAEMISSAO = ") + agora +
            L(", STATUS = '2', SERIERPSORIGINAL = ?, NUMERONSINICIO = ?, NUMERONSFIM = ? where CODIGOESCRIT = ? and "
              "NUMEROLOTERPS = ? and STATUS = '1' and PROTOCOLORECEB = ''"),
        {protocolo, FParSerieNF, FParNumNotaInicio, FParNumNotaFinal, FParCodigoEscrit, numeroLote});
    // No row changed means that the layout did not reserve this number, or that the row is no
    // longer a reservation, so the received lot gets a row of its own.
    if (n == 0)
        ExecutarSQLDireto(L("insert into LOTERPSPROTOCOLO (CODIGOESCRIT, NUMEROLOTERPS, PROTOCOLORECEB, DATAEMISSAO, "
                            "SERIERPSORIGINAL, STATUS, NUMERONSINICIO, NUMERONSFIM) values (?, ?, ?, ") +
                              agora + L(", ?, '2', ?, ?)"),
                          {FParCodigoEscrit, numeroLote, protocolo, FParSerieNF, FParNumNotaInicio, FParNumNotaFinal});
    t.Commit();
    // Runs after the commit, so the reservation is given up when the protocol is really stored.
    // Clearing the field keeps the destructor from trying to release a number the city has
    // accepted.
    if (numeroLote == FLoteReservado) {
        FLoteReservado = 0;
        ConfirmarNumeroLoteSemEnvio(); // received: the number is used
    }
}

// Decides what the answer to a sent lot means, reports it and records the outcome. True tells the
// caller that the lot was received and its protocol stored, so that it can be consulted; false
// means the refusal has been reported.
bool TKalvoGerarArqRPS::TratarRetornoEnvio(const TRetornoWS &r)
{
    const int lote = r.NumeroLote.trimmed().toInt();
    // Success without a protocol is handled as a refusal, because GravarLoteRPSProtocolo would
    // have no protocol to record.
    if (r.Sucesso && !r.Protocolo.trimmed().isEmpty()) {
        MsgTree(tmSucesso, L("O lote RPS nº ") + r.NumeroLote +
                               L(" foi recebido com sucesso pelo site da prefeitura. O protocolo de recebimento é ") +
                               r.Protocolo + L("."));
        MsgTree(tmInformacao, L("Para mais informações, consulte o arquivo: ") + r.NomeArquivoResposta);
        GravarLoteRPSProtocolo(r.Protocolo.trimmed(), lote);
        // The pause comes before returning true because a consultation may follow at once, and the
        // city needs time to process the lot.
        TnUtilNFSE::EsperarAntesConsultarLote();
        return true;
    }
    // The extra text is passed only when the web service reported success, so that the user sees
    // why the lot still counts as refused. With a reported failure its own messages explain it.
    RelatarRecusaLote(r, r.Sucesso ? L("A prefeitura não informou o protocolo de recebimento do lote.") : QString(),
                      lote);
    return false;
}

// Shows the reasons of a refusal, takes the lot out of the written ones and frees its number.
// `falta` is an additional reason found on this side and may be empty.
void TKalvoGerarArqRPS::RelatarRecusaLote(const TRetornoWS &r, const QString &falta, int lote)
{
    QStringList mensagens = r.Mensagens;
    if (!falta.isEmpty())
        mensagens << falta;
    // The number in the headline counts this side's reason too: two messages from the city plus
    // `falta` read as 3 problems, matching the lines shown beneath it.
    MostrarMensagemNaTree(
        L("O sistema da prefeitura recusou o lote RPS devido a %1 problema(s).").arg(mensagens.size()), tmErro,
        mensagens);
    MsgTree(tmInformacao, L("Para mais informações, consulte o arquivo: ") + r.NomeArquivoResposta);
    // Where the system spends the number of a refused lot, the spent number is still no item written.
    DescontarLote(lote > 0 ? lote : FParLote, true);
    // An answer without a usable lot number gives 0, and no row can be addressed by that. The
    // reservation then stays in FLoteReservado and is released by the destructor.
    if (lote > 0)
        LiberarReservaLote(lote);
}

// Runs the lot consultation as part of this run. The class is created by its registered name, so
// this unit needs just the base type, and the local pointer destroys it at the end.
void TKalvoGerarArqRPS::ChamarConsultaLote(const QString &certificado)
{
    std::unique_ptr<TnDMPowerParam> c = CriarDMNovoAs<TnDMPowerParam>(L("TKalvoDPConsultarLoteRPSBase"));
    // This run counts the lot it sent; the NFS-e the consultation stores are told, not counted again.
    if (auto *apuracao = dynamic_cast<TnApuracaoConsultaLote *>(c.get()))
        apuracao->FApurarNfse = false;
    c->Param(L("pCodigoEscrit")).SetAsInteger(FParCodigoEscrit);
    c->Param(L("pNumeroLoteRPS")).SetAsInteger(FParLote);
    c->Param(L("pPastaDestino")).SetAsString(FParPath);
    c->setProperty("Certificado", certificado);
    // The consultation writes into this run's message tree, so the user sees sending and answer
    // together.
    c->SetMsgTreeLista(GetMsgTreeLista());
    c->Executar();
}

QString TKalvoGerarArqRPS::CriarArquivoNomeTemporal(const QString &conteudo, const QString &caminho,
                                                    const QString &extensao, const QString &prefixo,
                                                    bool salvarComoUTF8)
{
    // The moment is taken here and the finished path is returned. Callers should keep that result,
    // since composing the name again would use another moment.
    const QString nome = nRegrasRps::NomeArquivoTemporal(caminho, prefixo, extensao, QDateTime::currentDateTime());
    if (salvarComoUTF8) {
        TnUtilNFSE::SalvarArquivoComoUTF8(conteudo, nome);
    } else {
        // Written as ISO-8859-1: a character outside that set does not survive the conversion, so
        // texts holding such characters need the UTF-8 variant.
        TnUtilNFSE::SalvarArquivo(conteudo.toLatin1(), nome);
    }
    return nome;
}

QString TKalvoGerarArqRPS::CriarNomeArquivoXML(const QString &fragmento, bool concatenarNroLote)
{
    return nRegrasRps::NomeArquivoXML(FParPath, fragmento, Param(L("pLote")).GetAsString(), concatenarNroLote,
                                      QDateTime::currentDateTime());
}

// The name is built once, used for writing and handed back. Calling CriarNomeArquivoXML again to
// learn the name would pass a later time and could give a different one.
QString TKalvoGerarArqRPS::SalvarArquivoXML(const QString &conteudo, const QString &fragmento, bool concatenarNroLote)
{
    const QString nome = CriarNomeArquivoXML(fragmento, concatenarNroLote);
    TnUtilNFSE::SalvarArquivoComoUTF8(conteudo, nome);
    return nome;
}

// The secondary texts hang under the main message as information, whatever the type of the main
// one.
void TKalvoGerarArqRPS::MostrarMensagemNaTree(const QString &mensagem, int tipo, const QStringList &secundarias)
{
    TnMsgTreeNode *no = MsgTree(tipo, mensagem);
    for (const QString &s : secundarias)
        MsgTree(tmInformacao, s, no);
}

void TKalvoGerarArqRPS::MostrarNomeArquivoRetornoNaTree(const QString &arquivo)
{
    MsgTree(tmInformacao, L("Para maiores informações, consulte o arquivo de retorno: ") + arquivo);
}

// Reports a problem of the invoice on which FCurNotas stands, since series and number in the
// prefix are read from the cursor. It must be called before moving on to the next invoice.
void TKalvoGerarArqRPS::RelatarProblemaGeracaoRPS(const QString &mensagem, bool marcarComoErro)
{
    MsgTree(tmAviso, nRegrasRps::PrefixoProblema(Nota("SERIENS"), Nota("NUMERONS").toInt()) + mensagem);
    // The flag keeps IncrementarNumeroLote and GravaLoteBanco from using up the lot number. A
    // warning that leaves the lot valid therefore has to pass false.
    if (marcarComoErro)
        FOcorreramErros = true;
}

// For an invoice left out of the lot without this being an error. The reason is counted, and
// MotivoNenhumRps builds its text from the counts when nothing remains.
void TKalvoGerarArqRPS::RelatarRpsFora(TnRpsFora motivo, const QString &mensagem)
{
    ++(motivo == TnRpsFora::Cancelado ? FRpsCancelados : FRpsSemComplemento);
    RelatarProblemaGeracaoRPS(mensagem, false);
}

// Explains an empty lot from the counts kept by RelatarRpsFora, so it makes sense after at least
// one invoice was left out. With 3 cancelled and 0 without complement the first text applies, with
// 0 and 2 the second, and with 3 and 2 the last one names both numbers.
QString TKalvoGerarArqRPS::MotivoNenhumRps() const
{
    const QString ondeComplemento =
        L("informe-o em Movimentos > Faturamento > Complemento Nota Fiscal - RPS (a nota gerada antes de o "
          "escritório ter sistema NFSe não o tem)");
    if (FRpsSemComplemento == 0)
        return L("Todos os RPS informados já foram cancelados.");
    if (FRpsCancelados == 0)
        return L("Nenhuma das notas fiscais informadas tem complemento do RPS: ") + ondeComplemento + u'.';
    return L("Nenhum RPS entrou no lote: %1 nota(s) cancelada(s) e %2 sem complemento do RPS (")
               .arg(FRpsCancelados)
               .arg(FRpsSemComplemento) +
           ondeComplemento + L(").");
}

// Tells a range with no invoices from one whose invoices were all left out. FNotasNaFaixa is
// filled by RelatarNotasForaDoLote, which has to run first; that method also writes the reasons
// the second text refers to.
QString TKalvoGerarArqRPS::MotivoFaixaSemNotas() const
{
    if (FNotasNaFaixa == 0)
        return L("Não existem notas fiscais com o número dentro da faixa informada.");
    return L("As %1 nota(s) fiscal(is) da faixa informada ficaram fora do lote pelos motivos acima.")
        .arg(FNotasNaFaixa);
}

// Reads the invoice on which FCurNotas stands and gives an empty string before the cursor is
// opened. The field rules below depend on that position.
QString TKalvoGerarArqRPS::Nota(const char *coluna) const
{
    return Texto(FCurNotas.get(), coluna);
}

Decimal TKalvoGerarArqRPS::NotaValor(const char *coluna) const
{
    return Valor(FCurNotas.get(), coluna);
}

// ---- read model -------------------------------------------------------------------------------------------------

void TKalvoGerarArqRPS::AbrirCurCfgEscritorio()
{
    FCurNotas = AbrirSQL(SqlNotas(),
                         {Param(L("pCodigoEscrit")).GetAsIntegerDef(0), Param(L("pSerieNF")).GetAsString(),
                          Param(L("pNumNotaInicio")).GetAsIntegerDef(0), Param(L("pNumNotaFinal")).GetAsIntegerDef(0)});
    // The last positive base in this order; BASEISS when no base of the first invoice is positive.
    FColunaBaseImpostos = L("BASEISS");
    FCurNotas->First();
    if (!FCurNotas->Eof())
        for (const char *c : {"BASEISS", "BASEISSRETIDO", "BASEIRRF", "BASEINSS", "BASEPIS", "BASECOFINS", "BASECSLL"})
            if (Valor(FCurNotas.get(), c) > Decimal())
                FColunaBaseImpostos = L(c);
    // Keeps the position of the chosen column for all rows of the cursor. The choice is made on
    // the first invoice: with BASEISS 1000, BASEIRRF 1000 and BASEPIS 0 it is BASEIRRF, because
    // each later positive base replaces the earlier one.
    ixItemBASEImpostos = FCurNotas->FieldIndex(FColunaBaseImpostos);
    // Belongs directly after opening: it replaces the raw fax text in place, so it has to run once
    // per opened cursor and before a layout reads the telephone fields.
    SepararTelefonesClientes();
}

void TKalvoGerarArqRPS::SepararTelefonesClientes()
{
    // Contacts are typed as free text: the layouts get area code and number apart. A client without a telephone
    // contact keeps the phone of its person.
    TnClientDataSet &ds = *FCurNotas;
    // The split is a correction in memory, not an edit of the user's. With change logging off it
    // leaves no pending changes in the data set, and the previous setting is restored at the end.
    const bool log = ds.LogChanges();
    ds.SetLogChanges(false);
    for (ds.First(); !ds.Eof(); ds.Next()) {
        // Both texts are read before the row is edited, since DDDFAXCLIENTE is source and target
        // at once: after the split it holds just the area code.
        const QString fone = Texto(&ds, "FONECONTATOCLIENTE");
        const QString fax = Texto(&ds, "DDDFAXCLIENTE");
        if (fone.isEmpty() && fax.isEmpty())
            continue;
        ds.Edit();
        if (!fone.isEmpty()) {
            const nRegrasRps::TnTelefoneRps t = nRegrasRps::SepararTelefone(fone);
            ds.FieldByName(L("DDDFONECLIENTE"))->SetAsString(t.DDD);
            ds.FieldByName(L("NUMEROFONECLIENTE"))->SetAsString(t.Numero);
        }
        if (!fax.isEmpty()) {
            const nRegrasRps::TnTelefoneRps t = nRegrasRps::SepararTelefone(fax);
            ds.FieldByName(L("DDDFAXCLIENTE"))->SetAsString(t.DDD);
            ds.FieldByName(L("NUMEROFAXCLIENTE"))->SetAsString(t.Numero);
        }
        ds.Post();
    }
    ds.SetLogChanges(log);
    // The loop ends past the last row; callers expect the cursor on the first invoice.
    ds.First();
}

// Compares the invoices of the range with those the cursor returned and reports why each missing
// one was dropped. It needs FCurNotas open and the FPar fields loaded for the same range. Returns
// the number of invoices in the cursor, which FNotasNoLote keeps for GravarNumeroLote.
int TKalvoGerarArqRPS::RelatarNotasForaDoLote(bool canceladasEntram)
{
    // The numbers that passed all the joins. The number alone identifies an invoice here, because
    // office and series are fixed by the filter.
    QSet<int> lidas;
    for (FCurNotas->First(); !FCurNotas->Eof(); FCurNotas->Next())
        lidas.insert(Nota("NUMERONS").toInt());
    // The counters start again for each range, so this must run before the layout begins to call
    // RelatarRpsFora.
    FNotasNaFaixa = FRpsCancelados = FRpsSemComplemento = 0;
    // Reads the range again with left joins for the contract, default address and municipality.
    // The three flags show which link is missing where the inner joins of the invoice cursor
    // simply return no row.
    TnSQLResult faixa = AbrirSQL(
        L("select SN.SERIENS, SN.NUMERONS, SN.CODIGOCLIENTE, SN.CANCELADANS, "
          "case when SC.CODIGOCLIENTE is null then 1 else 0 end as SEMCONTRATO, "
          "case when EN.CODIGOENDERECO is null then 1 else 0 end as SEMENDERECO, "
          "case when MC.CODIGOMUNICIPIO is null then 1 else 0 end as SEMMUNICIPIO "
          "from SERVICONOTA SN "
          "left join SERVICOCONTRATO SC on SC.CODIGOESCRIT = SN.CODIGOESCRIT and SC.CODIGOCLIENTE = SN.CODIGOCLIENTE "
          "left join PESSOAENDERECO PE on PE.CODIGOPESSOAFIN = SN.CODIGOCLIENTE and PE.PADRAO = 1 "
          "left join ENDERECO EN on EN.CODIGOENDERECO = PE.CODIGOENDERECO "
          "left join MUNICIPIO MC on MC.CODIGOMUNICIPIO = EN.CODIGOMUNICIPIO ") +
            L(kFiltroFaixa) + L("order by SN.NUMERONS"),
        {FParCodigoEscrit, FParSerieNF, FParNumNotaInicio, FParNumNotaFinal});
    for (faixa->First(); !faixa->Eof(); faixa->Next()) {
        ++FNotasNaFaixa;
        const QString prefixo =
            nRegrasRps::PrefixoProblema(Texto(faixa.get(), "SERIENS"), Inteiro(faixa.get(), "NUMERONS"));
        const QString cliente = Texto(faixa.get(), "CODIGOCLIENTE");
        // A cancelled invoice is an error when the layout does not accept them, even if the cursor
        // did return it. It blocks the lot number but does not end the loop, so the user sees all
        // problems in one run.
        if (!canceladasEntram && Inteiro(faixa.get(), "CANCELADANS") == 1) {
            MsgTree(tmErro, prefixo + L("a nota fiscal está cancelada; retire-a do intervalo."));
            FOcorreramErros = true;
        }
        if (lidas.contains(Inteiro(faixa.get(), "NUMERONS")))
            continue;
        QString motivo;
        // The order matters: without an address the municipality is missing as well, so the
        // address has to be tested first or the message would name the consequence. When none of
        // the three is missing, the cause is looked for on the office's side.
        if (Inteiro(faixa.get(), "SEMCONTRATO"))
            motivo = L("o cliente %1 não tem contrato de serviços com o escritório").arg(cliente);
        else if (Inteiro(faixa.get(), "SEMENDERECO"))
            motivo = L("o cliente %1 não possui endereço padrão").arg(cliente);
        else if (Inteiro(faixa.get(), "SEMMUNICIPIO"))
            motivo = L("o endereço do cliente %1 não tem município cadastrado").arg(cliente);
        else
            motivo = L("o estabelecimento do escritório não tem tipo de logradouro ou município cadastrado");
        MsgTree(tmErro, prefixo + L("deixado fora do lote: ") + motivo + L("."));
        FOcorreramErros = true;
    }
    if (FCurNotas->IsEmpty())
        MsgTree(tmErro, L("Nenhuma nota fiscal do escritório %1, série %2, entre os números %3 e %4 pode gerar RPS.")
                            .arg(FParCodigoEscrit)
                            .arg(FParSerieNF)
                            .arg(FParNumNotaInicio)
                            .arg(FParNumNotaFinal));
    FCurNotas->First();
    // 0 marks a block without invoices: GravarNumeroLote still stores its number but does not
    // count it as a written lot.
    FNotasNoLote = FCurNotas->RecordCount();
    return FNotasNoLote;
}

void TKalvoGerarArqRPS::AbrirCurServicoNotaComplem()
{
    FCurComplem = AbrirSQL(
        L("select CO.CODIGOESCRIT, CO.SERIENS, CO.NUMERONS, CO.SIGLAESTADOLOCALPREST, CO.CODIGOMUNICLOCALPREST, "
          "CO.SIGLAESTADOLOCALTRIB, CO.CODIGOMUNICLOCALTRIB, CO.SITUACAOTRIBUTARIAIPM, CO.NATUREZAOPERACAO, "
          "CO.REGIMEESPECIALTRIBUTACAO, CO.OPTANTESIMPLESNACIONAL, CO.INCENTIVADORCULTURAL, CO.NUMERORPSSUBSTITUIDO, "
          "CO.SERIERPSSUBSTITUIDO, CO.TIPORPSSUBSTITUIDO, CO.CODIGOCNAESERVICO, CO.CODIGOTRIBMUNICSERVICO, "
          "CO.RAZAOSOCIALINTERMSERVICO, CO.DOCUMENTOINTERMSERVICO, CO.INSCRICAOMUNICINTERMSERVICO, "
          "CO.CODIGOOBRACONTRUCAOCIVIL, CO.ARTCONTRUCAOCIVIL, CO.RPSSUBSTITUIDO, CO.INTERMSERVICO, CO.CONSTRUCAOCIVIL, "
          "CO.NUMEROPROCESSO, CO.DATAPRESTACAOSERVICO, MP.CODIGOFEDERAL, "
          "MP.NOMEMUNIC, MP.CODIGOESTAD, MP.CODIGORAIS, MT.CODIGORAIS as CODIGOMUNICRAISLOCALTRIB, "
          "ET.ESTADOBRASIL as ESTADOTRIBBRASIL, ET.CODIGOPAIS, ET.SIGLAESTADO, CFG.NATUREZAOPERACAOMUNICIPIO "
          "from SERVICONOTACOMPLEM CO join CFGESCRITORIO CFG on CFG.CODIGOESCRIT = CO.CODIGOESCRIT "
          "left join MUNICIPIO MP on MP.SIGLAESTADO = CO.SIGLAESTADOLOCALPREST and MP.CODIGOMUNIC = "
          "CO.CODIGOMUNICLOCALPREST "
          "left join MUNICIPIO MT on MT.SIGLAESTADO = CO.SIGLAESTADOLOCALTRIB and MT.CODIGOMUNIC = "
          "CO.CODIGOMUNICLOCALTRIB "
          "left join ESTADO ET on ET.SIGLAESTADO = CO.SIGLAESTADOLOCALTRIB "
          "where CO.CODIGOESCRIT = ? and CO.SERIENS = ? and CO.NUMERONS between ? and ? "
          "order by CO.SERIENS, CO.NUMERONS"),
        {Param(L("pCodigoEscrit")).GetAsIntegerDef(0), Param(L("pSerieNF")).GetAsString(),
         Param(L("pNumNotaInicio")).GetAsIntegerDef(0), Param(L("pNumNotaFinal")).GetAsIntegerDef(0)});
    // An office-level nature of operation, when the office has one, replaces the complements' own.
    FCurComplem->First();
    // The office setting is the same in each row, since the query is limited to one office, so the
    // first row decides for all. Without complements the plain column is chosen.
    const bool doEscritorio = !FCurComplem->Eof() && !Texto(FCurComplem.get(), "NATUREZAOPERACAOMUNICIPIO").isEmpty();
    ixComplemNATUREZAOPERACAO =
        FCurComplem->FieldIndex(doEscritorio ? L("NATUREZAOPERACAOMUNICIPIO") : L("NATUREZAOPERACAO"));
}

// Reads the nature of operation through the column chosen when the complements were opened, so
// layouts need not know whether it comes from the office or from the invoice. Before opening, or
// with no complement, the result is empty.
QString TKalvoGerarArqRPS::PegarNaturezaOperacao() const
{
    if (!FCurComplem || ixComplemNATUREZAOPERACAO < 0 || FCurComplem->IsEmpty())
        return QString();
    const TnField *f = FCurComplem->Fields(ixComplemNATUREZAOPERACAO);
    return f->IsNull() ? QString() : f->AsString();
}

// Loads the items of one invoice in their sequence. It has to be called for each invoice before
// the rules that read FCurItens, otherwise they work on the items of the previous one.
void TKalvoGerarArqRPS::AbrirCurServicoNotaItem(int codigoEscrit, const QString &serie, int numero)
{
    const QVariantList p{codigoEscrit, serie, numero};
    if (FCurItens) {
        // The cursor is opened once and then refreshed with new values for the same three
        // placeholders, which spares building the statement for each invoice.
        RefreshSQL(FCurItens.get(), p);
        return;
    }
    // Taxes, bases, rates and VISTAPRAZO come from the invoice and are repeated in each item row.
    // They may be read from any row but must not be summed; quantities, unit values and
    // VALORTOTALSERVNOTAITEM belong to the item.
    FCurItens = AbrirSQL(
        L("select SE.CODIGOSERVICOESCRIT, SE.DESCRSERVICOESCRIT, SE.TIPOSERVICO, SE.UNIDSERVICOESCRIT, "
          "IT.CODIGOMUNICIPAL, case when CFG.LEITRANSPITEMNS = '1' then coalesce(IT.OBSERVLEITRANSP, '') || ' ' || "
          "coalesce(IT.OBSSERVNOTAITEM, '') else replace(coalesce(IT.OBSSERVNOTAITEM, ''), "
          "coalesce(IT.OBSERVLEITRANSP, ''), '') end as OBSSERVNOTAITEM, IT.QTDADESERVNOTAITEM, "
          "IT.VALORUNITSERVNOTAITEM, IT.VALORTOTALSERVNOTAITEM, IT.CODIGOATIVFEDERAL, coalesce(SN.ALIQISS, 0) as "
          "ALIQISS, coalesce(SN.ALIQISSRETIDO, 0) as ALIQISSRETIDO, SN.VALORBONIF, SN.VALORISS, SN.VALORISSRETIDO, "
          "SN.VALORIRRF, SN.VALORINSS, SN.VALORPIS, SN.VALORCOFINS, SN.VALORCSLL, SN.VISTAPRAZO, SN.VALORLIQUIDO, "
          "SN.BASEISS, SN.BASEISSRETIDO, SN.BASEIRRF, SN.BASEINSS, SN.BASEPIS, SN.BASECOFINS, SN.BASECSLL, "
          "SN.ALIQCOFINS, SN.ALIQCSLL, SN.ALIQINSS, SN.ALIQIRRF, SN.ALIQPIS "
          "from SERVICONOTA SN join CFGESCRITORIO CFG on CFG.CODIGOESCRIT = SN.CODIGOESCRIT "
          "join SERVICONOTAITEM IT on IT.CODIGOESCRIT = SN.CODIGOESCRIT and IT.SERIENS = SN.SERIENS and "
          "IT.NUMERONS = SN.NUMERONS "
          "join SERVICOESCRIT SE on SE.CODIGOSERVICOESCRIT = IT.CODIGOSERVICOESCRIT "
          "where SN.CODIGOESCRIT = ? and SN.SERIENS = ? and SN.NUMERONS = ? order by IT.SEQSERVNOTAITEM"),
        p);
}

// Loads the receivables of a range of invoices, reusing the open cursor when there is one.
void TKalvoGerarArqRPS::AbrirCurCondicaoPagamento(int codigoEscrit, const QString &serie, int inicio, int fim)
{
    const QVariantList p{codigoEscrit, serie, inicio, fim};
    if (FCurCR)
        RefreshSQL(FCurCR.get(), p);
    else
        FCurCR = AbrirSQL(L("select NUMERONS, NUMERODCTOCR, DATAVCTOCR as DATAVENCIMENTO, VALORCR as VALOR from "
                            "CONTARECEBER where CODIGOESCRIT = ? and SERIENS = ? and NUMERONS between ? and ?"),
                          p);
    // Orders the rows by invoice and then by due date, so the first row of an invoice is its
    // earliest instalment.
    FCurCR->SetIndexFieldNames(L("NUMERONS;DATAVENCIMENTO"));
}

// Takes the office settings from the current invoice row, as the cursor carries them in each row.
// Call it after opening the cursor and before amounts, rates or the description are worked out.
// With an empty cursor the switches are off, the rate is zero and the text empty.
void TKalvoGerarArqRPS::CarregarCfgEscritorio()
{
    FCfgEscritorio.DeduzirRessarcimentos = Nota("DEDUZIRRESSARCIMENTOS").trimmed().toInt() == 1;
    FCfgEscritorio.SomarTroco = Nota("SOMARDESCONTOS").trimmed().toInt() == 1;
    FCfgEscritorio.AliquotaIssPadrao = NotaValor("ALIQUOTAISSPADRAO");
    FCfgEscritorio.DescrPadraoServicos = Nota("DESCRPADRAOSERVICOS").trimmed();
}

// Loads the office's default ISS rate, falling back to ALIQISS when ALIQUOTAISSPADRAO is null. A
// default of 0 counts as filled in: null and 2 give 2, while 0 and 2 give 0.
void TKalvoGerarArqRPS::CarregarAliquotaISSPadrao()
{
    const QVariantList v = PegarValorCampo(L("CFGESCRITORIO"), L("ALIQUOTAISSPADRAO, coalesce(ALIQISS, 0)"),
                                           L("CODIGOESCRIT = ?"), {Param(L("pCodigoEscrit")).GetAsIntegerDef(0)})
                               .toList();
    FAliquotaISSPadrao = Decimal();
    // Two columns are asked for, so anything but two values means there was no such row, and the
    // rate stays zero.
    if (v.size() == 2)
        FAliquotaISSPadrao = nValor::AsDecimal(v[0].isNull() ? v[1] : v[0], L("ALIQUOTAISSPADRAO"));
}

// Finds the earliest and latest issue date of the invoices read; numbers need not follow the
// dates, so all rows are compared. With no invoices the two arguments keep what the caller put in
// them. The cursor is left past the last row, so go back to the first before reading fields.
void TKalvoGerarArqRPS::PegarDatasInicialFinalNF(QDate &inicial, QDate &final) const
{
    if (!FCurNotas || FCurNotas->IsEmpty())
        return;
    FCurNotas->First();
    inicial = final = FCurNotas->FieldByName(L("DATAEMISSAONS"))->AsDate();
    for (; !FCurNotas->Eof(); FCurNotas->Next()) {
        const QDate d = FCurNotas->FieldByName(L("DATAEMISSAONS"))->AsDate();
        inicial = qMin(inicial, d);
        final = qMax(final, d);
    }
}

// ---- field rules ------------------------------------------------------------------------------------------------

namespace
{
QString ComplemTexto(TnClientDataSet *ds, const char *coluna)
{
    return ds ? Texto(ds, coluna) : QString();
}

// `colunas` is SQL text, so expressions such as a coalesce are allowed. Callers check the length
// of the list before using it, which covers an office that does not exist.
QVariantList CfgEscritorio(int codigoEscrit, const char *colunas)
{
    return nDMSQLDataSet::PegarValorCampo(L("CFGESCRITORIO"), L(colunas), L("CODIGOESCRIT = ?"), {codigoEscrit})
        .toList();
}
} // namespace

QString TKalvoGerarArqRPS::PegarInscrFederalEscrit()
{
    return Nutil::LimparStrToAlphaNumeric(Nota("INSCRFEDERAL"), L("0"));
}

QString TKalvoGerarArqRPS::PegarRazaoSocialEscrit()
{
    const QString n = Nota("NOMEESTAB");
    return n.isEmpty() ? Nota("NOMEESCRIT") : n;
}

// Falls back step by step: trade name, then the establishment's name, then the office's name.
QString TKalvoGerarArqRPS::PegarNomeFantasiaEscrit()
{
    const QString n = Nota("NOMEFANTASIAESCRIT");
    return n.isEmpty() ? PegarRazaoSocialEscrit() : n;
}

QString TKalvoGerarArqRPS::PegarCEPPrestador()
{
    return Nutil::LimparStrToAlphaNumeric(Nota("CEPENDERESTAB"), L("0"));
}

QString TKalvoGerarArqRPS::PegarEmailPrestadorUnico()
{
    return nRegrasRps::EmailUnico(Nota("EMAILESTAB"));
}

// Works out the default rate in the same way as CarregarAliquotaISSPadrao, but for any office and
// without touching the generator's fields or needing its cursors.
Decimal TKalvoGerarArqRPS::PegarAliquotaIssPadraoEscrit(int codigoEscrit)
{
    const QVariantList v = CfgEscritorio(codigoEscrit, "ALIQUOTAISSPADRAO, coalesce(ALIQISS, 0)");
    if (v.size() != 2)
        return Decimal();
    return nValor::AsDecimal(nValor::IsNull(v[0]) ? v[1] : v[0], L("ALIQUOTAISSPADRAO"));
}

bool TKalvoGerarArqRPS::PegarDeduzirRessarcimentosEscrit(int codigoEscrit)
{
    return nDMSQLDataSet::PegarValorCampo(L("CFGESCRITORIO"), L("DEDUZIRRESSARCIMENTOS"), L("CODIGOESCRIT = ?"),
                                          {codigoEscrit})
               .toString()
               .trimmed() == L("1");
}

bool TKalvoGerarArqRPS::PegarSomarDescontosEscrit(int codigoEscrit)
{
    return nDMSQLDataSet::PegarValorCampo(L("CFGESCRITORIO"), L("SOMARDESCONTOS"), L("CODIGOESCRIT = ?"),
                                          {codigoEscrit})
               .toString()
               .trimmed() == L("1");
}

// A missing code and a code of 0 are the same here. Both are reported as an error, which holds
// back the lot number, and 0 is returned so that the caller can go on and collect further
// problems.
int TKalvoGerarArqRPS::PegarCodigoRaisMunicipioTomador()
{
    const int c = Nota("CODIGOMUNICRAIS").toInt();
    if (c == 0)
        RelatarProblemaGeracaoRPS(L("Município do cliente ") + Nota("CODIGOCLIENTE") + L(" (") + Nota("NOMEMUNIC") +
                                      L(" - ") + Nota("SIGLAESTADO") + L(") não possui código RAIS"),
                                  true);
    return c;
}

// The place where the service was rendered, from the complement; when that has no RAIS code the
// office's own municipality is used.
int TKalvoGerarArqRPS::PegarCodigoMunicipioPrestacaoServico()
{
    const QString c = ComplemTexto(FCurComplem.get(), "CODIGORAIS");
    return (c.isEmpty() ? Nota("CODIGORAISESCRIT") : c).toInt();
}

QString TKalvoGerarArqRPS::PegarUFPrestacaoServico()
{
    // In the complement query SIGLAESTADO comes from the state of the place of taxation, so that
    // is the state returned. There is no fallback to the office's state.
    return ComplemTexto(FCurComplem.get(), "SIGLAESTADO");
}

int TKalvoGerarArqRPS::PegarCodigoPaisPrestacaoServico()
{
    // The country belongs to the same state of taxation; 0 means no complement or no country
    // recorded.
    return ComplemTexto(FCurComplem.get(), "CODIGOPAIS").toInt();
}

// The caller decides whether the city demands the code. When required and missing it is reported
// as an error, otherwise the empty text is returned without a message.
QString TKalvoGerarArqRPS::PegarCodigoTributacaoMunicipio(bool ehRequerido)
{
    const QString c = ComplemTexto(FCurComplem.get(), "CODIGOTRIBMUNICSERVICO");
    if (c.isEmpty() && ehRequerido)
        RelatarProblemaGeracaoRPS(
            L("Código Tributação Município/Código Municipal do Serviço não informado. Por favor informe o mesmo no "
              "complemento da nota ou acesse o menu Utilitários/Gerar Código Tributação Município/Código Municipal do "
              "Serviço-RPS"),
            true);
    return c;
}

QString TKalvoGerarArqRPS::PegarCodigoMunicRaisLocalTrib(bool ehRequerido)
{
    const QString c = ComplemTexto(FCurComplem.get(), "CODIGOMUNICRAISLOCALTRIB");
    if (c.isEmpty() && ehRequerido)
        RelatarProblemaGeracaoRPS(L("Local de tributação não informado. Por favor verifique o complemento do RPS"),
                                  true);
    return c;
}

QString TKalvoGerarArqRPS::PegarCodigoMunicipalNumeric()
{
    return Nutil::LimparStrToInteger(PegarCodigoMunicipal(false), L("0"));
}

// Adds the ISS due and the ISS withheld. Both are invoice totals repeated in the item rows, so one
// row is enough, and for the same reason this value must not be accumulated over the items.
Decimal TKalvoGerarArqRPS::PegarValorIss()
{
    return Valor(FCurItens.get(), "VALORISS") + Valor(FCurItens.get(), "VALORISSRETIDO");
}

// The caller supplies the two texts, since the layouts write yes and no differently. A withheld
// amount that is null or zero gives `valorNao`.
QString TKalvoGerarArqRPS::PegarTemIssRetido(const QString &valorSim, const QString &valorNao)
{
    return Valor(FCurItens.get(), "VALORISSRETIDO") > Decimal() ? valorSim : valorNao;
}

// Gives the earliest due date among the invoice's receivables. The minimum over no rows is null,
// and that becomes an invalid date which callers must test with isValid.
QDate TKalvoGerarArqRPS::PegarDataVencimentoNF(int codigoEscrit, int numeroNS, const QString &serieNS)
{
    const QVariant v = nDMSQLDataSet::PegarValorCampo(L("CONTARECEBER"), L("min(DATAVCTOCR)"),
                                                      L("CODIGOESCRIT = ? and SERIENS = ? and NUMERONS = ?"),
                                                      {codigoEscrit, serieNS, numeroNS});
    return nValor::IsNull(v) ? QDate() : nValor::AsDate(v, L("DATAVCTOCR"));
}

// Builds the service description of the current invoice. It needs the office settings loaded and
// the item cursor opened for this same invoice, and it leaves that cursor past its last row.
QString TKalvoGerarArqRPS::MontarDiscriminacao()
{
    const QString crlf = L("\r\n");
    QString d;
    // A default description of the office replaces the item lines, the withholdings and the due
    // date together. The invoice's remarks and the typed observation are still added in both
    // cases.
    if (!FCfgEscritorio.DescrPadraoServicos.isEmpty()) {
        d = FCfgEscritorio.DescrPadraoServicos;
    } else {
        TnClientDataSet *it = FCurItens.get();
        if (it)
            for (it->First(); !it->Eof(); it->Next()) {
                if (ItemEntraNaListaServicos())
                    d += Texto(it, "CODIGOSERVICOESCRIT") + L(" - ") + Texto(it, "DESCRSERVICOESCRIT") + L(" ") +
                         Texto(it, "OBSSERVNOTAITEM") + L(" - R$ ") +
                         nFormatarNumero(Valor(it, "VALORTOTALSERVNOTAITEM")) + crlf;
            }
        d += LinhasRetencoes(FCurNotas.get(), crlf);
        d += crlf;
        const QDate venc = PegarDataVencimentoNF(FParCodigoEscrit, Nota("NUMERONS").toInt(), FParSerieNF);
        // The due date is printed when VISTAPRAZO is 2 and a receivable with a date exists.
        if (Nota("VISTAPRAZO").toInt() == 2 && venc.isValid())
            d += L("Vencimento: ") + venc.toString(L("dd/MM/yyyy")) + crlf;
    }
    d = nRegrasRps::IntercalarStringsComSeparador({d, Nota("OBSERVNOTA"), FParObservacao}, crlf);
    // Shortened at the end, so that line breaks from the remarks and the observation are covered
    // as well as those added above: "A\r\nB" becomes "A\rB".
    d.replace(crlf, L("\r"));
    return Nutil::LimparString(d);
}

// An item is listed when its amount is not already worked into the total by
// CalcularValorTotalNota. Types 1 and -1 are listed in any case, type 2 unless reimbursements are
// deducted, and type -2 unless it is added to the total. A change to one method has to be matched
// in the other.
bool TKalvoGerarArqRPS::ItemEntraNaListaServicos() const
{
    const int tipo = Inteiro(FCurItens.get(), "TIPOSERVICO");
    return tipo == 1 || tipo == -1 || (tipo == -2 && !FCfgEscritorio.SomarTroco) ||
           (tipo == 2 && !FCfgEscritorio.DeduzirRessarcimentos);
}

// Gives one line for each tax withheld on the current row, in this fixed order. A null data set or
// a column it lacks yields no line, so it can be used on different cursors.
QString TKalvoGerarArqRPS::LinhasRetencoes(const TnClientDataSet *ds, const QString &quebra)
{
    QString r;
    for (auto [rotulo, coluna] : {std::pair{"Retenção IRRF: R$ ", "VALORIRRF"},
                                  {"Retenção CSLL: R$ ", "VALORCSLL"},
                                  {"Retenção PIS: R$ ", "VALORPIS"},
                                  {"Retenção COFINS: R$ ", "VALORCOFINS"},
                                  {"Retenção INSS: R$ ", "VALORINSS"},
                                  {"Retenção ISS: R$ ", "VALORISSRETIDO"}})
        r += VerificaGeraValor(L(rotulo), ds ? ds->FindField(L(coluna)) : nullptr, quebra);
    return r;
}

// Writes the line when the amount is above zero; a null, zero or negative value gives an empty
// string without a line break, so no blank lines appear.
QString TKalvoGerarArqRPS::VerificaGeraValor(const QString &descricao, const TnField *field, const QString &quebra)
{
    if (!field || field->IsNull() || !(field->AsDecimal() > Decimal()))
        return QString();
    return descricao + nFormatarNumero(field->AsDecimal()) + quebra;
}

// Composes due date and remarks for layouts that describe the items elsewhere. Unlike
// MontarDiscriminacao it keeps the full line breaks and leaves the text otherwise as typed.
QString TKalvoGerarArqRPS::MontarDescrVencimentoObs()
{
    QString r;
    if (FCurItens && !FCurItens->IsEmpty()) {
        // VISTAPRAZO is the same in all item rows, so the last one serves; the item cursor stays
        // there afterwards.
        FCurItens->Last();
        const QDate venc = PegarDataVencimentoNF(FParCodigoEscrit, Nota("NUMERONS").toInt(), FParSerieNF);
        if (Inteiro(FCurItens.get(), "VISTAPRAZO") == 2 && venc.isValid())
            r = L("Vencimento:") + venc.toString(L("dd/MM/yyyy")) + L("\r\n");
    }
    const QString obs = Nota("OBSERVNOTA");
    r += obs;
    // The space is added when the invoice has remarks of its own: "Obs" and "Extra" give "Obs
    // Extra", while "Extra" alone gets no leading space.
    if (!FParObservacao.trimmed().isEmpty())
        r += (obs.isEmpty() ? QString() : L(" ")) + FParObservacao;
    return r;
}

// Returns the cleaned document number even when it is invalid. The problem is reported as an error
// instead of thrown, so that the remaining fields and invoices are still checked in the same run.
QString TKalvoGerarArqRPS::PegarInscrFederalTomador()
{
    const QString doc = Nota("TOMADOR_DOC");
    const QString limpo = Nutil::LimparStrToAlphaNumeric(doc, L("0"));
    if (!Nutil::ValidarInscrFederal(limpo))
        RelatarProblemaGeracaoRPS(L("Cliente ") + Nota("CODIGOCLIENTE") + L(" com CPF/CNPJ inválido:") + doc, true);
    return limpo;
}

// `tam` limits the street type, not the whole address: with 3, "Avenida" and "Brasil" give "Ave
// Brasil". The caller has to cut the result itself if its layout limits the full text.
QString TKalvoGerarArqRPS::PegarEnderTomador(int tam)
{
    if (Nota("LOGRADCLIENTE").isEmpty())
        RelatarProblemaGeracaoRPS(L("Cliente ") + Nota("CODIGOCLIENTE") + L(" não possui LOGRADOURO"), true);
    return Nota("LOGRADCLIENTE").left(tam) + L(" ") + Nota("ENDERECOCLIENTE");
}

QString TKalvoGerarArqRPS::PegarBairroTomador(int tam)
{
    const QString b = Nota("BAIRROENDERCLIENTE");
    if (b.isEmpty())
        RelatarProblemaGeracaoRPS(L("Cliente ") + Nota("CODIGOCLIENTE") + L(" com BAIRRO incorreto :") + b, true);
    // A `tam` of 0 or less means no limit.
    return tam > 0 ? b.left(tam) : b;
}

QString TKalvoGerarArqRPS::PegarCEPTomador()
{
    const QString cep = Nutil::LimparStrToAlphaNumeric(Nota("CEPENDERCLIENTE"), L("0"));
    // The length is checked after cleaning, so "01310-100" passes as the eight characters
    // 01310100. A wrong one is reported with the value as stored, which is what the user has to
    // correct.
    if (cep.size() != 8)
        RelatarProblemaGeracaoRPS(
            L("Cliente ") + Nota("CODIGOCLIENTE") + L(" com CEP incorreto :") + Nota("CEPENDERCLIENTE"), true);
    return cep;
}

// Returns the client's whole address list, joined by ";", and reports an empty one as an error. A
// limit in `tam` cuts by length and may therefore split the last address; where a single address
// is wanted there is PegarEmailTomadorUnico.
QString TKalvoGerarArqRPS::PegarEmailTomador(int tam)
{
    const QString e = Nota("EMAILCLIENTE").trimmed();
    if (e.isEmpty())
        RelatarProblemaGeracaoRPS(L("Cliente ") + Nota("CODIGOCLIENTE") + L(" não possui E-MAIL"), true);
    return tam > 0 ? e.left(tam) : e;
}

// Reports nothing when the client has no e-mail, so a layout that requires one has to check the
// result.
QString TKalvoGerarArqRPS::PegarEmailTomadorUnico()
{
    return nRegrasRps::EmailUnico(Nota("EMAILCLIENTE"));
}

// Looks up the ISS exception agreed in the client's contract. Both results are reset first, so an
// empty code and a zero rate tell the caller that there is none.
void TKalvoGerarArqRPS::PegarCamposExcecaoIss(int codigoEscrit, int codigoCliente, QString &codigoMunicipal,
                                              Decimal &aliquota)
{
    codigoMunicipal.clear();
    aliquota = Decimal();
    // Client first, then office: the placeholders of the statement below stand in that order,
    // which is the reverse of this method's arguments.
    const QVariantList p{codigoCliente, codigoEscrit};
    if (FCdsExcecaoIss)
        RefreshSQL(FCdsExcecaoIss.get(), p);
    else
        FCdsExcecaoIss = AbrirSQL(L("select EX.CODIGOMUNICIPAL, EX.ALIQISS, EX.CFGVALORMINIMOISSRETIDO from "
                                    "SERVICOCONTRATOEXCECAOISS SE join EXCECAOISS EX on EX.CODIGOEXCECAOISS = "
                                    "SE.CODIGOEXCECAOISS where SE.CODIGOCLIENTE = ? and SE.CODIGOESCRIT = ? and "
                                    "EX.CODIGOMUNICIPAL is not null"),
                                  p);
    FCdsExcecaoIss->First();
    if (FCdsExcecaoIss->IsEmpty())
        return;
    codigoMunicipal = Texto(FCdsExcecaoIss.get(), "CODIGOMUNICIPAL");
    // An exception with CFGVALORMINIMOISSRETIDO at 1 takes the office's default rate and ignores
    // its own. That rate comes from CarregarCfgEscritorio, which must have run before.
    aliquota = Inteiro(FCdsExcecaoIss.get(), "CFGVALORMINIMOISSRETIDO") == 1 ? FCfgEscritorio.AliquotaIssPadrao
                                                                             : Valor(FCdsExcecaoIss.get(), "ALIQISS");
}

// Uses the code of the first item that has one, else the code of the client's ISS exception. It
// moves the item cursor, leaving it on the item found or past the end, so it must not be called
// inside a loop over the items.
QString TKalvoGerarArqRPS::PegarCodigoMunicipal(bool formatar)
{
    QString codigo;
    if (FCurItens)
        for (FCurItens->First(); !FCurItens->Eof(); FCurItens->Next())
            if (!Texto(FCurItens.get(), "CODIGOMUNICIPAL").isEmpty()) {
                codigo = Texto(FCurItens.get(), "CODIGOMUNICIPAL");
                break;
            }
    // The loop stops at the first code that is not empty, which may be made of spaces; trimmed
    // here, such a code also leads to the exception's code.
    if (codigo.trimmed().isEmpty()) {
        Decimal aliq;
        PegarCamposExcecaoIss(FParCodigoEscrit, Nota("CODIGOCLIENTE").toInt(), codigo, aliq);
    }
    return nRegrasRps::FormatarCodigoMunicipal(codigo, formatar);
}

// Picks the first rate above zero: the invoice's ISS rate, its withheld ISS rate, the client's
// exception, then the office's default. With 0, 3 and 5 the result is 3; with three zeros it is
// the default, which may itself be zero.
Decimal TKalvoGerarArqRPS::PegarAliquota()
{
    QString codigo;
    Decimal excecao;
    PegarCamposExcecaoIss(FParCodigoEscrit, Nota("CODIGOCLIENTE").toInt(), codigo, excecao);
    for (const Decimal &d : {NotaValor("ALIQISSNOTA"), NotaValor("ALIQISSRETIDONOTA"), excecao})
        if (d > Decimal())
            return d;
    return FCfgEscritorio.AliquotaIssPadrao;
}

// Adds the totals of the items of one service type. The item cursor ends past the last row, so a
// caller that reads an item afterwards has to position it again.
Decimal TKalvoGerarArqRPS::CalcularTotalServicosPorTipo(int tipoServico)
{
    Decimal total;
    if (FCurItens)
        for (FCurItens->First(); !FCurItens->Eof(); FCurItens->Next())
            if (Inteiro(FCurItens.get(), "TIPOSERVICO") == tipoServico)
                total += Valor(FCurItens.get(), "VALORTOTALSERVNOTAITEM");
    return total;
}

// The deductions are the items of type -1, plus those of type -2 unless FSomarDescontos is on, in
// which case they are not treated as a reduction.
Decimal TKalvoGerarArqRPS::CalcularTotalDeducoesNota()
{
    Decimal t = CalcularTotalServicosPorTipo(-1);
    if (!FSomarDescontos)
        t += CalcularTotalServicosPorTipo(-2);
    return t;
}

// Starts from the gross value and applies the two office settings. With 1000 gross, 100 in items
// of type 2 and 20 in items of type -2, both settings on give 920 and both off give 1000.
Decimal TKalvoGerarArqRPS::CalcularValorTotalNota()
{
    Decimal v = NotaValor("VALORBRUTO");
    if (FCfgEscritorio.DeduzirRessarcimentos)
        v -= CalcularTotalServicosPorTipo(2);
    if (FCfgEscritorio.SomarTroco)
        v += CalcularTotalServicosPorTipo(-2);
    return v;
}

// Selects the items that become description lines: type 1, and type 2 when the office does not
// deduct reimbursements. The negative types stay out because GerarItensDiscriminacao spreads them
// over the lines as deductions. The setting is read from the invoice row, so CarregarCfgEscritorio
// is not needed for it.
bool TKalvoGerarArqRPS::ServicoEntraNaDiscriminacao()
{
    const int tipo = Inteiro(FCurItens.get(), "TIPOSERVICO");
    if (tipo == 1)
        return true;
    if (Nota("DEDUZIRRESSARCIMENTOS").trimmed().toInt() != 0)
        return false;
    return tipo == 2;
}

// Builds the structured service lines of the current invoice, with its deductions spread over them
// as unconditional discounts. Without an item cursor the result is empty. An office with a default
// description gets a single line, the others one line per charged item.
TnItemDiscriminacaoArray TKalvoGerarArqRPS::GerarItensDiscriminacao()
{
    TnItemDiscriminacaoArray r;
    if (!FCurItens)
        return r;
    // Municipal code and deductions are worked out before the loops, since both methods walk the
    // item cursor and would upset a loop in progress.
    const QString municipal = PegarCodigoMunicipal(false);
    const Decimal deducoes = CalcularTotalDeducoesNota();
    // Fills the service codes of one line from the item on which the cursor stands, so it has to
    // be called while that item is current.
    auto codigos = [&](TnItemDiscriminacao &e) {
        if (FSistemaNFSe == 18 || FSistemaNFSe == nSistemaNFSe::Softplan) {
            const QString c = Texto(FCurItens.get(), "CODIGOMUNICIPAL");
            // These two systems need a pair of codes, kept in one column as "activity|CNAE
            // identifier": "6201|123" gives CodigoAtividade 6201 and IdCNAE 123. Without the bar
            // the line gets neither and the run is marked as having errors.
            const int barra = c.indexOf(u'|');
            if (barra >= 0) {
                e.CodigoAtividade = Nutil::LimparStrToInteger(c.left(barra), L("0")).toInt();
                e.IdCNAE = Nutil::LimparStrToInteger(c.mid(barra + 1), L("0")).toInt();
            } else {
                MsgTree(tmAviso, L("O Código Municipal do serviço ") + Texto(FCurItens.get(), "CODIGOSERVICOESCRIT") +
                                     L(" (") + Texto(FCurItens.get(), "DESCRSERVICOESCRIT") + L(") ") +
                                     L("precisa ter o seguinte formato: Código da Atividade Federal|Identificador "
                                       "CNAE"));
                FOcorreramErros = true;
            }
        } else {
            // The other systems get one service code for the whole invoice, the same on each line,
            // even if the items carry different ones.
            e.ItemListaServico = municipal;
        }
    };
    const QString padrao = Nota("DESCRPADRAOSERVICOS");
    if (!padrao.isEmpty()) {
        TnItemDiscriminacao e;
        e.DescricaoServico = e.Descricao = padrao;
        // The sum of the charged items becomes the unit value, so the quantity has to be 1 for the
        // line's total to be right.
        e.Quantidade = Decimal(1);
        for (FCurItens->First(); !FCurItens->Eof(); FCurItens->Next())
            if (ServicoEntraNaDiscriminacao())
                e.ValorUnitario += Valor(FCurItens.get(), "VALORTOTALSERVNOTAITEM");
        // The sum left the cursor past the end; BASEISS and the codes are read from an item, so it
        // goes back to the first.
        FCurItens->First();
        e.BaseIss = Valor(FCurItens.get(), "BASEISS");
        e.DescontoIncondicionado = deducoes;
        // The whole deduction falls on the single line: items of 300 and 200 with deductions of 50
        // give 500 as unit value and 450 after the discount.
        e.ValorUnitarioDescontado = e.ValorUnitario - deducoes;
        codigos(e);
        r << e;
        return r;
    }
    // Runs parallel to the result list: entry i here belongs to line i there. Both are filled in
    // the same pass, after the same filter, and must stay in step.
    QList<nRegrasRps::TnItemRateio> rateio;
    for (FCurItens->First(); !FCurItens->Eof(); FCurItens->Next()) {
        if (!ServicoEntraNaDiscriminacao())
            continue;
        TnItemDiscriminacao e;
        e.DescricaoServico = Texto(FCurItens.get(), "DESCRSERVICOESCRIT");
        e.Descricao = Texto(FCurItens.get(), "CODIGOSERVICOESCRIT") + L(" - ") + e.DescricaoServico + L(" ") +
                      Texto(FCurItens.get(), "OBSSERVNOTAITEM");
        e.Quantidade = Valor(FCurItens.get(), "QTDADESERVNOTAITEM");
        e.ValorUnitario = Valor(FCurItens.get(), "VALORUNITSERVNOTAITEM");
        codigos(e);
        r << e;
        // The item's stored total goes along with quantity and unit value; the two empty members
        // are the results, read back after RatearDeducoes.
        rateio.append({e.Quantidade, e.ValorUnitario, Valor(FCurItens.get(), "VALORTOTALSERVNOTAITEM"), {}, {}});
    }
    // The share of each line depends on all of them, so the deductions are spread after the loop
    // has gathered the complete list.
    nRegrasRps::RatearDeducoes(deducoes, rateio);
    for (int i = 0; i < r.size(); ++i) {
        r[i].DescontoIncondicionado = rateio[i].DescontoIncondicionado;
        r[i].ValorUnitarioDescontado = rateio[i].ValorUnitarioDescontado;
    }
    return r;
}
