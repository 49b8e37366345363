// The fixed-width text RPS base: the run, the base's own records and the field rules the text layouts share.
#include "billing/nfse/cities_own/KalvoDPGerarArqRPSTxt.h"

#include "framework/core/Action.h"
#include "framework/core/Encoding.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Fields.h"
#include "framework/files/ArquivoPrivado.h"

#include <QSaveFile>

namespace
{
// Reads a text column of the row the dataset stands on. A null dataset, an empty one, an unknown
// column and a null value all give an empty string, so callers need a single isEmpty test.
QString Coluna(TnClientDataSet *ds, const char *coluna)
{
    TnField *f = ds && !ds->IsEmpty() ? ds->FindField(L(coluna)) : nullptr;
    return f && !f->IsNull() ? f->AsString() : QString();
}
} // namespace

// A field problem found by the line writer takes the same reporting path as the field rules below.
// The lambda captures this, so FLinha must not outlive the object.
TKalvoDPGerarArqRPSTxt::TKalvoDPGerarArqRPSTxt()
    : FLinha([this](const QString &problema) { RelatarProblemaGeracaoRPS(problema, true); })
{
}

// Adds nothing when nRamoAtende refuses the host. The layouts share the caption and settings and
// differ by `classe` alone.
void TKalvoDPGerarArqRPSTxt::AcaoGerarRpsTxt(TnActionList &list, int host, const QString &classe)
{
    if (!nRamoAtende({7}, host))
        return;
    TnAction *a = nNovaActionClasse(list, classe, L("110 Arquivos"), L("Gerar RPS NFSe TXT"), 15);
    a->SetSeparador(true);
    a->SetVerificaSelecao(TnDMPowerParam::PegarVerificaSelecao());
    a->SetCriarMenu(false);
}

void TKalvoDPGerarArqRPSTxt::GerarPrincAction(TnActionList &list, int host)
{
    AcaoGerarRpsTxt(list, host, L("TKalvoDPGerarArqRPSTxt"));
}

// Reads the complement row the cursor stands on. During the run that is the row GerarRPSsDoLote
// located for the current invoice, so a Locate or First elsewhere changes the answer.
QString TKalvoDPGerarArqRPSTxt::Complem(const char *coluna) const
{
    return Coluna(curSERVICONOTACOMPLEM(), coluna);
}

QString TKalvoDPGerarArqRPSTxt::Item(const char *coluna) const
{
    return Coluna(curSERVICONOTAITEM(), coluna);
}

Decimal TKalvoDPGerarArqRPSTxt::ItemValor(const char *coluna) const
{
    TnClientDataSet *ds = curSERVICONOTAITEM();
    TnField *f = ds && !ds->IsEmpty() ? ds->FindField(L(coluna)) : nullptr;
    return f && !f->IsNull() ? f->AsDecimal() : Decimal();
}

// A null or unknown column gives an invalid QDate, which callers can test with isValid.
QDate TKalvoDPGerarArqRPSTxt::NotaData(const char *coluna) const
{
    TnField *f = curCFGESCRITORIO()->FindField(L(coluna));
    return f && !f->IsNull() ? f->AsDateTime().date() : QDate();
}

QDateTime TKalvoDPGerarArqRPSTxt::NotaDataHora(const char *coluna) const
{
    TnField *f = curCFGESCRITORIO()->FindField(L(coluna));
    return f && !f->IsNull() ? f->AsDateTime() : QDateTime();
}

// Clearing the flag here, and not in ExecutarPasso, is what lets several passes of one run share a
// single report of the invoices left out.
void TKalvoDPGerarArqRPSTxt::Executar()
{
    FForaDoLoteRelatado = false;
    ExecutarPasso();
}

void TKalvoDPGerarArqRPSTxt::ExecutarPasso()
{
    TKalvoGerarArqRPS::Executar();
    ValidarCarregarParametros();
    InicializarVariaveis();
    AbrirCurCfgEscritorio();
    // The invoices the read model cannot carry are named with their reason once per run, and keep the run from
    // writing a file in every pass.
    int notas = curCFGESCRITORIO()->RecordCount();
    if (!FForaDoLoteRelatado) {
        // The first pass takes its invoice count from the report; later passes keep the record
        // count read above.
        notas = RelatarNotasForaDoLote(true);
        FForaDoLoteComErro = FOcorreramErros;
        FForaDoLoteRelatado = true;
    } else if (FForaDoLoteComErro) {
        // InicializarVariaveis has just cleared FOcorreramErros, so the error found in the first
        // pass is raised again. Without this a second pass would write its file.
        FOcorreramErros = true;
    }
    FExistemRPS = notas > 0;
    if (FExistemRPS) {
        CarregarCfgEscritorio();
        FSomarDescontos = FCfgEscritorio.SomarTroco;
        FDeduzirRessarcimentos = FCfgEscritorio.DeduzirRessarcimentos;
        AbrirCurServicoNotaComplem();
        GerarConteudoLote();
    }
    FinalizarGeracaoLote();
}

