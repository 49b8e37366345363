// The RPS text layouts of systems 14 (PE0132), 20 (SP0529), 83 (Smarapd) and 85 (MG0501).
#include "billing/nfse/cities_own/KalvoDPGerarArqRPSTxtLayouts.h"

#include "billing/nfse/core/KalvoRegrasCamposRps.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"

namespace
{
// Date mask shared by the layouts that write year first. In Qt masks "MM" is the month and "mm"
// the minutes, so the case matters.
const QString kData = QStringLiteral("yyyyMMdd");

// QString::toInt gives 0 for empty or non-numeric text, so a missing flag column reads as 0, the
// same as "no" in the tests below.
int Int(const QString &t)
{
    return t.trimmed().toInt();
}
} // namespace

// ---- system 14: PE0132 ------------------------------------------------------------------------------------------

void TKalvoDPGerarArqRPSPE0132::GerarCabecalho()
{
    // The provider's data is repeated on the invoice rows, so the first one serves for the header.
    curCFGESCRITORIO()->First();
    const QString tipo = Nota("TIPOINSCRESCRIT");
    const QString cnpj = PegarInscrFederalEscrit();
    const QString im = PegarInscrMunicPrestador();
    QDate inicial, final;
    PegarDatasInicialFinalNF(inicial, final);
    // 2 + 3 + 1 + 14 + 15 + 8 + 8 = 51. The version is written as a literal here, so
    // FVersaoArquivo has no effect on this layout.
    IniciarRegistro(51, L("cabeçalho"));
    AdicionarCampoNumerico(L("10"), 2, "TipoRegistro");
    AdicionarCampoNumerico(L("003"), 3, "VersaoArquivo");
    AdicionarCampoNumerico(tipo, 1, "TipoDocumentoPrestador");
    AdicionarCampoNumerico(cnpj, 14, "CpfCnpjPrestador");
    AdicionarCampoNumerico(im, 15, "InscrMunicPrestador");
    AdicionarData(kData, inicial, "DataInicio");
    AdicionarData(kData, final, "DataFim");
    AdicionarFimLinha();
}

void TKalvoDPGerarArqRPSPE0132::GerarRPS()
{
    // This flag decides four fields. When it is set, SerieRps and NroRps carry the substituted RPS
    // and the two Substituto fields near the end carry this invoice: invoice 120 in place of RPS
    // 95 writes 95 first and 120 later. When it is clear, the invoice goes first and the later
    // pair is empty and 0.
    const bool substituto = Int(Complem("RPSSUBSTITUIDO")) != 0;
    const Decimal servicos = PegarValorServicos();
    QString discriminacao = MontarDiscriminacao();
    // The description is the last field of a one-line record, so carriage returns are turned into
    // "|" before it is written.
    discriminacao.replace(u'\r', u'|');
    // The dots are removed so that the code fits its four positions: "14.01" takes five
    // characters, "1401" four.
    const QString servico = PegarCodigoMunicipalRequerido(false).remove(u'.');
    // Added from the same variable that fills ValorServicos, which keeps the trailer equal to the
    // sum of the detail records.
    FValorTotalServicos += servicos;

    // The widths below, the loop of three 15-wide zero fields included, add up to 4954. Fields are
    // placed by position alone, so the order of these calls is the layout, and the blank and zero
    // fillers can't be dropped.
    IniciarRegistro(4954, L("registro 20"));
    AdicionarCampoNumerico(L("20"), 2, "TipoRegistro");
    AdicionarCampoNumerico(L("0"), 1, "TipoRps");
    AdicionarCampoTexto(substituto ? Complem("SERIERPSSUBSTITUIDO") : FParSerieNF, 5, "SerieRps");
    AdicionarCampoNumerico(substituto ? Complem("NUMERORPSSUBSTITUIDO") : Nota("NUMERONS"), 15, "NroRps");
    AdicionarData(kData, NotaData("DATAEMISSAONS"), "DataEmissaoRps");
    AdicionarCampoTexto(L("1"), 1, "SituacaoRps");
    AdicionarCampoNumerico(PegarIndicadorCpfCnpjTomador(), 1, "IndicadorCpfCnpjTomador");
    AdicionarCampoNumerico(PegarDocumentoTomador(), 14, "CpfCnpjTomador");
    AdicionarCampoNumerico(PegarInscrMunicTomador(), 15, "InscrMunicTomador");
    AdicionarCampoNumerico(PegarInscrEstadTomador(), 15, "InscEstadTomador");
    AdicionarCampoTexto(Nota("TOMADOR_RAZAO"), 115, "NomeRazaoSocialTomador");
    AdicionarCampoTexto(PegarTipoLogradouro(Nota("LOGRADCLIENTE")), 3, "TipoEnderTomador");
    AdicionarCampoTexto(Nota("ENDERECOCLIENTE"), 125, "EnderTomador");
    AdicionarCampoTexto(Nota("NUMENDERCLIENTE"), 10, "NroEnderTomador");
    AdicionarCampoTexto(Nota("COMPLENDERCLIENTE"), 60, "ComplemEnderTomador");
    AdicionarCampoTexto(Nota("BAIRROENDERCLIENTE"), 72, "BairroTomador");
    AdicionarCampoTexto(Nota("NOMEMUNIC"), 50, "CidadeTomador");
    AdicionarCampoTexto(Nota("SIGLAESTADO"), 2, "UFTomador");
    AdicionarCampoNumerico(PegarCepTomador(), 8, "CepTomador");
    AdicionarCampoTexto(QString(), 11, "Brancos");
    AdicionarCampoTexto(PegarEmailTomadorUnico(), 80, "EmailTomador");
    AdicionarCampoInteiro(Int(PegarNaturezaOperacao()), 2, "NaturezaOperacao");
    // Place of service, read from the complement; the NOMEMUNIC used above for the taker's city
    // comes from the invoice row. The same column name gives different cities in the two datasets.
    AdicionarCampoTexto(Complem("NOMEMUNIC"), 50, "CidadePrestacao");
    AdicionarCampoTexto(Complem("SIGLAESTADOLOCALPREST"), 2, "UFPrestacao");
    AdicionarCampoInteiro(Int(Complem("REGIMEESPECIALTRIBUTACAO")), 2, "RegimeEspecialTributacao");
    AdicionarCampoInteiro(Int(Complem("OPTANTESIMPLESNACIONAL")), 1, "OptanteSimplesNacional");
    AdicionarCampoNumerico(L("0"), 1, "Zero");
    AdicionarCampoTexto(servico, 4, "CodigoServico");
    AdicionarCampoInteiro(PegarCodigoCnae(), 20, "CodigoCnae");
    AdicionarCampoValor(5, 2, PegarAliquota(), "Aliquota");
    AdicionarCampoValor(15, 2, servicos, "ValorServicos");
    for (int i = 0; i < 3; ++i)
        AdicionarCampoValor(15, 2, Decimal(), "Zeros");
    AdicionarCampoValor(15, 2, NotaValor("VALORCOFINS"), "ValorCofins");
    AdicionarCampoValor(15, 2, NotaValor("VALORCSLL"), "ValorCsll");
    AdicionarCampoValor(15, 2, NotaValor("VALORINSS"), "ValorInss");
    AdicionarCampoValor(15, 2, NotaValor("VALORIRRF"), "ValorIrrf");
    AdicionarCampoValor(15, 2, NotaValor("VALORPIS"), "ValorPis");
    AdicionarCampoValor(15, 2, Decimal(), "Zeros");
    AdicionarCampoValor(15, 2, NotaValor("VALORISS"), "ValorIss");
    AdicionarCampoNumerico(TemIssRetido() ? L("1") : L("0"), 1, "IssRetido");
    AdicionarData(kData, NotaData("DATAEMISSAONS"), "DataEmissao");
    AdicionarCampoTexto(Complem("CODIGOOBRACONTRUCAOCIVIL"), 15, "CodigoObra");
    AdicionarCampoTexto(QString(), 15, "Brancos");
    AdicionarCampoTexto(substituto ? FParSerieNF : QString(), 5, "SerieRpsSubstituto");
    AdicionarCampoNumerico(substituto ? Nota("NUMERONS") : L("0"), 15, "NroRpsSubstituto");
    AdicionarCampoTexto(QString(), 30, "Brancos");
    AdicionarCampoTexto(discriminacao, 4000, "DiscriminacaoServicos");
    AdicionarFimLinha();
}

