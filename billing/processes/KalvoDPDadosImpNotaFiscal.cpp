// Invoice print data: three modes (invoices, previous balance, partial receipt) over bound selections.
#include "billing/processes/KalvoDPDadosImpNotaFiscal.h"

#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/FilterInterval.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/SQLText.h"
#include "framework/modules/Action.h"

#include <QSet>

namespace
{

// Empty or unreadable text gives 0, which the selection code takes as "not filled in".
int Inteiro(const TnpqParamItem &p)
{
    return p.GetAsIntegerDef(0);
}

// A date parameter: empty or unreadable gives a null date.
QDate Data(const TnpqParamItem &p)
{
    try {
        return p.GetAsDate();
    } catch (const EnException &) {
        return QDate();
    }
}

// Gives one row per invoice. The contract, its cash account, the client records and the office
// settings are inner joins, so an invoice lacking one of them drops out; address, phone,
// complement and receivable are left joins and come back null. The contact subqueries take min()
// to yield a single value. For the receivable, documents 10 due in May and 11 and 12 due on the
// same day in April give 11. The text ends in its first placeholder, the office, so callers can
// append further "and" conditions.
const char *kSelectServico =
    "select sn.CODIGOESCRIT as Codigoescrit, sn.SERIENS as SerieNS, sn.NUMERONS as NumeroNS, "
    "sn.DATAEMISSAONS as DataEmissaoNS, sn.DATABASENS as DataBaseNS, sn.VISTAPRAZO as VistaPrazo, "
    "sn.BASEIRRF as BaseIRRF, sn.BASECSLL as BaseCSLL, sn.BASEPIS as BasePIS, sn.BASECOFINS as BaseCOFINS, "
    "sn.BASEISS as BaseISS, sn.BASEINSS as BaseINSS, sn.VALORIRRF as ValorIRRF, sn.VALORCSLL as ValorCSLL, "
    "sn.VALORPIS as ValorPIS, sn.VALORCOFINS as ValorCOFINS, sn.VALORISS as ValorISS, sn.VALORINSS as ValorINSS, "
    "sn.VALORLIQUIDO as ValorLiquido, sn.VALORBRUTO as ValorBruto, sn.PERIODONOTA as PeriodoNota, "
    "cr.CODIGOCAIXACONTA as CodigoCaixaConta, sn.VALORSERVICO as ValorServico, sn.VALORBONIF as ValorBonif, "
    "sn.OBSERVNOTA as ObservNota, pf.NOME as RazaoSocialCliente, "
    "(select min(ct.VALOR) from PESSOACONTATO ct where ct.CODIGOPESSOAFIN = pf.CODIGOPESSOAFIN "
    "and ct.TIPOCONTATO between 7 and 9) as EmailCliente, "
    "tl.DSTIPOLOGRADORO as LogradCliente, lg.NOMELOGRADORO as EnderecoCliente, en.COMPLEMENTO as ComplEnderCliente, "
    "pe.NRENDERECO as NumEnderCliente, ba.NOMEBAIRRO as BairroEnderCliente, en.SIGLAESTADO as SiglaEstado, "
    "mc.CODIGOMUNIC as CodigoMunic, ps.DDDFONE as DDDFoneCliente, "
    "(select min(ct.VALOR) from PESSOACONTATO ct where ct.CODIGOPESSOAFIN = pf.CODIGOPESSOAFIN "
    "and ct.TIPOCONTATO between 0 and 5) as NumeroFoneCliente, "
    "en.CEP as CepEnderCliente, pc.INSCRESTAD as InscrEstad, pf.TIPOINSCFEDERAL as TipoInscr, "
    "pf.INSCFEDERAL as InscrFederal, cr.NUMERODCTOCR as NumeroDctoCR, cr.DATAVCTOCR as DataVctoCR, "
    "sn.ALIQISS as AliqISS, mc.NOMEMUNIC as NomeMunic, sn.CODIGOCLIENTE as CodigoCliente, "
    "sn.BASEISSRETIDO as BaseISSRetido, sn.VALORISSRETIDO as ValorISSRetido, sn.ALIQISSRETIDO as AliqISSRetido, "
    "pf.CODIGOEMPRESA as CodigoEmpresa, pf.CODIGOESTAB as CodigoEstab, ca.DESCRCAIXACONTA as DescrCaixaConta, "
    "ca.TAXAMULTACONTA as TaxaMultaConta, ca.TAXAJUROCONTA as TaxaJuroConta, "
    "sc.CODIGOCAIXACONTA as CaixaContaJuroMulta, sc.OBSERVBAIXACLIENTE as OBSERVBAIXACLIENTE, "
    "sn.ALIQIRRF as AliqIRRF, sn.ALIQCSLL as AliqCSLL, sn.ALIQPIS as AliqPIS, sn.ALIQCOFINS as AliqCOFINS, "
    "sn.ALIQINSS as AliqINSS, sn.CODIGOCAIXACONTA as CodigoCaixaContaSN, pf.APELIDO as NOMEFANTASIACLIENTE, "
    "ml.NOMEMUNIC as localmunicprestacao, pc.SITUACAOCLIENTE as situacaocliente, "
    "cfg.NUMEROCADMOBCONTRIB as numerocadmobcontrib, co.NFSENUMERO as NfseNumero, "
    "co.NFSECODIGOVERIF as NfseCodigoVerif, co.NATUREZAOPERACAO as NATUREZAOPERACAOCOMPLEM, "
    "co.REGIMEESPECIALTRIBUTACAO as REGIMEESPECIALTRIBUTACAOCOMPLEM, "
    "co.SITUACAOTRIBUTARIAIPM as SITUACAOTRIBUTARIAIPMCOMPLEM, "
    "co.CODIGOTRIBMUNICSERVICO as CODIGOTRIBMUNICSERVICOCOMPLEM, ps.INSCRMUNIC as INSCRMUNIC, "
    "cfg.SITUACAOTRIBUTARIAIPM as SITUACAOTRIBUTARIAIPM, cfg.REGIMEESPECIALTRIBUTACAO as REGIMEESPECIALTRIBUTACAO, "
    "cfg.NATUREZAOPERACAO as NATUREZAOPERACAO "
    "from SERVICONOTA sn "
    "join SERVICOCONTRATO sc on sc.CODIGOESCRIT = sn.CODIGOESCRIT and sc.CODIGOCLIENTE = sn.CODIGOCLIENTE "
    "join CAIXACONTA ca on ca.CODIGOCAIXACONTA = sc.CODIGOCAIXACONTA "
    "join PESSOAFINANCEIRO pf on pf.CODIGOPESSOAFIN = sn.CODIGOCLIENTE "
    "join PESSOAFINCLIENTE pc on pc.CODIGOPESSOAFIN = sn.CODIGOCLIENTE "
    "join CFGESCRITORIO cfg on cfg.CODIGOESCRIT = sn.CODIGOESCRIT "
    "left join SERVICONOTACOMPLEM co on co.CODIGOESCRIT = sn.CODIGOESCRIT and co.SERIENS = sn.SERIENS "
    "and co.NUMERONS = sn.NUMERONS "
    "left join MUNICIPIO ml on ml.SIGLAESTADO = co.SIGLAESTADOLOCALPREST and ml.CODIGOMUNIC = co.CODIGOMUNICLOCALPREST "
    "left join PESSOAENDERECO pe on pe.CODIGOPESSOAFIN = sn.CODIGOCLIENTE and pe.PADRAO = 1 "
    "left join ENDERECO en on en.CODIGOENDERECO = pe.CODIGOENDERECO "
    "left join LOGRADORO lg on lg.CODIGOLOGRADORO = en.CODIGOLOGRADORO "
    "left join TIPOLOGRADORO tl on tl.CODIGOTIPOLOGRADORO = lg.CODIGOTIPOLOGRADORO "
    "left join BAIRRO ba on ba.CODIGOBAIRRO = en.CODIGOBAIRRO "
    "left join MUNICIPIO mc on mc.CODIGOMUNICIPIO = en.CODIGOMUNICIPIO "
    "left join PESSOA ps on ps.CODIGOPESSOA = pf.CODIGOPESSOA "
    // The invoice's first receivable: the earliest due date, then the lowest document.
    "left join CONTARECEBER cr on cr.CODIGOESCRIT = sn.CODIGOESCRIT and cr.SERIENS = sn.SERIENS "
    "and cr.NUMERONS = sn.NUMERONS and cr.NUMERODCTOCR = (select min(c2.NUMERODCTOCR) from CONTARECEBER c2 "
    "where c2.CODIGOESCRIT = sn.CODIGOESCRIT and c2.SERIENS = sn.SERIENS and c2.NUMERONS = sn.NUMERONS "
    "and c2.DATAVCTOCR = (select min(c3.DATAVCTOCR) from CONTARECEBER c3 where c3.CODIGOESCRIT = sn.CODIGOESCRIT "
    "and c3.SERIENS = sn.SERIENS and c3.NUMERONS = sn.NUMERONS)) "
    "where sn.CODIGOESCRIT = ?";

} // namespace

