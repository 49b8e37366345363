// The lot of system 30 and its sending.
#include "billing/nfse/cities_own/KalvoDPGerarArqRPSSP0032.h"

#include "billing/nfse/cities_own/KalvoWsdlSP0032.h"
#include "framework/core/FormatoNumero.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Fields.h"
#include "framework/nfse/CfgNfse.h"
#include "framework/nfse/UtilNFSE.h"

namespace
{
// Yields an empty string when the dataset is null or empty, the column does not exist or the field
// is null, so callers can write the result straight into an element without testing it first.
QString Campo(TnClientDataSet *ds, const char *coluna)
{
    TnField *f = ds && !ds->IsEmpty() ? ds->FindField(L(coluna)) : nullptr;
    return f && !f->IsNull() ? f->AsString() : QString();
}

// Gives an amount the two decimals that the fixed "0.00" texts of GerarNota also have.
QString Dois(const Decimal &v)
{
    return nRegrasRps::IntFormatFloat(v, 2);
}

// The element is added even when valor is empty, so a tag disappears from the lot only where the
// caller skips this call, as GerarNota does with LOGRADOURO and COMPLEMENTO.
void Texto(TnXmlNode pai, const char *nome, const QString &valor)
{
    pai.AdicionarFilho(L(nome)).SetTexto(valor);
}
} // namespace

// Reads the complement record the cursor stands on. GerarNotas places it with Locate before it
// calls GerarNota; without that step the value would belong to another invoice.
QString TKalvoDPGerarArqRPSSP0032::Complem(const char *coluna) const
{
    return Campo(curSERVICONOTACOMPLEM(), coluna);
}

// Reads the current item, so it depends on the item loop of GerarNota and on the items opened for
// the current invoice.
QString TKalvoDPGerarArqRPSSP0032::Item(const char *coluna) const
{
    return Campo(curSERVICONOTAITEM(), coluna);
}

// The numeric counterpart of Item: an absent or null value comes back as a default Decimal, so the
// item still gets its amount element.
Decimal TKalvoDPGerarArqRPSSP0032::ItemValor(const char *coluna) const
{
    TnClientDataSet *ds = curSERVICONOTAITEM();
    TnField *f = ds && !ds->IsEmpty() ? ds->FindField(L(coluna)) : nullptr;
    return f && !f->IsNull() ? f->AsDecimal() : Decimal();
}

// Keeps the time of day along with the date, which HORAEMISSAO needs. It reads the current
// invoice, so a record must be selected before the call; a null field gives an invalid QDateTime.
QDateTime TKalvoDPGerarArqRPSSP0032::NotaDataHora(const char *coluna) const
{
    TnField *f = curCFGESCRITORIO()->FindField(L(coluna));
    return f && !f->IsNull() ? f->AsDateTime() : QDateTime();
}

// The word is upper-cased before the lookup, so "Avenida" and "AVENIDA" both give "AVN". Keys
// added to the table must therefore be in upper case, or they are never found.
QString TKalvoDPGerarArqRPSSP0032::PrefixoLogradouro(const QString &tipo)
{
    static const QHash<QString, QString> prefixos = {
        {L("ALAMEDA"), L("ALA")},   {L("AVENIDA"), L("AVN")},     {L("BAIRRO"), L("BAI")},
        {L("BECO"), L("BECO")},     {L("CHACARA"), L("CHAC")},    {L("CONVERSAO"), L("CONV")},
        {L("ESTRADA"), L("EST")},   {L("FAZENDA"), L("FAZ")},     {L("LADEIRA"), L("LAD")},
        {L("LARGO"), L("LARGO")},   {L("MARGINAL"), L("MARG")},   {L("PASSAGEM"), L("PASSA")},
        {L("PASSEIO"), L("PASSE")}, {L("PRACA"), L("PRC")},       {L("PRAIA"), L("PRAIA")},
        {L("RODOVIA"), L("ROD")},   {L("ROTATORIA"), L("ROTAT")}, {L("SÍTIO"), L("SIT")},
        {L("TRAVESSA"), L("TVA")},  {L("VIA"), L("VIA")}};
    return prefixos.value(tipo.toUpper(), L("RUA"));
}

