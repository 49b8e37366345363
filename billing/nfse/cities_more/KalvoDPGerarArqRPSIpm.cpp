// The IPM RPS documents and their exchange with the provider's desktop sender.
#include "billing/nfse/cities_more/KalvoDPGerarArqRPSIpm.h"

#include "billing/nfse/cities_abrasf/KalvoAbrasf2Apoio.h"
#include "billing/nfse/cities_more/KalvoLoteArquivoApoio.h"
#include "billing/nfse/cities_more/bindings/KalvoXMLRPSIPM.h"
#include "billing/nfse/core/KalvoEmissorIpm.h"
#include "billing/nfse/core/KalvoRegrasCamposRps.h"
#include "framework/core/Action.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Fields.h"
#include "framework/data/SQLDataSet.h"
#include "framework/nfse/UtilNFSE.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

using namespace nXmlRpsIpm;
using nAbrasf2::Campo;
using nAbrasf2::Nulo;

namespace
{
// These are compared with the office's CODIGORAISESCRIT and choose the variant of the document:
// the first leads to the signed UTF-8 form, the other two to the additional rps block.
constexpr int kRioDoSulSC = 4214805;
constexpr int kAraquariSC = 4201307;
constexpr int kSaoBentoDoSulSC = 4215802;

// Amounts with two decimals and a point, whatever the regional settings: the provider reads them so.
QString Dois(const Decimal &v)
{
    return nRegrasRps::IntFormatFloat(v, 2);
}

// A column that is absent or null counts as zero, so the callers can compare and format the result
// without testing it first.
Decimal ValorDe(TnClientDataSet *ds, const char *coluna)
{
    TnField *f = ds->FindField(L(coluna));
    return f && !f->IsNull() ? f->AsDecimal() : Decimal();
}
} // namespace

void TKalvoDPGerarArqRPSIpm::GerarPrincAction(TnActionList &list, int host)
{
    if (!nRamoAtende({7}, host))
        return;
    TnAction *a =
        nNovaActionClasse(list, L("TKalvoDPGerarArqRPSIpm"), L("00 Arquivos"), L("Gerar Arquivo RPS (Ipm)"), -1);
    a->SetVerificaSelecao(TnDMPowerParam::PegarVerificaSelecao());
    a->SetCriarMenu(false);
}

// Reads the invoice row that is current at the time of the call, whereas the flags for the other
// two municipalities are set once from the first row.
bool TKalvoDPGerarArqRPSIpm::EhSaoBentoSulSC() const
{
    return Nota("CODIGORAISESCRIT").toInt() == kSaoBentoDoSulSC;
}

