// The ABRASF 1.0 lot of the Betha layout built through its binding, shared by the generators that write it.
#include "billing/nfse/cities_more/KalvoGerarLoteRpsBetha.h"

#include "billing/nfse/cities_abrasf/KalvoAbrasf2Apoio.h"
#include "billing/nfse/cities_more/KalvoLoteArquivoApoio.h"
#include "billing/nfse/cities_more/bindings/KalvoXMLRPSBetha.h"
#include "billing/nfse/core/KalvoRegrasCamposRps.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Fields.h"
#include "framework/data/SQLDataSet.h"

using namespace nXmlRpsBetha;
using nAbrasf2::Campo;
using nAbrasf2::Nulo;

namespace
{
QString Dois(const Decimal &v)
{
    return nRegrasRps::IntFormatFloat(v, 2);
}

QString Limpo(const QString &texto)
{
    return Nutil::LimparString(texto);
}

// What one invoice puts into its RPS, gathered before it is written.
struct TnDadosRps {
    QString Numero, Serie, Tipo, Cancelada, Documento, Razao, InscrMunic, Email, Cep, Logradouro, NumeroEnder,
        Complemento, Bairro, Uf, Telefone, Discriminacao, CodigoMunicipal, CodigoMunicRais, IssRetido;
    QString Emissao;
    bool TemComplemento = false, Cnpj = false;
    Decimal ValorBruto, Ressarcimentos, Descontos, Aliquota, ValorIss, IssRetidoValor, Pis, Cofins, Inss, Ir, Csll;
};
} // namespace

QString TKalvoGerarLoteRpsBetha::EmailTomador()
{
    return Nota("EMAILCLIENTE");
}

QString TKalvoGerarLoteRpsBetha::TelefoneTomador()
{
    return Nota("NUMEROFONECLIENTE");
}

QString TKalvoGerarLoteRpsBetha::LimparInscricaoMunicipal(const QString &inscricao)
{
    return Nutil::LimparStrToInteger(inscricao);
}

QString TKalvoGerarLoteRpsBetha::MontarDiscriminacaoRps()
{
    return MontarDiscriminacao();
}

QString TKalvoGerarLoteRpsBetha::AliquotaSemValor()
{
    return QString();
}

QString TKalvoGerarLoteRpsBetha::ValorIssSemValor()
{
    return QString();
}

QString TKalvoGerarLoteRpsBetha::SerieRps()
{
    return Nota("SERIENS").trimmed();
}

bool TKalvoGerarLoteRpsBetha::IncluiRpsSemComplemento()
{
    return true;
}

QString TKalvoGerarLoteRpsBetha::MensagemNenhumRpsIncluido()
{
    return L("Todos os RPS informados já foram cancelados.");
}

void TKalvoGerarLoteRpsBetha::MontarCondicaoPagamento(nXmlRpsBetha::IXMLInfRpsType) {}

void TKalvoGerarLoteRpsBetha::DepoisDeGravarLote(TnXMLDocument &) {}

void TKalvoGerarLoteRpsBetha::AntesDeGravarLote() {}

QString TKalvoGerarLoteRpsBetha::GravarArquivoLote(const QString &texto)
{
    return CriarArquivoNomeTemporal(TextoArquivo(texto), FParPath, L("xml"), PrefixoArquivo() + FNumeroLote, true);
}

QString TKalvoGerarLoteRpsBetha::NumeroEnderecoTomador()
{
    return Nota("NUMENDERCLIENTE");
}

