// The RPS of system 108, one by one through the city's REST service.
#include "billing/nfse/cities_own/KalvoDPGerarArqRPSSoftplan.h"

#include "billing/nfse/cities_own/KalvoRestSoftplan.h"
#include "billing/nfse/core/KalvoDPConsultarLoteRPS.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Fields.h"
#include "framework/nfse/UtilNFSE.h"
#include "framework/xml/XmlDocument.h"

namespace
{
// The caller picks the decimals because the document mixes them: three for the rate, two for
// amounts and quantities.
QString F(const Decimal &v, int casas)
{
    return nRegrasRps::IntFormatFloat(v, casas);
}

// One element of the document, its text escaped.
QString E(const char *nome, const QString &valor)
{
    // Both values go into a single arg call on purpose. Chained calls would scan the inserted text
    // again, and a description containing "%2" would be altered.
    return L("<%1>%2</%1>").arg(L(nome), nXml::ConverterXMLParaTexto(valor));
}
} // namespace

// The base loads the parameters first, since the service settings are looked up by the office
// code. FCfgNfse then serves the AEDF check, the addresses and the password of the whole run.
void TKalvoDPGerarArqRPSSoftplan::ValidarCarregarParametros()
{
    TKalvoGerarArqRPS::ValidarCarregarParametros();
    FCfgNfse = TnUtilNFSE::PegarCfgNfsePorEscrit(FParCodigoEscrit);
}

// The invoice's own ISS wins when it is above zero: 50.00 own and 50.00 withheld give 50.00, not
// 100.00. With no ISS of its own, a withheld 30.00 gives 30.00.
Decimal TKalvoDPGerarArqRPSSoftplan::ValorIss()
{
    // A withheld ISS is the same tax as the invoice's own: it counts once.
    const Decimal proprio = NotaValor("VALORISS");
    return proprio > Decimal() ? proprio : NotaValor("VALORISSRETIDO");
}

// Translates the stored situation into the city's code: 3 gives "8", and both 6 and 7 give "12". A
// number without a case is passed through, so a blank situation, which converts to 0, gives "0",
// the same as situation 1.
QString TKalvoDPGerarArqRPSSoftplan::CstSoftplan(int situacao)
{
    switch (situacao) {
    case 1:
        return L("0");
    case 2:
        return L("4");
    case 3:
        return L("8");
    case 4:
        return L("9");
    case 5:
        return L("10");
    case 6:
    case 7:
        return L("12");
    case 8:
        return L("14");
    case 20:
        return L("1");
    default:
        return QString::number(situacao);
    }
}

// Extends the base text at both ends: a discount above zero goes in front, and the retentions
// follow after a line break. The result becomes dadosAdicionais in the request.
QString TKalvoDPGerarArqRPSSoftplan::MontarDescrVencimentoObs()
{
    QString r = TKalvoGerarArqRPS::MontarDescrVencimentoObs();
    const Decimal deducoes = CalcularTotalDeducoesNota();
    if (deducoes > Decimal())
        r = L("Desconto: ") + F(deducoes, 2) + L(" ") + r;
    r += L("\r\n");
    for (auto [nome, coluna] : {std::pair{"Retenção IRRF", "VALORIRRF"},
                                {"Retenção CSLL", "VALORCSLL"},
                                {"Retenção PIS", "VALORPIS"},
                                {"Retenção COFINS", "VALORCOFINS"},
                                {"Retenção INSS", "VALORINSS"},
                                {"Retenção ISS", "VALORISSRETIDO"}})
        r += VerificarGerarValor(L(nome), NotaValor(coluna));
    return r;
}