// Works in two phases. The first goes through the invoices and builds their documents in memory,
// noting each problem in FOcorreramErros; the second, reached only without errors, reserves the
// lot number, writes one file per document and passes the files to GerarNFSe. Nothing is numbered
// or written while an invoice can still be refused.
void TKalvoDPGerarArqRPSIpm::Executar()
{
    TKalvoGerarArqRPS::Executar();
    if (!nLoteArquivo::Iniciar(*this))
        return;
    TnClientDataSet *notas = curCFGESCRITORIO();
    notas->First();
    FEhRioDoSulSC = Nota("CODIGORAISESCRIT").toInt() == kRioDoSulSC;
    FEhAraquariSC = Nota("CODIGORAISESCRIT").toInt() == kAraquariSC;
    const bool comUnidade = TnUtilNFSE::PegarSistemaNFSeEscritorio(FParCodigoEscrit) == 5;
    // Read once from the first row, so one standard description, or its absence, applies to the
    // whole run.
    const QString descrPadrao = Campo(notas, "DESCRPADRAOSERVICOS");
    auto doc = NewListaNfse();
    IXMLListaNfseType lista = doc->Raiz();

    for (; !notas->Eof(); notas->Next()) {
        const QString numero = Nota("NUMERONS");
        const QString serie = Nota("SERIENS");
        // The items of this invoice are loaded before the item data set is used below.
        AbrirCurServicoNotaItem(FParCodigoEscrit, serie, numero.toInt());
        TnClientDataSet *itens = curSERVICONOTAITEM();
        TnClientDataSet *co = curSERVICONOTACOMPLEM();
        // Locate moves the complement data set to this invoice's row. When it finds none, the
        // current row is not this invoice's, which is why each later read of it is guarded by
        // temComplemento.
        const bool temComplemento = co->Locate(L("SERIENS;NUMERONS"), {serie, numero.toInt()});
        if (itens->IsEmpty()) {
            MsgTree(tmAviso, L("Nota ") + numero + L(" ") + serie + L(" não possui ítens."));
            // The error flag blocks the lot, but the loop goes on to the next invoice, so that one
            // run tells the problems of all of them.
            FOcorreramErros = true;
            continue;
        }
        const nLoteArquivo::TnTomadorVerificado tomador = nLoteArquivo::VerificarTomador(*this);

        // The municipal service code: the items', the client's ISS exception, then the items' services.
        QString codigo;
        QString ultimoServico;
        // The first item with a municipal code decides it for the whole invoice. The loop still
        // runs to the end, which leaves the last item's service in ultimoServico for the message
        // about a missing code.
        for (itens->First(); !itens->Eof(); itens->Next()) {
            ultimoServico = Campo(itens, "CODIGOSERVICOESCRIT");
            if (codigo.isEmpty())
                codigo = Campo(itens, "CODIGOMUNICIPAL");
        }
        // The loop above left the data set at its end. The withheld ISS and the federal taxes are
        // then taken from the first item's row, and they must be read here because the service
        // lookup below moves the cursor again.
        itens->First();
        // A withheld ISS counts only with a base above zero; otherwise 0.00 is sent.
        const Decimal issRetido =
            ValorDe(itens, "BASEISSRETIDO") > Decimal() ? ValorDe(itens, "VALORISSRETIDO") : Decimal();
        const Decimal irrf = ValorDe(itens, "VALORIRRF"), inss = ValorDe(itens, "VALORINSS"),
                      pis = ValorDe(itens, "VALORPIS"), cofins = ValorDe(itens, "VALORCOFINS"),
                      csll = ValorDe(itens, "VALORCSLL");
        // Tried only when no item carries a code. If the client's exception gives none either, the
        // table SERVICOESCRIT is asked below, service by service.
        if (codigo.isEmpty()) {
            Decimal aliqExcecao;
            PegarCamposExcecaoIss(FParCodigoEscrit, Nota("CODIGOCLIENTE").toInt(), codigo, aliqExcecao);
            codigo = codigo.trimmed();
        }
        // Stops at the first service that has a code. If none has, ultimoServico names the last
        // one looked up, and that name goes into the warning.
        if (codigo.isEmpty())
            for (itens->First(); !itens->Eof() && codigo.isEmpty(); itens->Next()) {
                ultimoServico = Campo(itens, "CODIGOSERVICOESCRIT");
                codigo = nDMSQLDataSet::PegarValorCampo(L("SERVICOESCRIT"), L("CODIGOMUNICIPAL"),
                                                        L("CODIGOSERVICOESCRIT = ?"), {ultimoServico.toInt()})
                             .toString()
                             .trimmed();
            }
        codigo = nRegrasRps::FormatarCodigoMunicipal(codigo, true);

        // Written as "not above zero", so a negative gross value is refused like a zero one.
        if (!(NotaValor("VALORBRUTO") > Decimal())) {
            MsgTree(tmAviso, L("Nota Fiscal") + numero + L(" com Valor Total = 0,00"));
            FOcorreramErros = true;
        }
        const Decimal total = CalcularValorTotalNota();
        // Not constant, because the branch with one item per service uses this amount up as it
        // goes through the items.
        Decimal deducoes = CalcularTotalDeducoesNota();
        if (codigo.isEmpty()) {
            MsgTree(tmAviso, L("Serviço ") + ultimoServico + L(" sem código municipal"));
            FOcorreramErros = true;
        }
        const Decimal aliquota = PegarAliquota();
        QString itemLista = codigo;
        // Only the first point is removed, so "14.01" becomes "1401". Without a point the length
        // passed is 0 and the text stays as it is.
        itemLista.remove(itemLista.indexOf(u'.'), itemLista.contains(u'.') ? 1 : 0);
        itemLista = itemLista.trimmed();

        // The document joins the list before its contents are complete. An invoice that fails a
        // later check therefore stays in it, and the error flag is what keeps it from being
        // written.
        IXMLNfseType nfse = lista.Add();
        if (FEhAraquariSC || EhSaoBentoSulSC()) {
            IXMLRpsType rps = nfse.rps();
            rps.Setnro_recibo_provisorio(numero);
            rps.Setserie_recibo_provisorio(Campo(notas, "SERIERPS"));
            TnField *emissao = notas->FindField(L("DATAEMISSAONS"));
            rps.Setdata_emissao_recibo_provisorio(
                emissao && !emissao->IsNull() ? emissao->AsDate().toString(L("dd/MM/yyyy")) : QString());
            // DATAEMISSAONS is used as a date without a time of day, so the time sent is a fixed
            // one.
            rps.Sethora_emissao_recibo_provisorio(L("00:00:01"));
        }
        IXMLNfType nf = nfse.nf();
        // The number is set here to carry NUMERONS to the second phase, which reads it for the
        // file name and messages and then empties the element.
        nf.Setnumero(numero);
        nf.Setvalor_total(Dois(total));
        nf.Setvalor_desconto(Dois(Decimal()));
        nf.Setvalor_ir(Dois(irrf));
        nf.Setvalor_inss(Dois(inss));
        nf.Setvalor_contribuicao_social(Dois(csll));
        nf.Setvalor_rps(L("0"));
        nf.Setvalor_pis(Dois(pis));
        nf.Setvalor_cofins(Dois(cofins));
        nf.Setobservacao(Nota("OBSERVNOTA") + L(" ") + FParObservacao);
        IXMLPrestadorType prestador = nfse.prestador();
        prestador.Setcpfcnpj(Nutil::LimparStrToAlphaNumeric(Nota("INSCRFEDERAL")));
        prestador.Setcidade(nRegrasRps::ExtraiCodigoTOM(Nota("CODIGOFEDERALESCRIT")));
        IXMLTomadorType t = nfse.tomador();
        // Only type 2 gives "J". Any other value, an empty one included, gives "F".
        t.Settipo(Nota("TIPOINSCR").toInt() == 2 ? L("J") : L("F"));
        t.Setcpfcnpj(tomador.Documento);
        t.Setie(Nota("INSCRESTADTOMADOR"));
        t.Setnome_razao_social(Nota("TOMADOR_RAZAO"));
        t.Setsobrenome_nome_fantasia(QString());
        t.Setlogradouro(Nota("LOGRADCLIENTE") + L(" ") + Nota("ENDERECOCLIENTE"));
        t.Setemail(Nota("EMAILCLIENTE"));
        t.Setnumero_residencia(Nota("NUMENDERCLIENTE"));
        t.Setcomplemento(Nota("COMPLENDERCLIENTE"));
        t.Setponto_referencia(QString());
        t.Setbairro(Nota("BAIRROENDERCLIENTE"));
        t.Setcidade(nRegrasRps::ExtraiCodigoTOM(Nota("CODIGOFEDERALCLIENTE")));
        t.Setcep(tomador.Cep);
        t.Setddd_fone_comercial(Nota("DDDFONECLIENTE"));
        t.Setfone_comercial(Nota("NUMEROFONECLIENTE"));
        t.Setddd_fone_residencial(Nota("DDDFONEPESSOA"));
        t.Setfone_residencial(Nota("NUMEROFONEPESSOA"));
        t.Setddd_fax(Nota("DDDFAXCLIENTE"));
        t.Setfone_fax(Nota("NUMEROFAXCLIENTE"));

        // Only the operation nature "2" marks the service as not taxed in the provider's
        // municipality; any other result gives "S".
        const QString tributa = PegarNaturezaOperacao() == L("2") ? L("N") : L("S");
        const QString situacaoComplem = temComplemento ? Campo(co, "SITUACAOTRIBUTARIAIPM") : QString();
        // The tax situation on the invoice's complement wins over the invoice's own. The place of
        // service below follows the same pattern, falling back to the office's municipality.
        const QString situacao = situacaoComplem.isEmpty() ? Campo(notas, "SITUACAOTRIBUTARIAIPM") : situacaoComplem;
        const QString localComplem = temComplemento ? Campo(co, "CODIGOFEDERAL") : QString();
        const QString local =
            nRegrasRps::ExtraiCodigoTOM(localComplem.isEmpty() ? Nota("CODIGOFEDERALESCRIT") : localComplem);
        IXMLItensType servicos = nfse.itens();
        // The single item needs a standard description and a total above the deductions. When the
        // two amounts are equal, the invoice goes through the item loop instead.
        if (!descrPadrao.isEmpty() && total > deducoes) {
            // One item stands for the whole invoice.
            IXMLListaType l = servicos.Add();
            l.Settributa_municipio_prestador(tributa);
            // The place is left out when neither the complement nor the office has a code to take
            // it from.
            if (!localComplem.isEmpty() || !Nulo(notas, "CODIGOFEDERALESCRIT"))
                l.Setcodigo_local_prestacao_servico(local);
            if (comUnidade) {
                // With a quantity of one, the unit value is simply the invoice total.
                l.Setunidade_codigo(L("1"));
                l.Setunidade_quantidade(L("1"));
                l.Setunidade_valor_unitario(Dois(total));
            }
            // Codes shorter than four characters are filled with zeros on the left: "702" becomes
            // "0702".
            l.Setcodigo_item_lista_servico(itemLista.rightJustified(4, u'0'));
            l.Setdescritivo(descrPadrao);
            l.Setaliquota_item_lista_servico(Dois(aliquota));
            if (!situacao.isEmpty())
                l.Setsituacao_tributaria(situacao);
            l.Setvalor_tributavel(Dois(total));
            // Rio do Sul gets an explicit zero deduction, while for the other municipalities this
            // branch does not set the element.
            if (FEhRioDoSulSC)
                l.Setvalor_deducao(L("0"));
            l.Setvalor_issrf(Dois(issRetido));
        } else {
            // One item per service; the deductions are taken from the first ones.
            for (itens->First(); !itens->Eof(); itens->Next()) {
                const int tipo = Campo(itens, "TIPOSERVICO").toInt();
                // Type 1 items are sent, and type 2 items only while FDeduzirRessarcimentos is
                // off. Items of other types are passed over.
                if (!(tipo == 1 || (tipo == 2 && !FDeduzirRessarcimentos)))
                    continue;
                Decimal valor = ValorDe(itens, "VALORTOTALSERVNOTAITEM");
                // Deductions use up whole items before they reduce one. With deductions of 150 and
                // items of 100, 80 and 50, the first is dropped and leaves 50 to deduct, the
                // second is sent as 30 and the third as 50. An item equal to the remaining
                // deduction is dropped too, so no item of zero arises here.
                if (deducoes > Decimal()) {
                    if (!(valor > deducoes)) {
                        deducoes -= valor;
                        continue;
                    }
                    valor -= deducoes;
                    deducoes = Decimal();
                }
                IXMLListaType l = servicos.Add();
                l.Settributa_municipio_prestador(tributa);
                l.Setcodigo_local_prestacao_servico(local);
                if (comUnidade) {
                    const long long quantidade = ValorDe(itens, "QTDADESERVNOTAITEM").ToInt64();
                    if (quantidade <= 0) {
                        // No unit value can come from a quantity of zero: the item is not sent.
                        MsgTree(tmAviso, L("RPS ") + numero + L(" (Série ") + serie + L("): o serviço ") +
                                             Campo(itens, "CODIGOSERVICOESCRIT") +
                                             L(" tem quantidade 0 e o valor unitário não pode ser calculado."));
                        // The flag stops the whole lot after the loop, so the empty unit value set
                        // below never reaches a file.
                        FOcorreramErros = true;
                    }
                    l.Setunidade_codigo(L("1"));
                    l.Setunidade_quantidade(QString::number(quantidade));
                    // The unit value comes from the amount after deductions, with two decimals:
                    // 100.00 over a quantity of 3 gives 33.33.
                    l.Setunidade_valor_unitario(quantidade > 0 ? Dois(valor.Div(Decimal(quantidade), 2)) : QString());
                }
                l.Setcodigo_item_lista_servico(itemLista.size() < 4 ? u'0' + itemLista : itemLista);
                l.Setdescritivo(Campo(itens, "CODIGOSERVICOESCRIT") + L(" - ") + Campo(itens, "DESCRSERVICOESCRIT") +
                                L(" ") + Campo(itens, "OBSSERVNOTAITEM"));
                l.Setaliquota_item_lista_servico(Dois(aliquota));
                l.Setsituacao_tributaria(situacao);
                l.Setvalor_tributavel(Dois(valor));
                l.Setvalor_deducao(FEhRioDoSulSC ? L("0") : QString());
                l.Setvalor_issrf(Dois(issRetido));
            }
        }
        // Reached when the deductions consumed each item or none had a type that is sent. A
        // document without items must not go out, so this blocks the lot as well.
        if (servicos.Count() == 0) {
            MsgTree(tmAviso, L("RPS ") + numero + L(" (Série ") + serie +
                                 L(") com bonificação/desconto maior que faturamento/ressarcimento."));
            FOcorreramErros = true;
        }
    }

    // One faulty invoice holds back the whole lot. The check stands before the reservation, so no
    // lot number is taken and no file is written.
    if (FOcorreramErros) {
        MsgTree(tmAviso, L("Lote RPS não gerado"));
        return;
    }
    // The lot number is the run's from here on; a run that records no lot gives it back.
    FNumeroLote = QString::number(ReservarNumeroLote());
    // FParLote must hold the reserved number from here on: GerarNFSe names the requests and
    // records the lot by it, and both release calls use it.
    FParLote = FNumeroLote.toInt();
    TIpmRPSArray arquivos;
    QString certificado;
    // An exception while signing, writing or handing over gives the reserved number back and then
    // goes on to the caller. When GerarNFSe ends early without an exception, it releases the
    // number itself.
    try {
        for (int i = 0; i < lista.Count(); ++i) {
            IXMLNfseType nfse = lista.Items(i);
            TIpmRPS rps;
            // The number has to be read before the next line empties it in the document.
            rps.Numero = nfse.nf().numero();
            nfse.nf().Setnumero(QString());
            QString texto = nfse.Node().OuterXml();
            QString declaracao = L("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>");
            if (FEhRioDoSulSC) {
                // The certificate is fetched for the first document and reused for the rest. The
                // other municipalities do not sign, so they never ask for one.
                if (certificado.isEmpty())
                    certificado = PegarCertificadoEnvio();
                // The pattern needs the closing bracket right after "numero", so elements such as
                // numero_residencia are not touched.
                texto.remove(QRegularExpression(L("<numero>.*?</numero>|<numero/>"),
                                                QRegularExpression::CaseInsensitiveOption |
                                                    QRegularExpression::DotMatchesEverythingOption));
                // Both this id and the removal above come before signing, since a later change to
                // the signed element would break its signature.
                texto.replace(QRegularExpression(L("<nfse>"), QRegularExpression::CaseInsensitiveOption),
                              L("<nfse id=\"nota\">"));
                TnAssinarXmlRequest a;
                a.Xml = texto;
                a.Certificado = certificado;
                a.Opcoes.Elemento = L("nfse");
                a.Opcoes.Posicao = L("nfse");
                a.Opcoes.Transformacoes = L("TransformEnvelopedSignature;TransformC14N");
                TnUtilNFSE::AssinarTagXML(a);
                // The signed text comes back in the same request object. Its own declaration, if
                // there is one, is dropped because one is put in front when the file is written.
                texto = nXml::RemoverDeclaracao(a.Xml);
                declaracao = L("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
            } else {
                // The number goes as an opening and a closing tag with nothing between; a file that declares
                // ISO-8859-1 is written in it, the characters it lacks as character references.
                texto.replace(L("<numero/>"), L("<numero></numero>"));
                QString latin;
                // Going by whole code points keeps a character outside the basic plane in one
                // reference instead of two surrogate halves. "ç" (0xE7) stays as it is, while the
                // dash U+2013 becomes "&#8211;".
                for (const char32_t c : texto.toUcs4())
                    latin += c > 0xff ? L("&#%1;").arg(quint32(c)) : QString(QChar(char16_t(c)));
                texto = latin;
            }
            rps.Arquivo =
                CriarArquivoNomeTemporal(declaracao + texto, FParPath, L("xml"),
                                         L("IPM_NF_") + FParSerieNF + u'-' + rps.Numero + L("_ENVIO"), FEhRioDoSulSC);
            MsgTree(tmInformacao, L("Arquivo com RPS da nota Nº ") + rps.Numero + L(" (série ") + FParSerieNF +
                                      L(") gerado com sucesso em ") + rps.Arquivo);
            arquivos.append(rps);
        }
        // Called after the loop, so a failure in any document means that none has reached the
        // desktop sender.
        GerarNFSe(arquivos);
    } catch (...) {
        LiberarReservaLote(FParLote);
        throw;
    }
}

// Expects FParLote to hold a reserved number and the files to be written. The paths in retornos
// run parallel to rps, so the same index gives an RPS and its answer throughout.
void TKalvoDPGerarArqRPSIpm::GerarNFSe(const TIpmRPSArray &rps)
{
    // Without the running sender nobody would pick up the requests, so the number is released
    // before anything is copied or recorded. The files already written stay in the lot folder.
    if (!nEmissorIpm::EmissorEmExecucao()) {
        MsgTree(tmErro, L("Para efetuar a geração das NFSe, você deve executar e logar no sistema Eletron (ele deve "
                          "estar instalado no diretório de instalação do Varnesk, na pasta NFSe/IPM). "));
        LiberarReservaLote(FParLote);
        return;
    }
    const QString lote = QString::number(FParLote);
    // Answers are told from another office's by their names and from an earlier run's by their time: only one
    // written after the hand-over answers it.
    const QDateTime entrega = QDateTime::currentDateTime();
    QStringList retornos;
    for (const TIpmRPS &r : rps) {
        const QString nome = nEmissorIpm::NomePedidoRps(FParCodigoEscrit, FParLote, FParSerieNF, r.Numero.toInt());
        const QString entrada = nEmissorIpm::ArquivoEm(nEmissorIpm::PastaEntrada(), nome);
        retornos.append(nEmissorIpm::ArquivoEm(nEmissorIpm::PastaRetorno(), nEmissorIpm::NomeRetorno(nome)));
        QDir().mkpath(nEmissorIpm::PastaEntrada());
        // QFile::copy does not overwrite, so a request of the same name left from before would
        // make it fail.
        QFile::remove(entrada);
        // The exception ends in the handler of Executar, which gives the lot number back.
        if (!QFile::copy(r.Arquivo, entrada))
            throw EnException(L("O arquivo %1 não pôde ser copiado para a pasta de entrada do sistema Eletron (%2).")
                                  .arg(r.Arquivo, entrada));
    }
    // The requests are with the desktop program: the lot is recorded now, so that answers that come after the wait
    // are read by the lot consultation, and its number is spent.
    IncrementarNumeroLote(); // stored with the lot's row
    GravarLoteRPSProtocolo(L("sp"), FParLote);
    // Must follow the recording of the lot: whatever is unanswered when the wait ends is left to
    // the consultation, which needs that record.
    nEmissorIpm::EsperarRetornos(retornos, entrega);
    QStringList pendentes;
    for (int i = 0; i < rps.size(); ++i)
        if (!nEmissorIpm::RetornoPresente(retornos.at(i), entrega))
            pendentes.append(FParSerieNF + u' ' + rps.at(i).Numero);
    // When nothing was answered there is nothing to read, so the method ends after listing the
    // RPS. The lot stays recorded and its number is not released.
    if (pendentes.size() == rps.size()) {
        TnMsgTreeNode *no =
            MsgTree(tmAviso, L("O sistema Eletron não respondeu a nenhum dos %1 RPS do lote %2 no tempo de espera. O "
                               "lote foi registrado: consulte-o em \"Consultar Lote de RPS\" quando o sistema "
                               "Eletron tiver respondido.")
                                 .arg(rps.size())
                                 .arg(lote));
        for (const QString &p : pendentes)
            MsgTree(tmInformacao, p, no);
        return;
    }
    // A partly answered lot is handled RPS by RPS: each answer written since the hand-over is
    // registered, and the others remain pending.
    for (int i = 0; i < rps.size(); ++i)
        if (nEmissorIpm::RetornoPresente(retornos.at(i), entrega))
            nEmissorIpm::RegistrarRetornoRps(*this, FParCodigoEscrit, FParSerieNF, rps.at(i).Numero.toInt(),
                                             retornos.at(i), FParSerieNF + u' ' + rps.at(i).Numero);
    if (!pendentes.isEmpty()) {
        TnMsgTreeNode *no = MsgTree(tmAviso, QString::number(pendentes.size()) +
                                                 L(" RPS ainda não foram processados pelo sistema da prefeitura:"));
        for (const QString &p : pendentes)
            MsgTree(tmInformacao, p, no);
    }
}

KALVO_REGISTER_CLASS(TKalvoDPGerarArqRPSIpm);