// Each result starts as an empty dataset, so none of the pointers is null before a run. A run
// fills only the datasets of its mode: office, invoices, items and taxes for ModoNotas, the two
// balance sets for ModoSaldoAnterior, and one value for ModoRecebimentoParcial.
TKalvoDPDadosImpNotaFiscal::TKalvoDPDadosImpNotaFiscal()
    : FEscritorio(std::make_unique<TnClientDataSet>()), FServico(std::make_unique<TnClientDataSet>()),
      FItens(std::make_unique<TnClientDataSet>()), FImposto(std::make_unique<TnClientDataSet>()),
      FSaldoAnterior(std::make_unique<TnClientDataSet>()), FSaldoPorNota(std::make_unique<TnClientDataSet>()),
      FRecParcial(std::make_unique<TnClientDataSet>())
{
}

TKalvoDPDadosImpNotaFiscal::~TKalvoDPDadosImpNotaFiscal() = default;

void TKalvoDPDadosImpNotaFiscal::GerarPrincAction(TnActionList &list, int host)
{
    if (!nRamoAtende({7}, host))
        return;
    // The class name is passed as text and must match the one registered at the end of the file.
    TnAction *a =
        nNovaActionClasse(list, L("TKalvoDPDadosImpNotaFiscal"), L("Uso Interno"), L("Imprimir Dados Nota Fiscal"), 41);
    a->SetVerificaSelecao(PegarVerificaSelecao());
    // The action exists but gets no menu entry.
    a->SetCriarMenu(false);
    a->SetControlaDireito(false);
}