void TKalvoDPGerarArqRPSPE0132::GerarRodape()
{
    // 2 + 8 + four values of 15 = 70. No detail of this layout adds to FValorTotalDeducoes, so it
    // is written as the zero set by InicializarVariaveis.
    IniciarRegistro(70, L("rodapé"));
    AdicionarCampoNumerico(L("90"), 2, "TipoRegistro");
    AdicionarCampoInteiro(FQtdeRPSGerados, 8, "QtdeRPS");
    AdicionarCampoValor(15, 2, FValorTotalServicos, "ValorTotalServicos");
    AdicionarCampoValor(15, 2, FValorTotalDeducoes, "ValorTotalDeducoes");
    AdicionarCampoValor(15, 2, Decimal(), "Zeros");
    AdicionarCampoValor(15, 2, Decimal(), "Zeros");
    AdicionarFimLinha();
}

// ---- system 20: SP0529 ------------------------------------------------------------------------------------------

bool TKalvoDPGerarArqRPSSP0529::TomadorNoMunicipioDoEscritorio()
{
    // When either municipality code is missing the taker counts as local, which in GerarRPS means
    // LocalTomador "1" and a zero rate.
    const QString cliente = Nota("CODIGOMUNICCLIENTE"), escrit = Nota("CODIGOMUNICESCRIT");
    if (cliente.isEmpty() || escrit.isEmpty())
        return true;
    // Municipality codes count within their state.
    return cliente == escrit && Nota("SIGLAESTADO") == Nota("SIGLAESTADOESCRIT");
}

void TKalvoDPGerarArqRPSSP0529::GerarCabecalho()
{
    // These values are set before the base header is written because it reads the version and the
    // inscription width: the record becomes 20 + 8 = 28 wide. They replace the defaults of
    // InicializarVariaveis, which has already run. The record counter restarts here, once per
    // file.
    FCountRegistro = 0;
    FVersaoArquivo = L("1");
    FTamInscrMunicPrestador = 8;
    TKalvoDPGerarArqRPSTxt::GerarCabecalho();
}

