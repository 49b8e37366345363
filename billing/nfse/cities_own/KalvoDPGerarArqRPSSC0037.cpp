// NFS-e system 10 (Nota Blu): the RPS record set and its file.
#include "billing/nfse/cities_own/KalvoDPGerarArqRPSSC0037.h"

#include "billing/nfse/cities_own/KalvoDPGerarArqRPSTxt.h"
#include "billing/nfse/core/KalvoRegrasCamposRps.h"
#include "framework/core/Action.h"
#include "framework/core/FormatoNumero.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Fields.h"
#include "framework/data/SQLDataSet.h"

namespace
{
// A null record set, an empty one, a missing column and a null field all give the same empty text,
// so callers can test isEmpty() without telling these cases apart.
QString Campo(TnClientDataSet *ds, const char *coluna)
{
    TnField *f = ds && !ds->IsEmpty() ? ds->FindField(L(coluna)) : nullptr;
    return f && !f->IsNull() ? f->AsString() : QString();
}

// Works like Campo, but the fallback is zero. Sums over the items can therefore add a column that
// is null without a check.
Decimal Valor(TnClientDataSet *ds, const char *coluna)
{
    TnField *f = ds && !ds->IsEmpty() ? ds->FindField(L(coluna)) : nullptr;
    return f && !f->IsNull() ? f->AsDecimal() : Decimal();
}
} // namespace

// Problems found by the line writer go through RelatarProblemaGeracaoRPS with the same arguments
// this class uses for its own field problems, so both are reported in one way.
TKalvoDPGerarArqRPSSC0037::TKalvoDPGerarArqRPSSC0037()
    : FLinha([this](const QString &problema) { RelatarProblemaGeracaoRPS(problema, true); })
{
}

void TKalvoDPGerarArqRPSSC0037::GerarPrincAction(TnActionList &list, int host)
{
    if (!nRamoAtende({7}, host))
        return;
    TnAction *a = nNovaActionClasse(list, L("TKalvoDPGerarArqRPSSC0037"), L("110 Arquivos"),
                                    L("Gerar Arquivo RPS (Nota Blu Blumenau - SC) "), 15);
    a->SetVerificaSelecao(TnDMPowerParam::PegarVerificaSelecao());
}

// The numeric text is an index into the letters: "0" gives "T", "2" gives "F" and "5" gives "J".
// Surrounding spaces are ignored. Empty text, text that is not a number and numbers outside 0 to 5
// give "@".
QString TKalvoDPGerarArqRPSSC0037::PegarSituacaoRPSLetra(const QString &situacao)
{
    static const char *letras[] = {"T", "I", "F", "C", "E", "J"};
    bool ok = false;
    const int s = situacao.trimmed().toInt(&ok);
    return ok && s >= 0 && s < 6 ? L(letras[s]) : L("@");
}

// The result must have exactly the given width, because the file is read by position. "123" in 5
// positions becomes "00123". "123456" does not fit, so the problem is reported and "00000" is
// returned, which keeps the columns after it in place.
QString TKalvoDPGerarArqRPSSC0037::FormatarNumeroZeros(const QString &texto, int largura)
{
    const QString d = Nutil::LimparStrToInteger(texto, L("0"));
    if (d.size() > largura) {
        RelatarProblemaGeracaoRPS(L("O número %1 não cabe em %2 posições.").arg(d).arg(largura), true);
        return QString(largura, u'0');
    }
    return Nutil::PreencherEsquerda(d, largura, u'0');
}

// The sign is tested after rounding to two decimals, so -0.004 counts as zero and passes, while
// -0.01 is reported and written as zeros. The digits are then padded by the text overload: 12.5 in
// 15 positions becomes "000000000001250".
QString TKalvoDPGerarArqRPSSC0037::FormatarNumeroZeros(const Decimal &valor, int largura)
{
    if (Nutil::RoundValor(valor, 2).Sign() < 0) {
        RelatarProblemaGeracaoRPS(L("O valor negativo %1 não pode ser escrito no arquivo.").arg(valor.ToString(2)),
                                  true);
        return QString(largura, u'0');
    }
    return FormatarNumeroZeros(TnLinhaTextoRps::Digitos(valor, 2), largura);
}

