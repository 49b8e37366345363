// The providers of NFS-e system 154.
#include "billing/nfse/providers/KalvoNfseEddyData.h"

#include "billing/nfse/core/KalvoProvedoresNfse.h"
#include "billing/nfse/providers/KalvoGeradorXmlDocPadraoAbrasf.h"
#include "billing/nfse/providers/KalvoNfseTrocaSoap.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Fields.h"
#include "framework/data/SQLDataSet.h"
#include "framework/files/ArquivoPrivado.h"
#include "framework/net/Http.h"
#include "framework/net/Rest.h"
#include "framework/nfse/CfgNfse.h"
#include "framework/nfse/UtilNFSE.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

using NValorAbrasf::Texto;

namespace
{
// A value as the integrator writes amounts: two decimals at most, no trailing zeros (12.5, 10, 0).
QString Moeda(const Decimal &valor)
{
    QString s = TnNfseUtils::IntFormatFloat(valor, 2);
    while (s.contains(u'.') && (s.endsWith(u'0') || s.endsWith(u'.')))
        s.chop(1);
    return s == L("-0") ? L("0") : s;
}

QString Moeda(TnField *f)
{
    return Moeda(f && !f->IsNull() ? f->AsDecimal() : Decimal());
}

QString Moeda(const QVariant &v)
{
    return Moeda(v.isNull() ? Decimal() : nValor::AsDecimal(v, L("IBPT")));
}

QString Data(TnField *f)
{
    return f && !f->IsNull() ? f->AsDateTime().toString(L("yyyy-MM-dd")) + L(" 00:00:00") : QString();
}

// The integrator's flat object, its members in the order written.
class TnJsonEddyData
{
  public:
    TnJsonEddyData &Texto(const char *nome, const QString &valor)
    {
        FMembros << QString::fromUtf8(QJsonDocument(QJsonObject{{L(nome), valor}}).toJson(QJsonDocument::Compact))
                        .mid(1)
                        .chopped(1);
        return *this;
    }
    TnJsonEddyData &Cep(const char *nome, const QString &valor)
    {
        return Texto(nome, Nutil::LimparStrToInteger(valor));
    }
    QString Json() const { return u'{' + FMembros.join(u',') + u'}'; }

  private:
    QStringList FMembros;
};

const char *kTokenVazio = "\"token\":\"\"";

// The request as it is sent: the office's token in its place.
QString ComToken(const QString &json, const TCfgNfse *cfg)
{
    const QString token = NTrocaSoap::Configuracao(cfg, L("token"));
    return NTrocaSoap::TrocarPrimeira(
        json, L(kTokenVazio),
        L("\"token\":") + QString::fromUtf8(QJsonDocument(QJsonObject{{L("t"), token}}).toJson(QJsonDocument::Compact))
                              .section(u':', 1)
                              .chopped(1));
}

struct TnRespostaEddyData {
    QString Texto;      // the answer from its first "{"
    QJsonObject Objeto; // empty when the answer is not a JSON object
};

TnRespostaEddyData Postar(const TCfgNfse *cfg, const QString &url, const QString &json, const QString &pasta,
                          const QString &nomeLog)
{
    if (url.trimmed().isEmpty())
        throw EnException(L("A configuração de NFS-e \"%1\" não informa o endereço \"Url\" do serviço.")
                              .arg(cfg ? cfg->Descricao : QString()));
    TnApiRequest r;
    r.Init();
    r.Metodo = L("POST");
    r.Url = url;
    r.TipoCorpo = TnApiRequest::ComCorpo;
    r.Corpo = json.toUtf8();
    r.Homologacao = cfg && cfg->Homologacao();
    r.PastaLog = pasta;
    r.NomeLog = nomeLog;
    r.Segredos = cfg ? cfg->Segredos() : QStringList();
    r.TimeoutSegundos = NTrocaSoap::TimeoutSegundos();
    const TnApiResponse a = nRest::Executar(r);
    if (a.Status < 200 || a.Status >= 300)
        throw EnException(L("O serviço de NFS-e respondeu com o erro HTTP %1 (%2).").arg(a.Status).arg(url));
    TnRespostaEddyData out;
    const qsizetype i = a.Texto.indexOf(u'{');
    out.Texto = i >= 0 ? a.Texto.mid(i) : a.Texto;
    const QJsonDocument d = QJsonDocument::fromJson(out.Texto.toUtf8());
    if (d.isObject())
        out.Objeto = d.object();
    return out;
}

bool Sucesso(const QJsonObject &o)
{
    const QJsonValue v = o.value(L("success"));
    return v.isBool() ? v.toBool() : v.toString().trimmed().compare(L("true"), Qt::CaseInsensitive) == 0;
}

QString TextoJson(const QJsonValue &v)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return QString::number(v.toDouble());
    if (v.isBool())
        return v.toBool() ? L("true") : L("false");
    if (v.isObject())
        return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    if (v.isArray())
        return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    return QString();
}
} // namespace