// Opens the data, reserves a lot number, builds the document in memory, saves it and then either
// sends it or gives the number back. From the reservation on, each path that ends without an
// accepted lot has to release the number: here for generation errors and exceptions, in Enviar for
// a refusal.
void TKalvoDPGerarArqRPSSP0032::Executar()
{
    TKalvoGerarArqRPS::Executar();
    ValidarCarregarParametros();
    FQtdNotaGerada = 0;
    FOcorreramErros = false;
    AbrirCurCfgEscritorio();
    // This exit comes before the reservation, so there is no number to release.
    if (RelatarNotasForaDoLote(true) == 0) {
        MsgTree(tmAviso, MotivoFaixaSemNotas());
        return;
    }
    // GerarCabecalho takes the month, the year and the municipal registration from the current
    // record, so the cursor has to stand on the first invoice of the range.
    curCFGESCRITORIO()->First();
    CarregarCfgEscritorio();
    AbrirCurServicoNotaComplem();
    // The number is held under the lot protocols' key from here; one another user took moves the lot to the next.
    const int lote = ReservarNumeroLote();
    if (lote != FParLote) {
        // GerarNota writes FParLote into LOTE, while the file name uses the reserved number.
        // Updating the member and the parameter keeps all of them on one number: if 15 was
        // proposed and 16 reserved, the notes and the file both carry 16.
        FParLote = lote;
        Param(L("pLote")).SetAsInteger(lote);
    }
    try {
        FXmlDocument = std::make_unique<TnXMLDocument>();
        GerarCabecalho();
        GerarNotas();
        const QString nome = FParPath + L("Lote_RPS_") + QString::number(lote) + L(".xml");
        // The file is saved before the error flag is looked at, so a lot with problems can still
        // be opened on disk. The flag only decides whether it is sent.
        TnUtilNFSE::SalvarArquivoComoUTF8(FXmlDocument->Xml(), nome);
        MsgTree(tmInformacao, L("Arquivo gerado com sucesso em ") + nome);
        if (FOcorreramErros) {
            MsgTree(tmAviso, L("Nenhuma nota gerada."));
            // Enviar is not reached on this path, so the number is released here.
            LiberarReservaLote(lote);
        } else {
            Enviar(lote);
        }
    } catch (...) {
        // Covers failures of building, saving and sending alike, including an answer that
        // LerRetornoEnvio cannot parse. The exception goes on to the caller after the clean-up.
        FOcorreramErros = true;
        FXmlDocument.reset();
        LiberarReservaLote(lote);
        throw;
    }
    FXmlDocument.reset();
}

// Must run before GerarNotas, because it creates the root and leaves the NOTAS node in
// FNodeLoteRps for the invoices to be added to. The header has one period for the whole lot, taken
// from the first invoice: an issue date in March gives MESCOMP "03".
void TKalvoDPGerarArqRPSSP0032::GerarCabecalho()
{
    TnXmlNode raiz = FXmlDocument->CriarRaiz(L("NFSE"));
    TnXmlNode id = raiz.AdicionarFilho(L("IDENTIFICACAO"));
    const QDateTime emissao = NotaDataHora("DATAEMISSAONS");
    Texto(id, "MESCOMP", emissao.toString(L("MM")));
    Texto(id, "ANOCOMP", emissao.toString(L("yyyy")));
    // The registration is reduced to its digits before it is checked, so punctuation does not
    // count towards the limit: 15 digits pass, 16 are reported.
    const QString im = Nutil::LimparStrToInteger(Nota("INSCRMUNICESTAB"), QString());
    if (im.isEmpty())
        RelatarProblemaGeracaoRPS(L("Prestador dos serviços não possui INSCRIÇÃO MUNICIPAL."), true);
    else if (im.size() > 15)
        RelatarProblemaGeracaoRPS(L("Prestador dos serviços possui INSCRIÇÃO MUNICIPAL inválida. A mesma deve ter no "
                                    "máximo 15 dígitos."),
                                  true);
    Texto(id, "INSCRICAO", im);
    Texto(id, "VERSAO", L("1.00"));
    FNodeLoteRps = raiz.AdicionarFilho(L("NOTAS"));
}