// Writes one registro 2 for the invoice, one registro 3 per item and one registro 4 for the taker.
// All carry the same RPS number, kept in `rps`, which is what ties them together.
void TKalvoDPGerarArqRPSSP0529::GerarRPS()
{
    const QString rps = PegarNumeroRPS();
    const QString documento = PegarDocumentoTomador();
    const bool local = TomadorNoMunicipioDoEscritorio();
    const Decimal servicos = PegarValorServicos();
    FValorTotalServicos += servicos;
    const QDate emissao = NotaData("DATAEMISSAONS");
    // The due date starts as the issue date and stays so when VISTAPRAZO is 1. Otherwise the
    // invoice's due date replaces it, provided a valid one is found, so the field doesn't receive
    // an invalid date for lack of a due date.
    QDate vencimento = emissao;
    if (Int(Nota("VISTAPRAZO")) != 1) {
        const QDate d = PegarDataVencimentoNF(FParCodigoEscrit, Nota("NUMERONS").toInt(), FParSerieNF);
        if (d.isValid())
            vencimento = d;
    }
    // The condition groups as (Simples option is 1, or local taker) ? zero : rate. The rate is
    // therefore looked up just for a taker from elsewhere whose invoice isn't marked as Simples
    // Nacional.
    const Decimal aliquota = Int(Complem("OPTANTESIMPLESNACIONAL")) == 1 || local ? Decimal() : PegarAliquota();
    const QString servico = PegarCodigoMunicipalRequerido(false);

    // 46 positions up to the rate, six values of 15, then 14 + 8 + 255 + 15 + 3 + 12 give 443.
    IniciarRegistro(443, L("registro 2"));
    AdicionarCampoNumerico(L("2"), 1, "TipoRegistro");
    AdicionarCampoTexto(rps, 12, "NroRps");
    AdicionarData(kData, emissao, "DataEmissaoRps");
    AdicionarCampoNumerico(local ? L("1") : L("2"), 1, "LocalTomador");
    AdicionarCampoDecimal(QString(), 15, servicos, 2, "ValorServicos");
    AdicionarCampoTexto(servico, 5, "CodigoServico");
    AdicionarCampoDecimal(QString(), 4, aliquota, 2, "Aliquota");
    // The order of the pairs is the order of the fields in the record; sorting or regrouping them
    // would put amounts in the wrong columns.
    for (auto [coluna, campo] : {std::pair{"VALORISSRETIDO", "ValorIssRetido"},
                                 {"VALORIRRF", "ValorIrrf"},
                                 {"VALORPIS", "ValorPis"},
                                 {"VALORCOFINS", "ValorCofins"},
                                 {"VALORCSLL", "ValorCsll"},
                                 {"VALORINSS", "ValorInss"}})
        AdicionarCampoDecimal(QString(), 15, NotaValor(coluna), 2, campo);
    AdicionarCampoTexto(documento, 14, "CpfCnpjTomador");
    AdicionarData(kData, vencimento, "DataVencimento");
    AdicionarCampoTexto(nRegrasRps::IntercalarStringsComSeparador({Nota("OBSERVNOTA"), FParObservacao}, L(" ")), 255,
                        "Observacao");
    AdicionarCampoDecimal(QString(), 15, Decimal(), 2, "Zeros");
    AdicionarCampoNumerico(L("001"), 3, "Constante");
    AdicionarCampoTexto(QString(), 12, "Brancos");
    AdicionarFimLinha();
    // Counts records and not invoices: an invoice with three items adds 1 + 3 + 1 = 5. Each
    // AdicionarFimLinha in this method needs its own increment, or the trailer's quantity goes
    // wrong.
    ++FCountRegistro;

    TnClientDataSet *itens = curSERVICONOTAITEM();
    // The loop leaves the item cursor at the end, so anything read from the current item has to be
    // taken before it. The taker record that follows reads the invoice row instead.
    for (itens->First(); !itens->Eof(); itens->Next()) {
        IniciarRegistro(303, L("registro 3"));
        AdicionarCampoNumerico(L("3"), 1, "TipoRegistro");
        AdicionarCampoTexto(rps, 12, "NroRps");
        // Quantity and unit price have four decimals here, while the amounts of registro 2 have
        // two.
        AdicionarCampoDecimal(QString(), 15, ItemValor("QTDADESERVNOTAITEM"), 4, "Quantidade");
        AdicionarCampoTexto(L("UM"), 5, "Unidade");
        AdicionarCampoTexto(Item("DESCRSERVICOESCRIT"), 255, "Descricao");
        AdicionarCampoDecimal(QString(), 15, ItemValor("VALORUNITSERVNOTAITEM"), 4, "ValorUnitario");
        AdicionarFimLinha();
        ++FCountRegistro;
    }

    IniciarRegistro(327, L("registro 4"));
    AdicionarCampoNumerico(L("4"), 1, "TipoRegistro");
    AdicionarCampoTexto(documento, 14, "CpfCnpjTomador");
    AdicionarCampoTexto(rps, 12, "NroRps");
    AdicionarCampoTexto(Nota("TOMADOR_RAZAO"), 50, "NomeRazaoSocialTomador");
    AdicionarCampoTexto(PegarInscrMunicTomador(), 20, "InscrMunicTomador");
    AdicionarCampoTexto(PegarInscrEstadTomador(), 20, "InscEstadTomador");
    AdicionarCampoTexto(Nota("ENDERECOCLIENTE"), 50, "EnderTomador");
    AdicionarCampoTexto(Nota("NOMEMUNIC"), 50, "CidadeTomador");
    AdicionarCampoTexto(Nota("SIGLAESTADO"), 2, "UFTomador");
    AdicionarCampoNumerico(PegarCepTomador(), 8, "CepTomador");
    AdicionarCampoTexto(PegarEmailTomadorUnico(), 50, "EmailTomador");
    AdicionarCampoTexto(QString(), 50, "Brancos");
    AdicionarFimLinha();
    ++FCountRegistro;
}