TnGeradorLoteResponse TnGeradorLoteEddyData::Exec(const TnGeradorLoteRequest &req)
{
    TnGeradorLoteResponse resp;
    TnClientDataSet &ds = *req.CdsRps;
    ds.First();
    if (ds.Eof())
        return resp;
    resp.Init();
    resp.ExtensaoArquivo = L("txt");
    const TnMapperRps &m = *req.MapperRps;
    const QString natureza = Texto(m.NaturezaOperacao).trimmed();
    const QString codigoNatureza = natureza == L("1")   ? L("N")
                                   : natureza == L("2") ? L("I")
                                   : natureza == L("3") ? L("S")
                                                        : QString();
    if (codigoNatureza.isEmpty()) {
        resp.AddErro(L("Natureza da Operação informada no complemento do RPS é inválida"));
        return resp;
    }
    NTrocaSoap::Configuracao(req.CfgNfse, L("token")); // checked here, sent only by the transmitter
    const QVariantList escritorio =
        nDMSQLDataSet::PegarValorCampo(
            L("ESCRITORIO ES left join ESTAB E on E.CODIGOEMPRESA = ES.CODIGOEMPRESA and E.CODIGOESTAB = "
              "ES.CODIGOESTAB left join MUNICIPIO MU on MU.SIGLAESTADO = E.SIGLAESTADO and MU.CODIGOMUNIC = "
              "E.CODIGOMUNIC left join CFGESCRITORIO CFG on CFG.CODIGOESCRIT = ES.CODIGOESCRIT left join "
              "TIPOLOGRADOURO TL on TL.CODIGOTIPOLOGRAD = E.CODIGOTIPOLOGRAD left join LEITRANSPSERVICOALIQUOTA LA "
              "on LA.CODIGOSERVICOIBPT = CFG.CODIGOSERVICOIBPT and LA.SIGLAESTADO = E.SIGLAESTADO left join "
              "LEITRANSPSERVICO LS on LS.CODIGOSERVICOIBPT = CFG.CODIGOSERVICOIBPT"),
            L("CFG.CODIGOSERVICOIBPT, LA.PERCENTESTADUALALIQUOTA, LA.PERCENTFEDERALALIQUOTA, "
              "LA.PERCENTMUNICIPALALIQUOTA, LS.DESCRSERVICOIBPT, E.NOMEESTAB, E.NOMEESTABCOMPLETO, E.ENDERECOESTAB, "
              "E.NUMENDERESTAB, E.BAIRROENDERESTAB, E.CEPENDERESTAB, E.EMAIL, E.SIGLAESTADO, TL.DESCRTIPOLOGRAD, "
              "MU.NOMEMUNIC"),
            L("ES.CODIGOESCRIT = ?"), {req.CodigoEscrit})
            .toList();
    const auto of = [&escritorio](int i) { return i < escritorio.size() ? escritorio.at(i) : QVariant(); };
    const auto ot = [&of](int i) { return of(i).isNull() ? QString() : of(i).toString(); };

    // The items: "|" + service, description and the amounts joined by "|" + "|#" each.
    QString itens;
    QString descricaoServico;
    const TnMapperItensNota &i = *req.MapperItensNota;
    TnClientDataSet &cdsItens = *req.CdsItensNota;
    for (cdsItens.First(); !cdsItens.Eof(); cdsItens.Next()) {
        if (descricaoServico.isEmpty() && itens.isEmpty())
            descricaoServico = Texto(i.DescricaoServico);
        const QStringList partes = {Texto(i.ItemListaServico), Texto(i.Descricao),     Moeda(i.ValorUnitario),
                                    Moeda(i.Quantidade),       Moeda(i.AliqIss),       Moeda(i.ValorIss),
                                    Moeda(i.AliqIssRetido),    Moeda(i.ValorIssRetido)};
        itens += u'|' + partes.join(u'|') + L("|#");
    }

    TnJsonEddyData j;
    j.Texto("token", QString())
        .Texto("tomador_nome", Texto(m.TomadorRazaoSocial))
        .Texto("tomador_cnpjcpf", Texto(m.TomadorInscrFederal))
        .Texto("tomador_inscrmunicipal", Texto(m.TomadorInscricaoMunicipal))
        .Cep("tomador_cep", Texto(m.TomadorEnderecoCep))
        .Texto("tomador_logradouro", Texto(m.TomadorEndereco))
        .Texto("tomador_numero", Texto(m.TomadorEnderecoNumero))
        .Texto("tomador_bairro", Texto(m.TomadorEnderecoBairro))
        .Texto("tomador_email", Texto(m.TomadorEmail))
        .Texto("tomador_complemento", Texto(m.TomadorEnderecoComplemento))
        .Texto("tomador_uf", Texto(m.TomadorEnderecoUf))
        .Texto("tomador_municipio", Texto(m.TomadorEnderecoCodigoMunicipio))
        .Texto("local_prestacao", Texto(m.ServicoCodigoMunicipio))
        .Texto("natureza_operacao", codigoNatureza)
        .Texto("datahoraemissao", Data(m.DataEmissao))
        .Texto("rps_numero", Texto(m.IdentificacaoRpsNumero))
        .Texto("rps_data", Data(m.DataEmissao))
        .Texto("valor_deducoes", Moeda(Decimal()))
        .Texto("base_calculo", Moeda(m.ServicoBaseCalculo))
        .Texto("valor_iss", Moeda(m.ServicoValorIss))
        .Texto("valor_retencao_iss", Moeda(m.ServicoValorIssRetido))
        .Texto("aliq_inss", Moeda(m.ServicoAliqInss))
        .Texto("valor_inss", Moeda(m.ServicoValorInss))
        .Texto("aliq_irrf", Moeda(m.ServicoAliqIr))
        .Texto("valor_irrf", Moeda(m.ServicoValorIr))
        .Texto("aliq_csll", Moeda(m.ServicoAliqCsll))
        .Texto("valor_csll", Moeda(m.ServicoValorCsll))
        .Texto("aliq_cofins", Moeda(m.ServicoAliqCofins))
        .Texto("valor_cofins", Moeda(m.ServicoValorCofins))
        .Texto("aliq_pis", Moeda(m.ServicoAliqPis))
        .Texto("valor_pis", Moeda(m.ServicoValorPis))
        .Texto("prestador_cnpjcpf", Texto(m.PrestadorCnpj))
        .Texto("prestador_inscrmunicipal", Texto(m.PrestadorInscricaoMunicipal))
        .Texto("prestador_bairro", ot(9))
        .Texto("prestador_cep", ot(10))
        .Texto("prestador_email", ot(11))
        .Texto("prestador_endereco", ot(13))
        .Texto("prestador_logradouro", ot(7))
        .Texto("prestador_municipio", ot(14))
        .Texto("prestador_nome", ot(5))
        .Texto("prestador_numero", ot(8))
        .Texto("prestador_razao", ot(6))
        .Texto("prestador_uf", ot(12))
        .Texto("codigo_municipio_prestador", Texto(m.PrestadorCodigoRAIS))
        .Texto("estado_documento", L("N"))
        .Texto("codigo_atividade", Texto(m.ServicoItemListaServico))
        .Texto("valor_aliquota", Moeda(m.ServicoAliquota))
        .Texto("itens_servico", itens)
        .Texto("codigo_ibpt", ot(0))
        .Texto("desc_servico", descricaoServico)
        .Texto("ibpt_descricao", ot(4))
        .Texto("ibpt_estadual", Moeda(of(1)))
        .Texto("ibpt_federal", Moeda(of(2)))
        .Texto("ibpt_municipal", Moeda(of(3)));
    resp.LoteGerado = j.Json();
    return resp;
}