// Runs at the start of each pass: FLote, the totals and the RPS count must restart, or a second
// file would carry the first one's records. An override that changes the version or inscription
// width has to do so after calling this base method.
void TKalvoDPGerarArqRPSTxt::InicializarVariaveis()
{
    FNumeroLote = QString::number(FParLote);
    FOcorreramErros = false;
    FQtdeRPSGerados = 0;
    FValorTotalCofins = FValorTotalCsll = FValorTotalInss = FValorTotalIrpj = FValorTotalPis = Decimal();
    FValorTotalDeducoes = FValorTotalServicos = Decimal();
    FVersaoArquivo = L("2");
    FTamInscrMunicPrestador = 15;
    FLote.clear();
}

void TKalvoDPGerarArqRPSTxt::GerarConteudoLote()
{
    GerarCabecalho();
    GerarRPSsDoLote();
    GerarRodape();
}

void TKalvoDPGerarArqRPSTxt::GerarRPSsDoLote()
{
    TnClientDataSet *notas = curCFGESCRITORIO();
    for (notas->First(); !notas->Eof(); notas->Next()) {
        if (!DeveIncluirRPS())
            continue;
        // The items are opened before the tests because an empty item set is itself a reason to
        // skip, and GerarRPS reads them afterwards.
        AbrirCurServicoNotaItem(Nota("CODIGOESCRIT").toInt(), Nota("SERIENS"), Nota("NUMERONS").toInt());
        // A cancelled invoice keeps its items: its flag is what tells.
        const bool cancelada = Nota("OPERACAO").trimmed().toInt() != 0;
        if (curSERVICONOTAITEM()->IsEmpty() || (cancelada && !IncluiNotaCancelada())) {
            RelatarRpsFora(TnRpsFora::Cancelado, L("Não foi possível incluir o RPS no lote pois já está cancelado."));
            continue;
        }
        // Locate also positions the complement dataset, opened once per pass, on this invoice.
        // Complem depends on that, so GerarRPS must come after it.
        if (!curSERVICONOTACOMPLEM()->Locate(L("SERIENS;NUMERONS"), {Nota("SERIENS"), Nota("NUMERONS").toInt()})) {
            RelatarRpsFora(TnRpsFora::SemComplemento,
                           L("RPS não foi incluído no lote pois não possui complemento cadastrado."));
            continue;
        }
        GerarRPS();
        // Counted after GerarRPS, so while a record is being built the counter holds the RPS
        // already written: 0 for the first, 1 for the second.
        ++FQtdeRPSGerados;
    }
}

QString TKalvoDPGerarArqRPSTxt::PegarNomeArquivoLote()
{
    return FParPath + L("Lote_RPS_") + QString::number(FParLote) + L(".txt");
}

void TKalvoDPGerarArqRPSTxt::GravarArquivoTexto(const QString &texto, const QString &nome)
{
    // A control character kept from old data takes a space, so every field keeps its position.
    const QByteArray bytes = ParaWindows1252(Nutil::SemControles(texto), nome);
    Narquivo::GravarArquivoPrivado(nome, bytes);
}

QString TKalvoDPGerarArqRPSTxt::GravarArquivoLote()
{
    const QString nome = PegarNomeArquivoLote();
    GravarArquivoTexto(FLote, nome);
    return nome;
}