// Walks the invoices of the range and, for each one, positions the item and complement datasets
// before GerarNota reads them. An invoice that cannot go is reported and skipped without stopping
// the others.
void TKalvoDPGerarArqRPSSP0032::GerarNotas()
{
    TnClientDataSet *notas = curCFGESCRITORIO();
    for (notas->First(); !notas->Eof(); notas->Next()) {
        // The items are opened again for each invoice by office, series and number; GerarNota and
        // DescricaoItem read whatever is open here.
        AbrirCurServicoNotaItem(Nota("CODIGOESCRIT").toInt(), Nota("SERIENS"), Nota("NUMERONS").toInt());
        // A cancelled invoice keeps its items: its flag tells.
        if (curSERVICONOTAITEM()->IsEmpty() || Nota("OPERACAO").trimmed().toInt() != 0) {
            // An empty or non-numeric OPERACAO converts to 0 and does not exclude the invoice; an
            // invoice without items is excluded under the same reason.
            RelatarRpsFora(TnRpsFora::Cancelado, L("Não foi possível gerar a requisição pois RPS já está cancelado."));
            continue;
        }
        // Locate does two jobs: it tests that a complement exists and leaves the cursor on it,
        // which is where Complem finds CODIGOCNAESERVICO.
        if (!curSERVICONOTACOMPLEM()->Locate(L("SERIENS;NUMERONS"), {Nota("SERIENS"), Nota("NUMERONS").toInt()})) {
            RelatarRpsFora(TnRpsFora::SemComplemento,
                           L("Requisição não gerada pois RPS não possui complemento cadastrado."));
            continue;
        }
        GerarNota();
    }
    // Raising the flag keeps Executar from sending a document whose NOTAS is empty.
    if (FQtdNotaGerada == 0) {
        MsgTree(tmAviso, MotivoNenhumRps());
        FOcorreramErros = true;
    }
}

