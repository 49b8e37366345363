// The lot of system 7 (DSF).
#include "billing/nfse/cities_more/KalvoDPGerarArqRPSDSF.h"

#include "billing/nfse/cities_abrasf/KalvoAbrasf2Apoio.h"
#include "billing/nfse/cities_more/KalvoLoteArquivoApoio.h"
#include "billing/nfse/core/KalvoComponenteNFSeDsf.h"
#include "billing/nfse/core/KalvoRegrasCamposRps.h"
#include "framework/core/Action.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Fields.h"
#include "framework/nfse/CfgNfse.h"
#include "framework/nfse/UtilNFSE.h"
#include "framework/xml/XmlDocument.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>

using nAbrasf2::Campo;
using nAbrasf2::Nulo;

namespace
{
// Escapes text for use in markup. E() applies it to its values, so code that calls E() must pass
// plain text, or the entities would be escaped twice. Markup put together by hand, like the
// namespace attributes in Executar, has to call it directly.
QString X(const QString &t)
{
    return nXml::ConverterXMLParaTexto(t);
}

QString Dois(const Decimal &v)
{
    return nRegrasRps::IntFormatFloat(v, 2);
}

// Gives zero for a null dataset, a column it does not have and a null value alike, so callers can
// test "> Decimal()" without first checking that the column exists.
Decimal Valor(TnClientDataSet *ds, const char *coluna)
{
    TnField *f = ds ? ds->FindField(L(coluna)) : nullptr;
    return f && !f->IsNull() ? f->AsDecimal() : Decimal();
}

QString Digitos(const QString &s)
{
    return Nutil::LimparStrToInteger(s, L("0"));
}

QString Limpo(const QString &s)
{
    return Nutil::LimparStrToAlphaNumeric(s, L("0"), false);
}

// Fixed width, filled on the left and cut on the right when too long: "123" in 7 becomes
// "0000123", and "12345678" in 7 becomes "1234567". The digest depends on these exact widths.
QString Esq(const QString &s, int n, QChar c = u'0')
{
    return s.rightJustified(n, c, true);
}

// The counterpart of Esq, filled on the right, with blanks unless told otherwise: "NF" in 5
// becomes "NF" and three blanks. Longer text loses its end.
QString Dir(const QString &s, int n, QChar c = u' ')
{
    return s.leftJustified(n, c, true);
}

// `<nome>valor</nome>`, the value escaped.
QString E(const char *nome, const QString &valor)
{
    // Name and value go into a single arg() call, so a "%1" or "%2" typed in a customer's text is
    // not taken for a placeholder.
    return L("<%1>%2</%1>").arg(L(nome), X(valor));
}

// Codes start at 1: 1 gives "A" and 5 gives "J", not "E". Anything outside 1 to 5 gives an empty
// text, including the 0 that toInt() answers for a blank column.
QString Operacao(int natureza)
{
    static const char *t[] = {"A", "B", "C", "D", "J"};
    return natureza >= 1 && natureza <= 5 ? L(t[natureza - 1]) : QString();
}

// Unlike Operacao, codes start at 0: 0 gives "C", 4 gives "N" and 7 gives "H". A blank column,
// which toInt() turns into 0, therefore reads as "C", while codes outside 0 to 7 give an empty
// text.
QString Tributacao(int situacao)
{
    static const char *t[] = {"C", "E", "F", "K", "N", "T", "G", "H"};
    return situacao >= 0 && situacao <= 7 ? L(t[situacao]) : QString();
}
} // namespace

void TKalvoDPGerarArqRPSDSF::GerarPrincAction(TnActionList &list, int host)
{
    if (!nRamoAtende({7}, host))
        return;
    TnAction *a = nNovaActionClasse(list, L("TKalvoDPGerarArqRPSDSF"), L("110 Arquivos"), L("Gerar RPS NFSe"), 15);
    a->SetSeparador(true);
    a->SetVerificaSelecao(TnDMPowerParam::PegarVerificaSelecao());
    a->SetCriarMenu(false);
}