void TKalvoGerarLoteRpsBetha::Executar()
{
    TKalvoGerarArqRPS::Executar();
    if (!nLoteArquivo::Iniciar(*this))
        return;

    auto doc = NewEnviarLoteRpsEnvio(NamespaceLote());
    IXMLLoteRpsType lote = doc->Raiz().LoteRps();
    curCFGESCRITORIO()->First();
    const QString cnpjEscrit = Nutil::LimparStrToAlphaNumeric(Nota("INSCRFEDERAL"));
    int escritos = 0;
    TnClientDataSet *notas = curCFGESCRITORIO();
    for (notas->First(); !notas->Eof(); notas->Next()) {
        TnDadosRps d;
        d.Numero = Nota("NUMERONS");
        d.Serie = Nota("SERIENS").trimmed();
        AbrirCurServicoNotaItem(FParCodigoEscrit, Nota("SERIENS"), d.Numero.toInt());
        TnClientDataSet *itens = curSERVICONOTAITEM();
        TnClientDataSet *co = curSERVICONOTACOMPLEM();
        d.TemComplemento = co->Locate(L("SERIENS;NUMERONS"), {Nota("SERIENS"), d.Numero.toInt()});
        if (itens->IsEmpty()) {
            MsgTree(tmAviso, L("Não foi possível incluir o RPS n° %1 (série \"%2\") no lote pois já está cancelado.")
                                 .arg(d.Numero, d.Serie));
            continue;
        }
        if (!d.TemComplemento && !IncluiRpsSemComplemento()) {
            RelatarProblemaGeracaoRPS(L("RPS não foi incluído no lote pois não possui complemento cadastrado."), false);
            continue;
        }
        const QString cliente = Nota("CODIGOCLIENTE");
        auto problema = [&](const QString &texto) {
            MsgTree(tmAviso, texto);
            FOcorreramErros = true;
        };
        const nLoteArquivo::TnTomadorVerificado tomadorOk = nLoteArquivo::VerificarTomador(*this);
        d.Tipo = Nota("TIPO").isEmpty() ? L("1") : Nota("TIPO");
        TnField *emissao = notas->FindField(L("DATAEMISSAONS"));
        if (emissao && !emissao->IsNull())
            d.Emissao = emissao->AsDateTime().toString(L("yyyy-MM-ddTHH:mm:ss"));
        d.Cancelada = Nota("OPERACAO");
        d.Documento = tomadorOk.Documento;
        d.Razao = Nota("TOMADOR_RAZAO").left(60);
        d.InscrMunic = LimparInscricaoMunicipal(Nota("INSCRMUNIC"));
        d.Email = EmailTomador();
        d.Cep = tomadorOk.Cep;
        d.Logradouro = Nota("LOGRADCLIENTE") + L(" ") + Nota("ENDERECOCLIENTE");
        d.NumeroEnder = NumeroEnderecoTomador();
        d.Complemento = Nota("COMPLENDERCLIENTE");
        d.Bairro = Nota("BAIRROENDERCLIENTE");
        d.Uf = Nota("SIGLAESTADO");
        d.Cnpj = Nota("TIPOINSCR").trimmed() == L("2");
        d.CodigoMunicRais = Nota("CODIGOMUNICRAIS");
        d.Telefone = TelefoneTomador().trimmed();
        if (!d.Telefone.isEmpty() && d.Telefone.size() < 8)
            d.Telefone = Nutil::PreencherEsquerda(d.Telefone, 8, u'0');

        // Item lines, withholdings, due date and observations; the code of the first item that has one, else
        // the contract's exception for the client, else the office's service.
        d.Discriminacao = MontarDiscriminacaoRps();
        for (itens->First(); !itens->Eof(); itens->Next())
            if (!Campo(itens, "CODIGOMUNICIPAL").isEmpty()) {
                d.CodigoMunicipal = Campo(itens, "CODIGOMUNICIPAL");
                break;
            }
        Decimal aliqExcecao;
        if (d.CodigoMunicipal.isEmpty())
            PegarCamposExcecaoIss(FParCodigoEscrit, cliente.toInt(), d.CodigoMunicipal, aliqExcecao);
        if (d.CodigoMunicipal.trimmed().isEmpty())
            for (itens->First(); !itens->Eof() && d.CodigoMunicipal.isEmpty(); itens->Next())
                d.CodigoMunicipal = nDMSQLDataSet::PegarValorCampo(L("SERVICOESCRIT"), L("CODIGOMUNICIPAL"),
                                                                   L("CODIGOSERVICOESCRIT = ?"),
                                                                   {Campo(itens, "CODIGOSERVICOESCRIT").toInt()})
                                        .toString()
                                        .trimmed();
        d.CodigoMunicipal = nRegrasRps::FormatarCodigoMunicipal(d.CodigoMunicipal.trimmed(), true);
        d.ValorBruto = NotaValor("VALORBRUTO");
        if (FDeduzirRessarcimentos)
            d.Ressarcimentos = CalcularTotalServicosPorTipo(2);
        if (FSomarDescontos)
            d.Descontos = CalcularTotalServicosPorTipo(-2);
        if (!(d.ValorBruto > Decimal()))
            problema(L("Nota Fiscal") + d.Numero + L(" com Valor Total = 0,00"));
        if (d.CodigoMunicipal.isEmpty()) {
            itens->First();
            problema(L("Serviço ") + Campo(itens, "CODIGOSERVICOESCRIT") + L(" sem código municipal"));
        }
        d.Aliquota = PegarAliquota();
        d.IssRetidoValor = NotaValor("VALORISSRETIDO");
        d.ValorIss = NotaValor("VALORISS") + d.IssRetidoValor;
        d.IssRetido = d.IssRetidoValor > Decimal() ? L("1") : L("0");
        d.Pis = NotaValor("VALORPIS");
        d.Cofins = NotaValor("VALORCOFINS");
        d.Inss = NotaValor("VALORINSS");
        d.Ir = NotaValor("VALORIRRF");
        d.Csll = NotaValor("VALORCSLL");

        // The RPS, each element created where it is first touched.
        if (lote.NumeroLote().isEmpty()) {
            lote.SetNumeroLote(QString::number(FNumeroLote.toInt()));
            lote.SetCnpj(cnpjEscrit);
            if (Nulo(notas, "INSCRMUNICESTAB"))
                problema(L("Prestador dos servicos sem INSCRIÇÃO MUNICIPAL."));
            lote.SetInscricaoMunicipal(LimparInscricaoMunicipal(Nota("INSCRMUNICESTAB")));
            lote.SetId(IdLote());
        }
        const QString quantidade = QString::number(lote.QuantidadeRps().toInt() + 1);
        lote.SetQuantidadeRps(quantidade);
        IXMLInfRpsType inf = lote.ListaRps().Add().InfRps();
        if (const QString id = IdInfRps(quantidade); !id.isEmpty())
            inf.SetId(id);
        inf.IdentificacaoRps().SetNumero(d.Numero);
        inf.IdentificacaoRps().SetSerie(SerieRps());
        inf.IdentificacaoRps().SetTipo(d.Tipo);
        inf.SetDataEmissao(d.Emissao);
        if (d.TemComplemento) {
            inf.SetNaturezaOperacao(PegarNaturezaOperacao());
            // 0 is "no special regime": the schemas take 1 to 6 only, so the element is left out.
            const QString regime = Campo(co, "REGIMEESPECIALTRIBUTACAO");
            if (regime != L("0"))
                inf.SetRegimeEspecialTributacao(regime);
            inf.SetOptanteSimplesNacional(Campo(co, "OPTANTESIMPLESNACIONAL") == L("1") ? L("1") : L("2"));
            inf.SetIncentivadorCultural(Campo(co, "INCENTIVADORCULTURAL") == L("1") ? L("1") : L("2"));
        }
        inf.SetStatus(d.Cancelada.trimmed() == L("0") ? L("1") : L("2"));
        if (d.TemComplemento && Campo(co, "RPSSUBSTITUIDO") == L("1")) {
            inf.RpsSubstituido().SetNumero(Campo(co, "NUMERORPSSUBSTITUIDO"));
            inf.RpsSubstituido().SetSerie(Campo(co, "SERIERPSSUBSTITUIDO"));
            inf.RpsSubstituido().SetTipo(Campo(co, "TIPORPSSUBSTITUIDO"));
        }
        IXMLServicoType servico = inf.Servico();
        IXMLValoresType v = servico.Valores();
        Decimal total = d.ValorBruto + d.Descontos;
        if (FDeduzirRessarcimentos)
            total -= d.Ressarcimentos;
        const bool retido = d.IssRetido == L("1");
        v.SetValorServicos(Dois(total));
        v.SetValorPis(Dois(d.Pis));
        v.SetValorCofins(Dois(d.Cofins));
        v.SetValorInss(Dois(d.Inss));
        v.SetValorIr(Dois(d.Ir));
        v.SetValorCsll(Dois(d.Csll));
        v.SetIssRetido(retido ? L("1") : L("2"));
        if (!(d.ValorIss > Decimal()) && !ValorIssSemValor().isEmpty())
            v.SetValorIss(ValorIssSemValor());
        else
            v.SetValorIss(Dois(d.ValorIss));
        if (!FOrdemBetha)
            v.SetValorIssRetido(retido ? Dois(d.IssRetidoValor) : L("0"));
        v.SetBaseCalculo(Dois(total));
        if (d.Aliquota > Decimal())
            v.SetAliquota(Nutil::RoundValor(d.Aliquota.Div(Decimal(100), 6), 4).ToString(4));
        else if (!AliquotaSemValor().isEmpty())
            v.SetAliquota(AliquotaSemValor());
        v.SetValorLiquidoNfse(
            Dois(total - d.Pis - d.Cofins - d.Inss - d.Ir - d.Csll - (retido ? d.IssRetidoValor : Decimal())));
        if (FOrdemBetha)
            v.SetValorIssRetido(retido ? Dois(d.IssRetidoValor) : L("0"));
        servico.SetItemListaServico(FormatarItemListaServico(d.CodigoMunicipal));
        if (d.TemComplemento) {
            servico.SetCodigoCnae(Campo(co, "CODIGOCNAESERVICO"));
            servico.SetCodigoTributacaoMunicipio(Campo(co, "CODIGOTRIBMUNICSERVICO"));
        }
        QString discr = d.Discriminacao;
        discr.replace(L("\r\n"), L("\r"));
        servico.SetDiscriminacao(Limpo(discr));
        QString municipio = d.TemComplemento ? Campo(co, "CODIGORAIS") : QString();
        if (municipio.trimmed().isEmpty())
            municipio = Nota("CODIGORAISESCRIT");
        servico.SetCodigoMunicipio(municipio);
        inf.Prestador().SetCnpj(cnpjEscrit);
        inf.Prestador().SetInscricaoMunicipal(LimparInscricaoMunicipal(Nota("INSCRMUNICESTAB")));
        IXMLTomadorType tomador = inf.Tomador();
        if (d.Cnpj)
            tomador.IdentificacaoTomador().CpfCnpj().SetCnpj(d.Documento);
        else
            tomador.IdentificacaoTomador().CpfCnpj().SetCpf(d.Documento);
        tomador.IdentificacaoTomador().SetInscricaoMunicipal(d.InscrMunic);
        tomador.SetRazaoSocial(Limpo(d.Razao));
        tomador.Endereco().SetEndereco(Limpo(d.Logradouro));
        tomador.Endereco().SetNumero(d.NumeroEnder);
        tomador.Endereco().SetComplemento(Limpo(d.Complemento));
        tomador.Endereco().SetBairro(Limpo(d.Bairro));
        tomador.Endereco().SetCodigoMunicipio(d.CodigoMunicRais);
        tomador.Endereco().SetUf(d.Uf);
        tomador.Endereco().SetCep(d.Cep);
        tomador.Contato().SetTelefone(d.Telefone);
        tomador.Contato().SetEmail(d.Email);
        if (d.TemComplemento && Campo(co, "INTERMSERVICO") == L("1")) {
            IXMLIntermediarioServicoType interm = inf.IntermediarioServico();
            interm.SetRazaoSocial(Limpo(Campo(co, "RAZAOSOCIALINTERMSERVICO")));
            interm.CpfCnpj().SetCnpj(Campo(co, "DOCUMENTOINTERMSERVICO"));
            interm.SetInscricaoMunicipal(Campo(co, "INSCRICAOMUNICINTERMSERVICO"));
        }
        if (d.TemComplemento && Campo(co, "CONSTRUCAOCIVIL") == L("1")) {
            inf.ConstrucaoCivil().SetCodigoObra(Campo(co, "CODIGOOBRACONTRUCAOCIVIL"));
            inf.ConstrucaoCivil().SetArt(Campo(co, "ARTCONTRUCAOCIVIL"));
        }
        MontarCondicaoPagamento(inf);
        ++escritos;
    }
    if (escritos == 0) {
        MsgTree(tmAviso, MensagemNenhumRpsIncluido());
        FOcorreramErros = true;
    }
    QString arquivo;
    if (FOcorreramErros) {
        MsgTree(tmAviso, L("Lote RPS não gerado"));
    } else {
        AntesDeGravarLote();
        nXml::LimparNoVazio(doc->Raiz().Node());
        arquivo = GravarArquivoLote(doc->Raiz().Node().OuterXml());
    }
    GravaLoteBanco();
    if (!arquivo.isEmpty()) {
        MsgTree(tmInformacao, L("Arquivo gerado com sucesso em ") + arquivo);
        FArquivoLote = arquivo;
        DepoisDeGravarLote(doc->Documento());
    }
}