// Each invoice is a request of its own with its own lot number. The first failure ends the run,
// and invoices accepted before it remain recorded, because GerarNFSe completes one before the next
// is started.
void TKalvoDPGerarArqRPSSoftplan::Executar()
{
    TKalvoGerarArqRPS::Executar();
    ValidarCarregarParametros();
    FNumeroLote = QString::number(FParLote);
    FOcorreramErros = false;
    int gerados = 0;
    AbrirCurCfgEscritorio();
    if (RelatarNotasForaDoLote(true) == 0) {
        MsgTree(tmAviso, MotivoFaixaSemNotas());
        return;
    }
    // The AEDF check below reads AEDFESCRIT from the current record.
    curCFGESCRITORIO()->First();
    // Before anything is built or sent: the authorisation number the city issues documents under.
    FAEDF = ValidarAEDFSoftplan(Nota("AEDFESCRIT"), *FCfgNfse);
    CarregarCfgEscritorio();
    // Both options come from the configuration loaded just above and have to be in place before
    // the loop builds the first document.
    FSomarDescontos = FCfgEscritorio.SomarTroco;
    FDeduzirRessarcimentos = FCfgEscritorio.DeduzirRessarcimentos;
    AbrirCurServicoNotaComplem();
    // Fetched once, then used for signing and for the connection of every invoice in the run.
    FCertificado = PegarCertificadoEnvio();
    TnClientDataSet *notas = curCFGESCRITORIO();
    for (notas->First(); !notas->Eof(); notas->Next()) {
        // GerarNFSe takes no arguments: it works on the current invoice, these items and the
        // complement found by the Locate below.
        AbrirCurServicoNotaItem(Nota("CODIGOESCRIT").toInt(), Nota("SERIENS"), Nota("NUMERONS").toInt());
        if (curSERVICONOTAITEM()->IsEmpty() || Nota("OPERACAO").trimmed().toInt() != 0) {
            RelatarRpsFora(TnRpsFora::Cancelado, L("Não foi possível incluir o RPS no lote pois já está cancelado."));
            continue;
        }
        if (!curSERVICONOTACOMPLEM()->Locate(L("SERIENS;NUMERONS"), {Nota("SERIENS"), Nota("NUMERONS").toInt()})) {
            RelatarRpsFora(TnRpsFora::SemComplemento,
                           L("RPS não foi incluído no lote pois não possui complemento cadastrado."));
            continue;
        }
        // Counts attempts, not acceptances, so a refused invoice does not also bring up the
        // message that no RPS was found.
        ++gerados;
        // On a refusal the remaining invoices are not tried. The messages were already shown by
        // GerarNFSe, so nothing is added here.
        if (!GerarNFSe())
            return;
    }
    // Reached with zero only when each invoice of the range was skipped for one of the two reasons
    // above.
    if (gerados == 0) {
        MsgTree(tmAviso, MotivoNenhumRps());
        FOcorreramErros = true;
    }
}