void TKalvoDPGerarArqRPSSP0529::GerarRodape()
{
    // FCountRegistro covers records 2, 3 and 4; neither the header nor this trailer adds to it.
    IniciarRegistro(8, L("rodapé"));
    AdicionarCampoNumerico(L("9"), 1, "TipoRegistro");
    AdicionarCampoInteiro(FCountRegistro, 7, "QtdeRegistros");
    AdicionarFimLinha();
}

// ---- system 83: Smarapd -----------------------------------------------------------------------------------------

void TKalvoDPGerarArqRPSSmarapd::InicializarVariaveis()
{
    // The base method goes first because it sets version "2" and width 15, which the next lines
    // replace. The ISS total belongs to this layout, so it has to be cleared here for each pass.
    TKalvoDPGerarArqRPSTxt::InicializarVariaveis();
    FVersaoArquivo = L("10");
    FTamInscrMunicPrestador = 8;
    FValorTotalISS = Decimal();
}

void TKalvoDPGerarArqRPSSmarapd::GerarCabecalho()
{
    curCFGESCRITORIO()->First();
    IniciarRegistro(150, L("registro 0"));
    AdicionarCampoNumerico(L("0"), 1, "TipoRegistro");
    // The stored inscription type is turned round for this layout: 1 is written as "2", and any
    // other value as "1".
    AdicionarCampoNumerico(Int(Nota("TIPOINSCRESCRIT")) == 1 ? L("2") : L("1"), 1, "TipoDocumentoPrestador");
    AdicionarCampoNumerico(PegarInscrFederalEscrit(), 14, "CpfCnpjPrestador");
    AdicionarCampoNumerico(PegarInscrMunicPrestador(), FTamInscrMunicPrestador, "InscrMunicPrestador");
    AdicionarCampoNumerico(FVersaoArquivo, 2, "VersaoArquivo");
    AdicionarCampoTexto(QString(), 124, "Brancos");
    AdicionarFimLinha();
}