void TKalvoDPDadosImpNotaFiscal::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    SetTransacaoExecucao(false); // reads only
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Imprimir Dados Nota Fiscal"));
    // The counter is shared by the lambda and the direct Add calls, so a parameter's position is
    // simply its place in this sequence; inserting one moves those after it.
    int pos = 0;
    auto add = [&](const char *alias, const char *caption, const char *padrao = "", TnParType tipo = npqptUser) {
        p.Add({.Alias = L(alias), .Caption = L(caption), .ParType = tipo, .Position = ++pos, .Value = L(padrao)});
    };
    p.Add(
        {.Alias = L("pCodigoEscrit"), .Caption = L("Escritório"), .Position = ++pos, .Dicionario = L("CODIGOESCRIT")});
    add("pSerie", "Serie");
    add("pNotaInicial", "Nota Inicial");
    add("pNotaFinal", "Nota Final");
    p.Add({.Alias = L("pDataEmissao"),
           .Caption = L("Data Emissão"),
           .CtrlType = ntcActData,
           .Position = ++pos,
           .Dicionario = L("DICDATA")});
    add("pSomenteNaoImpressas", "Somente Não Impressas");
    p.Add({.Alias = L("pDataIniImpressa"), .Caption = L("Data Inicial"), .CtrlType = ntcActData, .Position = ++pos});
    p.Add({.Alias = L("pDataFinImpressa"), .Caption = L("Data Final"), .CtrlType = ntcActData, .Position = ++pos});
    // Codes and ranges of clients, ticked in their list too.
    p.Add({.Alias = L("pCodigoCliente"),
           .Caption = L("Cliente"),
           .Position = ++pos,
           .Consult = L("KalvoDCCliente"),
           .ConsultFields = L("CODIGOCLIENTE"),
           .ConsultMultSelect = true});
    // The default "0" leaves cancelled invoices out; see GerarDadosServico for "1" and for other
    // texts.
    add("pExibirCancelada", "Exibir Cancelada", "0");
    // The default "1" lists taxes by due date and therefore makes pDataInicial and pDataFinal
    // required in ModoNotas.
    add("pListarImpostos", "Listar Impostos", "1");
    p.Add({.Alias = L("pDataInicial"), .Caption = L("Data Inicial"), .CtrlType = ntcActData, .Position = ++pos});
    p.Add({.Alias = L("pDataFinal"), .Caption = L("Data Final"), .CtrlType = ntcActData, .Position = ++pos});
    p.Add({.Alias = L("pSepararTipoServ"),
           .Caption = L("Separar Tipo do Serviço"),
           .Position = ++pos,
           .Value = L("1"),
           .Hint = L("Imprimir separadamente os tipos de serviços")});
    p.Add({.Alias = L("pOrdenacaoServ"),
           .Caption = L("Ordenar Serviços"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L("Serviços=0;Descrições=1"),
           .Position = ++pos,
           .Value = L("0")});
    // The hidden parameters from here to pNumeroNSParcial choose between the three modes in
    // Executar and carry the client, date and invoice the two balance modes work on.
    add("pDemonsSaldoAnt", "", "", npqptHidden);
    add("pDemonsSaldoAntInterno", "", "", npqptHidden);
    add("pDataSaldoAnt", "", "", npqptHidden);
    add("pCodigoClienteSaldoAnt", "", "", npqptHidden);
    add("pImprimiParcial", "", "", npqptHidden);
    add("pSerieNSParcial", "", "", npqptHidden);
    add("pNumeroNSParcial", "", "", npqptHidden);
    // Read by the report, not by this process.
    p.Add({.Alias = L("pDetalharVariaveis"),
           .Caption = L("Detalhar Váriaveis"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L("Sim=1;Não=0"),
           .Position = ++pos,
           .Value = L("0")});
    add("pJuroMulta", "Calcular Juro Multa");
    add("pImprimirLogo", "", "", npqptHidden);
    add("pCodigoEmpresa", "Empresa");
    add("pCodigoEstab", "Estab");
}

// Builds the invoice condition shared by the invoice and the item queries, with its values in
// placeholder order. The first filled criterion wins: number range, then issue date, then
// unprinted invoices in a period. With none of them the result is empty and adds no restriction.
// `itensDiretos` moves the number range to the item table's own columns; the other two conditions
// need SERVICONOTA under the alias sn.
TKalvoDPDadosImpNotaFiscal::TnSelecaoNotas TKalvoDPDadosImpNotaFiscal::Selecao(bool itensDiretos) const
{
    // The parameter accessor is not const; the cast serves reading only.
    auto &self = const_cast<TKalvoDPDadosImpNotaFiscal &>(*this);
    const QString serie = self.Param(L("pSerie")).GetAsString().trimmed();
    const int inicial = Inteiro(self.Param(L("pNotaInicial")));
    const int final_ = Inteiro(self.Param(L("pNotaFinal")));
    const QDate emissao = Data(self.Param(L("pDataEmissao")));
    const QString a = itensDiretos ? L("it.") : L("sn.");
    TnSelecaoNotas s;
    // Series and both numbers are required; with one missing or 0, the range is ignored and the
    // next criterion is tried.
    if (!serie.isEmpty() && inicial != 0 && final_ != 0) {
        // arg() replaces both %1. For series A, 10 to 20 and items, this gives "it.SERIENS = ? and
        // it.NUMERONS between ? and ?" with A, 10, 20.
        s.sql = L(" and %1SERIENS = ? and %1NUMERONS between ? and ?").arg(a);
        s.params = {serie, inicial, final_};
    } else if (emissao.isValid()) {
        s.sql = L(" and sn.DATAEMISSAONS = ?");
        s.params = {emissao};
    } else if (self.Param(L("pSomenteNaoImpressas")).GetAsString().trimmed() == L("1")) {
        // A null print mark counts as not printed, the same as '0'.
        s.sql = L(" and (sn.IMPRESSANS is null or sn.IMPRESSANS = '0') and sn.DATAEMISSAONS between ? and ?");
        s.params = {Data(self.Param(L("pDataIniImpressa"))), Data(self.Param(L("pDataFinImpressa")))};
    }
    return s;
}

// Returns text with one placeholder, the office code, which ModoNotas binds. The establishment is
// an inner join, so an office without one gives no row; street type and city may be missing.
QString TKalvoDPDadosImpNotaFiscal::GerarDadosEscritorio() const
{
    return L("select e.CODIGOEMPRESA, e.CODIGOESTAB, es.NOMEESTAB, es.ENDERECOESTAB, es.NUMENDERESTAB, "
             "es.COMPLENDERESTAB, es.BAIRROENDERESTAB, es.CEPENDERESTAB, es.SIGLAESTADO, es.INSCRMUNIC, "
             "es.INSCRFEDERAL, tl.DESCRTIPOLOGRAD, m.NOMEMUNIC from ESCRITORIO e "
             "join ESTAB es on es.CODIGOEMPRESA = e.CODIGOEMPRESA and es.CODIGOESTAB = e.CODIGOESTAB "
             "left join TIPOLOGRADOURO tl on tl.CODIGOTIPOLOGRAD = es.CODIGOTIPOLOGRAD "
             "left join MUNICIPIO m on m.SIGLAESTADO = es.SIGLAESTADO and m.CODIGOMUNIC = es.CODIGOMUNIC "
             "where e.CODIGOESCRIT = ? order by 1");
}

// Returns the SQL and appends the values to `params`. Conditions and values must be added in the
// same order, since binding goes by position: office, clients, then the invoice selection. The
// cancelled filter sits between the last two but has no placeholder.
QString TKalvoDPDadosImpNotaFiscal::GerarDadosServico(QVariantList &params) const
{
    auto &self = const_cast<TKalvoDPDadosImpNotaFiscal &>(*this);
    QString sql = L(kSelectServico);
    params << Inteiro(self.Param(L("pCodigoEscrit")));
    const QString clientes = self.Param(L("pCodigoCliente")).GetAsString().trimmed();
    if (!clientes.isEmpty()) {
        // The parameter may hold several codes and ranges; FilterInterval turns them into one
        // condition on the client code together with its bound values.
        const Nutilinclusao::TnCondicaoSQL c = Nutilinclusao::FilterInterval(L("pf.CODIGOPESSOAFIN"), clientes);
        sql += L(" and ") + c.sql;
        params += c.params;
    }
    const QString canceladas = self.Param(L("pExibirCancelada")).GetAsString().trimmed();
    // "0" keeps invoices not cancelled, a null mark included. "1" adds the cancelled ones that
    // have no SERVICONOTACOMPLEM row. Any other text, empty included, applies no filter.
    if (canceladas == L("0"))
        sql += L(" and (sn.CANCELADANS is null or sn.CANCELADANS = '0')");
    else if (canceladas == L("1"))
        sql += L(" and (sn.CANCELADANS is null or sn.CANCELADANS = '0' or (sn.CANCELADANS = '1' and not exists "
                 "(select 1 from SERVICONOTACOMPLEM x where x.CODIGOESCRIT = sn.CODIGOESCRIT and "
                 "x.SERIENS = sn.SERIENS and x.NUMERONS = sn.NUMERONS)))");
    const TnSelecaoNotas s = Selecao(false);
    sql += s.sql + L(" order by sn.CODIGOESCRIT, sn.SERIENS, sn.NUMERONS");
    params += s.params;
    return sql;
}

// Reads the items by office and by the selection of Selecao alone. The client and cancelled
// filters belong to the invoice query, so this result can hold items of invoices that FServico
// leaves out; match the two by office, series and number.
QString TKalvoDPDadosImpNotaFiscal::GerarDadosItensNota(QVariantList &params) const
{
    auto &self = const_cast<TKalvoDPDadosImpNotaFiscal &>(*this);
    const TnSelecaoNotas direta = Selecao(true);
    // The kind of selection is recognised by its text: "it.SERIENS" occurs only in the number
    // range. Changing the alias or the column in Selecao means changing this test too.
    const bool porNumero = direta.sql.contains(L("it.SERIENS"));
    // In the type column, -1 becomes 3 and -2 becomes 4, so types 1, -1 and -2 sort as 1, 3, 4
    // instead of the negative ones coming first.
    QString sql = L("select it.CODIGOESCRIT, it.SERIENS, it.NUMERONS, it.CODIGOSERVICOESCRIT, it.QTDADESERVNOTAITEM, "
                    "it.VALORUNITSERVNOTAITEM, it.VALORTOTALSERVNOTAITEM, se.DESCRSERVICOESCRIT, "
                    "se.UNIDSERVICOESCRIT, it.CODIGOMUNICIPAL, it.OBSSERVNOTAITEM, "
                    "case when se.TIPOSERVICO = -1 then 3 when se.TIPOSERVICO = -2 then 4 else se.TIPOSERVICO end "
                    "as TIPOSERVICO, it.SEQSERVNOTAITEM, se.CODIGOMUNICIPAL as CodigoMunicipServico, "
                    "it.OBSERVLEITRANSP from SERVICONOTAITEM it "
                    "join SERVICOESCRIT se on se.CODIGOSERVICOESCRIT = it.CODIGOSERVICOESCRIT ");
    // The date and unprinted conditions refer to sn, so the invoice table is joined for them; a
    // number range is answered from the item table alone.
    if (!porNumero)
        sql += L("join SERVICONOTA sn on sn.CODIGOESCRIT = it.CODIGOESCRIT and sn.SERIENS = it.SERIENS and "
                 "sn.NUMERONS = it.NUMERONS ");
    sql += L("where it.CODIGOESCRIT = ?") + direta.sql;
    // The office placeholder stands before the selection in the text, so its value goes in first.
    params << Inteiro(self.Param(L("pCodigoEscrit")));
    params += direta.params;
    sql += L(" order by it.CODIGOESCRIT, it.SERIENS, it.NUMERONS");
    // 12 is the position of the computed TIPOSERVICO in the select list. Adding or removing a
    // column before it changes the sort without any error, so this number has to follow.
    if (self.Param(L("pSepararTipoServ")).GetAsString().trimmed() == L("1"))
        sql += L(", 12");
    // 0, empty or unreadable sorts by service code, any other number by description.
    sql += Inteiro(self.Param(L("pOrdenacaoServ"))) != 0 ? L(", se.DESCRSERVICOESCRIT") : L(", it.CODIGOSERVICOESCRIT");
    // The item sequence settles the order when the same service appears more than once on an
    // invoice.
    sql += L(", it.SEQSERVNOTAITEM");
    return sql;
}

// `empresas` is a list such as "3;7" and must not be empty; ModoNotas skips the call when no
// invoice has a company. Values go into `params` as the text grows: companies first, then the two
// due dates if they apply.
QString TKalvoDPDadosImpNotaFiscal::GerarDadosImposto(const QString &empresas, QVariantList &params) const
{
    auto &self = const_cast<TKalvoDPDadosImpNotaFiscal &>(*this);
    const Nutilinclusao::TnCondicaoSQL c = Nutilinclusao::FilterInterval(L("IC.CODIGOEMPRESA"), empresas);
    // Summed per control entry straight from IMPOSTOCONTROLE: joining its payments would count an entry once per
    // payment.
    QString sql = L("select IC.CHAVECONTROLEIMPOSTO, IC.CODIGOIMPOSTO, IC.CODIGOEMPRESA, IC.CODIGOESTAB, "
                    "I.DESCRIMPOSTO, IC.DATAINICIALAPURACAO, IC.DATAFINALAPURACAO, IC.DATAVCTOIMPOSTO, "
                    "0 as Imprimiu, ") +
                  nSQLValor(L("sum(IC.VALORIMPOSTO)")) +
                  L(" as VALORIMPOSTO from IMPOSTOCONTROLE IC "
                    "join IMPOSTO I on I.CODIGOIMPOSTO = IC.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = IC.VARIACAOIMPOSTO "
                    "where IC.STATUSIMPOSTO in (1, 2) and ") +
                  c.sql;
    params += c.params;
    // Only option 1 limits the due date. Under option 2 the taxes of these companies come back
    // whatever their due date.
    if (Inteiro(self.Param(L("pListarImpostos"))) == 1) {
        sql += L(" and IC.DATAVCTOIMPOSTO between ? and ?");
        params << Data(self.Param(L("pDataInicial"))) << Data(self.Param(L("pDataFinal")));
    }
    // Every selected column that is not a sum or a constant has to be repeated here, so a new
    // column goes into both lists.
    sql += L(" group by IC.CHAVECONTROLEIMPOSTO, IC.CODIGOIMPOSTO, IC.CODIGOEMPRESA, IC.CODIGOESTAB, I.DESCRIMPOSTO, "
             "IC.DATAINICIALAPURACAO, IC.DATAFINALAPURACAO, IC.DATAVCTOIMPOSTO "
             "order by IC.CODIGOEMPRESA, IC.CODIGOESTAB, IC.CODIGOIMPOSTO");
    return sql;
}

// Picks exactly one mode. Partial receipt is tested first and wins over the balance flags; the
// previous balance needs both of its flags at "1", and everything else prints invoices.
void TKalvoDPDadosImpNotaFiscal::Executar()
{
    TnDMPowerParam::Executar();
    if (Param(L("pImprimiParcial")).GetAsString().trimmed() == L("1"))
        ModoRecebimentoParcial();
    else if (Param(L("pDemonsSaldoAnt")).GetAsString().trimmed() == L("1") &&
             Param(L("pDemonsSaldoAntInterno")).GetAsString().trimmed() == L("1"))
        ModoSaldoAnterior();
    else
        ModoNotas();
}

// Loads office, invoices, taxes and items in turn. The invoices must come before the taxes,
// because the companies whose taxes are listed are taken from the invoice rows.
void TKalvoDPDadosImpNotaFiscal::ModoNotas()
{
    // An empty or unreadable option becomes 3, which is neither 1 nor 2, so no taxes are listed.
    const int listar = Param(L("pListarImpostos")).GetAsIntegerDef(3);
    // Checked before the first query, so a missing date stops the run with the earlier results
    // untouched.
    if (listar == 1 &&
        (!Param(L("pDataInicial")).GetAsDate().isValid() || !Param(L("pDataFinal")).GetAsDate().isValid()))
        throw EnField(L("pDataInicial"), L("Informe as datas de vencimento dos impostos a listar."));

    FEscritorio = Nutildb::AbrirSQL(GerarDadosEscritorio(), {Inteiro(Param(L("pCodigoEscrit")))});
    QVariantList params;
    const QString servico = GerarDadosServico(params);
    FServico = Nutildb::AbrirSQL(servico, params);

    // Clears the taxes of a previous run; otherwise they would remain when this run lists none.
    FImposto->ClearFields();
    if (listar == 1 || listar == 2) {
        // Collects each company once, in order of appearance, skipping clients without one: rows
        // 3, null, 7, 3 give "3;7".
        QStringList empresas;
        QSet<int> vistas;
        for (int r = 0; r < FServico->RecordCount(); ++r) {
            const QVariant e = FServico->ValueAt(r, FServico->FieldIndex(L("CodigoEmpresa")));
            if (!e.isNull() && !vistas.contains(e.toInt())) {
                vistas.insert(e.toInt());
                empresas << QString::number(e.toInt());
            }
        }
        // With no company there is nothing to filter by, so the query is skipped and the tax
        // dataset stays without fields.
        if (!empresas.isEmpty()) {
            QVariantList pi;
            const QString imposto = GerarDadosImposto(empresas.join(u';'), pi);
            FImposto = Nutildb::AbrirSQL(imposto, pi);
        }
    }

    QVariantList pi;
    const QString itens = GerarDadosItensNota(pi);
    FItens = Nutildb::AbrirSQL(itens, pi);
}

// Works out what one client still owes from before a date, first as a single total and then split
// by invoice and due date. Amounts due and amounts received are read by separate queries and
// subtracted here: joined, a receivable of 100 with receipts of 30 and 20 would count as 200,
// while this way it gives 100 - 50 = 50.
void TKalvoDPDadosImpNotaFiscal::ModoSaldoAnterior()
{
    const int escrit = Inteiro(Param(L("pCodigoEscrit")));
    const int cliente = Inteiro(Param(L("pCodigoClienteSaldoAnt")));
    const QDate data = Data(Param(L("pDataSaldoAnt")));
    // Without a valid date the limit becomes the first day of year 1, so no receivable falls
    // before it and the balance is 0.
    const QVariantList chave = {escrit, cliente, data.isValid() ? data : QDate(1, 1, 1)};
    // The four queries below share this condition and `chave`, which keeps the total and the
    // detail on the same receivables. It expects CONTARECEBER under the alias CR, and the
    // comparison is strict: a receivable due on the date itself is not counted.
    const QString abertas = L("CR.CODIGOESCRIT = ? and CR.CODIGOCLIENTE = ? and CR.DATAVCTOCR < ? and "
                              "(CR.STATUSCR is null or CR.STATUSCR <> 3)");
    // The sum over no rows is null in SQL; it is taken as zero so that the subtraction still
    // works.
    auto decimal = [](const QVariant &v) { return Decimal::FromVariant(v).value_or(Decimal()); };
    const Decimal aberto =
        decimal(nDMSQLDataSet::PegarValorCampo(L("CONTARECEBER CR"), nSQLValor(L("sum(CR.VALORCR)")), abertas, chave));
    // A discount granted on receipt settles the debt just as money does, so both are added up.
    const Decimal recebido = decimal(nDMSQLDataSet::PegarValorCampo(
        L("CONTARECEBIDA RC join CONTARECEBER CR on CR.CODIGOESCRIT = RC.CODIGOESCRIT and "
          "CR.NUMERODCTOCR = RC.NUMERODCTOCR"),
        nSQLValor(L("sum(RC.VALORRCTOCR + RC.DESCONTORCTOCR)")), abertas, chave));
    FSaldoAnterior->ClearFields();
    FSaldoAnterior->AddField(L("SaldoAnterior"), TnFieldType::Decimal, 0, 18, 2);
    FSaldoAnterior->CreateDataSet();
    // One row is always appended, even when the balance is 0.
    FSaldoAnterior->AppendRow({QVariant::fromValue(aberto - recebido)});

    TnClientDataSet &n = *FSaldoPorNota;
    n.ClearFields();
    n.AddField(L("SerieNS"), TnFieldType::String, 1);
    n.AddField(L("NumeroNS"), TnFieldType::Integer);
    n.AddField(L("DataEmissao"), TnFieldType::DateTime);
    n.AddField(L("Valor"), TnFieldType::Decimal, 0, 18, 2);
    n.AddField(L("CodigoCaixaConta"), TnFieldType::Integer);
    n.CreateDataSet();
    // An invoice gives one row per due date and cash account. The order by due date matters to the
    // loop below, which treats an invoice's first row differently.
    Nutildb::TnSQLResult linhas =
        Nutildb::AbrirSQL(L("select CR.SERIENS, CR.NUMERONS, CR.DATAVCTOCR, CR.CODIGOCAIXACONTA, ") +
                              nSQLValor(L("sum(CR.VALORCR)")) + L(" as VALOR from CONTARECEBER CR where ") + abertas +
                              L(" group by CR.SERIENS, CR.NUMERONS, CR.DATAVCTOCR, CR.CODIGOCAIXACONTA "
                                "order by CR.SERIENS, CR.NUMERONS, CR.DATAVCTOCR"),
                          chave);
    // Receipts are summed per invoice and not per due date, so they cannot be matched to a single
    // row of the query above.
    Nutildb::TnSQLResult recebidos = Nutildb::AbrirSQL(
        L("select CR.SERIENS, CR.NUMERONS, ") + nSQLValor(L("sum(RC.VALORRCTOCR + RC.DESCONTORCTOCR)")) +
            L(" as RECEBIDO from CONTARECEBIDA RC join CONTARECEBER CR on CR.CODIGOESCRIT = RC.CODIGOESCRIT and "
              "CR.NUMERODCTOCR = RC.NUMERODCTOCR where ") +
            abertas + L(" group by CR.SERIENS, CR.NUMERONS"),
        chave);
    // Remembers the invoices whose receipts were already taken off. With two rows of 100 and 150
    // received, the rows become -50 and 100: together the 50 still open, though the first one is
    // negative. Subtracting on both rows would give -100.
    QSet<QString> descontado;
    for (linhas->First(); !linhas->Eof(); linhas->Next()) {
        const QString serie = linhas->FieldByName(L("SERIENS"))->AsString();
        const QVariant numero = linhas->FieldByName(L("NUMERONS"))->Value();
        Decimal valor = decimal(linhas->FieldByName(L("VALOR"))->Value());
        // The separator keeps series and number apart, so different pairs do not run together into
        // one key.
        const QString chaveNota = serie + u'|' + numero.toString();
        if (!descontado.contains(chaveNota)) { // the receipts come off the invoice's first row
            descontado.insert(chaveNota);
            // An invoice without receipts is not found and keeps its full amount.
            if (recebidos->Locate(L("SERIENS;NUMERONS"), {serie, numero}))
                valor -= decimal(recebidos->FieldByName(L("RECEBIDO"))->Value());
        }
        const QDate vcto = linhas->FieldByName(L("DATAVCTOCR"))->AsDate();
        // The third value, stored in the field DataEmissao, is the due date read from DATAVCTOCR,
        // set to midnight because the field is a date and time.
        n.AppendRow({serie, numero, QDateTime(vcto, QTime(0, 0)), QVariant::fromValue(valor),
                     linhas->FieldByName(L("CODIGOCAIXACONTA"))->Value()});
    }
    // The index is set after the rows are in; First then leaves the cursor on the lowest series
    // and number for the reader.
    n.SetIndexFieldNames(L("SerieNS;NumeroNS"));
    n.First();
}

// Adds up what was received, discounts included, for a single invoice. The client comes from
// pCodigoClienteSaldoAnt, the parameter the balance mode uses too, while series and number have
// hidden parameters of their own. No due date limit applies here.
void TKalvoDPDadosImpNotaFiscal::ModoRecebimentoParcial()
{
    const QVariant recebido = nDMSQLDataSet::PegarValorCampo(
        L("CONTARECEBIDA RC join CONTARECEBER CR on CR.CODIGOESCRIT = RC.CODIGOESCRIT and "
          "CR.NUMERODCTOCR = RC.NUMERODCTOCR"),
        nSQLValor(L("sum(RC.VALORRCTOCR + RC.DESCONTORCTOCR)")),
        L("CR.CODIGOESCRIT = ? and CR.CODIGOCLIENTE = ? and CR.SERIENS = ? and CR.NUMERONS = ? and "
          "(CR.STATUSCR is null or CR.STATUSCR <> 3)"),
        {Inteiro(Param(L("pCodigoEscrit"))), Inteiro(Param(L("pCodigoClienteSaldoAnt"))),
         Param(L("pSerieNSParcial")).GetAsString().trimmed(), Inteiro(Param(L("pNumeroNSParcial")))});
    FRecParcial->ClearFields();
    FRecParcial->AddField(L("valor"), TnFieldType::Decimal, 0, 18, 2);
    FRecParcial->CreateDataSet();
    // With no receipt the sum is null and the row holds zero, so the dataset has exactly one row
    // either way.
    FRecParcial->AppendRow({QVariant::fromValue(Decimal::FromVariant(recebido).value_or(Decimal()))});
}

KALVO_REGISTER_CLASS(TKalvoDPDadosImpNotaFiscal);