// Builds, reserves, signs, sends, reads and records, in that order. It returns false when the
// document has faults or the city refuses it, and throws when the exchange itself fails.
bool TKalvoDPGerarArqRPSSoftplan::GerarNFSe()
{
    // The document is built before a number is reserved, so one with faults takes no number and
    // has nothing to release.
    const QString xml = PegarConteudoArqXMLLote();
    if (FOcorreramErros) {
        // A document the run found faults in is not handed to the city.
        MsgTree(tmAviso, L("Lote RPS não gerado."));
        return false;
    }
    const int lote = ReservarNumeroLote();
    const QString rps = Nota("SERIENS") + Nota("NUMERONS");
    try {
        TnAssinarXmlRequest a;
        a.Xml = xml;
        a.Certificado = FCertificado;
        a.Opcoes.Elemento = L("xmlProcessamentoNfpse");
        a.Opcoes.Posicao = L("xmlProcessamentoNfpse"); // the whole document, signature inside it
        // The enveloped-signature transform goes first: after canonicalisation there is no tree left to take the
        // signature out of.
        a.Opcoes.Transformacoes = L("TransformEnvelopedSignature;TransformExcC14NWithComments");
        // Signing is the last change to the text. a.Xml is sent as it stands afterwards, since an
        // edit to signed content would make the signature invalid.
        TnUtilNFSE::AssinarTagXML(a);
        TnWsdlServicoParams p;
        p.Url = FCfgNfse->ExtrairURLDaCfgNfse(L("URLEnvio"));
        // Lot and RPS are both in the description, which tells the exchanges of one run apart: lot
        // 7 with RPS "A15" gives "Envio_Lote7_A15".
        p.Descricao = L("Envio_Lote") + QString::number(lote) + L("_") + rps;
        p.PastaLog = FParPath;
        p.Certificado = FCertificado;
        p.Homologacao = FCfgNfse->Homologacao();
        p.Segredos = FCfgNfse->Segredos();
        TRestServicoSoftplan cliente(p, FCfgNfse->ExtrairURLDaCfgNfse(L("Login")), FCfgNfse->Senha,
                                     FCfgNfse->ExtrairURLDaCfgNfse(L("URLToken")));
        const QString resposta = cliente.ChamarAndLog(a.Xml);
        // Throws when the answer is not XML; the catch below then releases the number.
        TRetornoWS r = MontarRetorno(resposta);
        r.NomeArquivoResposta = cliente.PegarNomeArqLogResponse();
        TnMsgTreeNode *pai = MsgTree(tmInformacao, L("Lote ") + QString::number(lote) + L(" Nota ") + rps);
        MsgTree(tmInformacao, L("Arquivo gerado com sucesso em ") + cliente.PegarNomeArqLogRequest(), pai);
        if (!r.Sucesso) {
            // The refusal is one node with the number of problems, and each message hangs below
            // it.
            TnMsgTreeNode *no = MsgTree(
                tmErro,
                L("O sistema da prefeitura recusou o lote RPS devido a %1 problema(s).").arg(r.Mensagens.size()), pai);
            for (const QString &m : r.Mensagens)
                MsgTree(tmInformacao, m, no);
            MsgTree(tmInformacao, L("Para mais informações, consulte o arquivo: ") + r.NomeArquivoResposta, pai);
            FOcorreramErros = true;
            // Returning from inside the try does not pass through the catch, so the number has to
            // be released here as well.
            LiberarReservaLote(lote);
            return false;
        }
        // Taking the first NFS-e relies on MontarRetorno, which adds one whenever it reports
        // success.
        MsgTree(tmSucesso,
                L("O lote recebido com sucesso pelo site da prefeitura. O protocolo de recebimento é ") + r.Protocolo +
                    L(". Retorno do lote confirmou a geração da NFSe Nº ") + r.Nfse.first().NumeroNfse,
                pai);
        MsgTree(tmInformacao, L("Para mais informações, consulte o arquivo: ") + r.NomeArquivoResposta, pai);
        // The protocol is saved before the invoice data is updated, so it is already recorded if
        // the update throws.
        GravarLoteRPSProtocolo(r.Protocolo, lote);
        RelatarNfseSemComplemento(*this, AtualizarDadosServicoNotaComplem(r.Nfse));
    } catch (...) {
        FOcorreramErros = true;
        LiberarReservaLote(lote);
        throw;
    }
    // Runs only after an accepted invoice, so the next one in the loop gets a new number, while a
    // refused one leaves the number available.
    IncrementarNumeroLote();
    return true;
}