void TKalvoDPGerarArqRPSSmarapd::GerarRPS()
{
    const Decimal servicos = PegarValorServicos();
    const bool retido = TemIssRetido();
    // The retained ISS takes the place of the normal one when there is retention. The same amount
    // goes into both ValorIss fields and into the trailer total, so the three agree.
    const Decimal iss = retido ? NotaValor("VALORISSRETIDO") : NotaValor("VALORISS");
    FValorTotalServicos += servicos;
    FValorTotalISS += iss;
    // The counter grows after GerarRPS returns, so the RPS being written is number counter + 1.
    // Records 1, 2 and 3 of the invoice repeat this sequence, which links items and instalment to
    // their RPS.
    const int sequencia = FQtdeRPSGerados + 1;
    const QString rua = PegarTipoLogradouro(Nota("LOGRADCLIENTE")) + L(" ") + Nota("ENDERECOCLIENTE");
    const QString documento = PegarDocumentoTomador();
    const Decimal aliquota = PegarAliquota();
    const QDate emissao = NotaData("DATAEMISSAONS");
    const int tipoInscr = Int(Nota("TIPOINSCR"));

    // The fields down to the closing blanks add up to 1800. Several values appear twice (street,
    // service value, ISS, rate, city, state), so a change to one of them usually concerns both
    // positions.
    IniciarRegistro(1800, L("registro 1"));
    AdicionarCampoNumerico(L("1"), 1, "TipoRegistro");
    AdicionarCampoInteiro(sequencia, 8, "SequenciaRps");
    AdicionarCampoInteiro(0, 8, "Zero");
    AdicionarCampoInteiro(1, 1, "Um");
    AdicionarData(L("ddMMyyyy"), emissao, "DataEmissao");
    AdicionarCampoNumerico(Nutil::LimparStrToAlphaNumeric(PegarCodigoTributacaoMunicipio(true)), 6,
                           "CodigoTributacaoMunicipio");
    AdicionarCampoInteiro(511, 3, "Constante");
    AdicionarCampoInteiro(17, 2, "Constante");
    AdicionarCampoNumerico(documento, 14, "CpfCnpjTomador");
    AdicionarCampoTexto(Nota("TOMADOR_RAZAO"), 100, "NomeRazaoSocialTomador");
    AdicionarCampoNumerico(PegarCepTomador(), 8, "CepTomador");
    AdicionarCampoTexto(rua, 100, "EnderTomador");
    AdicionarCampoTexto(Nota("BAIRROENDERCLIENTE"), 50, "BairroTomador");
    AdicionarCampoTexto(Nota("NOMEMUNIC"), 60, "CidadeTomador");
    AdicionarCampoTexto(Nota("SIGLAESTADO"), 2, "UFTomador");
    AdicionarCampoTexto(rua, 100, "EnderTomador");
    AdicionarCampoTexto(PegarEmailTomadorUnico(), 80, "EmailTomador");
    AdicionarCampoTexto(L("S"), 1, "Constante");
    AdicionarCampoTexto(retido ? L("S") : L("N"), 1, "IssRetido");
    AdicionarCampoValor(14, 2, servicos, "ValorServicos");
    AdicionarCampoValor(14, 2, Decimal(), "Zeros");
    AdicionarCampoValor(14, 2, iss, "ValorIss");
    AdicionarCampoValor(5, 2, aliquota, "Aliquota");
    AdicionarCampoValor(14, 2, servicos, "ValorServicos");
    AdicionarCampoValor(14, 2, NotaValor("VALORCOFINS"), "ValorCofins");
    AdicionarCampoValor(14, 2, NotaValor("VALORPIS"), "ValorPis");
    AdicionarCampoValor(14, 2, NotaValor("VALORIRRF"), "ValorIrrf");
    AdicionarCampoValor(14, 2, NotaValor("VALORINSS"), "ValorInss");
    AdicionarCampoValor(14, 2, NotaValor("VALORCSLL"), "ValorCsll");
    AdicionarCampoNumerico(PegarNumeroRPS(), 8, "NroRps");
    AdicionarCampoTexto(L("S"), 1, "Constante");
    AdicionarCampoTexto(Nota("OBSERVNOTA") + L(" ") + FParObservacao, 255, "Observacao");
    AdicionarData(L("ddMMyyyy"), emissao, "DataEmissao");
    // Type 1 gives "F", type 2 "J" and anything else "O". The next field follows the same test:
    // type 1 repeats the document, the others carry the state inscription.
    AdicionarCampoTexto(tipoInscr == 1 ? L("F") : tipoInscr == 2 ? L("J") : L("O"), 1, "TipoPessoaTomador");
    AdicionarCampoTexto(tipoInscr == 1 ? documento : PegarInscrEstadTomador(), 20, "DocumentoTomador");
    // Four blank fields in a row, 525 positions in all, kept apart by width so that each can be
    // filled on its own.
    for (int largura : {150, 20, 255, 100})
        AdicionarCampoTexto(QString(), largura, "Brancos");
    AdicionarCampoValor(14, 2, Decimal(), "Zeros");
    AdicionarCampoTexto(QString(), 50, "Brancos");
    AdicionarCampoValor(14, 2, Decimal(), "Zeros");
    AdicionarCampoValor(14, 2, Decimal(), "Zeros");
    AdicionarCampoInteiro(2, 1, "Constante");
    AdicionarCampoInteiro(2, 1, "Constante");
    AdicionarCampoValor(14, 2, Decimal(), "Zeros");
    AdicionarCampoInteiro(0, 20, "Zeros");
    AdicionarCampoTexto(Nota("NOMEMUNIC"), 100, "CidadeTomador");
    AdicionarCampoTexto(Nota("SIGLAESTADO"), 2, "UFTomador");
    AdicionarCampoValor(14, 2, iss, "ValorIss");
    AdicionarCampoValor(5, 2, aliquota, "Aliquota");
    AdicionarCampoTexto(QString(), 10, "Brancos");
    // The month and year come from the issue date, so an invoice issued on 31 March 2024 gives
    // "032024".
    AdicionarData(L("MMyyyy"), emissao, "Competencia");
    AdicionarCampoTexto(QString(), 33, "Brancos");
    AdicionarFimLinha();

    TnClientDataSet *itens = curSERVICONOTAITEM();
    // Item numbers restart at 1 for each RPS; the pair of sequence and item number identifies the
    // record.
    int item = 0;
    for (itens->First(); !itens->Eof(); itens->Next()) {
        // 1 + 8 + 8 + 14 + 2 + 19 + 19 + 911 + 118 = 1100. Unit and total values carry nine
        // decimals, unlike the two of registro 1.
        IniciarRegistro(1100, L("registro 2"));
        AdicionarCampoNumerico(L("2"), 1, "TipoRegistro");
        AdicionarCampoInteiro(sequencia, 8, "SequenciaRps");
        AdicionarCampoInteiro(++item, 8, "SequenciaItem");
        AdicionarCampoValor(14, 4, ItemValor("QTDADESERVNOTAITEM"), "Quantidade");
        AdicionarCampoTexto(L("UN"), 2, "Unidade");
        AdicionarCampoValor(19, 9, ItemValor("VALORUNITSERVNOTAITEM"), "ValorUnitario");
        AdicionarCampoValor(19, 9, ItemValor("VALORTOTALSERVNOTAITEM"), "ValorTotal");
        AdicionarCampoTexto(Item("DESCRSERVICOESCRIT") + L(" ") + Item("OBSSERVNOTAITEM"), 911, "Descricao");
        AdicionarCampoTexto(QString(), 118, "Brancos");
        AdicionarFimLinha();
    }

    // A single instalment with the full service value is written, due on the issue date when the
    // invoice has no valid due date.
    const QDate vencimento = PegarDataVencimentoNF(FParCodigoEscrit, Nota("NUMERONS").toInt(), FParSerieNF);
    IniciarRegistro(33, L("registro 3"));
    AdicionarCampoNumerico(L("3"), 1, "TipoRegistro");
    AdicionarCampoInteiro(sequencia, 8, "SequenciaRps");
    AdicionarCampoInteiro(1, 2, "Parcela");
    AdicionarData(L("ddMMyyyy"), vencimento.isValid() ? vencimento : emissao, "DataVencimento");
    AdicionarCampoValor(14, 2, servicos, "ValorParcela");
    AdicionarFimLinha();
}