QStringList TKalvoDPGerarArqRPSDSF::PegarTiposBairro()
{
    return {L("BAIRRO"),   L("BOSQUE"),     L("CHACARA"), L("CONJUNTO"), L("DESMEMBRAMENTO"),
            L("DISTRITO"), L("FAVELA"),     L("FAZENDA"), L("GLEBA"),    L("HORTO"),
            L("JARDIM"),   L("LOTEAMENTO"), L("NUCLEO"),  L("PARQUE"),   L("RESIDENCIAL"),
            L("SITIO"),    L("TROPICAL"),   L("VILA"),    L("ZONA")};
}

void TKalvoDPGerarArqRPSDSF::ExtrairTipoBairroENomeBairro(const QString &bairro, QString &tipo, QString &nome)
{
    // The order of the list decides, not the position in the text: the first listed type that
    // occurs wins. "JARDIM DAS FLORES" gives "JARDIM" and " DAS FLORES". The comparison is
    // case-sensitive and the list has no accents, so the caller passes the text through
    // retirarAcentosEUpperCase first.
    for (const QString &t : PegarTiposBairro()) {
        const qsizetype p = bairro.indexOf(t);
        if (p >= 0) {
            tipo = t;
            nome = bairro.mid(p + t.size());
            return;
        }
    }
    tipo = L("BAIRRO");
    nome = bairro;
}

bool TKalvoDPGerarArqRPSDSF::ExtrairCodigoSIAFI(const QString &codigoFederal, int &codigo)
{
    bool ok = false;
    // toInt() leaves 0 in `codigo` when the text is not a number, so callers must look at the
    // answer and not at the value.
    codigo = codigoFederal.trimmed().toInt(&ok);
    return ok;
}

QString TKalvoDPGerarArqRPSDSF::FormatarDateTimeParaXML(const QDateTime &d)
{
    return d.toString(L("yyyy-MM-ddTHH:mm:ss"));
}

QString TKalvoDPGerarArqRPSDSF::retirarAcentosEUpperCase(const QString &s)
{
    QString r = Nutil::LimparAcentuacao(s);
    // Only a to z are raised here. Accented letters have to be gone by then, which is why
    // LimparAcentuacao runs first.
    for (QChar &c : r)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return r;
}

QString TKalvoDPGerarArqRPSDSF::CalcularHashSHA1(const QString &texto)
{
    return QString::fromLatin1(QCryptographicHash::hash(texto.toLatin1(), QCryptographicHash::Sha1).toHex());
}

