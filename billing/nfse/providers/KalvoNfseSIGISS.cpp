// The providers of NFS-e system 40.
#include "billing/nfse/providers/KalvoNfseSIGISS.h"

#include "billing/nfse/core/KalvoProvedoresNfse.h"
#include "billing/nfse/providers/KalvoGeradorXmlDocPadraoAbrasf.h"
#include "billing/nfse/providers/KalvoNfseTrocaSoap.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/core/Settings.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Connection.h"
#include "framework/data/Fields.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/files/ArquivoPrivado.h"
#include "framework/modules/Progress.h"
#include "framework/net/Rest.h"
#include "framework/nfse/CfgNfse.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using NValorAbrasf::Texto;

namespace
{
// A JSON object written member by member in the service's order.
class TnJsonOrdenado
{
  public:
    TnJsonOrdenado &Texto(const char *nome, const QString &valor) { return Bruto(nome, Cadeia(valor)); }
    TnJsonOrdenado &Bruto(const char *nome, const QString &json)
    {
        FMembros << Cadeia(L(nome)) + u':' + json;
        return *this;
    }
    TnJsonOrdenado &Objeto(const char *nome, const TnJsonOrdenado &o) { return Bruto(nome, o.Json()); }
    QString Json() const { return u'{' + FMembros.join(u',') + u'}'; }
    static QString Cadeia(const QString &s)
    {
        return QString::fromUtf8(QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
    }

  private:
    QStringList FMembros;
};

// A number from a field's text, "," as ".", 0 when empty or not a number.
QString Numero(TnField *f)
{
    QString t = Texto(f).trimmed();
    t.replace(u',', u'.');
    bool ok = false;
    t.toDouble(&ok);
    return ok ? t : L("0");
}

QString Logico(TnField *f)
{
    return f && !f->IsNull() && f->AsBoolean() ? L("true") : L("false");
}

QString Data(TnField *f)
{
    return f && !f->IsNull() ? f->AsDateTime().toString(L("yyyy-MM-dd")) : QString();
}

QString UrlBase()
{
    QString b = TnSettings::Instance().Value(L("nfse/sigissUrlBase")).toString().trimmed();
    while (b.endsWith(u'/'))
        b.chop(1);
    if (b.isEmpty())
        throw EnException(L("O endereço do serviço de integração de NFS-e não está configurado nesta instalação "
                            "(nfse/sigissUrlBase)."));
    return b;
}

// The credentials the requests carry, for masking: the configuration's secrets and the certificate's content.
QStringList Segredos(const TCfgNfse *cfg)
{
    QStringList s = cfg ? cfg->Segredos() : QStringList();
    if (cfg && !cfg->CertConteudo.isEmpty())
        s << QString::fromLatin1(cfg->CertConteudo.toBase64());
    return s;
}

QString CertificadoBase64(const TCfgNfse *cfg)
{
    return cfg ? QString::fromLatin1(cfg->CertConteudo.toBase64()) : QString();
}

QString Postar(const TCfgNfse *cfg, const QString &caminho, const QString &json, const QString &token,
               const QString &pastaLog, const QString &nomeLog)
{
    TnApiRequest r;
    r.Init();
    r.Url = UrlBase() + caminho;
    r.TipoCorpo = json.isEmpty() ? TnApiRequest::SemCorpo : TnApiRequest::ComCorpo;
    r.Corpo = json.toUtf8();
    if (!json.isEmpty())
        r.AddHeader(L("Authorization"), L("Bearer %1").arg(token));
    r.Homologacao = cfg && cfg->Homologacao();
    r.PastaLog = pastaLog;
    r.NomeLog = nomeLog;
    r.Segredos = Segredos(cfg);
    if (!token.isEmpty())
        r.Segredos << token;
    r.TimeoutSegundos = NTrocaSoap::TimeoutSegundos();
    const TnApiResponse a = nRest::Executar(r);
    if (a.Status < 200 || a.Status >= 300)
        throw EnException(
            L("O serviço de integração de NFS-e respondeu com o erro HTTP %1 (%2).").arg(a.Status).arg(r.Url));
    return a.Texto;
}

// An answer read: whether it is JSON with "success" true, and its RPS object (data/rps, an array of one).
struct TnLeitura {
    bool Json = false;
    bool Sucesso = false;
    QJsonObject Dados;
    QJsonObject Rps;
};

TnLeitura Ler(const QString &resposta)
{
    TnLeitura l;
    const QJsonDocument d = QJsonDocument::fromJson(resposta.toUtf8());
    if (!d.isObject())
        return l;
    l.Json = true;
    const QJsonValue s = d.object().value(L("success"));
    l.Sucesso = s.isBool() ? s.toBool() : s.toString() == L("true");
    l.Dados = d.object().value(L("data")).toObject();
    QJsonValue rps = l.Dados.value(L("rps"));
    if (rps.isString())
        rps = QJsonDocument::fromJson(rps.toString().toUtf8()).isArray()
                  ? QJsonValue(QJsonDocument::fromJson(rps.toString().toUtf8()).array())
                  : QJsonValue(QJsonDocument::fromJson(rps.toString().toUtf8()).object());
    l.Rps = rps.isArray() ? rps.toArray().first().toObject() : rps.toObject();
    return l;
}

QString Valor(const QJsonObject &o, const char *nome)
{
    const QJsonValue v = o.value(L(nome));
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return QString::number(v.toDouble(), 'f', 0);
    if (v.isBool())
        return v.toBool() ? L("true") : L("false");
    return QString();
}

QString Mensagens(const QJsonObject &dados)
{
    const QJsonValue m = dados.value(L("mensagens"));
    if (m.isString())
        return m.toString();
    if (m.isArray())
        return QString::fromUtf8(QJsonDocument(m.toArray()).toJson(QJsonDocument::Compact));
    if (m.isObject())
        return QString::fromUtf8(QJsonDocument(m.toObject()).toJson(QJsonDocument::Compact));
    return QString();
}

// The checks an RPS must pass before it is sent: the first failure's message, or empty.
QString Validar(const TnMapperRps &m, int escritorio)
{
    const QString razao = Texto(m.TomadorRazaoSocial);
    if (Texto(m.TomadorContatoDDD).trimmed().isEmpty() || Texto(m.TomadorContatoTelefone).trimmed().isEmpty())
        return L("DDD e Telefone do cliente ") + razao +
               L(" são obrigatórios. Por favor acesse o Módulo Drunvel, no menu Cadastros/Empresa e informe esses "
                 "dados.");
    if (Texto(m.TomadorEnderecoCodigoMunicipio).trimmed().isEmpty())
        return L("É obrigatório informar o município do cliente ") + razao +
               L(". Por favor acesse o Módulo Drunvel, no menu Cadastros/Empresa e informe esses dados.");
    const QVariant email = nDMSQLDataSet::PegarValorCampo(
        L("ESCRITORIO ES join ESTAB E on E.CODIGOEMPRESA = ES.CODIGOEMPRESA and E.CODIGOESTAB = ES.CODIGOESTAB"),
        L("E.EMAIL"), L("ES.CODIGOESCRIT = ?"), {escritorio});
    if (email.isNull() || email.toString().trimmed().isEmpty())
        return L("É obrigatório informar o e-mail da empresa %1. Por favor acesse o Módulo Drunvel, no menu "
                 "Cadastros/Empresa e informe esses dados.")
            .arg(escritorio);
    if (Texto(m.TomadorEmail).trimmed().isEmpty())
        return L("É obrigatório informar o e-mail do cliente: ") + razao +
               L(". Por favor acesse o Módulo Kalvo, no menu Cadastros/Pessoas na aba contatos e crie um contato do "
                 "tipo (e-Mail NFSe).");
    if (Texto(m.ServicoCodigoTributacaoMunicipio).trimmed().isEmpty())
        return L("É obrigatório informar o código de tributação muncípio. Por favor acesse o Módulo Kalvo, no menu "
                 "Utilitários/Gerar Código Tributação Município/Código Municipal do Serviço-RPS.");
    return QString();
}

QString JsonEmissao(const TnGeradorLoteRequest &req, int numeroLote, bool primeiro)
{
    const TnMapperRps &m = *req.MapperRps;
    const TnMapperItensNota &i = *req.MapperItensNota;
    const TCfgNfse *cfg = req.CfgNfse;
    TnJsonOrdenado servico;
    servico.Texto("itemListaServico", Texto(i.ItemListaServico))
        .Bruto("issRetido", Logico(m.ServicoIssRetido))
        .Texto("exigibilidadeIss", L("1"))
        .Texto("numeroProcesso", Texto(m.NumeroProcesso))
        .Texto("discriminacao", Texto(m.ServicoDiscriminacao))
        .Texto("codigoTributacaoMunicipio", Texto(m.ServicoCodigoTributacaoMunicipio))
        .Texto("codigoMunicipioPrestacaoServico", Texto(m.ServicoCodigoMunicipio))
        .Texto("codigoCnae", Texto(m.ServicoCodigoCnae))
        .Bruto("baseCalculo", Numero(m.ServicoBaseCalculo))
        .Bruto("valorServico", Numero(m.ServicoValorServicos))
        .Bruto("valorDeducoes", L("0"))
        .Bruto("quantidade", Numero(i.Quantidade))
        .Bruto("valorIr", Numero(m.ServicoValorIr))
        .Bruto("valorIssRetido", Numero(i.ValorIssRetido))
        .Bruto("valorPis", Numero(m.ServicoValorPis))
        .Bruto("valorCofins", Numero(m.ServicoValorCofins))
        .Bruto("valorInss", Numero(i.ValorInss))
        .Bruto("valorInssRetido", Numero(i.ValorIssRetido))
        .Bruto("valorCsll", Numero(m.ServicoValorCsll))
        .Bruto("aliquotaPis", Numero(m.ServicoAliqPis))
        .Bruto("aliquotaCofins", Numero(m.ServicoAliqCofins))
        .Bruto("aliquotaInss", Numero(m.ServicoAliqInss))
        .Bruto("aliquotaIr", Numero(m.ServicoAliqIr))
        .Bruto("aliquotaCsll", Numero(m.ServicoAliqCsll))
        .Bruto("valorLiquidoNfse", Numero(m.ServicoValorLiquidoNfse))
        .Bruto("descontoIncondicionado", L("0"))
        .Bruto("descontoCondicionado", L("0"))
        .Bruto("aliquota", Numero(m.ServicoAliquota))
        .Texto("unidade", Texto(m.UnidadeCodigo))
        .Texto("descricaoServico", Texto(i.DescricaoServico))
        .Bruto("codigoMunicipio", NValorAbrasf::Inteiro(m.ServicoCodigoMunicipio));
    TnJsonOrdenado endereco, contato, tomador;
    endereco.Texto("logradouro", Texto(m.TomadorEndereco))
        .Texto("numero", Texto(m.TomadorEnderecoNumero))
        .Texto("complemento", Texto(m.TomadorEnderecoComplemento))
        .Texto("bairro", Texto(m.TomadorEnderecoBairro))
        .Bruto("codigoPais", Numero(m.ServicoCodigoPais))
        .Texto("codigoMunicipio", Texto(m.TomadorEnderecoCodigoMunicipio))
        .Texto("descricaoMunicipio", Texto(m.TomadorEnderecoNomeMunic))
        .Texto("uf", Texto(m.TomadorEnderecoUf))
        .Texto("cep", Texto(m.TomadorEnderecoCep))
        .Texto("cidade", Texto(m.TomadorEnderecoNomeMunic));
    contato.Texto("telefone", Texto(m.TomadorContatoTelefone))
        .Texto("email", Texto(m.TomadorEmail))
        .Texto("telefoneDdd", Texto(m.TomadorContatoDDD));
    tomador.Texto("razaoSocial", Texto(m.TomadorRazaoSocial))
        .Texto("cpfCnpj", Texto(m.TomadorInscrFederal))
        .Texto("im", Texto(m.TomadorInscricaoMunicipal))
        .Texto("ie", Texto(m.TomadorInscricaoEstadual))
        .Objeto("endereco", endereco)
        .Texto("nomeFantasia", Texto(m.TomadorNomeFantasia))
        .Texto("codigoMunicipio", Texto(m.TomadorEnderecoCodigoMunicipio))
        .Objeto("contato", contato)
        .Bruto("retemIss", Logico(m.ServicoIssRetido));
    TnJsonOrdenado prestadorServico;
    prestadorServico.Texto("uf", Texto(m.PrestadorUF))
        .Bruto("codigoMunicipio", NValorAbrasf::Inteiro(m.PrestadorCodigoMunicipio));
    TnJsonOrdenado rps;
    rps.Texto("numeroRps", Texto(m.IdentificacaoRpsNumero))
        .Texto("serie", Texto(m.IdentificacaoRpsSerie))
        .Texto("dataEmissao", Data(m.DataEmissao))
        .Texto("dataCompetencia", Data(m.DataEmissao))
        .Texto("naturezaOperacao", Texto(m.NaturezaOperacao))
        .Bruto("incentivoFiscal", L("true"))
        .Bruto("optanteSimplesNacional", Logico(m.OptanteSimplesNacional))
        .Bruto("incentivadorCultural", Logico(m.IncentivadorCultural))
        .Bruto("regimeEspecialTributacao", Numero(m.RegimeEspecialTributacao))
        .Bruto("status", L("1"))
        .Objeto("tomador", tomador)
        .Bruto("servicos", u'[' + servico.Json() + u']')
        .Objeto("prestadorServico", prestadorServico);
    TnJsonOrdenado enderecoPrestador, contatoPrestador, prestador;
    enderecoPrestador.Texto("logradouro", QString())
        .Texto("numero", QString())
        .Texto("complemento", QString())
        .Texto("bairro", QString())
        .Bruto("codigoPais", L("0"))
        .Bruto("codigoMunicipio", NValorAbrasf::Inteiro(m.ServicoCodigoMunicipio))
        .Texto("descricaoMunicipio", QString())
        .Texto("uf", Texto(m.PrestadorUF))
        .Texto("cep", Texto(m.PrestadorCEP))
        .Texto("cidade", QString());
    contatoPrestador.Texto("telefone", QString()).Texto("email", QString()).Texto("telefoneDdd", QString());
    prestador.Texto("razaoSocial", QString())
        .Texto("cpfcnpj", Texto(m.PrestadorCnpj))
        .Texto("cmc", QString())
        .Texto("im", Texto(m.PrestadorInscricaoMunicipal))
        .Bruto("codigoMunicipio", NValorAbrasf::Inteiro(m.PrestadorCodigoMunicipio))
        .Bruto("codigoPais", L("0"))
        .Bruto("ccm", L("0"))
        .Texto("codigoCnae", QString())
        .Objeto("endereco", enderecoPrestador)
        .Bruto("inscricaoMobiliaria", L("0"))
        .Objeto("contato", contatoPrestador);
    TnJsonOrdenado j;
    j.Bruto("notas", u'[' + rps.Json() + u']')
        .Texto("usuario", Texto(m.PrestadorCnpj))
        .Texto("senha", cfg ? cfg->Senha : QString())
        .Texto("certificado", CertificadoBase64(cfg))
        .Texto("senhaCertificado", cfg ? cfg->CertSenha : QString())
        .Texto("codigoIbgeCidade", Texto(m.ServicoCodigoMunicipio))
        .Texto("numeroLote", primeiro ? Texto(m.NumeroLote) : QString::number(numeroLote))
        .Objeto("prestador", prestador);
    return j.Json();
}

void GravarProtocolo(int escritorio, int lote, const QString &protocolo, const QString &serie, int rps)
{
    TnDMConexao &con = nDMConexao();
    TnTransacao t(con);
    const QString agora = con.Dialect().CurrentTimestamp();
    // The run's own reservation of the lot becomes the lot's row; any other lot is a new row (a lot number another
    // run already recorded is refused by the key).
    const int n = Nutildb::ExecutarSQLDireto(
        L("update LOTERPSPROTOCOLO set PROTOCOLORECEB = ?, DATAEMISSAO = ") + agora +
            L(", STATUS = '2', SERIERPSORIGINAL = ?, NUMERONSINICIO = ?, NUMERONSFIM = ? where CODIGOESCRIT = ? and "
              "NUMEROLOTERPS = ? and STATUS = '1' and PROTOCOLORECEB = ''"),
        {protocolo, serie, rps, rps, escritorio, lote});
    if (n == 0)
        Nutildb::ExecutarSQLDireto(L("insert into LOTERPSPROTOCOLO (CODIGOESCRIT, NUMEROLOTERPS, PROTOCOLORECEB, "
                                     "DATAEMISSAO, SERIERPSORIGINAL, STATUS, NUMERONSINICIO, NUMERONSFIM) values "
                                     "(?, ?, ?, ") +
                                       agora + L(", ?, '2', ?, ?)"),
                                   {escritorio, lote, protocolo, serie, rps, rps});
    t.Commit();
}
} // namespace

QString TnGeradorLoteSIGISS::PegarToken(const TCfgNfse *cfg, const QString &)
{
    // Not logged: the answer is the token itself.
    const QString resposta = Postar(cfg, L("/api/v1/conta/acesso"), QString(), QString(), QString(), QString());
    const QJsonDocument d = QJsonDocument::fromJson(resposta.toUtf8());
    if (!d.isObject())
        return QString();
    return Valor(d.object(), "data").remove(u'"');
}

TnGeradorLoteResponse TnGeradorLoteSIGISS::Exec(const TnGeradorLoteRequest &req)
{
    TnGeradorLoteResponse resp;
    resp.Init();
    if (req.SomenteGeracao) {
        resp.AddAviso(L("Os RPS não foram enviados: a geração foi pedida sem envio."));
        return resp;
    }
    resp.EnviaCadaRps = true;
    const TnMapperRps &m = *req.MapperRps;
    TnClientDataSet &ds = *req.CdsRps;
    try {
        int posicao = 1;
        for (ds.First(); !ds.Eof(); ds.Next(), ++posicao) {
            const QString problema = Validar(m, req.CodigoEscrit);
            if (!problema.isEmpty()) {
                resp.AddErroRps(Texto(m.IdentificacaoRpsNumero).toInt(), problema);
                continue;
            }
            if (req.Progresso)
                req.Progresso->IncProgressoTotal();
            const QString rps = Texto(m.IdentificacaoRpsNumero);
            const int lote = Texto(m.NumeroLote).toInt() + posicao - 1;
            // The item values are those of the RPS's first item.
            req.CdsItensNota->First();
            const QString json = JsonEmissao(req, lote, posicao == 1);
            const QString token = PegarToken(req.CfgNfse, req.PathArquivo);
            const QString resposta =
                Postar(req.CfgNfse, L("/api/v1/nfse/emitir"), json, token, req.PathArquivo, L("Enviar_rps_") + rps);
            const TnLeitura l = Ler(resposta);
            QString erro;
            const QString protocolo = Valor(l.Rps, "protocolo").remove(u'"').trimmed();
            if (!l.Json)
                erro = L("A resposta do serviço de NFS-e não é um JSON válido: ") + resposta.left(300);
            else if (!l.Sucesso)
                erro = resposta;
            else if (protocolo.isEmpty())
                erro = Mensagens(l.Dados);
            if (erro.isEmpty()) {
                GravarProtocolo(req.CodigoEscrit, lote, protocolo, Texto(m.IdentificacaoRpsSerie), rps.toInt());
                resp.UltimoLoteGravado = qMax(resp.UltimoLoteGravado, lote);
                ++resp.RpsGravados;
                if (req.Progresso)
                    req.Progresso->IncProgressoTotal();
                resp.AddAviso(L("RPS número: ") + rps +
                              L(" enviado para prefeitura por meio da API de integração. Para acompanhar o status da "
                                "NFS-e, consulte o lote %1 através do menu: Arquivos/Consultar Lote de RPS.")
                                  .arg(lote));
                resp.ExtensaoArquivo = L("txt");
                continue;
            }
            // The service's answer is kept beside the run's files.
            const QString arquivo = QDir(req.PathArquivo).filePath(L("RPS_%1.txt").arg(rps));
            try {
                Narquivo::GravarArquivoPrivado(arquivo, erro.toUtf8());
            } catch (const EnException &) {
                // The refusal is listed whether or not its copy could be kept.
            }
            resp.AddErroRps(rps.toInt(), L("Já informado. ") + arquivo);
        }
    } catch (const EnException &e) {
        // What was collected stays: the RPS already accepted are recorded.
        resp.AddErro(e.Message());
    }
    return resp;
}

TnConsultadorNfseResponse TnConsultadorNfseSIGISS::Exec(const TnConsultadorNfseRequest &req)
{
    TnConsultadorNfseResponse resp;
    resp.Init();
    const TCfgNfse *cfg = req.CfgNfse;
    try {
        TnJsonOrdenado id, prestador, contato, j;
        id.Texto("serie", req.SerieRPSOriginal).Texto("numero", QString::number(req.NumeroNSInicio));
        prestador.Texto("cpfcnpj", req.CnpjEscrit)
            .Texto("im", req.InscrMunicEscrit)
            .Texto("codigoMunicipio", req.CodigoRAISEscrit);
        contato.Texto("telefone", QString()).Texto("email", QString()).Texto("telefoneDdd", QString());
        j.Objeto("identificacaoRps", id)
            .Texto("certificado", CertificadoBase64(cfg))
            .Texto("senhaCertificado", cfg ? cfg->CertSenha : QString())
            .Texto("codigoIbgeCidade", req.CodigoRAISEscrit)
            .Texto("numeroLote", QString::number(req.NumeroLoteRPS))
            .Texto("protocolo", req.Protocolo)
            .Texto("senha", cfg ? cfg->Senha : QString())
            .Objeto("prestador", prestador)
            .Objeto("contato", contato);
        const QString token = FGeradorLote.PegarToken(cfg, req.PastaLogs);
        const QString resposta = Postar(cfg, L("/api/v1/nfse/consultar"), j.Json(), token, req.PastaLogs,
                                        L("Consultar_lote_%1").arg(req.NumeroLoteRPS));
        const TnLeitura l = Ler(resposta);
        const QString codigo = Valor(l.Rps, "codigoVerificador").remove(u'"').trimmed();
        if (!l.Json) {
            resp.AddErro(L("A resposta do serviço de NFS-e não é um JSON válido: ") + resposta.left(300));
        } else if (!l.Sucesso) {
            resp.AddErro(resposta);
        } else if (codigo.isEmpty()) {
            resp.AddErro(Mensagens(l.Dados));
        } else {
            TnNfseResumo n;
            n.NfseNumero = Valor(l.Rps, "numeroNota").remove(u'"');
            n.SerieNS = req.SerieRPSOriginal;
            n.NumeroNS = req.NumeroNSInicio;
            n.DataEmissao = req.DataEmissao;
            n.CodigoVerif = codigo;
            n.Status = Valor(l.Rps, "cancelado") == L("true") ? L("2") : L("1");
            resp.NfseGeradas << n;
            const QString link = Valor(l.Rps, "linkNfse").remove(u'"');
            resp.XML = L("Xml: ") + Valor(l.Rps, "xmlResposta").remove(u'"') + L("\r\rDanfe: ") + link;
            resp.AddAviso(link);
        }
    } catch (const EnException &e) {
        resp.AddErro(e.Message());
    }
    return resp;
}

TnCanceladorNfseResponse TnCanceladorNfseSIGISS::Exec(const TnCanceladorNfseRequest &req)
{
    TnCanceladorNfseResponse resp;
    resp.Init();
    const TCfgNfse *cfg = req.CfgNfse;
    try {
        const QString municipio = req.CodigoMunicipioEscrit.trimmed().isEmpty() ? L("0") : req.CodigoMunicipioEscrit;
        TnJsonOrdenado endereco, prestador, j;
        endereco.Texto("logradouro", QString())
            .Texto("numero", QString())
            .Texto("complemento", QString())
            .Texto("bairro", QString())
            .Bruto("codigoMunicipio", municipio)
            .Texto("descricaoMunicipio", QString())
            .Texto("cidade", QString());
        prestador.Texto("cpfcnpj", req.CnpjEscrit)
            .Texto("im", req.InscrMunicipalEscrit)
            .Bruto("codigoMunicipio", municipio)
            .Objeto("endereco", endereco);
        // The user of the service is the provider, by its CNPJ (never the certificate).
        j.Texto("motivoCancelamento", L("Cancelamento"))
            .Texto("numeroNota", req.NfseResumo.NfseNumero)
            .Texto("usuario", req.CnpjEscrit)
            .Texto("senha", cfg ? cfg->Senha : QString())
            .Texto("certificado", CertificadoBase64(cfg))
            .Texto("senhaCertificado", cfg ? cfg->CertSenha : QString())
            .Texto("codigoIbgeCidade", req.CodigoMunicipioNota)
            .Objeto("prestador", prestador);
        const QString token = FGeradorLote.PegarToken(cfg, req.PastaLogs);
        const QString resposta = Postar(cfg, L("/api/v1/nfse/cancelar"), j.Json(), token, req.PastaLogs,
                                        L("Cancelar_nfse_%1").arg(req.NfseResumo.NfseNumero));
        resp.Conteudo = resposta;
        resp.ExtensaoArquivo = L("txt");
        const TnLeitura l = Ler(resposta);
        const QJsonValue numero = l.Rps.value(L("numeroNota"));
        if (!l.Json) {
            resp.AddErro(L("A resposta do serviço de NFS-e não é um JSON válido: ") + resposta.left(300));
        } else if (!l.Sucesso) {
            resp.AddErro(resposta);
        } else if (numero.isNull() || numero.isUndefined() || numero.toString() == L("null")) {
            const QString m = Mensagens(l.Dados);
            const QJsonDocument d = QJsonDocument::fromJson(m.toUtf8());
            QString mensagem = d.isObject() ? Valor(d.object(), "mensagem") : QString();
            if (d.isArray() && !d.array().isEmpty())
                mensagem = Valor(d.array().first().toObject(), "mensagem");
            resp.AddErro(mensagem.isEmpty() ? m : mensagem);
        } else {
            resp.Sucesso = true;
            resp.SomenteSolicitacao = true;
            resp.DataCancelamento = Nutil::Now();
        }
    } catch (const EnException &e) {
        resp.AddErro(e.Message());
    }
    return resp;
}

namespace
{
const TnRegistrarProvedorNfse<TnGeradorLote, TnGeradorLoteSIGISS> kGerador(L("TnGeradorLoteSIGISS"));
const TnRegistrarProvedorNfse<TnConsultadorNfse, TnConsultadorNfseSIGISS> kConsultor(L("TnConsultadorNfseSIGISS"));
const TnRegistrarProvedorNfse<TnCanceladorNfse, TnCanceladorNfseSIGISS> kCancelador(L("TnCanceladorNfseSIGISS"));
} // namespace