// Two digits gain a zero after the point, so "14" becomes "1.04"; four digits split in the middle,
// so "1401" becomes "14.01". The added zero survives in the file: the field takes only digits, and
// "1.04" is written as "00000104" instead of "00000014". Codes that already have a point, or have
// another length, come back unchanged.
QString TKalvoDPGerarArqRPSSC0037::PontuarCodigoMunicipal(const QString &c)
{
    if (c.contains(u'.'))
        return c;
    switch (c.size()) {
    case 2:
        return c.left(1) + L(".0") + c.mid(1);
    case 3:
        return c.left(1) + L(".") + c.mid(1);
    case 4:
        return c.left(2) + L(".") + c.mid(2);
    default:
        return c;
    }
}

// Runs in a fixed order: parameters, notes, office settings, complements, one cdsRPS row per note,
// then the file. The rows are all built before anything is written, so a problem in the last note
// can still stop the whole lot.
void TKalvoDPGerarArqRPSSC0037::Executar()
{
    TKalvoGerarArqRPS::Executar();
    ValidarCarregarParametros();
    FNumeroLote = QString::number(FParLote);
    FOcorreramErros = false;
    AbrirCurCfgEscritorio();
    if (RelatarNotasForaDoLote(true) == 0) {
        MsgTree(tmAviso, L("Não existem notas fiscais com o número dentro da faixa informada."));
        return;
    }
    CarregarCfgEscritorio();
    FCfgEscritorio.AliquotaIssPadrao = PegarAliquotaIssPadraoEscrit(FParCodigoEscrit);
    FCfgEscritorio.DeduzirRessarcimentos = PegarDeduzirRessarcimentosEscrit(FParCodigoEscrit);
    FCfgEscritorio.SomarTroco = PegarSomarDescontosEscrit(FParCodigoEscrit);
    // Must be open before the loop, since GerarRegistroRps locates each note's complement in it.
    AbrirCurServicoNotaComplem();

    QDate inicial, final;
    PegarDatasInicialFinalNF(inicial, final);
    // Nota reads the current row, so the cursor is placed on the first note before the header
    // takes the municipal registration from it.
    curCFGESCRITORIO()->First();
    // The header is 4 + 15 + 8 + 8 = 35 characters when the registration has up to 15 characters;
    // a shorter one is filled with zeros on the left.
    FCabecalho = L("1002") +
                 Nutil::PreencherEsquerda(Nutil::LimparStrToAlphaNumeric(Nota("INSCRMUNICESTAB"), L("0")), 15, u'0') +
                 inicial.toString(L("yyyyMMdd")) + final.toString(L("yyyyMMdd"));
    // The count, the totals and the rows start from nothing on each run; otherwise a second run on
    // the same object would add to the trailer of the first.
    FQtde = 0;
    for (Decimal &t : FTotais)
        t = Decimal();
    cdsRPS->EmptyDataSet();
    TnClientDataSet *notas = curCFGESCRITORIO();
    for (notas->First(); !notas->Eof(); notas->Next())
        GerarRegistroRps();
    // The loop above does not stop at the first error, so the user sees the problems of the whole
    // lot in one run. The IsEmpty test covers a lot made up only of cancelled notes, which are
    // skipped without setting the error flag.
    if (FOcorreramErros || cdsRPS->IsEmpty()) {
        MsgTree(tmAviso, L("Lote RPS não gerado"));
        return;
    }
    const QString nome = GravarArquivoNotaBlu();
    MsgTree(tmInformacao, L("Arquivo gerado com sucesso em ") + nome);
    // Reached only after the file has been written; a lot that was refused above is not recorded.
    GravaLoteBanco();
}

