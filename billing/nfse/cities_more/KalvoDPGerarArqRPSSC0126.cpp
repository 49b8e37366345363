// The lot generator of system 12.
#include "billing/nfse/cities_more/KalvoDPGerarArqRPSSC0126.h"

#include "billing/nfse/cities_abrasf/KalvoWsdlCidadesAbrasf.h"
#include "billing/nfse/cities_more/KalvoDPGerarArqRPSRS0399.h"
#include "billing/nfse/core/KalvoCancelarNfseAbrasfGenerico.h"
#include "billing/nfse/core/KalvoRegrasCamposRps.h"
#include "framework/core/Action.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/Fields.h"
#include "framework/nfse/UtilNFSE.h"

#include <QDate>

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

QString Zerado(const Decimal &v)
{
    return nRegrasRps::IntFormatFloatForcarZerado(v);
}

QString CnpjPrestador(const QString &inscricao)
{
    QString c = Nutil::LimparStrToAlphaNumeric(inscricao);
    if (c.isEmpty())
        c = L("0");
    return c.rightJustified(14, u'0');
}
} // namespace

// The layout's own (hidden) action; users reach it through "Gerar RPS NFSe".
void TKalvoDPGerarArqRPSSC0126::GerarPrincAction(TnActionList &list, int host)
{
    if (!nRamoAtende({7}, host))
        return;
    TnAction *a = nNovaActionClasse(list, L("TKalvoDPGerarArqRPSSC0126"), L("110 Arquivos"),
                                    L("Gerar Arquivo Lote RPS Itajaí-SC"), 15);
    a->SetVerificaSelecao(TnDMPowerParam::PegarVerificaSelecao());
    a->SetCriarMenu(false);
}

std::unique_ptr<TWsdlServico> TKalvoDPGerarArqRPSSC0126::CriarWsdlServicoEnviar()
{
    return std::make_unique<TWsdlServicoEnviarSC0126>(ParametrosEnvioCidade(*this));
}

QString TKalvoDPGerarArqRPSSC0126::NaturezaItajai(int natureza)
{
    static const char *codigos[] = {"101", "111", "121", "201", "301", "501", "511", "541", "551", "601", "701"};
    return natureza >= 1 && natureza <= 11 ? L(codigos[natureza - 1]) : L("0");
}

void TKalvoDPGerarArqRPSSC0126::CriarTagRaiz()
{
    TnXmlNode raiz = FXmlDocument->CriarRaiz(L("EnviarLote") + FPref + L("Envio"), nCidadesAbrasf::NsItajai());
    FNodeLoteRps = raiz.Filho(L("Lote") + FPref);
}

void TKalvoDPGerarArqRPSSC0126::CriarTagsInicio()
{
    curCFGESCRITORIO()->First();
    Texto(FNodeLoteRps, "NumeroLote", QString::number(FParLote));
    Texto(FNodeLoteRps, "Cnpj", CnpjPrestador(Nota("INSCRFEDERAL")));
    const QString inscricao = Nutil::LimparStrToInteger(Nota("INSCRMUNICESTAB"));
    if (inscricao.isEmpty()) {
        MsgTree(tmAviso, L("Prestador dos servicos sem INSCRIÇÃO MUNICIPAL."));
        FOcorreramErros = true;
    }
    Texto(FNodeLoteRps, "InscricaoMunicipal", inscricao);
    FNodeLoteRps.Filho(L("Quantidade") + FPref).SetTexto(L("0"));
    FNodeLoteRps.SetAtributo(L("versao"), L("1.00"));
    FNodeLoteRps.SetAtributo(L("id"), L("InfRps1"));
}