void TKalvoDPGerarArqRPSSmarapd::GerarRodape()
{
    // 1 + 4 + three values of 14 = 47. The quantity counts RPS, whatever the number of item and
    // instalment records.
    IniciarRegistro(47, L("registro 9"));
    AdicionarCampoNumerico(L("9"), 1, "TipoRegistro");
    AdicionarCampoInteiro(FQtdeRPSGerados, 4, "QtdeRPS");
    AdicionarCampoValor(14, 2, FValorTotalServicos, "ValorTotalServicos");
    AdicionarCampoValor(14, 2, FValorTotalDeducoes, "ValorTotalDeducoes");
    AdicionarCampoValor(14, 2, FValorTotalISS, "ValorTotalIss");
    AdicionarFimLinha();
}

// ---- system 85: MG0501 ------------------------------------------------------------------------------------------

QString TKalvoDPGerarArqRPSMG0501::PegarNomeArquivoLote()
{
    // FInscrFederalEscrit is filled by GerarCabecalho, so the name is complete only after the
    // header was built. The lot number is read at the time of the call, which lets a number
    // changed by the reservation reach the name.
    return FParPath + L("envio_") + FInscrFederalEscrit + QString::number(FParLote) + L(".txt");
}

// A cancelled invoice is "C" whatever its nature of operation. Otherwise natures 1 to 6 pick the
// letter at n - 1, so 3 gives "F" and 6 gives "J"; a value outside that range leaves the field
// blank.
QString TKalvoDPGerarArqRPSMG0501::PegarSituacaoMG0501()
{
    if (Int(Nota("OPERACAO")) != 0)
        return L("C");
    static const char *letras[] = {"T", "I", "F", "C", "E", "J"};
    const int n = Int(PegarNaturezaOperacao());
    return n >= 1 && n <= 6 ? L(letras[n - 1]) : QString();
}

Decimal TKalvoDPGerarArqRPSMG0501::PegarValorServicosMG0501()
{
    return EhSituacaoSemValor() ? Decimal() : PegarValorServicos();
}

// The deduction is what separates the service value from the ISS base. With 1000 and 800 it is
// 200; if refunds are deducted and type 2 services total 50, it is 150, since PegarValorServicos
// already takes that 50 off the service value. A base that is zero or not below the service value
// gives zero, and the result never goes negative.
Decimal TKalvoDPGerarArqRPSMG0501::PegarValorDeducoesMG0501()
{
    const Decimal base = NotaValor("BASEISS"), servico = NotaValor("VALORSERVICO");
    if (!(base > Decimal()) || !(servico > base))
        return Decimal();
    Decimal d = Nutil::RoundValor(servico - base, 2);
    if (FCfgEscritorio.DeduzirRessarcimentos)
        d -= CalcularTotalServicosPorTipo(2);
    return d > Decimal() ? d : Decimal();
}

QString TKalvoDPGerarArqRPSMG0501::PegarCodigoTributacaoMG0501()
{
    const QString c = Complem("CODIGOTRIBMUNICSERVICO").trimmed();
    return c.isEmpty() ? L("XXXX") : c;
}

// Wraps text at word boundaries into lines of at most `largura` characters, which must be greater
// than zero or the inner loop would never end. Runs of spaces shrink to one, and blank paragraphs
// give no line.
QStringList TKalvoDPGerarArqRPSMG0501::QuebrarLinhas(const QString &texto, int largura)
{
    QStringList r;
    for (const QString &paragrafo : QString(texto).replace(L("\r\n"), L("\n")).split(u'\n')) {
        QString linha;
        for (QString palavra : paragrafo.split(u' ', Qt::SkipEmptyParts)) {
            // A word longer than the width is cut. With width 10, "abc defghijklmnop" gives "abc",
            // then "defghijklm", and "nop" starts the next line. The pending line is pushed first
            // to keep the order.
            while (palavra.size() > largura) {
                if (!linha.isEmpty())
                    r << linha;
                linha.clear();
                r << palavra.left(largura);
                palavra = palavra.mid(largura);
            }
            if (linha.isEmpty())
                linha = palavra;
            else if (linha.size() + 1 + palavra.size() <= largura)
                linha += u' ' + palavra;
            else {
                r << linha;
                linha = palavra;
            }
        }
        if (!linha.isEmpty())
            r << linha;
    }
    return r;
}

// Ends every record of this layout with its running number in the file. The fields before it must
// fill 399 - 8 = 391 positions, and FCountRegArq must already hold this record's number.
void TKalvoDPGerarArqRPSMG0501::FecharRegistro()
{
    AdicionarCampoInteiro(FCountRegArq, 8, "NumeroRegistro");
    AdicionarFimLinha();
}