// Turns the current note into one cdsRPS row and adds it to the totals. Most checks only set
// FOcorreramErros and carry on, so a row may be appended for a faulty note; Executar then discards
// the result by not writing the file.
void TKalvoDPGerarArqRPSSC0037::GerarRegistroRps()
{
    const QString numero = Nota("NUMERONS"), serie = Nota("SERIENS");
    AbrirCurServicoNotaItem(FParCodigoEscrit, serie, numero.toInt());
    TnClientDataSet *itens = curSERVICONOTAITEM();
    // A note without items, or with OPERACAO other than zero, is left out with a warning and the
    // rest of the lot goes on. An empty OPERACAO converts to 0 and so does not exclude the note.
    if (itens->IsEmpty() || Nota("OPERACAO").trimmed().toInt() != 0) {
        MsgTree(tmAviso, L("Não foi possível incluir o RPS n° ") + numero + L(" (série \"") + serie +
                             L("\") no lote pois já está cancelado."));
        return;
    }
    QString situacao;
    TnClientDataSet *complem = curSERVICONOTACOMPLEM();
    // The complement's own situation has priority over the one that comes with the note. When no
    // complement is found, situacao stays empty and the test below turns that into an error.
    if (complem->Locate(L("SERIENS;NUMERONS"), {serie, numero.toInt()})) {
        const QString s = Campo(complem, "SITUACAOTRIBUTARIAIPM").trimmed();
        if (!s.isEmpty())
            situacao = PegarSituacaoRPSLetra(s);
        else if (!Nota("SITUACAOTRIBUTARIAIPM").trimmed().isEmpty())
            situacao = PegarSituacaoRPSLetra(Nota("SITUACAOTRIBUTARIAIPM"));
    }
    if (situacao.isEmpty()) {
        MsgTree(tmAviso, L("Situação do RPS correspondente a nota fiscal nº ") + numero + L(" (série ") + serie +
                             L(") ") + L("não está definida no Complemento da Nota ou na Configuração do Escritório."));
        FOcorreramErros = true;
    }

    QString discriminacao, municipal;
    Decimal ressarcimentos, troco;
    for (itens->First(); !itens->Eof(); itens->Next()) {
        const int tipo = Campo(itens, "TIPOSERVICO").trimmed().toInt();
        if (ItemEntraNaListaServicos())
            discriminacao += Campo(itens, "CODIGOSERVICOESCRIT") + L(" - ") + Campo(itens, "DESCRSERVICOESCRIT") +
                             L(" ") + Campo(itens, "OBSSERVNOTAITEM") + L(" - R$ ") +
                             nFormatarNumero(Valor(itens, "VALORTOTALSERVNOTAITEM")) + L("|");
        // The first item that has a municipal code decides it for the whole RPS, as the row has
        // room for a single code.
        if (municipal.isEmpty())
            municipal = Campo(itens, "CODIGOMUNICIPAL").trimmed();
        if (FCfgEscritorio.DeduzirRessarcimentos && tipo == 2)
            ressarcimentos += Valor(itens, "VALORTOTALSERVNOTAITEM");
        if (FCfgEscritorio.SomarTroco && tipo == -2)
            troco += Valor(itens, "VALORTOTALSERVNOTAITEM");
    }
    // With a gross value of 100.00, type -2 items of 5.00 and type 2 items of 20.00, the result is
    // 85.00 when both office settings are on, and 100.00 when both are off.
    const Decimal servicos = NotaValor("VALORBRUTO") + troco - ressarcimentos;
    discriminacao += LinhasRetencoes(itens, L("|"));
    // The item loop ended past the last row, so the cursor returns to the first before item
    // columns are read again.
    itens->First();

    Decimal aliquotaExcecao;
    if (municipal.isEmpty()) {
        // Second source for the code, tried only when no item carries one. The call also fills
        // aliquotaExcecao, which therefore stays zero when an item already supplied the code.
        PegarCamposExcecaoIss(FParCodigoEscrit, Nota("CODIGOCLIENTE").toInt(), municipal, aliquotaExcecao);
        municipal = municipal.trimmed();
        if (municipal.isEmpty())
            for (itens->First(); !itens->Eof(); itens->Next()) {
                // Last source: the service table, item by item, until one service has a code.
                const QVariant c = nDMSQLDataSet::PegarValorCampo(L("SERVICOESCRIT"), L("CODIGOMUNICIPAL"),
                                                                  L("CODIGOSERVICOESCRIT = ?"),
                                                                  {Campo(itens, "CODIGOSERVICOESCRIT").toInt()});
                if (!c.isNull() && !c.toString().trimmed().isEmpty()) {
                    municipal = c.toString().trimmed();
                    break;
                }
            }
    }
    municipal = PontuarCodigoMunicipal(municipal);
    if (municipal.isEmpty()) {
        RelatarProblemaGeracaoRPS(L("Serviço ") + Campo(itens, "CODIGOSERVICOESCRIT") + L(" sem código municipal"),
                                  true);
    }
    const QDate venc = PegarDataVencimentoNF(FParCodigoEscrit, numero.toInt(), serie);
    if (Nota("VISTAPRAZO").toInt() == 2 && venc.isValid())
        discriminacao += L("Vencimento: ") + venc.toString(L("dd/MM/yyyy")) + L("|");
    // The office's standard description replaces the whole text built so far, including the
    // withholding lines and the due date. The note's observation and the run's observation are
    // still joined to it below.
    if (!FCfgEscritorio.DescrPadraoServicos.isEmpty())
        discriminacao = FCfgEscritorio.DescrPadraoServicos;
    discriminacao =
        nRegrasRps::IntercalarStringsComSeparador({discriminacao, Nota("OBSERVNOTA"), FParObservacao}, L("|"));
    if (!(NotaValor("VALORBRUTO") > Decimal())) {
        MsgTree(tmAviso, L("Nota Fiscal") + numero + L(" com Valor Total = 0,00"));
        FOcorreramErros = true;
    }
    Decimal aliquota = FCfgEscritorio.AliquotaIssPadrao;
    // The first rate above zero wins, in the order listed; the office default remains when none
    // is. With 0, 3 and 2 the rate is 3.
    for (const Decimal &d : {NotaValor("ALIQISSNOTA"), NotaValor("ALIQISSRETIDONOTA"), aliquotaExcecao})
        if (d > Decimal()) {
            aliquota = d;
            break;
        }
    const QString documento = Nutil::LimparStrToAlphaNumeric(Nota("TOMADOR_DOC"), L("0"));
    if (!Nutil::ValidarInscrFederal(documento)) {
        MsgTree(tmAviso, L("Cliente ") + Nota("CODIGOCLIENTE") + L(" com CPF/CNPJ inválidos :") + Nota("TOMADOR_DOC"));
        FOcorreramErros = true;
    }

    // Pairs a column name with its text. Numbers arrive already padded to the file's width, so a
    // rate of 2.5 is "00250". The order here does not set the order in the file, which follows the
    // columns of cdsRPS.
    const std::pair<const char *, QString> valores[] = {
        {"TipoRegistro", L("2")},
        {"TipoRps", L("0")},
        {"SerieRps", serie},
        {"NroRps", FormatarNumeroZeros(numero, 15)},
        {"DataEmissaoRps", curCFGESCRITORIO()->FieldByName(L("DATAEMISSAONS"))->AsDateTime().toString(L("yyyyMMdd"))},
        {"SituacaoRps", situacao},
        {"ValorServicos", FormatarNumeroZeros(servicos, 15)},
        {"ValorDeducoes", FormatarNumeroZeros(Decimal(), 15)},
        {"CodigoServPrestado", FormatarNumeroZeros(municipal, 8)},
        {"Aliquota", FormatarNumeroZeros(aliquota, 5)},
        {"IssRetido", NotaValor("VALORISSRETIDO") > Decimal() ? L("1") : L("0")},
        {"IndicadorCpfCnpjTomador", Nota("TIPOINSCR").trimmed() == L("2") ? L("2") : L("1")},
        {"CpfCnpjTomador", FormatarNumeroZeros(documento, 14)},
        {"InscrMunicTomador", FormatarNumeroZeros(Nota("INSCRMUNIC"), 15)},
        {"InscEstadTomador", FormatarNumeroZeros(Nota("INSCRESTADTOMADOR"), 15)},
        {"NomeRazaoSocialTomador", Nota("TOMADOR_RAZAO")},
        {"TipoEnderTomador", Nota("LOGRADCLIENTE")},
        {"EnderTomador", Nota("ENDERECOCLIENTE")},
        {"NroEnderTomador", Nota("NUMENDERCLIENTE")},
        {"ComplemEnderTomador", Nota("COMPLENDERCLIENTE")},
        {"BairroTomador", Nota("BAIRROENDERCLIENTE")},
        {"CidadeTomador", Nota("NOMEMUNIC")},
        {"UFTomador", Nota("SIGLAESTADO")},
        {"CepTomador", Nutil::LimparStrToAlphaNumeric(Nota("CEPENDERCLIENTE"), L("0"))},
        {"EmailTomador", PegarEmailTomadorUnico()},
        {"ValorCofins", FormatarNumeroZeros(NotaValor("VALORCOFINS"), 15)},
        {"ValorCsll", FormatarNumeroZeros(NotaValor("VALORCSLL"), 15)},
        {"ValorInss", FormatarNumeroZeros(NotaValor("VALORINSS"), 15)},
        {"ValorIrpj", FormatarNumeroZeros(NotaValor("VALORIRRF"), 15)},
        {"ValorPis", FormatarNumeroZeros(NotaValor("VALORPIS"), 15)},
        {"DiscriminacaoServicos", discriminacao.left(1000).trimmed()},
    };
    cdsRPS->Append();
    for (const auto &[campo, valor] : valores) {
        TnField *f = cdsRPS->FieldByName(L(campo));
        // Cutting to the column's size keeps long names and addresses from exceeding the field and
        // shifting the line.
        f->SetAsString(valor.left(f->Size()));
    }
    cdsRPS->Post();
    ++FQtde;
    // These must stay in the order of the trailer, which writes FTotais by index. Position 1 is
    // the deductions total, zero here as in the row.
    const Decimal somas[7] = {servicos,
                              Decimal(),
                              NotaValor("VALORCOFINS"),
                              NotaValor("VALORCSLL"),
                              NotaValor("VALORINSS"),
                              NotaValor("VALORIRRF"),
                              NotaValor("VALORPIS")};
    for (int i = 0; i < 7; ++i)
        FTotais[i] += somas[i];
}