// Works on the cursors Executar has positioned: the current invoice and its items, already opened.
// Values are gathered while the markup is written, because the digest at the end has to repeat the
// same rate type, activity and taxation codes. Problems are reported and flagged rather than
// ending the build, so one run can show those of several invoices.
QString TKalvoDPGerarArqRPSDSF::MontarRps(int posicao, Decimal &soma, QString &municipioPrestacao)
{
    TnClientDataSet *n = curCFGESCRITORIO();
    TnClientDataSet *itens = curSERVICONOTAITEM();
    const auto U = [](const QString &s) { return retirarAcentosEUpperCase(s); };
    // The invoice's RPS complement.
    TnClientDataSet *co = curSERVICONOTACOMPLEM();
    bool temComplem = false;
    // The break leaves the complement's cursor on the matching row, and every later read of `co`
    // relies on that. Without a match temComplem stays false and `co`, which may be null, is not
    // read again.
    if (co)
        for (co->First(); !co->Eof(); co->Next())
            if (Campo(co, "SERIENS") == Campo(n, "SERIENS") && Campo(co, "NUMERONS") == Campo(n, "NUMERONS")) {
                temComplem = true;
                break;
            }
    const QDateTime emissao = n->FindField(L("DATAEMISSAONS"))->Value().toDateTime();
    const Decimal total = CalcularValorTotalNota();
    Decimal deducoes = CalcularTotalDeducoesNota();
    soma += total;

    const QString inscrPrestador = Digitos(Campo(n, "INSCRMUNICESTAB"));
    const QString numero = Campo(n, "NUMERONS");
    // State and municipality are both chosen by whether SIGLAESTADOPESSOA is null, so they come
    // from the same set of columns. Changing the test in one place only would mix two addresses.
    const QString estadoTomador =
        Nulo(n, "SIGLAESTADOPESSOA") ? Campo(n, "SIGLAESTADO") : Campo(n, "SIGLAESTADOPESSOA");
    const QString municTomador =
        Nulo(n, "SIGLAESTADOPESSOA") ? Campo(n, "CODIGOMUNICCLIENTE") : Campo(n, "CODIGOMUNICPESSOA");
    // The customer's municipal registration is sent only when state and municipality both equal
    // the office's. Otherwise seven zeros stand in for it. A local registration of 12345 is
    // written as 0012345.
    QString inscrTomador = L("0000000");
    if (estadoTomador == Campo(n, "SIGLAESTADOESCRIT") && municTomador == Campo(n, "CODIGOMUNICESCRIT"))
        inscrTomador = Esq(Digitos(Campo(n, "INSCRMUNIC")), 7);
    const QString docTomador = Limpo(Campo(n, "TOMADOR_DOC"));
    QString tipoBairro, nomeBairro;
    ExtrairTipoBairroENomeBairro(U(Campo(n, "BAIRROENDERCLIENTE").left(50)), tipoBairro, nomeBairro);
    int cidadeTomador = 0;
    if (!ExtrairCodigoSIAFI(Campo(n, "CODIGOFEDERALCLIENTE"), cidadeTomador))
        RelatarProblemaGeracaoRPS(L("Município do tomador não possui código federal."), true);

    QString r = L("<RPS Id=\"rps:%1\">").arg(posicao);
    // A placeholder, since the digest needs the total, activity, taxation and collection type,
    // which are settled further down. It is replaced just before the RPS is returned.
    r += L("<Assinatura>%ASSINATURA%</Assinatura>");
    r += E("InscricaoMunicipalPrestador", inscrPrestador) + E("RazaoSocialPrestador", U(Campo(n, "NOMEESTAB"))) +
         E("TipoRPS", L("RPS")) + E("SerieRPS", L("NF")) + E("NumeroRPS", numero) +
         E("DataEmissaoRPS", FormatarDateTimeParaXML(emissao)) + E("SituacaoRPS", L("N")) +
         E("SerieRPSSubstituido", QString()) + E("NumeroRPSSubstituido", L("0")) + E("NumeroNFSeSubstituida", L("0")) +
         E("DataEmissaoNFSeSubstituida", L("1900-01-01")) + E("SeriePrestacao", L("99")) +
         E("InscricaoMunicipalTomador", inscrTomador) + E("CPFCNPJTomador", docTomador) +
         E("RazaoSocialTomador", U(Campo(n, "TOMADOR_RAZAO").left(120))) +
         E("TipoLogradouroTomador", U(PegarTipoLogradouro(Campo(n, "LOGRADCLIENTE").left(10)))) +
         E("LogradouroTomador", U(Campo(n, "ENDERECOCLIENTE").left(50))) +
         E("NumeroEnderecoTomador", Campo(n, "NUMENDERCLIENTE")) + E("TipoBairroTomador", tipoBairro) +
         E("BairroTomador", nomeBairro) + E("CidadeTomador", QString::number(cidadeTomador)) +
         E("CidadeTomadorDescricao", U(Campo(n, "NOMEMUNIC").left(50))) +
         E("CEPTomador", Limpo(Campo(n, "CEPENDERCLIENTE"))) + E("EmailTomador", Campo(n, "EMAILCLIENTE"));
    // Filled with zeros on the right, so the digits 6201501 become 620150100. The same text goes
    // into CodigoAtividade and the digest, and the two must stay equal.
    const QString atividade = temComplem ? Dir(Digitos(Campo(co, "CODIGOCNAESERVICO")), 9, u'0') : QString();
    if (temComplem)
        r += E("CodigoAtividade", atividade);
    // The rate as the column holds it (a point before the decimals, whatever the desktop's number format), from
    // the first item row, which carries the invoice's rates.
    itens->First();
    TnClientDataSet *fonte = itens->FindField(L("ALIQISS")) ? itens : n;
    QString aliquota;
    // The first rate above zero wins: ALIQISS, then ALIQISSRETIDO, then the office's standard
    // rate. A missing column counts as zero through Valor, so it simply passes to the next choice.
    if (Valor(fonte, "ALIQISS") > Decimal())
        aliquota = fonte->FindField(L("ALIQISS"))->AsString();
    else if (Valor(fonte, "ALIQISSRETIDO") > Decimal())
        aliquota = fonte->FindField(L("ALIQISSRETIDO"))->AsString();
    else
        aliquota = PegarAliquotaIssPadraoEscrit(FParCodigoEscrit).ToString();
    // "R" when the invoice has retained ISS, "A" otherwise. The digest carries the same choice in
    // another form: "S" for "R" and "N" for "A".
    const QString recolhimento = Valor(n, "VALORISSRETIDO") > Decimal() ? L("R") : L("A");
    r += E("AliquotaAtividade", aliquota) + E("TipoRecolhimento", recolhimento);
    int codigo = 0;
    // The place of service comes from the complement when it has a numeric code, else from the
    // office. The code also goes back to the caller, and each RPS replaces the one before, so the
    // lot header's CodCidade is taken from the last RPS built.
    if (temComplem && !Nulo(co, "CODIGOFEDERAL") && ExtrairCodigoSIAFI(Campo(co, "CODIGOFEDERAL"), codigo)) {
        municipioPrestacao = QString::number(codigo);
        r += E("MunicipioPrestacao", municipioPrestacao) + E("MunicipioPrestacaoDescricao", U(Campo(co, "NOMEMUNIC")));
    } else if (ExtrairCodigoSIAFI(Campo(n, "CODIGOFEDERALESCRIT"), codigo)) {
        municipioPrestacao = QString::number(codigo);
        r += E("MunicipioPrestacao", municipioPrestacao) +
             E("MunicipioPrestacaoDescricao", U(Campo(n, "NOMEMUNICESCRIT")));
    } else {
        RelatarProblemaGeracaoRPS(L("Municípios da prestação de serviço não possui código federal."), true);
        municipioPrestacao.clear();
        r += E("MunicipioPrestacaoDescricao", U(Campo(n, "NOMEMUNICESCRIT")));
    }
    const QString tributacao = temComplem ? Tributacao(Campo(co, "SITUACAOTRIBUTARIAIPM").toInt()) : QString();
    if (temComplem)
        r += E("Operacao", Operacao(Campo(co, "NATUREZAOPERACAO").toInt())) + E("Tributacao", tributacao);
    r += E("ValorPIS", Dois(Valor(n, "VALORPIS"))) + E("ValorCOFINS", Dois(Valor(n, "VALORCOFINS"))) +
         E("ValorINSS", Dois(Valor(n, "VALORINSS"))) + E("ValorIR", Dois(Valor(n, "VALORIRRF"))) +
         E("ValorCSLL", Dois(Valor(n, "VALORCSLL"))) + E("AliquotaPIS", Dois(Valor(n, "ALIQPIS"))) +
         E("AliquotaCOFINS", Dois(Valor(n, "ALIQCOFINS"))) + E("AliquotaINSS", Dois(Valor(n, "ALIQINSS"))) +
         E("AliquotaIR", Dois(Valor(n, "ALIQIRRF"))) + E("AliquotaCSLL", Dois(Valor(n, "ALIQCSLL"))) +
         E("DescricaoRPS", U(Campo(n, "OBSERVNOTA") + L(" ") + FParObservacao)) +
         E("DDDPrestador", Campo(n, "DDDFONEESTAB")) + E("TelefonePrestador", Campo(n, "NUMEROFONEESTAB")) +
         E("DDDTomador", Campo(n, "DDDFONECLIENTE")) + E("TelefoneTomador", Campo(n, "NUMEROFONECLIENTE")) +
         E("MotCancelamento", QString());

    // The items: one for the invoice under the office's standard description, else the services taken, the
    // deductions absorbed first.
    QString itensXml;
    const QString padrao = FCfgEscritorio.DescrPadraoServicos.trimmed();
    const auto item = [](const QString &descr, const QString &qtd, const Decimal &unit, const Decimal &tot) -> QString {
        return L("<Item>") + E("DiscriminacaoServico", descr) + E("Quantidade", qtd) + E("ValorUnitario", Dois(unit)) +
               E("ValorTotal", Dois(tot)) + L("</Item>");
    };
    if (!padrao.isEmpty() && total > deducoes) {
        itensXml = item(U(padrao), L("1"), total, total);
    } else {
        for (itens->First(); !itens->Eof(); itens->Next()) {
            const int tipo = Campo(itens, "TIPOSERVICO").toInt();
            // Type 1 items are always written. Type 2 items are written only while the office does
            // not deduct DeduzirRessarcimentos, and other types are left out.
            if (!(tipo == 1 || (tipo == 2 && !FCfgEscritorio.DeduzirRessarcimentos)))
                continue;
            Decimal valor = Valor(itens, "VALORTOTALSERVNOTAITEM");
            // Deductions are used up item by item, in row order. With 150 to deduct and items of
            // 100 and 80, the first is dropped and leaves 50, the second is written as 30, and
            // later items keep their full value.
            if (deducoes > Decimal()) {
                if (valor <= deducoes) {
                    deducoes -= valor;
                    continue;
                }
                valor -= deducoes;
                deducoes = Decimal();
            }
            const Decimal qtd = Valor(itens, "QTDADESERVNOTAITEM");
            // An item without quantity is written as one unit of its value.
            const Decimal unitario = qtd > Decimal() ? valor.Div(qtd, 2) : valor;
            itensXml += item(U(Campo(itens, "CODIGOSERVICOESCRIT") + L(" - ") + Campo(itens, "DESCRSERVICOESCRIT") +
                               L(" ") + Campo(itens, "OBSSERVNOTAITEM")),
                             Campo(itens, "QTDADESERVNOTAITEM"), unitario, valor);
        }
    }
    // Reached when the deductions swallow every item or no item has a type that is written. The
    // flag makes Executar discard the whole lot, so the RPS built here with an empty Itens is not
    // sent.
    if (itensXml.isEmpty()) {
        MsgTree(tmAviso, L("RPS ") + numero + L(" (Série ") + Campo(n, "SERIENS") +
                             L(") com bonificação/desconto maior que faturamento/ressarcimento."));
        FOcorreramErros = true;
    }
    r += L("<Itens>") + itensXml + L("</Itens>");
    // Elements the digest reads that were not written stand empty at the end.
    if (!temComplem)
        r += L("<Tributacao></Tributacao><CodigoAtividade></CodigoAtividade>");
    if (municipioPrestacao.isEmpty())
        r += L("<MunicipioPrestacao></MunicipioPrestacao>");
    r += L("</RPS>");

    // The total as bare digits in cents: 1234.50 becomes 123450, and Esq then fills it to 15
    // places.
    QString centavos = Dois(total);
    centavos.remove(QRegularExpression(L("[^0-9]")));
    // The order and widths are fixed: 11, 5, 12, 8, 2, 1, 1, 15, 15, 1, 9 and 14, which makes 94
    // characters with a valid date. An empty tributacao still takes two blanks and an empty
    // atividade nine zeros, so the later fields do not shift.
    const QString resumo = Esq(inscrPrestador, 11) + Dir(L("NF"), 5) + Esq(numero, 12) +
                           emissao.date().toString(L("yyyyMMdd")) + Dir(tributacao, 2) + L("N") +
                           (recolhimento == L("A") ? L("N") : L("S")) + Esq(centavos, 15) + QString(15, u'0') + L("0") +
                           Dir(atividade, 9, u'0') + Esq(docTomador, 14);
    r.replace(L("%ASSINATURA%"), CalcularHashSHA1(resumo));
    return r;
}