// Writes one NOTA from the current invoice, complement and items. The due date has to be settled
// before the SERVICOS block, because DescricaoItem prints it.
void TKalvoDPGerarArqRPSSP0032::GerarNota()
{
    ++FQtdNotaGerada;
    FNodeInfRps = FNodeLoteRps.AdicionarFilho(L("NOTA"));
    TnXmlNode n = FNodeInfRps;
    const qint64 numero = Nota("NUMERONS").toLongLong();
    // Padding to twelve digits makes the three groups of four below complete: 12345 becomes
    // 000000012345 and is written as 0000-0001-2345. SEQUENCIA carries the same number unpadded.
    const QString rps = QString::number(numero).rightJustified(12, u'0');
    const QDateTime emissao = NotaDataHora("DATAEMISSAONS");
    const Decimal issRetido = NotaValor("VALORISSRETIDO"), inss = NotaValor("VALORINSS"), pis = NotaValor("VALORPIS"),
                  cofins = NotaValor("VALORCOFINS"), csll = NotaValor("VALORCSLL");
    Texto(n, "RPS", rps.mid(0, 4) + u'-' + rps.mid(4, 4) + u'-' + rps.mid(8, 4));
    Texto(n, "LOTE", QString::number(FParLote));
    Texto(n, "SEQUENCIA", QString::number(numero));
    Texto(n, "DATAEMISSAO", emissao.toString(L("dd/MM/yyyy")));
    Texto(n, "HORAEMISSAO", emissao.toString(L("HH:mm:ss")));
    Texto(n, "LOCAL", L("D"));
    Texto(n, "SITUACAO", L("1"));
    // Any withheld ISS above zero marks the invoice as withheld; the amount itself goes into
    // RETENCAO.
    Texto(n, "RETIDO", issRetido > Decimal() ? L("S") : L("N"));
    Texto(n, "ATIVIDADE", Complem("CODIGOCNAESERVICO"));
    Texto(n, "ALIQUOTAAPLICADA", Dois(PegarAliquota()));
    Texto(n, "DEDUCAO", L("0.00"));
    // The sum of withheld ISS, INSS, PIS, COFINS and CSLL: 50.00 + 11.00 + 6.50 + 30.00 + 10.00
    // gives 107.50. IR is not part of it and is written as zero further down.
    Texto(n, "IMPOSTO", Dois(issRetido + inss + pis + cofins + csll));
    Texto(n, "RETENCAO", Dois(issRetido));
    Texto(n, "OBSERVACAO", nRegrasRps::IntercalarStringsComSeparador({Nota("OBSERVNOTA"), FParObservacao}, L("|")));
    Texto(n, "CPFCNPJ", PegarInscrFederalTomador());
    Texto(n, "RGIE", L("Isento"));
    Texto(n, "NOMERAZAO", Nutil::LimparAcentuacao(Nota("TOMADOR_RAZAO")));
    Texto(n, "NOMEFANTASIA", Nutil::LimparAcentuacao(Nota("TOMADOR_FANTASIA")));
    Texto(n, "MUNICIPIO", QString::number(PegarCodigoRaisMunicipioTomador()));
    Texto(n, "BAIRRO", PegarBairroTomador(20));
    Texto(n, "CEP", PegarCEPTomador());
    const bool temLogradouro = !Nota("LOGRADCLIENTE").trimmed().isEmpty();
    // A client without a street type does not stop the loop, so one run lists all such clients.
    // The flag then keeps the whole lot from being sent, not just this invoice.
    if (!temLogradouro) {
        MsgTree(tmAviso, L("Cliente ") + Nota("CODIGOCLIENTE") + L(" não possui LOGRADOURO"));
        FOcorreramErros = true;
    }
    Texto(n, "PREFIXO", temLogradouro ? PrefixoLogradouro(PegarTipoLogradouro(Nota("LOGRADCLIENTE"))) : L("RUA"));
    if (temLogradouro) {
        Texto(n, "LOGRADOURO", Nota("ENDERECOCLIENTE"));
        Texto(n, "COMPLEMENTO", Nota("COMPLENDERCLIENTE"));
    }
    Texto(n, "NUMERO", Nota("NUMENDERCLIENTE"));
    // Of several addresses separated by semicolons only the first is sent, without surrounding
    // spaces.
    Texto(n, "EMAIL", Nota("EMAILCLIENTE").section(u';', 0, 0).trimmed());
    Texto(n, "DENTROPAIS", L("S"));
    // The issue date is the due date unless VISTAPRAZO is 2, when the date is looked up by office,
    // number and series. Setting the member here for each invoice also keeps the previous
    // invoice's date from being carried over.
    FDataVencimento = emissao.date();
    if (Nota("VISTAPRAZO").toInt() == 2)
        FDataVencimento = PegarDataVencimentoNF(FParCodigoEscrit, static_cast<int>(numero), FParSerieNF);
    Texto(n, "DEDMATERIAIS", L("N"));
    Texto(n, "DATAVENCIMENTO", FDataVencimento.toString(L("dd/MM/yyyy")));
    Texto(n, "PIS", Dois(pis));
    Texto(n, "RETPIS", L("N"));
    Texto(n, "COFINS", Dois(cofins));
    Texto(n, "RETCOFINS", L("N"));
    Texto(n, "INSS", Dois(inss));
    Texto(n, "RETINSS", L("N"));
    Texto(n, "IR", L("0.00"));
    Texto(n, "RETIR", L("N"));
    Texto(n, "CSLL", Dois(csll));
    Texto(n, "RETCSLL", L("N"));
    // These two taxes need a value and a RET element each. The second name is put together at run
    // time, so it cannot go through Texto, which takes a plain literal. The taxes of the next loop
    // have a value only.
    for (const char *t : {"IPI", "IOF"}) {
        Texto(n, t, L("0.00"));
        n.AdicionarFilho(L("RET") + L(t)).SetTexto(L("N"));
    }
    for (const char *t : {"CIDE", "OUTROSTRIBUTOS", "OUTRASRETENCOES"})
        Texto(n, t, L("0.00"));
    TnXmlNode servicos = n.AdicionarFilho(L("SERVICOS"));
    TnClientDataSet *itens = curSERVICONOTAITEM();
    // Moving this cursor is what selects the item: DescricaoItem and ItemValor take no item
    // argument and read the current record.
    for (itens->First(); !itens->Eof(); itens->Next()) {
        TnXmlNode s = servicos.AdicionarFilho(L("SERVICO"));
        Texto(s, "DESCRICAO", DescricaoItem());
        Texto(s, "VALORUNIT", Dois(ItemValor("VALORUNITSERVNOTAITEM")));
        Texto(s, "QUANTIDADE", QString::number(ItemValor("QTDADESERVNOTAITEM").ToInt64()));
    }
}

