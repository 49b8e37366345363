// The object-model generation bridge: RPS record sets from the invoice cursors, the provider's lot and its sending.
#include "billing/nfse/core/KalvoDPGerarArqRpsObj.h"

#include "billing/nfse/core/KalvoDPConsultarLoteRPS.h"
#include "framework/core/Dialogs.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Fields.h"
#include "framework/modules/Progress.h"
#include "framework/nfse/CfgNfse.h"
#include "framework/nfse/UtilNFSE.h"

#include <QThread>

namespace
{
// The municipality whose providers take the special regime only as "0" and the registration without leading zeros.
constexpr int kMunicipioRegimeZero = 4204202;

QString Campo(TnClientDataSet *ds, const char *coluna)
{
    TnField *f = ds ? ds->FindField(L(coluna)) : nullptr;
    return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

Decimal Valor(TnClientDataSet *ds, const char *coluna)
{
    TnField *f = ds ? ds->FindField(L(coluna)) : nullptr;
    return f && !f->IsNull() ? f->AsDecimal() : Decimal();
}

// A text cut to the width of its record-set field.
void Texto(TnField *f, const QString &v)
{
    f->SetAsString(f->Size() > 0 ? v.left(f->Size()) : v);
}

// A whole number of a cursor column, or null.
void Inteiro(TnField *f, const QString &v)
{
    bool ok = false;
    const int n = v.trimmed().toInt(&ok);
    if (ok)
        f->SetAsInteger(n);
    else
        f->Clear();
}

void ValorOuNulo(TnField *f, TnClientDataSet *ds, const char *coluna)
{
    TnField *c = ds ? ds->FindField(L(coluna)) : nullptr;
    if (c && !c->IsNull())
        f->SetAsDecimal(c->AsDecimal());
    else
        f->Clear();
}

QString SemZerosEsquerda(const QString &s)
{
    qsizetype i = 0;
    while (i < s.size() - 1 && s[i] == u'0')
        ++i;
    return s.mid(i);
}
} // namespace

void TKalvoDPGerarArqRpsObj::GerarPrincAction(TnActionList &list, int host)
{
    AcaoGerarRpsAbrasf(list, host, L("TKalvoDPGerarArqRpsObj"));
}

void TKalvoDPGerarArqRpsObj::SetProvedores(std::unique_ptr<TnGeradorLote> gerador,
                                           std::unique_ptr<TnTransmitidorLote> transm)
{
    FGeradorLote = std::move(gerador);
    FTransmitidorLote = std::move(transm);
}

void TKalvoDPGerarArqRpsObj::Executar()
{
    if (!FGeradorLote)
        throw EnException(
            L("O gerador de lote RPS do provedor do sistema de NFS-e %1 não foi informado.").arg(FSistemaNFSe));
    FCertificadoUtilizado.clear();
    TKalvoDPGerarArqRPSAbrasfWSGenerico::Executar();
}

int TKalvoDPGerarArqRpsObj::PegarNroRPSLoteLimite()
{
    return FGeradorLote ? FGeradorLote->PegarQtdeMaximaRps() : 0;
}

bool TKalvoDPGerarArqRpsObj::DeveIncrementarNumeroLote()
{
    if (FSistemaNFSe == nSistemaNFSe::VHSys || FSistemaNFSe == nSistemaNFSe::TecnoSpeed)
        return !FOcorreramErros && !FLote.isEmpty();
    return true;
}

bool TKalvoDPGerarArqRpsObj::EnviaLote() const
{
    return FTransmitidorLote && !FIgnorarEnvio;
}

std::unique_ptr<TCfgNfse> TKalvoDPGerarArqRpsObj::PegarCfgNfse()
{
    try {
        return PegarCfgNfsePorEscrit(FParCodigoEscrit);
    } catch (const EnException &) {
        if (!FIgnorarEnvio)
            throw;
        auto cfg = std::make_unique<TCfgNfse>();
        cfg->TipoAmbiente = L("1");
        return cfg;
    }
}

void TKalvoDPGerarArqRpsObj::GerarLote()
{
    FCdsItensNota->EmptyDataSet();
    FCdsRps->EmptyDataSet();
    // The integrators' generators (and SIGISS's, which records each RPS as a lot of its own) send the RPS
    // themselves: the lot number is taken before they do, and given back when nothing was sent.
    const bool sigiss = FSistemaNFSe == nSistemaNFSe::SIGISS;
    const bool emite =
        !FIgnorarEnvio && (FSistemaNFSe == nSistemaNFSe::VHSys || FSistemaNFSe == nSistemaNFSe::TecnoSpeed || sigiss);
    if (emite) {
        const int lote = ReservarNumeroLote();
        if (lote != FParLote) {
            FParLote = lote;
            Param(L("pLote")).SetAsInteger(lote);
        }
    }
    try {
        GerarRPSNotas();
        ExecutarGeradorLote();
    } catch (...) {
        if (emite)
            LiberarReservaLote(FParLote);
        throw;
    }
    if (emite && (FOcorreramErros || (FLote.isEmpty() && !sigiss)))
        LiberarReservaLote(FParLote); // a lot the generator recorded keeps its row
}

void TKalvoDPGerarArqRpsObj::ExecutarGeradorLote()
{
    const std::unique_ptr<TCfgNfse> cfg = PegarCfgNfse();
    TnGeradorLoteRequest req;
    req.CodigoEscrit = FParCodigoEscrit;
    req.CdsRps = FCdsRps.get();
    req.MapperRps = &TnFieldMapper::Mapper<TnMapperRps>(*FCdsRps);
    req.CdsItensNota = FCdsItensNota.get();
    req.MapperItensNota = &TnFieldMapper::Mapper<TnMapperItensNota>(*FCdsItensNota);
    req.SomenteGeracao = FIgnorarEnvio;
    req.CfgNfse = cfg.get();
    req.PathArquivo = FParPath;
    TnFraProgresso &progresso = Progresso();
    progresso.MostrarSimples(FForm);
    progresso.SetTextoTotal(L("Gerando NFS-e"));
    req.Progresso = &progresso;
    TnGeradorLoteResponse resp;
    try {
        FCdsRps->First();
        resp = FGeradorLote->Exec(req);
    } catch (...) {
        progresso.Esconder();
        throw;
    }
    progresso.Esconder();
    // The generator's errors are problems of the run: the chain then writes and sends nothing. A generator that sent
    // each RPS itself names the RPS it refused, each an item of the run; its other errors stopped the sending.
    for (qsizetype i = 0; i < resp.Erros.size(); ++i) {
        const int rps = resp.RpsDosErros.value(i, 0);
        if (resp.EnviaCadaRps) {
            if (rps > 0)
                ItemRecusado(nRegrasRps::PrefixoProblema(FParSerieNF, rps) + resp.Erros[i]);
            else
                MsgTree(tmErro, resp.Erros[i]);
            FOcorreramErros = true;
        } else if (rps > 0) {
            MsgTree(tmAviso, nRegrasRps::PrefixoProblema(FParSerieNF, rps) + resp.Erros[i]);
            FOcorreramErros = true;
        } else {
            RelatarProblemaGeracaoRPS(resp.Erros[i], true);
        }
    }
    // Lots the generator recorded as it sent are spent, whatever became of the rest of the run.
    if (resp.UltimoLoteGravado > 0)
        GravarNumeroLote(resp.UltimoLoteGravado);
    if (resp.EnviaCadaRps)
        ItemGravado(resp.RpsGravados);
    for (const QString &a : resp.Avisos)
        MsgTree(tmAviso, a);
    FLote = resp.LoteGerado;
    FExtensao = resp.ExtensaoArquivo.trimmed().isEmpty() ? L("xml") : resp.ExtensaoArquivo.trimmed();
}

void TKalvoDPGerarArqRpsObj::AntesDeGravarLote()
{
    const int pedido = FParLote;
    const int lote = ReservarNumeroLote();
    if (lote == pedido)
        return;
    FParLote = lote;
    Param(L("pLote")).SetAsInteger(lote);
    TnField *numero = FCdsRps->FieldByName(L("NumeroLote"));
    for (FCdsRps->First(); !FCdsRps->Eof(); FCdsRps->Next()) {
        FCdsRps->Edit();
        numero->SetAsInteger(lote);
        FCdsRps->Post();
    }
    ExecutarGeradorLote();
    if (FOcorreramErros)
        throw EnException(L("O lote RPS nº %1 não pôde ser gerado novamente com o nº %2.").arg(pedido).arg(lote));
}

void TKalvoDPGerarArqRpsObj::GerarRPS()
{
    TnMapperRps &m = TnFieldMapper::Mapper<TnMapperRps>(*FCdsRps);
    TnClientDataSet *notas = curCFGESCRITORIO();
    TnClientDataSet *co = curSERVICONOTACOMPLEM();
    TnClientDataSet *it = curSERVICONOTAITEM();
    const bool municipioRegimeZero = Nota("CODIGOMUNICRAIS").toInt() == kMunicipioRegimeZero;
    if (Nota("TOMADOR_RAZAO").isEmpty())
        RelatarProblemaGeracaoRPS(L("Cliente não possui RAZAO SOCIAL."), true);

    // Rules that walk the items come first; the item values are read on the first item afterwards.
    const Decimal total = CalcularValorTotalNota();
    const Decimal incondicional = CalcularTotalServicosPorTipo(-2) + CalcularTotalServicosPorTipo(-1);
    const QString itemLista = PegarCodigoMunicipalValidar();
    const QString discriminacao = PegarDiscriminacao();
    const Decimal aliquota = PegarAliquota();
    it->First();
    const bool issRetido = ItemTemIssRetido();

    FCdsRps->Append();
    m.NumeroLote->SetAsInteger(FParLote);
    m.IxCurEscritorio->SetAsInteger(notas->RecNo());
    m.IxCurComplemento->SetAsInteger(co->RecNo());
    Inteiro(m.CodigoCliente, Nota("CODIGOCLIENTE"));
    Inteiro(m.IdentificacaoRpsNumero, Nota("NUMERONS"));
    Texto(m.IdentificacaoRpsSerie, FParSerieNF);
    Texto(m.IdentificacaoRpsTipo, L("1"));
    if (TnField *f = notas->FindField(L("DATAEMISSAONS")); f && !f->IsNull())
        m.DataEmissao->SetAsDateTime(f->AsDateTime());
    Texto(m.NaturezaOperacao, PegarNaturezaOperacao());
    Texto(m.SituacaoTributaria, Campo(co, "SITUACAOTRIBUTARIAIPM"));
    Inteiro(m.NaturezaTributacao, Nota("NATUREZATRIBUTACAO"));
    const QString regime = Campo(co, "REGIMEESPECIALTRIBUTACAO");
    Texto(m.RegimeEspecialTributacao, !municipioRegimeZero || regime == L("0") ? regime : QString());
    m.OptanteSimplesNacional->SetAsBoolean(Campo(co, "OPTANTESIMPLESNACIONAL") == L("1"));
    m.IncentivadorCultural->SetAsBoolean(Campo(co, "INCENTIVADORCULTURAL") == L("1"));
    m.Status->SetAsBoolean(Nota("OPERACAO").trimmed() == L("0"));

    m.ServicoValorServicos->SetAsDecimal(total);
    m.ServicoBaseCalculo->SetAsDecimal(total);
    ValorOuNulo(m.ServicoValorBruto, notas, "VALORSERVICO");
    Decimal liquido = total;
    for (auto [campo, coluna] : {std::pair{&m.ServicoValorPis, "VALORPIS"},
                                 {&m.ServicoValorCofins, "VALORCOFINS"},
                                 {&m.ServicoValorInss, "VALORINSS"},
                                 {&m.ServicoValorIr, "VALORIRRF"},
                                 {&m.ServicoValorCsll, "VALORCSLL"}}) {
        ValorOuNulo(*campo, it, coluna);
        liquido -= Valor(it, coluna);
    }
    for (auto [campo, coluna] : {std::pair{&m.ServicoAliqPis, "ALIQPIS"},
                                 {&m.ServicoAliqCofins, "ALIQCOFINS"},
                                 {&m.ServicoAliqInss, "ALIQINSS"},
                                 {&m.ServicoAliqIr, "ALIQIRRF"},
                                 {&m.ServicoAliqCsll, "ALIQCSLL"}})
        ValorOuNulo(*campo, notas, coluna);
    m.ServicoIssRetido->SetAsBoolean(issRetido);
    // The invoice's ISS once: its own, or the withheld one when it has none of its own.
    m.ServicoValorIss->SetAsDecimal(ValorIssNota());
    if (issRetido) {
        m.ServicoValorIssRetido->SetAsDecimal(Valor(it, "VALORISSRETIDO"));
        liquido -= Valor(it, "VALORISSRETIDO");
    }
    m.ServicoValorLiquidoNfse->SetAsDecimal(liquido);
    m.ServicoBaseCalculoImpostos->SetAsDecimal(Nota("OPCAOENVIOBASECALCULO").trimmed().toInt() != 0 &&
                                                       ixItemBASEImpostos >= 0 &&
                                                       !notas->Fields(ixItemBASEImpostos)->IsNull()
                                                   ? notas->Fields(ixItemBASEImpostos)->AsDecimal()
                                                   : total);
    m.ServicoAliquota->SetAsDecimal(aliquota);
    Texto(m.UnidadeCodigo, Campo(it, "UNIDSERVICOESCRIT"));
    m.ServicoValorIncondicional->SetAsDecimal(incondicional);
    Texto(m.ServicoItemListaServico, itemLista);
    Texto(m.ServicoDiscriminacao, discriminacao);
    Texto(m.ServicoCodigoCnae, Campo(co, "CODIGOCNAESERVICO"));
    Texto(m.ServicoCodigoTributacaoMunicipio, Campo(co, "CODIGOTRIBMUNICSERVICO"));
    m.ServicoCodigoMunicipio->SetAsInteger(PegarCodigoMunicipioPrestacaoServico());
    Texto(m.ServicoUF, PegarUFPrestacaoServico());
    m.ServicoCodigoPais->SetAsInteger(PegarCodigoPaisPrestacaoServico());
    for (auto [campo, coluna] : {std::pair{&m.ServicoBaseISS, "BASEISS"},
                                 {&m.ServicoBaseINSS, "BASEINSS"},
                                 {&m.ServicoBasePIS, "BASEPIS"},
                                 {&m.ServicoBaseCOFINS, "BASECOFINS"},
                                 {&m.ServicoBaseCSLL, "BASECSLL"},
                                 {&m.ServicoBaseISSRetido, "BASEISSRETIDO"}})
        ValorOuNulo(*campo, notas, coluna);
    Texto(m.ServicoBaseIRRF, Nota("BASEIRRF"));
    const QDate vencimento = PegarDataVencimentoNF(FParCodigoEscrit, Nota("NUMERONS").toInt(), FParSerieNF);
    if (vencimento.isValid())
        m.DataVencimento->SetAsDateTime(vencimento.startOfDay());
    m.ServicoVistaPrazo->SetAsInteger(Nota("VISTAPRAZO").trimmed() == L("1") ? 1 : 3);

    Texto(m.PrestadorCnpj, PegarInscrFederalEscrit());
    const QString im = PegarInscrMunicEscrit();
    Texto(m.PrestadorInscricaoMunicipal, municipioRegimeZero ? SemZerosEsquerda(im) : im);
    Texto(m.PrestadorInscricaoEstadual, Nutil::LimparStrToAlphaNumeric(Nota("INSCRESTADUALESTAB")));
    Inteiro(m.PrestadorCodigoMunicipio, PegarCodigoMunicipioEstab());
    Texto(m.PrestadorCEP, PegarCEPPrestador());

    Inteiro(m.TomadorInscrFederalTipo, Nota("TIPOINSCR"));
    Texto(m.TomadorInscrFederal, PegarInscrFederalTomador());
    m.TemRPSSubstituido->SetAsBoolean(Campo(co, "RPSSUBSTITUIDO") == L("1"));
    for (auto [campo, coluna] : {std::pair{&m.NumeroRPSSubstituido, "NUMERORPSSUBSTITUIDO"},
                                 {&m.SerieRPSSubstituido, "SERIERPSSUBSTITUIDO"},
                                 {&m.TipoRPSSubstituido, "TIPORPSSUBSTITUIDO"},
                                 {&m.CodigoMunicRaisLocalTrib, "CODIGOMUNICRAISLOCALTRIB"},
                                 {&m.NumeroProcesso, "NUMEROPROCESSO"}})
        Texto(*campo, Campo(co, coluna));
    Texto(m.TomadorRazaoSocial, PegarRazaoSocialTomador());
    Texto(m.TomadorEndereco, PegarEnderTomador(500));
    Texto(m.TomadorEnderecoNumero, PegarNumeroEnderTomador());
    Texto(m.TomadorEnderecoBairro, PegarBairroTomador(0));
    Texto(m.TomadorEnderecoCep, PegarCEPTomador());
    Texto(m.TomadorContatoTelefone, PegarTelefoneCliente());
    Texto(m.TomadorEmail, PegarEmailTomador());
    // The taker's own country (a taker abroad is not in Brazil).
    Inteiro(m.TomadorEnderecoPais, Nota("CODIGOPAIS"));
    // Columns of the invoice row copied as they are.
    for (auto [campo, coluna] : {std::pair{&m.PrestadorCodigoRAIS, "CODIGORAISESCRIT"},
                                 {&m.PrestadorEnderecoNomeMunic, "NOMEMUNICESCRIT"},
                                 {&m.PrestadorEnderecoBairro, "BAIRROENDERESTAB"},
                                 {&m.PrestadorEnderecoComplemento, "COMPLENDERESTAB"},
                                 {&m.PrestadorEnderecoLogradouro, "ENDERECOESTAB"},
                                 {&m.PrestadorEnderecoNumero, "NUMENDERESTAB"},
                                 {&m.PrestadorEnderecoTipoLogradouro, "DESCRTIPOLOGRAD"},
                                 {&m.PrestadorUF, "SIGLAESTADOESTAB"},
                                 {&m.TomadorEnderecoLogradouro, "ENDERECOCLIENTE"},
                                 {&m.TomadorEnderecoTipoLogradouro, "LOGRADCLIENTE"},
                                 {&m.TomadorEnderecoComplemento, "COMPLENDERCLIENTE"},
                                 {&m.TomadorEnderecoCodigoMunicipio, "CODIGOMUNICRAIS"},
                                 {&m.TomadorEnderecoUf, "SIGLAESTADO"},
                                 {&m.TomadorEnderecoNomePais, "NOMEPAISCLIENTE"},
                                 {&m.TomadorEnderecoNomeMunic, "NOMEMUNIC"},
                                 {&m.TomadorNomeFantasia, "TOMADOR_FANTASIA"},
                                 {&m.TomadorInscricaoMunicipal, "INSCRMUNIC"},
                                 {&m.TomadorInscricaoEstadual, "INSCRESTADTOMADOR"},
                                 {&m.TomadorContatoDDD, "DDDFONECLIENTE"}})
        Texto(*campo, Nota(coluna));

    // System 136 in homologation takes the test values its city publishes.
    if (FSistemaNFSe == 136 && EhAmbienteHomologacao()) {
        Texto(m.PrestadorInscricaoMunicipal, L("555"));
        Texto(m.ServicoCodigoTributacaoMunicipio, L("801110101"));
        Texto(m.ServicoCodigoCnae, L("8011101"));
        Texto(m.ServicoItemListaServico, L("1102"));
    }
    FCdsRps->Post();
    PreencherItensNota();
}

void TKalvoDPGerarArqRpsObj::PreencherItensNota()
{
    TnMapperItensNota &m = TnFieldMapper::Mapper<TnMapperItensNota>(*FCdsItensNota);
    const int numero = Nota("NUMERONS").toInt();
    for (const TnItemDiscriminacao &i : GerarItensDiscriminacao()) {
        FCdsItensNota->Append();
        m.NumeroNS->SetAsInteger(numero);
        Texto(m.SerieNS, FParSerieNF);
        m.Quantidade->SetAsDecimal(i.Quantidade);
        Texto(m.Descricao, i.Descricao);
        Texto(m.DescricaoServico, i.DescricaoServico);
        m.ValorUnitario->SetAsDecimal(i.ValorUnitario);
        Texto(m.ItemListaServico, i.ItemListaServico);
        m.ValorInss->SetAsDecimal(i.ValorInss);
        m.AliqIss->SetAsDecimal(i.AliqIss);
        m.AliqIssRetido->SetAsDecimal(i.AliqIssRetido);
        m.ValorIss->SetAsDecimal(i.ValorIss);
        m.ValorIssRetido->SetAsDecimal(i.ValorIssRetido);
        FCdsItensNota->Post();
    }
}

void TKalvoDPGerarArqRpsObj::GravarLoteEmArquivo()
{
    TnUtilNFSE::SalvarArquivoComoUTF8(FLote, FNomeArquivoLoteRPS);
}

QString TKalvoDPGerarArqRpsObj::PegarExtensaoArquivoLote()
{
    return FExtensao.isEmpty() ? L("xml") : FExtensao;
}

void TKalvoDPGerarArqRpsObj::GerarNFSe()
{
    if (!FTransmitidorLote || FIgnorarEnvio)
        return;
    const std::unique_ptr<TCfgNfse> cfg = PegarCfgNfsePorEscrit(FParCodigoEscrit);
    TnTransmitidorLoteRequest req;
    req.NumeroNsInicial = Param(L("pNumNotaInicio")).GetAsIntegerDef(0);
    req.NumeroNsFinal = Param(L("pNumNotaFinal")).GetAsIntegerDef(0);
    req.Serie = FParSerieNF;
    req.Lote = TnUtilNFSE::PegarConteudoArquivo(FNomeArquivoLoteRPS);
    req.CfgNfse = cfg.get();
    req.NumeroLote = FParLote;
    req.PastaLog = FParPath;
    req.Certificado = FCertificadoUtilizado;
    req.QtdeRPSGerados = FQtdeRPSGerados;
    TnFraProgresso &progresso = Progresso();
    progresso.MostrarSimples(FForm);
    req.Progresso = &progresso;
    TnTransmitidorLoteResponse resp;
    try {
        resp = FTransmitidorLote->Exec(req);
    } catch (...) {
        progresso.Esconder();
        throw;
    }
    progresso.Esconder();
    FCertificadoUtilizado = resp.CertificadoUtilizado;

    const QString protocolo = resp.Protocolo.trimmed();
    if (!resp.NfseGeradas.isEmpty()) {
        const TnNfseArmazenadas a =
            AtualizarDadosServicoNotaComplem(TnNfseUtils::CriarNFSeGeradaArray(resp.NfseGeradas, FParCodigoEscrit));
        QStringList descr;
        for (const TnNfseResumo &n : resp.NfseGeradas)
            descr << n.GetDescricao();
        MostrarMensagemNaTree(
            L("O sistema da prefeitura gerou %1 Nfs-e a partir do lote RPS enviado").arg(resp.NfseGeradas.size()),
            tmSucesso, descr);
        RelatarNfseSemComplemento(*this, a);
    }
    if (!protocolo.isEmpty()) {
        GravarLoteRPSProtocolo(protocolo, FParLote);
        MsgTree(tmSucesso, L("O lote RPS nº %1 foi recebido com sucesso pelo site da prefeitura. O protocolo de "
                             "recebimento é %2.")
                               .arg(FParLote)
                               .arg(protocolo));
    } else {
        // Nobody will consult a lot without a protocol: its number stays used, its reservation goes.
        LiberarReservaLote(FParLote);
    }
    if (!resp.Erros.isEmpty()) {
        TnMsgTreeNode *no = MsgTree(tmErro, L("O sistema da prefeitura retornou alguns erros referente ao lote RPS "
                                              "enviado"));
        for (const QString &e : resp.Erros)
            MsgTree(tmErro, e, no);
    } else if (resp.NfseGeradas.isEmpty() && protocolo.isEmpty()) {
        // An answer that neither issues an NFS-e, nor gives a protocol, nor says what is wrong accepted nothing.
        MsgTree(tmErro, L("O sistema da prefeitura não devolveu NFS-e, protocolo nem mensagens para o lote RPS nº %1: "
                          "nenhuma NFS-e foi gerada.")
                            .arg(FParLote));
    }
    // The lot counts as written once the city took it (NFS-e issued or a protocol to consult); otherwise it was
    // refused, its errors listed above, though its number is spent.
    if (!resp.NfseGeradas.isEmpty() || !protocolo.isEmpty())
        ItemGravado();
    else
        ItensRecusados(1);
    const QString extensao = resp.ExtensaoArquivo.trimmed().isEmpty() ? L("xml") : resp.ExtensaoArquivo.trimmed();
    const QString arquivo = FParPath + L("Envio_Lote_%1_Retorno.").arg(FParLote) + extensao;
    TnUtilNFSE::SalvarArquivoComoUTF8(resp.Conteudo, arquivo);
    MsgTree(tmInformacao, L("Para mais informações, consulte o arquivo: ") + arquivo);
    if (!protocolo.isEmpty()) {
        TnUtilNFSE::EsperarAntesConsultarLote();
        ChamarConsultaLote(FCertificadoUtilizado);
    }
}