// Builds the lot in memory first and writes nothing until every invoice has passed. Then either
// the file alone is saved, when sending is switched off, or a certificate is obtained, a lot
// number reserved, the file written and GerarNFSE called. From the reservation on, each failing
// path has to release the number.
void TKalvoDPGerarArqRPSDSF::Executar()
{
    TKalvoGerarArqRPS::Executar();
    if (!nLoteArquivo::Iniciar(*this))
        return;
    TnClientDataSet *notas = curCFGESCRITORIO();
    ConfigurarProgressoTotal(0, notas->RecordCount(), L("Gerando XML"));
    notas->First();
    if (Nulo(notas, "INSCRMUNICESTAB"))
        MsgTree(tmAviso, L("Escritório/Prestador dos serviços sem INSCRIÇÃO MUNICIPAL."));
    FOcorreramErros = false;
    const QString cpfCnpj = Esq(Limpo(Campo(notas, "INSCRFEDERAL")), 14);
    const QString razao = retirarAcentosEUpperCase(Campo(notas, "NOMEESTAB"));
    QDate inicio = notas->FindField(L("DATAEMISSAONS"))->Value().toDate(), fim = inicio;
    int qtd = 0;
    Decimal soma;
    QString municipio, rps;
    for (; !notas->Eof(); notas->Next()) {
        IncProgressoTotal();
        // Opens the items of this invoice before MontarRps reads them through the shared cursor.
        // An invoice without items is skipped but still flagged, so the loop goes on to report the
        // others while the lot is already lost.
        AbrirCurServicoNotaItem(FParCodigoEscrit, Campo(notas, "SERIENS"), Campo(notas, "NUMERONS").toInt());
        if (curSERVICONOTAITEM()->RecordCount() == 0) {
            MsgTree(tmAviso,
                    L("Nota ") + Campo(notas, "NUMERONS") + L(" ") + Campo(notas, "SERIENS") + L(" não possui ítens."));
            FOcorreramErros = true;
            continue;
        }
        nLoteArquivo::VerificarTomador(*this);
        if (Valor(notas, "VALORBRUTO") <= Decimal()) {
            MsgTree(tmAviso, L("Nota Fiscal") + Campo(notas, "NUMERONS") + L(" com Valor Total = 0,00"));
            FOcorreramErros = true;
        }
        // Serves both as the RPS position in its Id and, after the loop, as QtdRPS. Counting only
        // invoices that are built keeps the two in step.
        ++qtd;
        const QDate d = notas->FindField(L("DATAEMISSAONS"))->Value().toDate();
        // The invoices need not be in date order: the range starts at the first one's date and
        // widens with each, giving dtInicio and dtFim.
        inicio = qMin(inicio, d);
        fim = qMax(fim, d);
        rps += MontarRps(qtd, soma, municipio);
    }
    const auto cfg = PegarCfgNfsePorEscrit(FParCodigoEscrit);
    const QString host = cfg->ExtrairURLDaCfgNfse(L("HostNamespaces"), true);
    // Four places, filled with zeros: 123 becomes 0123. GerarNFSE hands the same text to the
    // component, so header and sending agree.
    const QString codCidade = Esq(municipio, 4);
    const QString lote =
        L("<ns1:ReqEnvioLoteRPS xmlns:ns1=\"%1\" xmlns:tipos=\"%2\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-"
          "instance\"><Cabecalho>")
            .arg(X(host + L("/WsNFe2/lote")), X(host + L("/WsNFe2/tp"))) +
        E("CodCidade", codCidade) + E("CPFCNPJRemetente", cpfCnpj) + E("RazaoSocialRemetente", razao) +
        E("transacao", L("true")) + E("dtInicio", inicio.toString(L("yyyy-MM-dd"))) +
        E("dtFim", fim.toString(L("yyyy-MM-dd"))) + E("QtdRPS", QString::number(qtd)) +
        E("ValorTotalServicos", Dois(soma)) + E("ValorTotalDeducoes", L("0.00")) + E("Versao", L("1")) +
        E("MetodoEnvio", L("WS")) + L("</Cabecalho><Lote Id=\"lote:\">") + rps + L("</Lote></ns1:ReqEnvioLoteRPS>");
    if (FOcorreramErros) {
        MsgTree(tmAviso, L("Lote RPS não gerado"));
        return;
    }
    // Without sending, no certificate is asked for and no number reserved: the file takes the
    // FNumeroLote already set, and ConfirmarNumeroLoteSemEnvio closes the run.
    if (FIgnorarEnvio) {
        FPathArquivoGerado = FParPath + cpfCnpj + u'_' + FNumeroLote + L(".xml");
        TnUtilNFSE::SalvarArquivo(lote.toLatin1(), FPathArquivoGerado);
        ConfirmarNumeroLoteSemEnvio();
        return;
    }
    // The certificate and the lot number come before the file: a run that cannot send writes nothing.
    QString certificado;
    try {
        certificado = PegarCertificadoEnvio();
    } catch (const EnException &) {
        certificado.clear();
    }
    if (certificado.trimmed().isEmpty()) {
        MsgTree(tmAviso, L("Para enviar o Lote RPS, você deve escolher um certificado da lista."));
        return;
    }
    // From here the number is held. The member copies are set at once because the file name and
    // later steps use them.
    const int numero = ReservarNumeroLote();
    FParLote = numero;
    FNumeroLote = QString::number(numero);
    try {
        const QString texto = lote;
        // The 12 is the length of "><Cabecalho>", so the root's closing bracket is replaced
        // together with the header's opening tag. Change the search text and the count together.
        // The first match is the root's own, since the header follows it directly.
        const QString comLocal = QString(texto).replace(
            texto.indexOf(L("><Cabecalho>")), 12,
            L(" xsi:schemaLocation=\"%1 %2\"><Cabecalho>")
                .arg(X(host + L("/WsNFe2/lote")), X(host + L("/WsNFe2/xsd/ReqEnvioLoteRPS.xsd"))));
        // The parsed document is thrown away. Only the exception matters: malformed markup goes to
        // the catch below, which frees the number before any file exists.
        TnXMLDocument::CarregarTexto(comLocal); // well formed before it is written
        const QString nome = cpfCnpj + u'_' + FNumeroLote + L(".xml");
        QDir().mkpath(TnComponenteNFSeDsf::PastaLotesGerados());
        FPathArquivoGerado = TnComponenteNFSeDsf::PastaLotesGerados() + nome;
        TnUtilNFSE::SalvarArquivo(comLocal.toLatin1(), FPathArquivoGerado);
        MsgTree(tmInformacao, L("Arquivo gerado com sucesso em ") + FPathArquivoGerado);
        TnUtilNFSE::SalvarArquivo(comLocal.toLatin1(), FParPath + nome);
        GerarNFSE(certificado, cpfCnpj, codCidade, numero);
    } catch (...) {
        LiberarReservaLote(numero);
        throw;
    }
}

