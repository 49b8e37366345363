// NFS-e system 21 (SP0563): layouts 1 and 2 of the city's RPS text file.
#include "billing/nfse/cities_own/KalvoDPGerarArqRPSSP0563.h"

#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"

#include <utility>

// Runs the range twice with the same object. The base class makes the layout 1 pass, then the flag
// is turned and ExecutarPasso makes the layout 2 pass. FinalizarGeracaoLote closes both and writes
// the files only at the end of the second.
void TKalvoDPGerarArqRPSSP0563::Executar()
{
    // The flags are members and would otherwise keep the values of an earlier run; FVersao2 in
    // particular ends each run as true.
    FVersao2 = false;
    FGerouLoteVersao1 = FGerouLoteVersao2 = false;
    TKalvoDPGerarArqRPSTxt::Executar();
    // The end of the first pass has moved the lot number on, and the second pass has to start from
    // the new one: with lot 10 for layout 1, layout 2 gets 11.
    Param(L("pLote")).SetAsString(FNumeroLote);
    // Has to be set before the second pass starts, because the choice of invoices, the header, the
    // record and the closing all depend on it.
    FVersao2 = true;
    ExecutarPasso();
}

// Includes an invoice when its side of the start date matches the running pass. The start day
// itself belongs to layout 2, and each invoice matches exactly one of the two passes, so none is
// written twice or lost between them.
bool TKalvoDPGerarArqRPSSP0563::DeveIncluirRPS()
{
    const bool depois = NotaData("DATAEMISSAONS") >= InicioLayout2();
    return FVersao2 == depois;
}

// The check applies to clients in Brazil only, since a foreign document has no CPF or CNPJ digits
// to verify. The message shows the document as registered, while the file receives the cleaned
// text.
QString TKalvoDPGerarArqRPSSP0563::PegarDocumentoTomador()
{
    const QString doc = Nota("TOMADOR_DOC");
    const QString limpo = Nutil::LimparStrToAlphaNumeric(doc, L("0"));
    if (TomadorEhDoBrasil() && !Nutil::ValidarInscrFederal(limpo))
        RelatarProblemaGeracaoRPS(L("Cliente ") + Nota("CODIGOCLIENTE") + L(" com CPF/CNPJ inválido:") + doc, true);
    return limpo;
}

// The declared length is the sum of the field widths: 1 + 3 + 8 + 8 + 8 = 28. A field added or
// resized here has to change that number too.
void TKalvoDPGerarArqRPSSP0563::GerarCabecalho()
{
    // The provider's registration is read from the current record, so the cursor is put on an
    // invoice first.
    curCFGESCRITORIO()->First();
    const QString im = PegarInscrMunicPrestador();
    QDate inicial, final;
    PegarDatasInicialFinalNF(inicial, final);
    IniciarRegistro(28, L("cabeçalho"));
    AdicionarCampoNumerico(L("1"), 1, "TipoRegistro");
    AdicionarCampoNumerico(FVersao2 ? L("2") : L("1"), 3, "VersaoArquivo");
    AdicionarCampoNumerico(im, 8, "InscrMunicPrestador");
    AdicionarData(L("yyyyMMdd"), inicial, "DataInicio");
    AdicionarData(L("yyyyMMdd"), final, "DataFim");
    AdicionarFimLinha();
}