void TKalvoDPGerarArqRPSSC0126::CriarTagsLoteRps()
{
    TnXmlNode rps = FNodeLoteRps.Filho(L("Lista") + FPref).AdicionarFilho(FPref);
    FNodeInfRps = rps.Filho(L("Inf") + FPref);
    TnXmlNode id = FNodeInfRps.Filho(L("Identificacao") + FPref);
    Texto(id, "Numero", Nota("NUMERONS").trimmed());
    const QString serieRps = Nota("SERIERPS").trimmed();
    Texto(id, "Serie", serieRps.isEmpty() ? Nota("SERIENS").trimmed() : serieRps);
    Texto(id, "Tipo", Nota("TIPO").trimmed().isEmpty() ? L("1") : Nota("TIPO").trimmed());
    Texto(FNodeInfRps, "DataEmissao", PegarDataEmissao());
    TnClientDataSet *co = curSERVICONOTACOMPLEM();
    const QString natureza = NaturezaItajai(Campo(co, "NATUREZAOPERACAO").toInt());
    Texto(FNodeInfRps, "NaturezaOperacao", natureza);
    const bool simples = QStringList{L("501"), L("511"), L("541"), L("551"), L("601"), L("701")}.contains(natureza);
    Texto(FNodeInfRps, "OptanteSimplesNacional", simples ? L("1") : L("2"));
    Texto(FNodeInfRps, "IncentivadorCultural", Campo(co, "INCENTIVADORCULTURAL") == L("1") ? L("1") : L("2"));
    Texto(FNodeInfRps, "Status", Nota("OPERACAO").trimmed() == L("0") ? L("1") : L("2"));
    if (Campo(co, "RPSSUBSTITUIDO") == L("1")) {
        TnXmlNode s = FNodeInfRps.Filho(L("RpsSubstituido"));
        Texto(s, "Numero", Campo(co, "NUMERORPSSUBSTITUIDO"));
        Texto(s, "Serie", Campo(co, "SERIERPSSUBSTITUIDO"));
        Texto(s, "Tipo", Campo(co, "TIPORPSSUBSTITUIDO"));
    }
}

void TKalvoDPGerarArqRPSSC0126::CriarTagsServico()
{
    TnXmlNode servico = FNodeInfRps.Filho(L("Servico"));
    TnXmlNode v = servico.Filho(L("Valores"));
    const Decimal total = CalcularValorTotalNota();
    if (total <= Decimal())
        MsgTree(tmAviso, L("Nota Fiscal") + Nota("NUMERONS").trimmed() + L(" com Valor Total = 0,00"));
    if (total <= Decimal())
        FOcorreramErros = true;
    Texto(v, "ValorServicos", Zerado(total));
    Texto(v, "ValorDeducoes", L("{sub}"));
    Decimal liquido = total;
    for (auto [tag, coluna] : {std::pair{"ValorPis", "VALORPIS"},
                               {"ValorCofins", "VALORCOFINS"},
                               {"ValorInss", "VALORINSS"},
                               {"ValorIr", "VALORIRRF"},
                               {"ValorCsll", "VALORCSLL"}}) {
        Texto(v, tag, Zerado(NotaValor(coluna)));
        liquido -= NotaValor(coluna);
    }
    const Decimal retido = NotaValor("VALORISSRETIDO");
    Texto(v, "IssRetido", retido > Decimal() ? L("1") : L("2"));
    // The invoice's ISS once: its own, or the withheld one when it has none of its own.
    Texto(v, "ValorIss", Zerado(ValorIssNota()));
    Texto(v, "ValorIssRetido", Zerado(retido));
    liquido -= retido;
    Texto(v, "BaseCalculo", Zerado(total));
    if (PegarAliquota() > Decimal())
        Texto(v, "Aliquota", PegarAliquotaStr());
    Texto(v, "ValorLiquidoNfse", Zerado(liquido));
    Texto(v, "DescontoIncondicionado", L("{sub}"));
    Texto(v, "DescontoCondicionado", L("{sub}"));
    QString item = PegarCodigoMunicipalValidar();
    if (!item.contains(u'.')) {
        if (item.size() == 2)
            item = item.left(1) + L(".0") + item.mid(1);
        else if (item.size() == 3)
            item = item.left(1) + u'.' + item.mid(1);
        else if (item.size() == 4)
            item = item.left(2) + u'.' + item.mid(2);
    }
    if (!item.isEmpty() && item.size() < 4)
        item.prepend(u'0');
    Texto(servico, "ItemListaServico", item);
    Texto(servico, "Discriminacao", Nutil::LimparString(PegarDiscriminacao().replace(L("\r\n"), L("\r"))));
    Texto(servico, "CodigoMunicipio", QString::number(PegarCodigoMunicipioPrestacaoServico()));
}