// Sends the lot already on disk and judges the answer. Each refusal reports its cause, releases
// the number and returns. Only an accepted lot is recorded and then consulted.
void TKalvoDPGerarArqRPSDSF::GerarNFSE(const QString &certificado, const QString &cpfCnpj, const QString &codCidade,
                                       int lote)
{
    const auto cfg = PegarCfgNfsePorEscrit(FParCodigoEscrit);
    const QString url = cfg->ExtrairURLDaCfgNfse(L("URLAmbiente"));
    if (url.trimmed().isEmpty()) {
        MsgTree(tmErro, L("Não encontrada configuração de webservice para URLAmbiente, acesse: Cadastros \\ NFSe / "
                          "Configuração de Sistema NFSe"));
        LiberarReservaLote(lote);
        return;
    }
    TnComponenteNFSeDsf c;
    // The component takes its whole setup through these calls, so they all come before
    // ProcessarOperacao. The service has a single configured address, given for both.
    c.DefinirAmbiente(cfg->TipoAmbiente);
    c.DefinirOperacao(L("Envio"));
    c.DefinirCpfCnpj(cpfCnpj);
    c.DefinirEndereco1(url);
    c.DefinirEndereco2(url);
    c.DefinirSistema(L("DSFNET"));
    c.DefinirCodigoCidade(codCidade);
    c.DefinirCertificado(certificado);
    c.DefinirNumeroLote(QString::number(lote));
    c.ProcessarOperacao();
    const QString resposta = c.PegarRetorno();
    if (resposta.trimmed().isEmpty()) {
        MsgTree(tmErro, L("Ocorreu um erro desconhecido na tentativa de envio do Lote RPS. Por favor tente novamente"));
        LiberarReservaLote(lote);
        return;
    }
    // Saved before it is parsed, so an answer that is not XML can still be opened by the user. The
    // time down to milliseconds keeps a second send of the same lot number from overwriting it.
    const QString arquivo = FParPath + L("DSF_RETORNO_ENVIO_") + QString::number(lote) + u'-' +
                            QDateTime::currentDateTime().toString(L("yyMMddHHmmsszzz")) + L(".xml");
    TnUtilNFSE::SalvarArquivoComoUTF8(resposta, arquivo);
    std::unique_ptr<TnXMLDocument> doc;
    try {
        doc = TnXMLDocument::CarregarTexto(resposta);
    } catch (const EnException &) {
        MsgTree(tmErro, L("A resposta do sistema da prefeitura ao envio do lote RPS não é um XML válido."));
        MostrarNomeArquivoRetornoNaTree(arquivo);
        LiberarReservaLote(lote);
        return;
    }
    const QList<TnXmlNode> raiz = doc->Raiz().Filhos();
    const QList<TnXmlNode> cab = raiz.isEmpty() ? QList<TnXmlNode>() : raiz.first().Filhos();
    // Read by position in the first block under the root: its second child must be Sucesso with
    // the text "true", and its third is taken as the city's lot number. A short or differently
    // ordered block counts as a refusal, and the size checks keep the indexes in range.
    const bool sucesso = cab.size() > 1 && cab[1].LocalName() == L("Sucesso") && cab[1].Texto().trimmed() == L("true");
    const QString numeroCidade = cab.size() > 2 ? cab[2].Texto().trimmed() : QString();
    if (!sucesso || numeroCidade.isEmpty()) {
        MsgTree(tmErro, L("O Lote RPS não pôde ser processado pelo sistema da prefeitura, pois o mesmo possui "
                          "problemas."));
        // The city's reasons, under its Erros.
        for (const TnXmlNode &erro : doc->Raiz().PrimeiroFilho(L("Erros")).Filhos()) {
            const QList<TnXmlNode> p = erro.Filhos();
            MsgTree(tmInformacao, p.value(0).Texto().trimmed() + L(" - ") + p.value(1).Texto().trimmed());
        }
        LiberarReservaLote(lote);
        MsgTree(tmInformacao, L("Para maiores informações, consulte o arquivo de retorno: ") + arquivo);
        return;
    }
    // The city's number is stored against ours first, and only then is the user told and the lot
    // consulted. The wait gives the city time to process the lot before it is asked about.
    GravarLoteRPSProtocolo(numeroCidade, lote);
    GravaLoteBanco();
    MsgTree(tmSucesso, L("O lote RPS número ") + QString::number(lote) +
                           L(" foi enviado com sucesso. O número do Lote RPS no sistema da prefeitura é: ") +
                           numeroCidade + L("."));
    MsgTree(tmInformacao, L("Para maiores informações, consulte o arquivo de retorno: ") + arquivo);
    TnUtilNFSE::EsperarAntesConsultarLote();
    ChamarConsultaLote(certificado);
}

KALVO_REGISTER_CLASS(TKalvoDPGerarArqRPSDSF);