TnTransmitidorLoteResponse TnTransmitidorLoteEddyData::Exec(const TnTransmitidorLoteRequest &req)
{
    TnTransmitidorLoteResponse resp;
    resp.ExtensaoArquivo = L("txt");
    const QString url = req.CfgNfse ? req.CfgNfse->ExtrairURLDaCfgNfse(L("Url")) : QString();
    const QJsonDocument lote = QJsonDocument::fromJson(req.Lote.toUtf8());
    if (!lote.isObject())
        throw EnException(L("O lote RPS nº %1 não é um JSON válido.").arg(req.NumeroLote));
    const TnRespostaEddyData a = Postar(req.CfgNfse, url, ComToken(req.Lote, req.CfgNfse), req.PastaLog,
                                        L("Enviar_lote_%1").arg(req.NumeroLote));
    resp.Conteudo = L("Url: ") + url + L("\r\n\r\n") + a.Texto;
    if (a.Objeto.isEmpty())
        throw EnException(L("A resposta do serviço de NFS-e não é um JSON válido: %1").arg(a.Texto.left(300)));
    if (!Sucesso(a.Objeto)) {
        const QString mensagem = TextoJson(a.Objeto.value(L("message"))).trimmed();
        if (!mensagem.isEmpty() && mensagem != L("ERRO ."))
            resp.Erros << mensagem;
        const QJsonObject dados = a.Objeto.value(L("dados")).toObject();
        for (auto it = dados.begin(); it != dados.end(); ++it)
            resp.Erros << it.key() + L(": ") + TextoJson(it.value());
        if (resp.Erros.isEmpty())
            resp.Erros << L("O serviço de NFS-e recusou o RPS sem informar o motivo.");
        return resp;
    }
    QString codigo;
    const QString marca = L("Cod.Verificacao: ");
    const qsizetype i = a.Texto.indexOf(marca);
    if (i >= 0) {
        const qsizetype fim = a.Texto.indexOf(L(": -"), i + marca.size());
        if (fim >= 0)
            codigo = a.Texto.mid(i + marca.size(), fim - i - marca.size());
    }
    TnNfseResumo n;
    n.NfseNumero = QString::number(req.NumeroNsInicial);
    n.NumeroNS = req.NumeroNsInicial;
    n.SerieNS = req.Serie;
    n.CodigoVerif = codigo + u'|' + lote.object().value(L("codigo_atividade")).toString();
    n.DataEmissao = Nutil::Now();
    resp.NfseGeradas << n;
    return resp;
}

