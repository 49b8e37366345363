// The lot generator of system 41.
#include "billing/nfse/cities_more/KalvoDPGerarArqRPSPB0096.h"

#include "billing/nfse/cities_abrasf/KalvoWsdlCidadesAbrasf.h"
#include "billing/nfse/cities_more/KalvoDPGerarArqRPSRS0399.h"
#include "billing/nfse/core/KalvoCancelarNfseAbrasfGenerico.h"
#include "billing/nfse/core/KalvoRegrasCamposRps.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/Fields.h"
#include "framework/nfse/UtilNFSE.h"

#include <QRegularExpression>

namespace
{
QString Campo(TnClientDataSet *ds, const char *coluna)
{
    TnField *f = ds ? ds->FindField(L(coluna)) : nullptr;
    return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

void Texto(TnXmlNode pai, const char *nome, const QString &valor)
{
    pai.Filho(L(nome)).SetTexto(valor);
}

QString Dois(const Decimal &v)
{
    return nRegrasRps::IntFormatFloat(v, 2);
}

QString Data(const QDateTime &d)
{
    return d.isValid() ? d.date().toString(L("yyyy-MM-dd")) : QString();
}
} // namespace

QString NsLoteJoaoPessoa()
{
    return KalvoCancelamentoNfse::NsProvedor(L("JoaoPessoaLote"), KalvoCancelamentoNfse::NsAbrasf2());
}

void TKalvoDPGerarArqRPSPB0096::GerarPrincAction(TnActionList &list, int host)
{
    AcaoGerarRpsAbrasf(list, host, L("TKalvoDPGerarArqRPSPB0096"));
}

std::unique_ptr<TWsdlServico> TKalvoDPGerarArqRPSPB0096::CriarWsdlServicoEnviar()
{
    return std::make_unique<TWsdlServicoEnviarPB0096>(ParametrosEnvioCidade(*this));
}

void TKalvoDPGerarArqRPSPB0096::InicializarVariaveis()
{
    TKalvoDPGerarArqRPSAbrasfWS::InicializarVariaveis();
    FNomeElementoId = L("Id");
}

// The document is built in the ABRASF 2 namespace as default namespace; the file writes every element with the
// prefix "nfse" bound to it (the same names in the same namespace).
void TKalvoDPGerarArqRPSPB0096::CriarTagRaiz()
{
    TnXmlNode raiz = FXmlDocument->CriarRaiz(L("EnviarLote") + FPref + L("Envio"), NsLoteJoaoPessoa());
    FNodeLoteRps = raiz.Filho(L("Lote") + FPref);
    FNodeLoteRps.SetAtributo(L("Id"), L("lote1"));
}

void TKalvoDPGerarArqRPSPB0096::CriarTagsInicio()
{
    curCFGESCRITORIO()->First();
    Texto(FNodeLoteRps, "NumeroLote", QString::number(FParLote));
    Texto(FNodeLoteRps.Filho(L("CpfCnpj")), Nota("TIPOINSCRESCRIT").toInt() == 2 ? "Cnpj" : "Cpf",
          PegarInscrFederalEscrit());
    FNodeLoteRps.Filho(L("Quantidade") + FPref).SetTexto(L("0"));
}

void TKalvoDPGerarArqRPSPB0096::CriarTagsLoteRps()
{
    TnXmlNode rps = FNodeLoteRps.Filho(L("Lista") + FPref).AdicionarFilho(FPref);
    FNodeDeclaracao = rps.Filho(L("InfDeclaracaoPrestacaoServico"));
    FNodeInfRps = FNodeDeclaracao;
    TnXmlNode r = FNodeDeclaracao.Filho(L("Rps"));
    TnXmlNode id = r.Filho(L("IdentificacaoRps"));
    Texto(id, "Numero", Nota("NUMERONS").trimmed());
    Texto(id, "Serie", FParSerieNF);
    Texto(id, "Tipo", L("1"));
    TnField *emissao = curCFGESCRITORIO()->FindField(L("DATAEMISSAONS"));
    Texto(r, "DataEmissao", emissao && !emissao->IsNull() ? Data(emissao->AsDateTime()) : QString());
    Texto(r, "Status", Nota("OPERACAO").trimmed() == L("0") ? L("1") : L("2"));
    TnField *base = curCFGESCRITORIO()->FindField(L("DATABASENS"));
    Texto(FNodeDeclaracao, "Competencia",
          base && !base->IsNull() ? Data(base->AsDateTime()) : Data(emissao ? emissao->AsDateTime() : QDateTime()));
}

void TKalvoDPGerarArqRPSPB0096::CriarTagsServico()
{
    TnXmlNode servico = FNodeDeclaracao.Filho(L("Servico"));
    TnXmlNode v = servico.Filho(L("Valores"));
    Texto(v, "ValorServicos", Dois(CalcularValorTotalNota()));
    Texto(v, "ValorDeducoes", L("0.00"));
    for (auto [tag, coluna] : {std::pair{"ValorPis", "VALORPIS"},
                               {"ValorCofins", "VALORCOFINS"},
                               {"ValorInss", "VALORINSS"},
                               {"ValorIr", "VALORIRRF"},
                               {"ValorCsll", "VALORCSLL"}})
        Texto(v, tag, Dois(NotaValor(coluna)));
    Texto(v, "OutrasRetencoes", L("0.00"));
    Texto(v, "ValorIss", PegarValorIssStr());
    Texto(v, "Aliquota", PegarAliquotaStr());
    Texto(v, "DescontoIncondicionado", L("0.00"));
    Texto(v, "DescontoCondicionado", L("0.00"));
    Texto(servico, "IssRetido", NotaValor("VALORISSRETIDO") > Decimal() ? L("1") : L("2"));
    Texto(servico, "ItemListaServico", PegarCodigoMunicipalValidar());
    Texto(servico, "CodigoTributacaoMunicipio", Campo(curSERVICONOTACOMPLEM(), "CODIGOTRIBMUNICSERVICO"));
    Texto(servico, "Discriminacao", PegarDiscriminacao());
    Texto(servico, "CodigoMunicipio", QString::number(PegarCodigoMunicipioPrestacaoServico()));
    Texto(servico, "ExigibilidadeISS", PegarNaturezaOperacao().trimmed());
}

void TKalvoDPGerarArqRPSPB0096::CriarTagsPrestador()
{
    Texto(FNodeDeclaracao.Filho(L("Prestador")).Filho(L("CpfCnpj")),
          Nota("TIPOINSCRESCRIT").toInt() == 2 ? "Cnpj" : "Cpf", PegarInscrFederalEscrit());
}

void TKalvoDPGerarArqRPSPB0096::CriarTagsTomador()
{
    TnXmlNode t = FNodeDeclaracao.Filho(L("Tomador"));
    TnXmlNode ident = t.Filho(L("IdentificacaoTomador"));
    const bool cnpj = Nota("TIPOINSCR").trimmed().toInt() == 2;
    Texto(ident.Filho(L("CpfCnpj")), cnpj ? "Cnpj" : "Cpf", PegarInscrFederalTomador());
    // The taker's registration only for a company of the municipality where the service is rendered.
    if (cnpj && PegarCodigoRaisMunicipioTomador() == PegarCodigoMunicipioPrestacaoServico()) {
        const QString inscricao = Nota("CODIGOEMPRESACLIENTE").toInt() > 0 ? Nota("INSCRMUNICESTABCLIENTE").trimmed()
                                                                           : Nota("INSCRMUNIC").trimmed();
        if (!inscricao.isEmpty() && inscricao != L("0"))
            Texto(ident, "InscricaoMunicipal", inscricao);
    }
    if (Nota("TOMADOR_RAZAO").trimmed().isEmpty()) {
        MsgTree(tmAviso, nRegrasRps::PrefixoProblema(Nota("SERIENS"), Nota("NUMERONS").toInt()) +
                             L("Cliente não possui RAZAO SOCIAL."));
        FOcorreramErros = true;
    }
    Texto(t, "RazaoSocial", PegarRazaoSocialTomador());
    TnXmlNode e = t.Filho(L("Endereco"));
    Texto(e, "Endereco", PegarEnderTomador(125).trimmed().left(125));
    Texto(e, "Numero", nRegrasRps::ForcarTag(PegarNumeroEnderTomador()));
    Texto(e, "Complemento", Nota("COMPLENDERCLIENTE").left(60));
    Texto(e, "Bairro", PegarBairroTomador(60));
    Texto(e, "CodigoMunicipio", Nota("CODIGOMUNICRAIS"));
    Texto(e, "Uf", Nota("SIGLAESTADO"));
    Texto(e, "Cep", PegarCEPTomador());
    TnXmlNode contato = t.Filho(L("Contato"));
    Texto(contato, "Telefone", PegarTelefoneCliente());
    Texto(contato, "Email", PegarEmailTomadorUnico());
}

void TKalvoDPGerarArqRPSPB0096::GerarRPS()
{
    CriarTagsLoteRps();
    CriarTagsServico();
    CriarTagsPrestador();
    CriarTagsTomador();
    TnClientDataSet *co = curSERVICONOTACOMPLEM();
    if (Campo(co, "INTERMSERVICO") == L("1")) {
        TnXmlNode i = FNodeDeclaracao.Filho(L("Intermediario"));
        TnXmlNode id = i.Filho(L("IdentificacaoIntermediario"));
        Texto(id.Filho(L("CpfCnpj")), Campo(co, "TIPOINSCRINTERMEDIARIO") == L("2") ? "Cnpj" : "Cpf",
              Nutil::LimparStrToAlphaNumeric(Campo(co, "DOCUMENTOINTERMSERVICO")));
        Texto(id, "InscricaoMunicipal", Campo(co, "INSCRICAOMUNICINTERMSERVICO"));
        Texto(i, "RazaoSocial", Campo(co, "RAZAOSOCIALINTERMSERVICO"));
    }
    TnXmlNode obra = FNodeDeclaracao.Filho(L("ConstrucaoCivil"));
    Texto(obra, "CodigoObra", Campo(co, "CODIGOOBRACONTRUCAOCIVIL"));
    Texto(obra, "Art", Campo(co, "ARTCONTRUCAOCIVIL"));
    // Code 0 is "no special regime": the element is left out (the codes run from 1).
    const QString regime = Campo(co, "REGIMEESPECIALTRIBUTACAO");
    Texto(FNodeDeclaracao, "RegimeEspecialTributacao", regime == L("0") ? QString() : regime);
    Texto(FNodeDeclaracao, "OptanteSimplesNacional", Campo(co, "OPTANTESIMPLESNACIONAL") == L("1") ? L("1") : L("2"));
    Texto(FNodeDeclaracao, "IncentivoFiscal", Campo(co, "INCENTIVADORCULTURAL") == L("1") ? L("1") : L("2"));
}

QString TKalvoDPGerarArqRPSPB0096::PegarCodigoMunicipalValidar()
{
    return TKalvoDPGerarArqRPSAbrasfWS::PegarCodigoMunicipalValidar().remove(u'.');
}

// The rate as a percentage "00.00" (2.5 is 02.50).
QString TKalvoDPGerarArqRPSPB0096::PegarAliquotaStr()
{
    return nRegrasRps::IntFormatFloat(PegarAliquota(), 2).rightJustified(5, u'0');
}

void TKalvoDPGerarArqRPSPB0096::GravarLoteEmArquivo()
{
    QString texto = QString::fromUtf8(TextoLote(TnCodificacaoXml::Utf8));
    // Every element with the prefix; the namespace declared for it instead of as default namespace.
    static const QRegularExpression tag(L("<(/?)(?![?!])([A-Za-z_][\\w.-]*)"));
    texto.replace(tag, L("<\\1nfse:\\2"));
    texto.replace(L("xmlns=\"") + nXml::ConverterXMLParaTexto(NsLoteJoaoPessoa()) + u'"',
                  L("xmlns:nfse=\"") + nXml::ConverterXMLParaTexto(NsLoteJoaoPessoa()) + u'"');
    TnUtilNFSE::SalvarArquivoComoUTF8(texto, FNomeArquivoLoteRPS);
}

// The lot goes out with its version; it keeps the identifier its signature refers to (the version written in
// place of the identifier would leave the signature pointing at nothing).
QString TKalvoDPGerarArqRPSPB0096::ChamarAssinar(const QString &xml, const QString &certificado)
{
    QString t = xml;
    const qsizetype p = t.indexOf(L("Id=\"lote1\""), 0, Qt::CaseInsensitive);
    if (p >= 0)
        t.insert(p + 10, L(" versao=\"1.02\""));
    return AssinarLoteRpsAbrasf(t, certificado, true);
}

QString TKalvoDPGerarArqRPSPB0096::AdicionarCabecalho(const QString &xml)
{
    return L("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + xml;
}

KALVO_REGISTER_CLASS(TKalvoDPGerarArqRPSPB0096);
