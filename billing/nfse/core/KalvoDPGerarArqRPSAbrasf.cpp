// The ABRASF 1.0 lot writer.
#include "billing/nfse/core/KalvoDPGerarArqRPSAbrasf.h"

#include "framework/core/Action.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Fields.h"
#include "framework/nfse/UtilNFSE.h"
#include "framework/nfse/WsdlServico.h"

#include <QFile>

namespace
{
// Builds an ABRASF 1.0 lot of RPS as an XML tree and writes it to a file. Executar prepares
// parameters and data, has GerarLote build the root, the header and one RPS per accepted invoice,
// and then reserves the lot number and saves. The CriarTags methods share the node fields
// FNodeLoteRps and FNodeInfRps and read the current rows of the open data sets, so cursors must be
// placed before they run. Problems found on the way set FOcorreramErros, which stops the lot
// before it gets a number or a file.
QString Campo(TnClientDataSet *ds, const char *coluna)
{
    TnField *f = ds ? ds->FindField(L(coluna)) : nullptr;
    return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

// True for a missing data set or column too. Campo gives the same empty text for null and for
// blank, so this is needed where the two are treated differently, as with the house number.
bool Nulo(TnClientDataSet *ds, const char *coluna)
{
    TnField *f = ds ? ds->FindField(L(coluna)) : nullptr;
    return !f || f->IsNull();
}

// Filho returns the existing child or creates it, so writing the same name again replaces the
// text. Empty values may be written freely: TextoLote clears empty elements unless
// FNaoLimparNoVazio is set.
void Texto(TnXmlNode pai, const char *nome, const QString &valor)
{
    pai.Filho(L(nome)).SetTexto(valor);
}

QString Dois(const Decimal &v)
{
    return nRegrasRps::IntFormatFloat(v, 2);
}
} // namespace

// The class name is a parameter, so another class can add the same action for itself. A host
// outside the branch gets no action.
void TKalvoDPGerarArqRPSAbrasf::AcaoGerarRpsAbrasf(TnActionList &list, int host, const QString &classe)
{
    if (!nRamoAtende({7}, host))
        return;
    TnAction *a = nNovaActionClasse(list, classe, L("110 Arquivos"), L("Gerar RPS NFSe Abrasf"), 15);
    a->SetSeparador(true);
    a->SetVerificaSelecao(TnDMPowerParam::PegarVerificaSelecao());
    a->SetCriarMenu(false);
}

void TKalvoDPGerarArqRPSAbrasf::GerarPrincAction(TnActionList &list, int host)
{
    AcaoGerarRpsAbrasf(list, host, L("TKalvoDPGerarArqRPSAbrasf"));
}

// This layout has no service to send to, which agrees with EnviaLote answering false; a class that
// sends has to supply its own.
std::unique_ptr<TWsdlServico> TKalvoDPGerarArqRPSAbrasf::CriarWsdlServicoEnviar()
{
    throw EnException(L("\"TKalvoDPGerarArqRPSAbrasf.CriarWsdlServicoEnviar: TWsdlServico\" não implementado."));
}

// Has to run after the parameters are loaded, because it copies FParLote, and before the tree is
// built. FPref is the middle or end of most element names: with "Rps" they become
// EnviarLoteRpsEnvio, LoteRps, ListaRps and InfRps.
void TKalvoDPGerarArqRPSAbrasf::InicializarVariaveis()
{
    FNaoLimparNoVazio = false;
    FPodeIncrementarLote = true;
    FOcorreramErros = false;
    FNumeroLote = QString::number(FParLote);
    FQtdeRPSGerados = 0;
    FPref = L("Rps");
    FNomeElementoId = L("id");
}

// False means the lot ends as a file; Executar then confirms the number and releases the
// reservation itself.
bool TKalvoDPGerarArqRPSAbrasf::EnviaLote() const
{
    return false;
}

// The order matters: everything that can refuse the lot comes before ReservarNumeroLote, so a
// refused lot takes no number and leaves no file.
void TKalvoDPGerarArqRPSAbrasf::Executar()
{
    TKalvoGerarArqRPS::Executar();
    ValidarCarregarParametros();
    InicializarVariaveis();
    AbrirCurCfgEscritorio();
    // Invoices the read model leaves out are reported with their reason; a cancelled one goes as an RPS of
    // status 2.
    if (RelatarNotasForaDoLote(true) == 0) {
        MsgTree(tmAviso, MotivoFaixaSemNotas());
        return;
    }
    CarregarCfgEscritorio();
    FSomarDescontos = FCfgEscritorio.SomarTroco;
    FDeduzirRessarcimentos = FCfgEscritorio.DeduzirRessarcimentos;
    AbrirCurServicoNotaComplem();
    GerarLote();
    // A lot without any RPS counts as an error, so it leaves through the check below and an empty
    // lot is never written.
    if (FQtdeRPSGerados == 0) {
        MsgTree(tmAviso, MotivoNenhumRps());
        FOcorreramErros = true;
    }
    // One flagged problem in any invoice refuses the whole lot, even when the other RPS were built
    // without trouble.
    if (FOcorreramErros) {
        MsgTree(tmAviso, L("Lote RPS não gerado."));
        return;
    }
    AntesDeGravarLote();
    // The lot number is the run's from here on; a number another user took moves the lot to the next free one.
    const int lote = ReservarNumeroLote();
    // If lot 10 was taken and 11 is reserved, the field, the pLote parameter and the NumeroLote
    // element all move to 11 before the file is named Lote_RPS_11.
    if (lote != FParLote) {
        FParLote = lote;
        Param(L("pLote")).SetAsInteger(lote);
        // Renumbered where the lot carries its number; a layout whose lot has none (Caxias do Sul) gains none.
        TnXmlNode numero = FNodeLoteRps.PrimeiroFilho(L("NumeroLote"));
        if (!numero.IsNull())
            numero.SetTexto(QString::number(lote));
    }
    // VHSys and TecnoSpeed report the sending through the API instead of a file path. TecnoSpeed
    // is also the only one for which no file is written.
    const bool api = FSistemaNFSe == nSistemaNFSe::VHSys || FSistemaNFSe == nSistemaNFSe::TecnoSpeed;
    if (FSistemaNFSe != nSistemaNFSe::TecnoSpeed) {
        FNomeArquivoLoteRPS = FParPath + L("Lote_RPS_%1.").arg(FParLote) + PegarExtensaoArquivoLote();
        GravarLoteEmArquivo();
    }
    if (api && !FCdsRps->IsEmpty()) {
        // The integrator's API has taken the RPS of the provider's record set.
        MsgTree(tmSucesso, L("RPS número %1 série %2 enviado para prefeitura por meio da API de integração. Para "
                             "acompanhar o status da NFS-e, consulte o lote %3 através do menu: Arquivos/Consultar "
                             "Lote de RPS")
                               .arg(FCdsRps->FieldByName(L("IdentificacaoRpsNumero"))->AsString(),
                                    FCdsRps->FieldByName(L("IdentificacaoRpsSerie"))->AsString(),
                                    FCdsRps->FieldByName(L("NumeroLote"))->AsString()));
    } else if (!api && FSistemaNFSe != nSistemaNFSe::SIGISS) {
        MsgTree(tmInformacao, L("Arquivo gerado com sucesso em ") + FNomeArquivoLoteRPS);
    }
    if (FPodeIncrementarLote)
        IncrementarNumeroLote();
    // A lot that only becomes a file holds no reservation: nobody will protocol it.
    if (!EnviaLote()) {
        ConfirmarNumeroLoteSemEnvio();
        LiberarReservaLote(lote);
    }
}

// Fifteen characters still pass and sixteen are reported. It serves both the lot header and the
// Prestador of each RPS, so the same problem can be reported from either place.
QString TKalvoDPGerarArqRPSAbrasf::PegarInscrMunicEscrit()
{
    const QString im = Nutil::LimparStrToAlphaNumeric(Nota("INSCRMUNICESTAB"));
    if (im.trimmed().isEmpty())
        RelatarProblemaGeracaoRPS(L("Prestador dos serviços não possui INSCRIÇÃO MUNICIPAL."), true);
    else if (im.size() > 15)
        RelatarProblemaGeracaoRPS(
            L("Prestador dos serviços possui INSCRIÇÃO MUNICIPAL inválida. A mesma deve ter no máximo 15 dígitos."),
            true);
    return im;
}

QString TKalvoDPGerarArqRPSAbrasf::PegarCodigoMunicipioEstab()
{
    return Nota("CODIGOMUNICESTAB");
}

QString TKalvoDPGerarArqRPSAbrasf::PegarEmailTomador()
{
    return Nota("EMAILCLIENTE").trimmed().left(80);
}

void TKalvoDPGerarArqRPSAbrasf::CriarXmlDocument()
{
    FXmlDocument = std::make_unique<TnXMLDocument>();
}

// FNodeLoteRps is set here, and the header, the list of RPS and the final count are all added
// below it.
void TKalvoDPGerarArqRPSAbrasf::CriarTagRaiz()
{
    TnXmlNode raiz = FXmlDocument->CriarRaiz(L("EnviarLote") + FPref + L("Envio"), L(kNsAbrasf10));
    FNodeLoteRps = raiz.Filho(L("Lote") + FPref);
    FNodeLoteRps.SetAtributo(FNomeElementoId, L("lote1"));
}

void TKalvoDPGerarArqRPSAbrasf::CriarTagsInicio()
{
    // The header's office data is read from the current invoice row, so the cursor has to stand on
    // one.
    curCFGESCRITORIO()->First();
    Texto(FNodeLoteRps, "NumeroLote", QString::number(FParLote));
    Texto(FNodeLoteRps, "Cnpj", PegarInscrFederalEscrit());
    Texto(FNodeLoteRps, "InscricaoMunicipal", PegarInscrMunicEscrit());
    // The zero holds the element's place ahead of the list of RPS; SetarValorTagQtdeRps writes the
    // real count once the invoices are done.
    FNodeLoteRps.Filho(L("Quantidade") + FPref).SetTexto(L("0"));
}

void TKalvoDPGerarArqRPSAbrasf::CriarTagsLoteRps()
{
    // The list element is reused from one invoice to the next, while AdicionarFilho adds a new RPS
    // each time. Filho in its place would write each invoice over the one before.
    TnXmlNode rps = FNodeLoteRps.Filho(L("Lista") + FPref).AdicionarFilho(FPref);
    FNodeInfRps = rps.Filho(L("Inf") + FPref);
    // The counter grows only after an RPS is complete, hence the plus one: the first is InfRps1,
    // the second InfRps2, and skipped invoices leave no gap.
    FNodeInfRps.SetAtributo(FNomeElementoId, L("Inf") + FPref + QString::number(FQtdeRPSGerados + 1));
    TnXmlNode id = FNodeInfRps.Filho(L("Identificacao") + FPref);
    Texto(id, "Numero", Nota("NUMERONS").trimmed());
    Texto(id, "Serie", FParSerieNF);
    Texto(id, "Tipo", L("1"));
    Texto(FNodeInfRps, "DataEmissao", PegarDataEmissao());
    TnClientDataSet *co = curSERVICONOTACOMPLEM();
    Texto(FNodeInfRps, "NaturezaOperacao", PegarNaturezaOperacao().trimmed()); // the office's own, when it has one
    // Code 0 is "no special regime": the element is left out (ABRASF codes run from 1).
    const QString regime = Campo(co, "REGIMEESPECIALTRIBUTACAO");
    Texto(FNodeInfRps, "RegimeEspecialTributacao", regime == L("0") ? QString() : regime);
    // Only a stored 1 means yes; 2, blank and null are all sent as 2, so the element is never
    // empty. The next flag works the same way.
    Texto(FNodeInfRps, "OptanteSimplesNacional", Campo(co, "OPTANTESIMPLESNACIONAL") == L("1") ? L("1") : L("2"));
    Texto(FNodeInfRps, "IncentivadorCultural", Campo(co, "INCENTIVADORCULTURAL") == L("1") ? L("1") : L("2"));
    // Operation 0 is a valid invoice and gives status 1; anything else gives 2, the status of a
    // cancelled one.
    Texto(FNodeInfRps, "Status", Nota("OPERACAO").trimmed() == L("0") ? L("1") : L("2"));
}

// With an own ISS of 0 and 50.00 retained the result is 50.00; a positive own ISS wins over the
// retained one.
Decimal TKalvoDPGerarArqRPSAbrasf::ValorIssNota()
{
    const Decimal proprio = NotaValor("VALORISS");
    return proprio > Decimal() ? proprio : NotaValor("VALORISSRETIDO");
}

// The net value starts at the total and loses each federal tax and the retained ISS. A total of
// 1000.00 with PIS 6.50, COFINS 30.00, IR 15.00, CSLL 10.00 and retained ISS 50.00 gives 888.50.
// ISS that is not retained does not lower it.
void TKalvoDPGerarArqRPSAbrasf::CriarTagsServico()
{
    TnXmlNode servico = FNodeInfRps.Filho(L("Servico"));
    TnXmlNode v = servico.Filho(L("Valores"));
    const Decimal total = CalcularValorTotalNota();
    Texto(v, "ValorServicos", Dois(total));
    Decimal liquido = total;
    for (auto [tag, coluna] : {std::pair{"ValorPis", "VALORPIS"},
                               {"ValorCofins", "VALORCOFINS"},
                               {"ValorInss", "VALORINSS"},
                               {"ValorIr", "VALORIRRF"},
                               {"ValorCsll", "VALORCSLL"}}) {
        Texto(v, tag, Dois(NotaValor(coluna)));
        // The subtraction uses the stored value, not the text rounded to two decimals; the net
        // value is rounded once, when it is written.
        liquido -= NotaValor(coluna);
    }
    const bool retido = ItemTemIssRetido();
    Texto(v, "IssRetido", retido ? L("1") : L("2"));
    Texto(v, "ValorIss", PegarValorIssStr());
    // ValorIssRetido is written only for a retained ISS, so an invoice without retention has no
    // such element.
    if (retido) {
        Texto(v, "ValorIssRetido", Dois(NotaValor("VALORISSRETIDO")));
        liquido -= NotaValor("VALORISSRETIDO");
    }
    Texto(v, "BaseCalculo", Dois(total));
    Texto(v, "Aliquota", PegarAliquotaStr());
    Texto(v, "ValorLiquidoNfse", Dois(liquido));
    Texto(servico, "ItemListaServico", PegarCodigoMunicipalValidar());
    Texto(servico, "CodigoCnae", Campo(curSERVICONOTACOMPLEM(), "CODIGOCNAESERVICO"));
    Texto(servico, "CodigoTributacaoMunicipio", Campo(curSERVICONOTACOMPLEM(), "CODIGOTRIBMUNICSERVICO"));
    Texto(servico, "Discriminacao", PegarDiscriminacao());
    Texto(servico, "CodigoMunicipio", QString::number(PegarCodigoMunicipioPrestacaoServico()));
}

void TKalvoDPGerarArqRPSAbrasf::CriarTagsPrestador()
{
    TnXmlNode p = FNodeInfRps.Filho(L("Prestador"));
    Texto(p, "Cnpj", PegarInscrFederalEscrit());
    Texto(p, "InscricaoMunicipal", PegarInscrMunicEscrit());
}

void TKalvoDPGerarArqRPSAbrasf::CriarTagsTomador()
{
    TnXmlNode t = FNodeInfRps.Filho(L("Tomador"));
    TnXmlNode doc = t.Filho(L("IdentificacaoTomador")).Filho(L("CpfCnpj"));
    // Type 2 is a company; any other type, a blank one included, is sent as a Cpf.
    Texto(doc, Nota("TIPOINSCR").trimmed().toInt() == 2 ? "Cnpj" : "Cpf", PegarInscrFederalTomador());
    // The flag refuses the lot, but building goes on, so that one run can report the problems of
    // all its invoices.
    if (Nulo(curCFGESCRITORIO(), "TOMADOR_RAZAO")) {
        MsgTree(tmAviso, nRegrasRps::PrefixoProblema(Nota("SERIENS"), Nota("NUMERONS").toInt()) +
                             L("Cliente não possui RAZAO SOCIAL."));
        FOcorreramErros = true;
    }
    Texto(t, "RazaoSocial", PegarRazaoSocialTomador());
    TnXmlNode e = t.Filho(L("Endereco"));
    Texto(e, "Endereco", PegarEnderTomador(125).trimmed().left(125));
    Texto(e, "Numero", nRegrasRps::ForcarTag(PegarNumeroEnderTomador()));
    // Called at this point because elements stand in the order they are created: the complement
    // belongs between the number and the district. The e-mail call below likewise follows the
    // telephone.
    CriarTagsTomadorComplemEnder();
    Texto(e, "Bairro", PegarBairroTomador(60));
    Texto(e, "CodigoMunicipio", Nota("CODIGOMUNICRAIS"));
    Texto(e, "Uf", Nota("SIGLAESTADO"));
    Texto(e, "Cep", PegarCEPTomador());
    Texto(t.Filho(L("Contato")), "Telefone", PegarTelefoneCliente());
    CriarTagsTomadorEmail();
}

// Reaches the same Endereco node that CriarTagsTomador is filling, because Filho finds an existing
// child.
void TKalvoDPGerarArqRPSAbrasf::CriarTagsTomadorComplemEnder()
{
    Texto(FNodeInfRps.Filho(L("Tomador")).Filho(L("Endereco")), "Complemento", Nota("COMPLENDERCLIENTE").left(60));
}

void TKalvoDPGerarArqRPSAbrasf::CriarTagsTomadorEmail()
{
    Texto(FNodeInfRps.Filho(L("Tomador")).Filho(L("Contato")), "Email", PegarEmailTomador());
}

QString TKalvoDPGerarArqRPSAbrasf::PegarTelefoneCliente()
{
    // Digits only, and no more than the eleven an ABRASF telephone holds (the last ones: the subscriber's).
    return Nutil::LimparStrToInteger(Nota("NUMEROFONECLIENTE")).right(11);
}

// CriarTagsLoteRps must come first: it points FNodeInfRps at the new RPS, and the other three add
// to that node. Their order is also the order of the elements.
void TKalvoDPGerarArqRPSAbrasf::GerarRPS()
{
    CriarTagsLoteRps();
    CriarTagsServico();
    CriarTagsPrestador();
    CriarTagsTomador();
}

// Clearing changes the tree itself, so this belongs after the last element has been written. The
// caller chooses the encoding.
QByteArray TKalvoDPGerarArqRPSAbrasf::TextoLote(TnCodificacaoXml codificacao)
{
    if (!FNaoLimparNoVazio)
        nXml::LimparNoVazio(Raiz());
    return FXmlDocument->Salvar(codificacao);
}

void TKalvoDPGerarArqRPSAbrasf::GravarLoteEmArquivo()
{
    // The encoding asked for here must match the fromUtf8 below, which turns the bytes back into
    // text for the saving routine.
    const QByteArray texto = TextoLote(TnCodificacaoXml::Utf8);
    TnUtilNFSE::SalvarArquivoComoUTF8(QString::fromUtf8(texto), FNomeArquivoLoteRPS);
}

void TKalvoDPGerarArqRPSAbrasf::SetarValorTagQtdeRps()
{
    FNodeLoteRps.Filho(L("Quantidade") + FPref).SetTexto(QString::number(FQtdeRPSGerados));
}

// A missing, null or invalid date gives empty text. A valid one is written with its time, such as
// 2024-03-05T14:07:09.
QString TKalvoDPGerarArqRPSAbrasf::PegarDataEmissao()
{
    TnField *f = curCFGESCRITORIO()->FindField(L("DATAEMISSAONS"));
    const QDateTime d = f && !f->IsNull() ? f->AsDateTime() : QDateTime();
    return d.isValid() ? d.toString(L("yyyy-MM-ddTHH:mm:ss")) : QString();
}

QString TKalvoDPGerarArqRPSAbrasf::PegarValorIssStr()
{
    return Dois(ValorIssNota());
}

QString TKalvoDPGerarArqRPSAbrasf::PegarDiscriminacao()
{
    return MontarDiscriminacao().left(2000);
}

// Accents are removed before the cut, so the 115 characters are counted on the text that is sent.
QString TKalvoDPGerarArqRPSAbrasf::PegarRazaoSocialTomador()
{
    return Nutil::LimparAcentuacao(Nota("TOMADOR_RAZAO")).left(115);
}

// An empty code is still returned, but the flag keeps the lot from being written. The warning
// names the service of the invoice's first item, to which the item cursor is moved.
QString TKalvoDPGerarArqRPSAbrasf::PegarCodigoMunicipalValidar()
{
    const QString c = PegarCodigoMunicipal(false).trimmed();
    if (c.isEmpty()) {
        curSERVICONOTAITEM()->First();
        MsgTree(tmAviso, nRegrasRps::PrefixoProblema(Nota("SERIENS"), Nota("NUMERONS").toInt()) + L("Serviço ") +
                             Campo(curSERVICONOTAITEM(), "CODIGOSERVICOESCRIT") + L(" não possui código municipal"));
        FOcorreramErros = true;
    }
    return c;
}

QString TKalvoDPGerarArqRPSAbrasf::PegarAliquotaStr()
{
    // A fraction with four decimals: 2.5 % is 0.0250 (two decimals would turn it into 0.03).
    return Nutil::RoundValor(PegarAliquota().Div(Decimal(100), 6), 4).ToString(4);
}

QString TKalvoDPGerarArqRPSAbrasf::PegarExtensaoArquivoLote()
{
    return L("xml");
}

// The steps depend on each other: the root needs the document, the header needs the lot node, and
// the count is only known after the invoices.
void TKalvoDPGerarArqRPSAbrasf::GerarLote()
{
    CriarXmlDocument();
    CriarTagRaiz();
    CriarTagsInicio();
    GerarRPSNotas();
    SetarValorTagQtdeRps();
}

void TKalvoDPGerarArqRPSAbrasf::GerarRPSNotas()
{
    TnClientDataSet *notas = curCFGESCRITORIO();
    for (notas->First(); !notas->Eof(); notas->Next()) {
        // The items are reopened for each invoice, since the checks and the tags below read them
        // from the current item set.
        AbrirCurServicoNotaItem(FParCodigoEscrit, Nota("SERIENS"), Nota("NUMERONS").toInt());
        // An invoice without items is reported with the same reason as a cancelled one. Cancelled
        // invoices pass when CanceladaEntraNoLote answers true, and then go out with status 2.
        if (curSERVICONOTAITEM()->IsEmpty() || (!CanceladaEntraNoLote() && Nota("OPERACAO").trimmed().toInt() != 0)) {
            RelatarRpsFora(TnRpsFora::Cancelado, L("Não foi possível incluir o RPS no lote pois já está cancelado."));
            continue;
        }
        // Locate does more than test: it places the complement cursor on this invoice's row, from
        // which the tax regime, the CNAE and the other complement fields are read.
        if (!curSERVICONOTACOMPLEM()->Locate(L("SERIENS;NUMERONS"), {Nota("SERIENS"), Nota("NUMERONS").toInt()})) {
            RelatarRpsFora(TnRpsFora::SemComplemento,
                           L("RPS não foi incluído no lote pois não possui complemento cadastrado."));
            continue;
        }
        curSERVICONOTAITEM()->First();
        GerarRPS();
        ++FQtdeRPSGerados;
    }
}

// Null and blank differ here: a null number warns and refuses the lot, a blank one is accepted as
// "SN". Longer numbers are cut to ten characters.
QString TKalvoDPGerarArqRPSAbrasf::PegarNumeroEnderTomador()
{
    if (Nulo(curCFGESCRITORIO(), "NUMENDERCLIENTE")) {
        MsgTree(tmAviso, nRegrasRps::PrefixoProblema(Nota("SERIENS"), Nota("NUMERONS").toInt()) +
                             L("Cliente não possui NUMERO de Endereço:"));
        FOcorreramErros = true;
        return QString();
    }
    // A blank number is "SN" (without number): the element cannot be empty.
    const QString n = Nota("NUMENDERCLIENTE").trimmed();
    return n.isEmpty() ? L("SN") : n.left(10);
}

// Decided from the invoice's retained amount; zero means not retained.
bool TKalvoDPGerarArqRPSAbrasf::ItemTemIssRetido()
{
    return NotaValor("VALORISSRETIDO") > Decimal();
}

// Only the date is given, without a time, and a null or missing field gives empty text.
QString TKalvoDPGerarArqRPSAbrasf::PegarCompetencia()
{
    TnField *f = curCFGESCRITORIO()->FindField(L("DATABASENS"));
    return f && !f->IsNull() ? f->AsDate().toString(L("yyyy-MM-dd")) : QString();
}

// Looks for the value as the whole right side of a "name=value" line. In a list of A=1 and B=12,
// "1" and "12" are found but "2" is not, because the equals sign and the line end must touch the
// value. The line break added to the list lets its last line match too.
bool TKalvoDPGerarArqRPSAbrasf::ListaContemValor(const QString &valor, const QString &lista)
{
    return QString(lista + L("\r\n")).contains(QString(L("=") + valor + L("\r\n")));
}