// Puts the request together as text from the current invoice. The elements stand in alphabetical
// order, both in the document and inside itemServico; a new one has to be placed accordingly.
// Problems found on the way are reported here, and GerarNFSe decides by the error flag whether the
// document goes on.
QString TKalvoDPGerarArqRPSSoftplan::PegarConteudoArqXMLLote()
{
    // The document takes the rate as a fraction: 2.5 percent becomes 0.025, written with three
    // decimals.
    const Decimal aliquota = Nutil::Dividir(PegarAliquota(), Decimal(100), 6);
    const Decimal total = CalcularValorTotalNota();
    QString cfps = Nota("CFPS");
    if (cfps.trimmed().isEmpty()) {
        RelatarProblemaGeracaoRPS(L("O contrato com o cliente ") + Nota("CODIGOCLIENTE") +
                                      L(" não possui valor de CFPS especificado."),
                                  true);
        cfps.clear();
    } else if (Nutil::LimparStrToInteger(cfps) != cfps.trimmed()) {
        // The digits alone are compared with the trimmed text, so "92A1" is reported because only
        // "921" would remain, while spaces around a number are accepted.
        RelatarProblemaGeracaoRPS(L("O contrato com o cliente ") + Nota("CODIGOCLIENTE") +
                                      L(" possui um valor de CFPS inválido (") + cfps +
                                      L("). O mesmo deve ser numérico."),
                                  true);
    }
    const QString bairro = PegarBairroTomador(1000);
    const QString endereco = PegarEnderTomador(200).left(200);
    const QString cst = CstSoftplan(Nota("SITUACAOTRIBUTARIAIPM").trimmed().toInt());
    const TnItemDiscriminacaoArray itens = GerarItensDiscriminacao();
    QString servicos;
    // The calculation base is divided by the number of items: 300.00 with three items gives 100.00
    // in each. With no items the loop does not run, so there is no division by zero. The item
    // total is rounded after the multiplication: 3 times 33.333 gives 100.00, although the unit
    // value is printed as 33.33.
    for (const TnItemDiscriminacao &i : itens)
        servicos += L("<itemServico>") + E("aliquota", F(aliquota, 3)) +
                    E("baseCalculo", F(Nutil::Dividir(i.BaseIss, Decimal(static_cast<int>(itens.size())), 2), 2)) +
                    E("cst", cst) + E("descricaoServico", Nutil::LimparAcentuacao(i.Descricao)) +
                    E("idCNAE", QString::number(i.IdCNAE)) + E("quantidade", F(i.Quantidade, 2)) +
                    E("valorTotal", F((i.Quantidade * i.ValorUnitarioDescontado).Round(2), 2)) +
                    E("valorUnitario", F(i.ValorUnitarioDescontado, 2)) + L("</itemServico>");
    // An empty issue date gives an empty element; testing the text first keeps a null date from
    // being formatted.
    const QString emissao =
        Nota("DATAEMISSAONS").isEmpty()
            ? QString()
            : curCFGESCRITORIO()->FindField(L("DATAEMISSAONS"))->AsDateTime().toString(L("yyyy-MM-dd"));
    // A zero rate sends a calculation base of 0, while valorTotalServicos still carries the full
    // total: an invoice of 500.00 at rate zero has 0 in the one and 500.00 in the other.
    return L("<xmlProcessamentoNfpse>") + E("bairroTomador", bairro) +
           E("baseCalculo", aliquota > Decimal() ? F(total, 2) : L("0")) + E("baseCalculoSubstituicao", L("0")) +
           E("cfps", cfps.trimmed()) + E("codigoMunicipioTomador", QString::number(PegarCodigoRaisMunicipioTomador())) +
           E("codigoPostalTomador", PegarCEPTomador()) + E("complementoEnderecoTomador", Nota("COMPLENDERCLIENTE")) +
           E("dadosAdicionais", MontarDescrVencimentoObs()) + E("dataEmissao", emissao) +
           E("emailTomador", Nota("EMAILCLIENTE").left(80)) + E("identificacaoTomador", PegarInscrFederalTomador()) +
           E("inscricaoMunicipalTomador", Nota("INSCRMUNIC").trimmed()) + L("<itensServico>") + servicos +
           L("</itensServico>") + E("logradouroTomador", endereco) + E("numeroAEDF", FAEDF) +
           E("numeroEnderecoTomador", Nota("NUMENDERCLIENTE")) + E("paisTomador", L("1058")) +
           E("razaoSocialTomador", Nutil::LimparAcentuacao(Nota("TOMADOR_RAZAO"))) +
           E("telefoneTomador", QString(Nota("DDDFONECLIENTE") + Nota("NUMEROFONECLIENTE")).left(14)) +
           E("ufTomador", Nota("SIGLAESTADO")) + E("valorISSQN", F(ValorIss(), 2)) +
           E("valorISSQNSubstituicao", L("0")) + E("valorTotalServicos", F(total, 2)) + L("</xmlProcessamentoNfpse>");
}