// A standard description set for the office replaces the composed text entirely, with service
// line, retentions and due date. The invoice's and the run's observations are appended in both
// cases.
QString TKalvoDPGerarArqRPSSP0032::DescricaoItem()
{
    const QString crlf = L("\r\n");
    QString d;
    if (!FCfgEscritorio.DescrPadraoServicos.trimmed().isEmpty()) {
        d = FCfgEscritorio.DescrPadraoServicos;
    } else {
        // When the item does not enter the service list its line is left out, but the retentions
        // and the due date are still written.
        if (ItemEntraNaListaServicos())
            d = Item("CODIGOSERVICOESCRIT") + L(" - ") + Item("DESCRSERVICOESCRIT") + L(" ") + Item("OBSSERVNOTAITEM") +
                L(" - R$ ") + nFormatarNumero(ItemValor("VALORTOTALSERVNOTAITEM")) + crlf;
        d += LinhasRetencoes(curCFGESCRITORIO(), crlf);
        d += crlf;
        // The due date is printed under the same condition with which GerarNota looks it up, and
        // only if that lookup gave a valid date.
        if (Nota("VISTAPRAZO").toInt() == 2 && FDataVencimento.isValid())
            d += L("Vencimento: ") + FDataVencimento.toString(L("dd/MM/yyyy")) + crlf;
    }
    // The parts are joined with line breaks here, whereas OBSERVACAO in GerarNota joins the same
    // two observations with "|".
    return nRegrasRps::IntercalarStringsComSeparador({d, Nota("OBSERVNOTA"), FParObservacao}, crlf);
}

// Sends the document and acts on the answer. A refusal shows the messages and releases the number;
// an acceptance records the protocol, stores the number and goes straight on to the consultation.
void TKalvoDPGerarArqRPSSP0032::Enviar(int lote)
{
    const TnLoginSenhaNfse credenciais = PegarLoginSenhaSistemaNfseEscrit(FParCodigoEscrit);
    const TnWsdlServicoParams p =
        ParametrosSP0032(FParCodigoEscrit, L("URLEnvio"), L("Lote_RPS_") + QString::number(lote), FParPath);
    TWsdlServicoSP0032Enviar cliente(p, credenciais.Login, credenciais.Senha);
    // The document travels without its declaration.
    const QString resposta = cliente.ChamarAndLog(nXml::RemoverDeclaracao(FXmlDocument->Xml()));
    // An answer that is not XML makes this call throw; the release of the number is then left to
    // the catch in Executar.
    TRetornoWS r = LerRetornoEnvio(resposta, lote);
    // The log name is filled in here because the reader of the answer is static and knows nothing
    // of the client.
    r.NomeArquivoResposta = cliente.PegarNomeArqLogResponse();
    FOcorreramErros = !r.Sucesso;
    if (!r.Sucesso) {
        MostrarMensagemNaTree(r.Titulo, tmErro, r.Mensagens);
        MsgTree(tmInformacao, L("Para mais informações, consulte o arquivo: ") + r.NomeArquivoResposta);
        LiberarReservaLote(lote);
        return;
    }
    for (const QString &m : r.Mensagens)
        MsgTree(tmSucesso, m);
    MsgTree(tmInformacao, L("Para mais informações, consulte o arquivo: ") + r.NomeArquivoResposta);
    // The protocol row is written before the consultation starts, and FNumeroLote is set before
    // GravaLoteBanco, which takes no argument.
    GravarLoteRPSProtocolo(r.Protocolo, lote);
    FNumeroLote = QString::number(lote);
    GravaLoteBanco();
    ChamarConsultaLote(QString());
}