// The checks go from the widest cause to the narrowest: no invoices, no RPS written, then errors.
// All three return before a lot number is reserved, so a failed run uses none up.
void TKalvoDPGerarArqRPSTxt::FinalizarGeracaoLote()
{
    if (!FExistemRPS) {
        MsgTree(tmAviso, MotivoFaixaSemNotas());
        return;
    }
    if (FQtdeRPSGerados == 0) {
        MsgTree(tmAviso, MotivoNenhumRps());
        MsgTree(tmAviso, L("Lote RPS não gerado."));
        return;
    }
    if (FOcorreramErros) {
        MsgTree(tmAviso, L("Lote RPS não gerado."));
        return;
    }
    // The number is held under the lot protocols' key while the file is written; one another user took moves the
    // file to the next free number.
    const int lote = ReservarNumeroLote();
    if (lote != FParLote) {
        // FParLote must change before the file is written, since the file name is built from it.
        // If lot 12 is taken and 13 is reserved, the base writes Lote_RPS_13.txt.
        FParLote = lote;
        Param(L("pLote")).SetAsInteger(lote);
    }
    try {
        const QString nome = GravarArquivoLote();
        MsgTree(tmInformacao, L("Arquivo gerado com sucesso em ") + nome);
        // Reached after the file is written; an exception while writing skips both the increment
        // and the confirmation.
        IncrementarNumeroLote();
        // A file the office uploads is never protocolled: its number is used once the file is written.
        ConfirmarNumeroLoteSemEnvio();
    } catch (...) {
        // The reservation is released on failure too, then the exception goes on to the caller.
        LiberarReservaLote(lote);
        throw;
    }
    LiberarReservaLote(lote);
}

// ---- field rules ------------------------------------------------------------------------------------------------

QString TKalvoDPGerarArqRPSTxt::PegarNumeroRPS()
{
    // The number of the substituted RPS, when the complement has one, takes precedence over the
    // invoice's own number.
    const QString s = Complem("NUMERORPSSUBSTITUIDO").trimmed();
    return s.isEmpty() ? Nota("NUMERONS") : s;
}

QString TKalvoDPGerarArqRPSTxt::PegarSerieRPS()
{
    const QString s = Complem("SERIERPSSUBSTITUIDO");
    return s.isEmpty() ? FParSerieNF : s;
}

// Tells the user directly and raises the error flag itself, as the problem belongs to the office
// and not to one invoice. It still returns "0", so the run goes on and can report further problems
// before FinalizarGeracaoLote refuses the file.
QString TKalvoDPGerarArqRPSTxt::PegarInscrMunicPrestador()
{
    const QString im = Nutil::LimparStrToInteger(Nota("INSCRMUNICESTAB"), L("0"));
    if (im == L("0")) {
        MsgTree(tmAviso, L("Prestador dos serviços não possui INSCRIÇÃO MUNICIPAL."));
        FOcorreramErros = true;
    }
    return im;
}

// The taker's municipal inscription is given only when taker and office have the same municipality
// code; otherwise, or when the taker's code is empty, the answer is "0".
QString TKalvoDPGerarArqRPSTxt::PegarInscrMunicTomador()
{
    if (Nota("CODIGOMUNICRAIS").isEmpty() || Nota("CODIGOMUNICRAIS") != Nota("CODIGORAISESCRIT"))
        return L("0");
    return Nutil::LimparStrToAlphaNumeric(Nota("INSCRMUNIC"), L("0"));
}

QString TKalvoDPGerarArqRPSTxt::PegarInscrEstadTomador()
{
    return Nutil::LimparStrToAlphaNumeric(Nota("INSCRESTADTOMADOR"), L("0"));
}

QString TKalvoDPGerarArqRPSTxt::PegarCepTomador()
{
    return Nutil::LimparStrToAlphaNumeric(Nota("CEPENDERCLIENTE"), L("0"));
}

// The 0 returned for a missing code is a placeholder that lets the record be finished; the
// reported error is what keeps the file from being written.
int TKalvoDPGerarArqRPSTxt::PegarCodigoCnae()
{
    const QString c = Complem("CODIGOCNAESERVICO").trimmed();
    if (c.isEmpty()) {
        RelatarProblemaGeracaoRPS(L("Complemento do RPS não possui CÓDIGO CNAE cadastrado."), true);
        return 0;
    }
    return Nutil::LimparStrToInteger(c, L("0")).toInt();
}

bool TKalvoDPGerarArqRPSTxt::TemIssRetido()
{
    return ItemValor("VALORISSRETIDO") > Decimal();
}

bool TKalvoDPGerarArqRPSTxt::TomadorEhDoBrasil()
{
    return Nota("ESTADOBRASIL").trimmed() == L("1");
}