// Both layouts share the fields up to the e-mail and the closing description; layout 2 puts its
// own block between them. The widths add up to 1440 for layout 1, and the block adds 346, which
// gives the 1786 of layout 2. A changed width has to be matched in IniciarRegistro.
void TKalvoDPGerarArqRPSSP0563::GerarRPS()
{
    const bool retido = TemIssRetido();
    const QString indicador = PegarIndicadorCpfCnpjTomador();
    const QString inscrMunic = PegarInscrMunicTomador();
    const QString tipoLograd = PegarTipoLogradouro(Nota("LOGRADCLIENTE"));
    const Decimal servicos = PegarValorServicos();
    const QString cep = PegarCepTomador();
    QString discriminacao = MontarDiscriminacao();
    // A carriage return inside the description would split the record, which has to stay on a
    // single line.
    discriminacao.replace(u'\r', u'|');
    const QString inscrEstad = PegarInscrEstadTomador();
    // Layout 2 takes the stored code as it is. Layout 1 turns the numbers 0 to 5 into a letter by
    // position, so 2 gives "F"; an empty, non-numeric or out-of-range code gives "T".
    const QString situacao = FVersao2 ? Complem("SITUACAOTRIBUTARIAIPM").trimmed() : [this] {
        static const char *letras[] = {"T", "I", "F", "C", "J", "E"};
        bool ok = false;
        const int s = Complem("SITUACAOTRIBUTARIAIPM").trimmed().toInt(&ok);
        return ok && s >= 0 && s < 6 ? L(letras[s]) : L("T");
    }();
    // The field is numeric and five wide, so the dots are taken out: "17.06" becomes "1706".
    const QString servico = PegarCodigoMunicipalRequerido(false).remove(u'.');
    // Adds to the total that GerarRodape writes, so it must run once for each record.
    FValorTotalServicos += servicos;

    IniciarRegistro(FVersao2 ? 1786 : 1440, FVersao2 ? L("registro 6") : L("registro 2"));
    AdicionarCampoNumerico(FVersao2 ? L("6") : L("2"), 1, "TipoRegistro");
    AdicionarCampoTexto(L("RPS"), 5, "TipoRps");
    AdicionarCampoTexto(PegarSerieRPS(), 5, "SerieRps");
    AdicionarCampoNumerico(PegarNumeroRPS(), 12, "NroRps");
    AdicionarData(L("yyyyMMdd"), NotaData("DATAEMISSAONS"), "DataEmissaoRps");
    AdicionarCampoTexto(situacao, 1, "SituacaoRps");
    AdicionarCampoValor(15, 2, servicos, "ValorServicos");
    AdicionarCampoValor(15, 2, Decimal(), "ValorDeducoes");
    AdicionarCampoNumerico(servico, 5, "CodigoServPrestado");
    AdicionarCampoValor(4, 2, PegarAliquota(), "Aliquota");
    AdicionarCampoNumerico(retido ? L("1") : L("2"), 1, "IssRetido");
    AdicionarCampoNumerico(indicador, 1, "IndicadorCpfCnpjTomador");
    AdicionarCampoNumerico(PegarDocumentoTomador(), 14, "CpfCnpjTomador");
    AdicionarCampoNumerico(inscrMunic, 8, "InscrMunicTomador");
    AdicionarCampoTexto(inscrEstad, 12, "InscEstadTomador");
    AdicionarCampoTexto(Nota("TOMADOR_RAZAO"), 75, "NomeRazaoSocialTomador");
    AdicionarCampoTexto(tipoLograd, 3, "TipoEnderTomador");
    AdicionarCampoTexto(Nota("ENDERECOCLIENTE"), 50, "EnderTomador");
    AdicionarCampoTexto(Nota("NUMENDERCLIENTE"), 10, "NroEnderTomador");
    AdicionarCampoTexto(Nota("COMPLENDERCLIENTE"), 30, "ComplemEnderTomador");
    AdicionarCampoTexto(Nota("BAIRROENDERCLIENTE"), 30, "BairroTomador");
    AdicionarCampoTexto(Nota("NOMEMUNIC"), 50, "CidadeTomador");
    AdicionarCampoTexto(Nota("SIGLAESTADO"), 2, "UFTomador");
    AdicionarCampoNumerico(cep, 8, "CepTomador");
    AdicionarCampoTexto(PegarEmailTomadorUnico(), 75, "EmailTomador");
    if (FVersao2) {
        const Decimal pis = ItemValor("VALORPIS"), cofins = ItemValor("VALORCOFINS"), inss = ItemValor("VALORINSS"),
                      irrf = ItemValor("VALORIRRF"), csll = ItemValor("VALORCSLL");
        AdicionarCampoValor(15, 2, pis, "ValorPis");
        AdicionarCampoValor(15, 2, cofins, "ValorCofins");
        AdicionarCampoValor(15, 2, inss, "ValorInss");
        AdicionarCampoValor(15, 2, irrf, "ValorIrrf");
        AdicionarCampoValor(15, 2, csll, "ValorCsll");
        // The total of the five amounts just written; withheld ISS is not in it and is only
        // signalled by IssRetido.
        AdicionarCampoValor(15, 2, pis + cofins + inss + irrf + csll, "ValorTotalRetencoes");
        AdicionarCampoValor(5, 2, Decimal(), "Zeros");
        AdicionarCampoTexto(QString(), 10, "Brancos");
        AdicionarCampoValor(12, 2, Decimal(), "Zeros");
        AdicionarCampoValor(12, 2, Decimal(), "Zeros");
        // The semicolons on both sides make this a comparison of whole codes rather than of
        // fragments. For a code outside the list the municipality is written as 0, which keeps the
        // field in place.
        const bool outroMunicipio = L(";F;B;N;V;").contains(L(";") + situacao + L(";")) && !situacao.isEmpty();
        AdicionarCampoInteiro(outroMunicipio ? PegarCodigoMunicipioPrestacaoServico() : 0, 7,
                              "MunicipioPrestacaoServico");
        AdicionarCampoTexto(QString(), 210, "Brancos");
    }
    AdicionarCampoTexto(discriminacao, 1000, "DiscriminacaoServicos");
    AdicionarFimLinha();
}