// Tests the answer from the simplest form to the most complex: empty, bare text, then XML. Sucesso
// is set to true in the bare text branch only, so each of the other outcomes counts as a refusal.
TRetornoWS TKalvoDPGerarArqRPSSP0032::LerRetornoEnvio(const QString &resposta, int lote)
{
    TRetornoWS r;
    r.NumeroLote = QString::number(lote);
    const QString texto = resposta.trimmed();
    if (texto.isEmpty()) {
        r.Titulo = L("O sistema da prefeitura recusou o lote RPS devido a 1 problema(s).");
        r.Mensagens << L("A prefeitura não informou o protocolo de recebimento do lote.");
        return r;
    }
    // The absence of "<" is what tells a protocol from a document: "12345" is taken whole as the
    // protocol, after trimming.
    if (!texto.contains(u'<')) {
        r.Sucesso = true;
        r.Protocolo = texto;
        r.Mensagens << L("O lote RPS nº ") + r.NumeroLote + L(" foi recebido pelo site da prefeitura. ") +
                           L("O protocolo de recebimento é ") + r.Protocolo + L(".");
        return r;
    }
    std::unique_ptr<TnXMLDocument> doc;
    try {
        doc = TnXMLDocument::CarregarTexto(texto);
    } catch (const EnException &e) {
        // The parser's message is kept and given context, so the user sees that the city's answer,
        // not the lot, could not be read.
        throw EnException(L("A resposta da prefeitura ao envio do lote não é um XML válido: ") + e.Message());
    }
    const TnXmlNode nfse = nXml::PegarNodePorNome(doc->Raiz(), L("NFSE"));
    if (nfse.IsNull()) {
        // Not the city's layout: never taken as accepted.
        r.Titulo = L("O sistema da prefeitura recusou o lote RPS devido a 1 problema(s).");
        r.Mensagens << L("A resposta da prefeitura não traz o elemento NFSE nem um protocolo de recebimento.");
        return r;
    }
    const TnXmlNode inconsistencia = nfse.PrimeiroFilho(L("INCONSISTENCIA"));
    if (!inconsistencia.IsNull() && inconsistencia.TemFilhos()) {
        r.Titulo = L("A consulta do lote detectou problemas durante o processamento do lote RPS.");
        // Each child becomes one message. A child with its own elements has their texts joined, so
        // "12" and "Data inválida" give "12 - Data inválida"; a child without elements gives its
        // own text. Blank texts are left out.
        for (const TnXmlNode &c : inconsistencia.Filhos()) {
            QStringList partes;
            if (c.TemFilhos()) {
                for (const TnXmlNode &f : c.Filhos())
                    if (!f.Texto().trimmed().isEmpty())
                        partes << f.Texto().trimmed();
            } else if (!c.Texto().trimmed().isEmpty()) {
                partes << c.Texto().trimmed();
            }
            if (!partes.isEmpty())
                r.Mensagens << partes.join(L(" - "));
        }
        return r;
    }
    // Only a bare protocol accepts a lot: a document without inconsistencies carries none to consult it by.
    r.Titulo = L("O sistema da prefeitura recusou o lote RPS devido a 1 problema(s).");
    r.Mensagens << L("A prefeitura não informou o protocolo de recebimento do lote.");
    return r;
}

void TKalvoDPGerarArqRPSSP0032::GerarPrincAction(TnActionList &list, int host)
{
    // The class is passed by name as text, and the same name is registered at the end of the file;
    // a rename has to change both.
    AcaoGerarRps(list, host, L("TKalvoDPGerarArqRPSSP0032"), false);
}

KALVO_REGISTER_CLASS(TKalvoDPGerarArqRPSSP0032);