void TKalvoDPGerarArqRPSSC0126::CriarTagsTomador()
{
    TKalvoDPGerarArqRPSAbrasfWS::CriarTagsTomador();
    TnXmlNode t = FNodeInfRps.Filho(L("Tomador"));
    const QString inscricao = Nota("INSCRMUNIC").trimmed();
    if (!inscricao.isEmpty() && inscricao != L("0"))
        Texto(t.Filho(L("IdentificacaoTomador")), "InscricaoMunicipal", inscricao);
    Texto(t, "RazaoSocial", Nutil::LimparString(Nota("TOMADOR_RAZAO").left(60)));
    const QString numero = Nota("NUMENDERCLIENTE").trimmed();
    if (numero.isEmpty() || nRegrasRps::EhZeros(numero))
        Texto(t.Filho(L("Endereco")), "Numero", L("SN"));
}

void TKalvoDPGerarArqRPSSC0126::GerarRPS()
{
    TKalvoDPGerarArqRPSAbrasfWS::GerarRPS();
    TnClientDataSet *co = curSERVICONOTACOMPLEM();
    if (Campo(co, "INTERMSERVICO") == L("1")) {
        TnXmlNode i = FNodeInfRps.Filho(L("IntermediarioServico"));
        Texto(i, "RazaoSocial", Nutil::LimparString(Campo(co, "RAZAOSOCIALINTERMSERVICO")));
        Texto(i.Filho(L("CpfCnpj")), "Cnpj", Nutil::LimparStrToAlphaNumeric(Campo(co, "DOCUMENTOINTERMSERVICO")));
        Texto(i, "InscricaoMunicipal", Campo(co, "INSCRICAOMUNICINTERMSERVICO"));
    }
}

// "<yyyyMMdd><CNPJ><lot in ten digits>rps.xml", UTF-8, the root declaring the provider's namespace and schema.
void TKalvoDPGerarArqRPSSC0126::GravarLoteEmArquivo()
{
    curCFGESCRITORIO()->First();
    FNomeArquivoLoteRPS = FParPath + QDate::currentDate().toString(L("yyyyMMdd")) +
                          CnpjPrestador(Nota("INSCRFEDERAL")) + QString::number(FParLote).rightJustified(10, u'0') +
                          L("rps.xml");
    QString texto = QString::fromUtf8(TextoLote(TnCodificacaoXml::Utf8));
    const QString ns = nXml::ConverterXMLParaTexto(nCidadesAbrasf::NsItajai());
    const QString raiz = L("<EnviarLoteRpsEnvio xmlns=\"%1\">").arg(ns);
    const qsizetype p = texto.indexOf(raiz);
    if (p >= 0)
        texto.replace(p, raiz.size(),
                      L("<EnviarLoteRpsEnvio xmlns=\"%1\" xmlns:xsi=\"%2\" xsi:schemaLocation=\"%1 "
                        "schema_nfse_v02.xsd\">")
                          .arg(ns, KalvoCancelamentoNfse::NsXsi()));
    TnUtilNFSE::SalvarArquivoComoUTF8(texto, FNomeArquivoLoteRPS);
}

QString TKalvoDPGerarArqRPSSC0126::ChamarAssinar(const QString &xml, const QString &certificado)
{
    return AssinarLoteRpsAbrasf(xml, certificado, true);
}

KALVO_REGISTER_CLASS(TKalvoDPGerarArqRPSSC0126);