// Comes after all the records, because it writes the count and the totals they built up. Its
// length is 1 + 7 + 15 + 15 = 38.
void TKalvoDPGerarArqRPSSP0563::GerarRodape()
{
    IniciarRegistro(38, L("rodapé"));
    AdicionarCampoNumerico(L("9"), 1, "TipoRegistro");
    AdicionarCampoInteiro(FQtdeRPSGerados, 7, "QtdeRPS");
    AdicionarCampoValor(15, 2, FValorTotalServicos, "ValorTotalServicos");
    AdicionarCampoValor(15, 2, FValorTotalDeducoes, "ValorTotalDeducoes");
    AdicionarFimLinha();
}

// Called at the end of each pass. The first time it only puts the results aside and moves the lot
// number on; the second time it joins both results, writes the files and reports which layout was
// left out.
void TKalvoDPGerarArqRPSSP0563::FinalizarGeracaoLote()
{
    if (!FVersao2) {
        // The second pass uses the same counters, text and flags again, so whatever layout 1 still
        // needs at the end has to be copied now.
        FQtdeRPSGeradosVersao1 = FQtdeRPSGerados;
        FOcorreramErrosVersao1 = FOcorreramErros;
        FNumeroLoteVersao1 = QString::number(FParLote);
        FLoteVersao1 = FLote;
        FExistemRPSLote1 = FExistemRPS;
        FGerouLoteVersao1 = FQtdeRPSGerados > 0 && !FOcorreramErros;
        // The layout's rule: the first pass's number is stored whatever the outcome (also a pass with errors).
        const bool erros = std::exchange(FOcorreramErros, false);
        // The error flag is down during this call and put back right after it, so the number
        // advances while the errors of the pass remain known.
        IncrementarNumeroLote();
        FOcorreramErros = erros;
        return;
    }
    // Decided before the counts are joined below, so that RPS of the first pass cannot make an
    // empty layout 2 look generated.
    FGerouLoteVersao2 = FExistemRPS && FQtdeRPSGerados > 0 && !FOcorreramErros;
    const int qtdeVersao2 = FQtdeRPSGerados;
    // From here the counter covers both passes: 3 in layout 1 and 2 in layout 2 make 5.
    // qtdeVersao2 keeps the second pass's own count for the last warning.
    FQtdeRPSGerados += FQtdeRPSGeradosVersao1;
    FExistemRPS = FExistemRPS && FExistemRPSLote1;
    if (!FExistemRPS) {
        MsgTree(tmAviso, MotivoFaixaSemNotas());
        return;
    }
    if (FQtdeRPSGerados == 0) {
        MsgTree(tmAviso, MotivoNenhumRps());
        MsgTree(tmAviso, L("Lote RPS não gerado."));
        return;
    }
    if (FGerouLoteVersao2) {
        const QString nome = FParPath + L("Lote_RPS_") + QString::number(FParLote) + L("_layout_2.txt");
        GravarArquivoTexto(FLote, nome);
        MsgTree(tmInformacao, L("Arquivo gerado com sucesso em ") + nome);
        // The number of a file handed to the city is used: the next run must not propose it again.
        FNumeroLote = QString::number(FParLote);
        GravaLoteBanco();
    }
    // Name and text come from the copies of the first pass, as FLote and FParLote now belong to
    // layout 2. No number is stored here because that was done when the first pass closed.
    if (FGerouLoteVersao1) {
        const QString nome = FParPath + L("Lote_RPS_") + FNumeroLoteVersao1 + L(".txt");
        GravarArquivoTexto(FLoteVersao1, nome);
        MsgTree(tmInformacao, L("Arquivo gerado com sucesso em ") + nome);
    }
    // Found RPS and nothing written is said, whichever pass failed.
    if (!FGerouLoteVersao1 && !FGerouLoteVersao2) {
        MsgTree(tmAviso, L("Lote RPS não gerado."));
        return;
    }
    // Only a pass that had RPS is reported as not generated; a layout without invoices in the
    // range is normal and stays silent.
    if (FQtdeRPSGeradosVersao1 > 0 && !FGerouLoteVersao1)
        MsgTree(tmAviso, L("Lote RPS do layout 1 não gerado."));
    if (qtdeVersao2 > 0 && !FGerouLoteVersao2)
        MsgTree(tmAviso, L("Lote RPS do layout 2 não gerado."));
}

void TKalvoDPGerarArqRPSSP0563::GerarPrincAction(TnActionList &list, int host)
{
    // The class name given as text has to match the one registered at the end of the file.
    AcaoGerarRpsTxt(list, host, L("TKalvoDPGerarArqRPSSP0563"));
}

KALVO_REGISTER_CLASS(TKalvoDPGerarArqRPSSP0563);