QString TKalvoDPGerarArqRPSSC0037::GravarArquivoNotaBlu()
{
    QString texto = FCabecalho + L("\r\n");
    const int campos = cdsRPS->FieldCount();
    int largura = 0;
    // The last column is left out of the fixed width because its length varies. This relies on the
    // service description being the last column of cdsRPS.
    for (int i = 0; i < campos - 1; ++i)
        largura += cdsRPS->Fields(i)->Size();
    for (cdsRPS->First(); !cdsRPS->Eof(); cdsRPS->Next()) {
        FLinha.Iniciar(largura, L("registro 2"));
        for (int i = 0; i < campos - 1; ++i)
            FLinha.Texto(cdsRPS->Fields(i)->AsString(), cdsRPS->Fields(i)->Size());
        FLinha.Texto(cdsRPS->Fields(campos - 1)->AsString(), 0, "DiscriminacaoServicos");
        texto += FLinha.Concluir();
    }
    // The trailer is 1 + 7 + 7 × 15 = 113 characters before the line break; with three RPS it
    // starts with "90000003".
    texto += L("9") + FormatarNumeroZeros(QString::number(FQtde), 7);
    for (const Decimal &t : FTotais)
        texto += FormatarNumeroZeros(t, 15);
    texto += L("\r\n");
    // FParPath is joined directly to the name, so it must already end with a separator. Lot 12
    // gives a name ending in "00012.txt".
    const QString nome = FParPath + L("LOTE_RPS_NOTABLU_BLUMENAU-SC") +
                         Nutil::PreencherEsquerda(QString::number(FParLote), 5, u'0') + L(".txt");
    TKalvoDPGerarArqRPSTxt::GravarArquivoTexto(texto, nome);
    return nome;
}

KALVO_REGISTER_CLASS(TKalvoDPGerarArqRPSSC0037);