void TKalvoDPGerarArqRPSMG0501::GerarCabecalho()
{
    // The header is record 1; each later record increments the counter before it is started, so
    // the numbering has no gaps.
    FCountRegArq = 1;
    curCFGESCRITORIO()->First();
    const QString im = PegarInscrMunicPrestador();
    const QString situacao = [this] {
        TnClientDataSet *c = curSERVICONOTACOMPLEM();
        // The office's tax situation is read from the first complement row. Moving the cursor does
        // no harm here, as GerarRPSsDoLote locates the right row for each invoice later.
        c->First();
        return Complem("SITUACAOTRIBUTARIAIPM");
    }();
    QDate inicial, final;
    PegarDatasInicialFinalNF(inicial, final);
    // From here on the provider's fields come from the last invoice row, not the first. The
    // inscription is kept in the member because the file name needs it too.
    curCFGESCRITORIO()->Last();
    FInscrFederalEscrit = Nutil::LimparStrToInteger(Nota("INSCRFEDERAL"));
    IniciarRegistro(399, L("registro 1"));
    AdicionarCampoNumerico(L("1"), 1, "TipoRegistro");
    AdicionarCampoNumerico(L("107"), 3, "Versao");
    AdicionarCampoTexto(im, 26, "InscrMunicPrestador");
    // The provider's own inscription type, beside the provider's CNPJ.
    AdicionarCampoNumerico(Nota("TIPOINSCRESCRIT"), 1, "TipoInscricaoPrestador");
    AdicionarCampoTexto(FInscrFederalEscrit, 14, "CpfCnpjPrestador");
    AdicionarCampoNumerico(situacao, 1, "SituacaoTributaria");
    AdicionarData(kData, inicial, "DataInicio");
    AdicionarData(kData, final, "DataFim");
    AdicionarCampoInteiro(curCFGESCRITORIO()->RecordCount(), 5, "QtdeNotas");
    AdicionarCampoTexto(QString(), 324, "Brancos");
    FecharRegistro();
}

void TKalvoDPGerarArqRPSMG0501::GerarRPS()
{
    const int numero = Nota("NUMERONS").toInt();
    const QString situacao = PegarSituacaoMG0501();
    // Both letters write zero for the service value and the item values. `cancelada` is kept apart
    // because nature 4 also gives "C": such an invoice has no values, yet its cancellation date
    // stays blank.
    const bool semValor = situacao == L("C") || situacao == L("E");
    const bool cancelada = Int(Nota("OPERACAO")) != 0;

    ++FCountRegArq;
    // The other fields take 385 of the 399 positions, which leaves 14 for the date and time.
    IniciarRegistro(399, L("registro 2"));
    AdicionarCampoInteiro(2, 1, "TipoRegistro");
    AdicionarCampoInteiro(numero, 20, "NumeroNota");
    AdicionarDataHora(NotaDataHora("DATAEMISSAONS"), "DataHoraEmissao");
    AdicionarCampoTexto(NotaValor("VALORISSRETIDO") > Decimal() ? L("R") : L("N"), 1, "IssRetido");
    AdicionarCampoTexto(situacao, 1, "Situacao");
    AdicionarCampoTexto(cancelada ? NotaData("DATAEMISSAONS").toString(kData) : QString(), 8, "DataCancelamento");
    AdicionarCampoInteiro(3143401, 7, "Municipio");
    AdicionarCampoValor(15, 2, semValor ? Decimal() : PegarValorServicos(), "ValorServicos");
    AdicionarCampoValor(15, 2, PegarValorDeducoesMG0501(), "ValorDeducoes");
    for (auto [coluna, campo] : {std::pair{"VALORPIS", "ValorPis"},
                                 {"VALORCOFINS", "ValorCofins"},
                                 {"VALORINSS", "ValorInss"},
                                 {"VALORIRRF", "ValorIrrf"},
                                 {"VALORCSLL", "ValorCsll"},
                                 {"VALORISS", "ValorIss"}})
        AdicionarCampoValor(15, 2, NotaValor(coluna), campo);
    AdicionarCampoTexto(L("M"), 1, "Constante");
    AdicionarCampoNumerico(Complem("NUMERORPSSUBSTITUIDO"), 20, "RpsSubstituido");
    AdicionarCampoValor(15, 2, NotaValor("VALORBONIF"), "ValorBonificacao");
    AdicionarCampoTexto(QString(), 183, "Brancos");
    FecharRegistro();

    const QString documento = PegarDocumentoTomador();
    // The document type is told by length: 11 digits, the size of a CPF, give 1 and any other
    // length gives 2.
    const QString digitos = Nutil::LimparStrToInteger(documento);
    ++FCountRegArq;
    IniciarRegistro(399, L("registro 3"));
    AdicionarCampoInteiro(3, 1, "TipoRegistro");
    AdicionarCampoInteiro(numero, 20, "NumeroNota");
    AdicionarCampoInteiro(digitos.size() == 11 ? 1 : 2, 1, "TipoDocumentoTomador");
    AdicionarCampoTexto(digitos, 14, "CpfCnpjTomador");
    AdicionarCampoTexto(Nota("TOMADOR_RAZAO"), 50, "NomeRazaoSocialTomador");
    AdicionarCampoTexto(Nota("TOMADOR_FANTASIA"), 50, "NomeFantasiaTomador");
    AdicionarCampoTexto(Nota("LOGRADCLIENTE"), 3, "TipoEnderTomador");
    AdicionarCampoTexto(Nota("ENDERECOCLIENTE"), 50, "EnderTomador");
    AdicionarCampoTexto(Nota("NUMENDERCLIENTE"), 10, "NroEnderTomador");
    AdicionarCampoTexto(Nota("COMPLENDERCLIENTE"), 20, "ComplemEnderTomador");
    AdicionarCampoTexto(Nota("BAIRROENDERCLIENTE"), 30, "BairroTomador");
    AdicionarCampoTexto(Nota("NOMEMUNIC"), 50, "CidadeTomador");
    AdicionarCampoTexto(Nota("SIGLAESTADO"), 2, "UFTomador");
    AdicionarCampoTexto(Nutil::LimparStrToInteger(Nota("CEPENDERCLIENTE"), L("0")), 8, "CepTomador");
    AdicionarCampoTexto(PegarEmailTomadorUnico(), 60, "EmailTomador");
    AdicionarCampoTexto(QString(), 22, "Brancos");
    FecharRegistro();

    // The invoice's observation and the run's, empty ones left out (no "|" before a lone observation).
    QStringList observacoes;
    for (const QString &o : {Nota("OBSERVNOTA"), FParObservacao})
        if (!o.trimmed().isEmpty())
            observacoes << o;
    // Each wrapped line becomes a registro 4 of its own. A text without words gives no line, and
    // so no registro 4 at all.
    for (const QString &linha : QuebrarLinhas(nRegrasRps::IntercalarStringsComSeparador(observacoes, L("|")), 255)) {
        ++FCountRegArq;
        IniciarRegistro(399, L("registro 4"));
        AdicionarCampoInteiro(4, 1, "TipoRegistro");
        AdicionarCampoInteiro(numero, 20, "NumeroNota");
        AdicionarCampoTexto(linha, 255, "Observacao");
        AdicionarCampoTexto(QString(), 115, "Brancos");
        FecharRegistro();
    }

    // Service code, rate and taxation code are found once per invoice and repeated on each of its
    // item records, so a missing municipal code is reported once and not per item.
    const QString municipal = Nutil::LimparStrToInteger(PegarCodigoMunicipalRequerido(false));
    const Decimal aliquota = PegarAliquota();
    const QString tributacao = PegarCodigoTributacaoMG0501();
    TnClientDataSet *itens = curSERVICONOTAITEM();
    for (itens->First(); !itens->Eof(); itens->Next()) {
        // Items whose type is zero, negative or not a number, such as the type -2 that
        // PegarValorServicos may add, get no record of their own.
        if (Int(Item("TIPOSERVICO")) <= 0)
            continue;
        // A default description set for the office replaces the text of each item; otherwise the
        // item's description and its observation are joined.
        const QString descricao = FCfgEscritorio.DescrPadraoServicos.isEmpty()
                                      ? Item("DESCRSERVICOESCRIT") + L(" ") + Item("OBSSERVNOTAITEM")
                                      : FCfgEscritorio.DescrPadraoServicos;
        ++FCountRegArq;
        IniciarRegistro(399, L("registro 5"));
        AdicionarCampoInteiro(5, 1, "TipoRegistro");
        AdicionarCampoInteiro(numero, 20, "NumeroNota");
        AdicionarCampoTexto(municipal, 4, "CodigoServico");
        AdicionarCampoTexto(tributacao, 20, "CodigoTributacao");
        AdicionarCampoValor(15, 2, semValor ? Decimal() : ItemValor("VALORTOTALSERVNOTAITEM"), "ValorItem");
        AdicionarCampoValor(15, 2, Decimal(), "Zeros");
        AdicionarCampoValor(4, 2, aliquota, "Aliquota");
        AdicionarCampoTexto(QString(), 20, "Brancos");
        AdicionarCampoValor(8, 2, ItemValor("QTDADESERVNOTAITEM"), "Quantidade");
        AdicionarCampoTexto(descricao, 255, "Descricao");
        AdicionarCampoTexto(QString(), 29, "Brancos");
        FecharRegistro();
    }
}