// Turns the answer into a result for the current invoice. Sucesso is set only after the element,
// the error message and the number of fields have been checked; each earlier return is a refusal
// with one message. The cursor must still be on the invoice that was sent, as the RPS data is read
// from it.
TRetornoWS TKalvoDPGerarArqRPSSoftplan::MontarRetorno(const QString &resposta)
{
    TRetornoWS r;
    r.NumeroLote = FNumeroLote;
    const QString rps = Nota("SERIENS") + Nota("NUMERONS");
    std::unique_ptr<TnXMLDocument> doc;
    try {
        doc = TnXMLDocument::CarregarTexto(resposta);
    } catch (const EnException &e) {
        throw EnException(L("A resposta da prefeitura à nota ") + rps + L(" não é um XML válido: ") + e.Message());
    }
    const TnXmlNode nfpse = nXml::PegarNodePorNome(doc->Raiz(), L("xmlNfpse"));
    if (nfpse.IsNull()) {
        r.Mensagens << L("Nota ") + rps + L(" retorno: a resposta da prefeitura não traz o elemento xmlNfpse.");
        return r;
    }
    // A message element below xmlNfpse means refusal, so it is looked for before any field is
    // read.
    const TnXmlNode mensagem = nXml::PegarNodePorNome(nfpse, L("message"));
    if (!mensagem.IsNull()) {
        r.Mensagens << L("Nota ") + rps + L(" retorno: ") + mensagem.Texto().trimmed();
        return r;
    }
    // The fields are read by position, not by name: index 1 is the NFS-e number, 2 the protocol, 3
    // the issue date and 4 the receipt date. Index 4 is the highest one used, which is why fewer
    // than five children are refused.
    const QList<TnXmlNode> filhos = nfpse.Filhos();
    if (filhos.size() < 5) {
        r.Mensagens << L("Nota ") + rps + L(" retorno: a resposta da prefeitura não traz os dados da NFS-e.");
        return r;
    }
    r.Sucesso = true;
    r.Protocolo = filhos[2].Texto().trimmed();
    r.DataRecebimento = nXml::DateTimeXMLToDateTime(filhos[4].Texto().trimmed());
    // Series and number come from the invoice, not from the answer, so that the caller can match
    // the NFS-e with the RPS it updates.
    TNFSeGerada n;
    n.CodigoEscrit = QString::number(FParCodigoEscrit);
    n.SerieRps = Nota("SERIENS");
    n.NumeroRps = Nota("NUMERONS");
    n.Status = L("1");
    // One returned text serves as both the lot's protocol and the verification code of the NFS-e.
    n.CodigoVerificacao = r.Protocolo;
    // A date that cannot be read leaves the field empty and does not turn an accepted invoice into
    // a refused one.
    const QDateTime emissao = nXml::DateTimeXMLToDateTime(filhos[3].Texto().trimmed());
    n.DataEmissao = emissao.isValid() ? emissao.toString(L("dd/MM/yyyy HH:mm:ss")) : QString();
    n.NumeroNfse = filhos[1].Texto().trimmed();
    r.Nfse << n;
    return r;
}

void TKalvoDPGerarArqRPSSoftplan::GerarPrincAction(TnActionList &list, int host)
{
    // The text must stay equal to the class name registered below.
    AcaoGerarRps(list, host, L("TKalvoDPGerarArqRPSSoftplan"), false);
}

KALVO_REGISTER_CLASS(TKalvoDPGerarArqRPSSoftplan);