TnCanceladorNfseResponse TnCanceladorNfseEddyData::Exec(const TnCanceladorNfseRequest &req)
{
    TnCanceladorNfseResponse resp;
    resp.Init();
    const QString verif = req.NfseResumo.CodigoVerif;
    if (!verif.contains(u'|')) {
        resp.Erros = {L("Para cancelar a nota, é necessário informar o código do serviço original no complemento do "
                        "RPS, juntamente com o \"Código Verificação Nfse\", separado por \"|\" (exemplo: "
                        "VRZU-YKLU|08.02)")};
        return resp;
    }
    resp.ExtensaoArquivo = L("txt");
    const QString numero = req.NfseResumo.NfseNumero;
    TnJsonEddyData j;
    j.Texto("token", QString())
        .Texto("rps_numero", numero)
        .Texto("codigo_atividade", verif.section(u'|', 1, 1))
        .Texto("estado_documento", L("C"));
    const QString url = req.CfgNfse ? req.CfgNfse->ExtrairURLDaCfgNfse(L("Url")) : QString();
    const QString json = ComToken(j.Json(), req.CfgNfse);
    if (!req.PastaLogs.trimmed().isEmpty()) {
        // The request as sent, its token masked.
        try {
            Narquivo::GravarArquivoPrivado(
                QDir(req.PastaLogs).filePath(L("Cancelamento_Nfse_%1_envio.txt").arg(numero)),
                (L("Url: ") + url + L("\r\n\r\nResposta: ") + j.Json().replace(L(kTokenVazio), L("\"token\":\"****\"")))
                    .toUtf8());
        } catch (const EnException &) {
            // A log that cannot be written does not keep the cancellation from being sent.
        }
    }
    const TnRespostaEddyData a = Postar(req.CfgNfse, url, json, req.PastaLogs, L("Cancelar_nfse_%1").arg(numero));
    resp.Conteudo = a.Texto;
    if (!a.Texto.contains(u'{') || a.Objeto.isEmpty()) {
        resp.Erros = {L("O Web Service retornou uma resposta inválida para a solicitação de cancelmanto da nota. Por "
                        "favor verifique o arquivo de retorno para mais informações. ")};
        return resp;
    }
    resp.Sucesso = Sucesso(a.Objeto);
    if (resp.Sucesso) {
        resp.DataCancelamento = Nutil::Now();
        return resp;
    }
    QString mensagem = TextoJson(a.Objeto.value(L("message")));
    if (mensagem == L("ERRO ."))
        mensagem = L("Não existe NFS-e nº ") + numero;
    resp.Erros = {mensagem};
    return resp;
}

namespace
{
const TnRegistrarProvedorNfse<TnGeradorLote, TnGeradorLoteEddyData> kGerador(L("TnGeradorLoteEddyData"));
const TnRegistrarProvedorNfse<TnTransmitidorLote, TnTransmitidorLoteEddyData>
    kTransmissor(L("TnTransmitidorLoteEddyData"));
const TnRegistrarProvedorNfse<TnCanceladorNfse, TnCanceladorNfseEddyData> kCancelador(L("TnCanceladorNfseEddyData"));
} // namespace