void TKalvoDPGerarArqRPSMG0501::GerarRodape()
{
    // Counted before being closed like the others, so the number on the trailer is also the total
    // of records in the file, header included.
    ++FCountRegArq;
    IniciarRegistro(399, L("registro 6"));
    AdicionarCampoInteiro(6, 1, "TipoRegistro");
    AdicionarCampoTexto(QString(), 390, "Brancos");
    FecharRegistro();
}

void TKalvoDPGerarArqRPSPE0132::GerarPrincAction(TnActionList &list, int host)
{
    // The class name is plain text that the compiler doesn't check, so renaming the class means
    // changing it here as well; the same holds for the three layouts below.
    AcaoGerarRpsTxt(list, host, L("TKalvoDPGerarArqRPSPE0132"));
}

KALVO_REGISTER_CLASS(TKalvoDPGerarArqRPSPE0132);
void TKalvoDPGerarArqRPSSP0529::GerarPrincAction(TnActionList &list, int host)
{
    AcaoGerarRpsTxt(list, host, L("TKalvoDPGerarArqRPSSP0529"));
}

KALVO_REGISTER_CLASS(TKalvoDPGerarArqRPSSP0529);
void TKalvoDPGerarArqRPSSmarapd::GerarPrincAction(TnActionList &list, int host)
{
    AcaoGerarRpsTxt(list, host, L("TKalvoDPGerarArqRPSSmarapd"));
}

KALVO_REGISTER_CLASS(TKalvoDPGerarArqRPSSmarapd);
void TKalvoDPGerarArqRPSMG0501::GerarPrincAction(TnActionList &list, int host)
{
    AcaoGerarRpsTxt(list, host, L("TKalvoDPGerarArqRPSMG0501"));
}

KALVO_REGISTER_CLASS(TKalvoDPGerarArqRPSMG0501);