// With both options on, a gross value of 1000, a type 2 total of 100 and a type -2 total of 20
// give 1000 - 100 + 20 = 920. With both off the gross value is returned unchanged.
Decimal TKalvoDPGerarArqRPSTxt::PegarValorServicos()
{
    Decimal v = NotaValor("VALORBRUTO");
    if (FCfgEscritorio.DeduzirRessarcimentos)
        v -= CalcularTotalServicosPorTipo(2);
    if (FCfgEscritorio.SomarTroco)
        v += CalcularTotalServicosPorTipo(-2);
    return v;
}

QString TKalvoDPGerarArqRPSTxt::PegarDocumentoTomador()
{
    return PegarInscrFederalTomador();
}

// The country is tested first, so a taker abroad gets "3" whatever inscription type is stored and
// raises no error.
QString TKalvoDPGerarArqRPSTxt::PegarIndicadorCpfCnpjTomador()
{
    if (!TomadorEhDoBrasil())
        return L("3");
    const QString t = Nota("TIPOINSCR").trimmed();
    if (t != L("1") && t != L("2"))
        RelatarProblemaGeracaoRPS(L("Tipo Inscrição Federal do tomador é inválida."), true);
    return t;
}

// Reports the problem and still returns the empty code, so the caller completes the record and the
// remaining invoices are checked in the same run.
QString TKalvoDPGerarArqRPSTxt::PegarCodigoMunicipalRequerido(bool formatar)
{
    const QString c = PegarCodigoMunicipal(formatar);
    if (c.trimmed().isEmpty())
        RelatarProblemaGeracaoRPS(L("Nenhum serviço da nota possui código municipal, nem a exceção de ISS do "
                                    "cliente: informe o código municipal do serviço."),
                                  true);
    return c;
}

// The stored number is an index into the letters: "2" gives "F". Empty, non-numeric or
// out-of-range content gives "T".
QString TKalvoDPGerarArqRPSTxt::PegarSituacaoRpsLetra()
{
    static const char *letras[] = {"T", "I", "F", "C", "J"};
    bool ok = false;
    const int s = Complem("SITUACAOTRIBUTARIAIPM").trimmed().toInt(&ok);
    return ok && s >= 0 && s < 5 ? L(letras[s]) : L("T");
}

// ---- the base's records -----------------------------------------------------------------------------------------

void TKalvoDPGerarArqRPSTxt::GerarCabecalho()
{
    // The provider's fields come from the current row, so the cursor must stand on an invoice;
    // GerarRPSsDoLote rewinds for itself afterwards.
    curCFGESCRITORIO()->First();
    QDate inicial, final;
    PegarDatasInicialFinalNF(inicial, final);
    // The width is 1 + 3 + 8 + 8 = 20 plus the inscription: 35 with the default 15, 28 in a layout
    // that sets 8. Changing a field here means changing the 20.
    IniciarRegistro(20 + FTamInscrMunicPrestador, L("cabeçalho"));
    AdicionarCampoNumerico(L("1"), 1, "TipoRegistro");
    AdicionarCampoNumerico(FVersaoArquivo, 3, "VersaoArquivo");
    AdicionarCampoNumerico(PegarInscrMunicPrestador(), FTamInscrMunicPrestador, "InscrMunicPrestador");
    AdicionarData(L("yyyyMMdd"), inicial, "DataInicio");
    AdicionarData(L("yyyyMMdd"), final, "DataFim");
    AdicionarFimLinha();
}

void TKalvoDPGerarArqRPSTxt::GerarRPS()
{
    const bool retido = TemIssRetido();
    const QString indicador = PegarIndicadorCpfCnpjTomador();
    const QString tipoLograd = PegarTipoLogradouro(Nota("LOGRADCLIENTE"));
    const Decimal servicos = PegarValorServicos();
    QString discriminacao = MontarDiscriminacao();
    // A carriage return inside the description becomes a visible separator, so it can't break the
    // record.
    discriminacao.replace(u'\r', u'|');
    const QString situacao = PegarSituacaoRpsLetra();
    const int cnae = PegarCodigoCnae();
    // These sums feed the trailer and use the same values as the detail fields below, so both must
    // change together.
    FValorTotalServicos += servicos;
    FValorTotalCofins += NotaValor("VALORCOFINS");
    FValorTotalCsll += NotaValor("VALORCSLL");
    FValorTotalInss += NotaValor("VALORINSS");
    FValorTotalIrpj += NotaValor("VALORIRRF");
    FValorTotalPis += NotaValor("VALORPIS");

    // The field widths below add up to 4695, the last 4000 being the description. A changed width
    // must be matched here.
    IniciarRegistro(4695, L("registro 2"));
    AdicionarCampoNumerico(L("2"), 1, "TipoRegistro");
    AdicionarCampoNumerico(L("0"), 1, "TipoRps");
    AdicionarCampoTexto(PegarSerieRPS(), 5, "SerieRps");
    AdicionarCampoNumerico(PegarNumeroRPS(), 15, "NroRps");
    AdicionarData(L("yyyyMMdd"), NotaData("DATAEMISSAONS"), "DataEmissaoRps");
    AdicionarCampoTexto(situacao, 1, "SituacaoRps");
    AdicionarCampoValor(15, 2, servicos, "ValorServicos");
    AdicionarCampoValor(15, 2, Decimal(), "ValorDeducoes");
    AdicionarCampoInteiro(cnae, 8, "CodigoServPrestado");
    AdicionarCampoValor(5, 2, PegarAliquota(), "Aliquota");
    AdicionarCampoNumerico(retido ? L("1") : L("0"), 1, "IssRetido");
    AdicionarCampoNumerico(indicador, 1, "IndicadorCpfCnpjTomador");
    AdicionarCampoNumerico(PegarDocumentoTomador(), 14, "CpfCnpjTomador");
    AdicionarCampoNumerico(PegarInscrMunicTomador(), 15, "InscrMunicTomador");
    AdicionarCampoNumerico(PegarInscrEstadTomador(), 15, "InscEstadTomador");
    AdicionarCampoTexto(Nota("TOMADOR_RAZAO"), 115, "NomeRazaoSocialTomador");
    AdicionarCampoTexto(tipoLograd, 3, "TipoEnderTomador");
    AdicionarCampoTexto(Nota("ENDERECOCLIENTE"), 100, "EnderTomador");
    AdicionarCampoTexto(Nota("NUMENDERCLIENTE"), 10, "NroEnderTomador");
    AdicionarCampoTexto(Nota("COMPLENDERCLIENTE"), 60, "ComplemEnderTomador");
    AdicionarCampoTexto(Nota("BAIRROENDERCLIENTE"), 72, "BairroTomador");
    AdicionarCampoTexto(Nota("NOMEMUNIC"), 50, "CidadeTomador");
    AdicionarCampoTexto(Nota("SIGLAESTADO"), 2, "UFTomador");
    AdicionarCampoNumerico(PegarCepTomador(), 8, "CepTomador");
    AdicionarCampoTexto(PegarEmailTomadorUnico(), 80, "EmailTomador");
    AdicionarCampoValor(15, 2, NotaValor("VALORCOFINS"), "ValorCofins");
    AdicionarCampoValor(15, 2, NotaValor("VALORCSLL"), "ValorCsll");
    AdicionarCampoValor(15, 2, NotaValor("VALORINSS"), "ValorInss");
    AdicionarCampoValor(15, 2, NotaValor("VALORIRRF"), "ValorIrpj");
    AdicionarCampoValor(15, 2, NotaValor("VALORPIS"), "ValorPis");
    AdicionarCampoTexto(discriminacao, 4000, "DiscriminacaoServicos");
    AdicionarFimLinha();
}

void TKalvoDPGerarArqRPSTxt::GerarRodape()
{
    // 1 + 7 + seven totals of 15 = 113. The base's detail writes zero deductions and adds none, so
    // the deductions total keeps its initial zero.
    IniciarRegistro(113, L("rodapé"));
    AdicionarCampoNumerico(L("9"), 1, "TipoRegistro");
    AdicionarCampoInteiro(FQtdeRPSGerados, 7, "QtdeRPS");
    AdicionarCampoValor(15, 2, FValorTotalServicos, "ValorTotalServicos");
    AdicionarCampoValor(15, 2, FValorTotalDeducoes, "ValorTotalDeducoes");
    AdicionarCampoValor(15, 2, FValorTotalCofins, "ValorTotalCofins");
    AdicionarCampoValor(15, 2, FValorTotalCsll, "ValorTotalCsll");
    AdicionarCampoValor(15, 2, FValorTotalInss, "ValorTotalInss");
    AdicionarCampoValor(15, 2, FValorTotalIrpj, "ValorTotalIrpj");
    AdicionarCampoValor(15, 2, FValorTotalPis, "ValorTotalPis");
    AdicionarFimLinha();
}

KALVO_REGISTER_CLASS(TKalvoDPGerarArqRPSTxt);
