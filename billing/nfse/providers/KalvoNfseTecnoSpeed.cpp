// The providers of NFS-e system 159 and their REST client.
#include "billing/nfse/providers/KalvoNfseTecnoSpeed.h"

#include "billing/nfse/core/KalvoProvedoresNfse.h"
#include "framework/core/Literal.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Connection.h"
#include "framework/data/Fields.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/modules/Progress.h"
#include "framework/nfse/CfgNfse.h"
#include "framework/nfse/LogTroca.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace nIntegradorNfse;

namespace nTecnoSpeed
{

namespace
{
QString Falhar(TnResponseComum &r, const TnResponseJson &a, const QString &caminho = L("error/message"))
{
    r.Sucesso = false;
    r.Codigo = QString::number(a.CodeResponse);
    const TnRespostaJson j(a.JsonResponse);
    r.AddMensagem(j.Valor(caminho));
    return a.JsonResponse;
}

void AdicionarFields(TnResponseComum &r, const QString &resposta)
{
    r.AddMensagem(DetalheFields(resposta));
}

QString Coluna(TnClientDataSet *ds, const char *nome)
{
    TnField *f = ds->FindField(L(nome));
    return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

QString TipoLogradouro(int codigo)
{
    switch (codigo) {
    case 2:
        return L("Alameda");
    case 4:
        return L("Avenida");
    case 6:
        return L("Chácara");
    case 7:
        return L("Colônia");
    case 8:
        return L("Condomínio");
    case 13:
        return L("Estrada");
    case 15:
        return L("Fazenda");
    case 28:
        return L("Praça");
    case 32:
        return L("Rodovia");
    case 35:
        return L("Sítio");
    case 36:
        return L("Travessa");
    case 102:
        return L("Eqnp");
    case 103:
        return L("Estância");
    case 104:
        return L("Prolongamento");
    case 105:
        return L("Vicinal");
    default:
        return L("Rua");
    }
}

struct TnEmpresa {
    QString IDCertificado, NomeRazaoSocial, NomeFantasia, TipoConta, CnpjCpf, InscMunicipal, InscEstadual, Email;
    QString Estado, RegimeTributario, RegimeTributarioEspecial, Logradouro, Bairro, Numero, Complemento, Cep;
    QString IdCidade, CodigoPais, DescricaoCidade, DescricaoPais, TipoBairro, TelefoneDDD, TelefoneNumero;
    QString TipoLogradouro;
    bool SimplesNacional = false, CalculoAutomaticoIbpt = false, Producao = true;
    QString LoginPrefeitura, SenhaPrefeitura;
};

bool CarregarEmpresa(int escrit, TnEmpresa &e)
{
    Nutildb::TnSQLResult r = Nutildb::AbrirSQL(
        L("select ES.NOMEESTAB, ES.NOMEFANTASIA, ES.TIPOINSCR, ES.INSCRFEDERAL, ES.INSCRMUNIC, ES.INSCRESTAD, "
          "ES.EMAIL, M.SIGLAESTADO, C.OPTANTESIMPLESNACIONAL, C.REGIMEESPECIALTRIBUTACAO, C.USALEITRANSPARENCIA, "
          "ES.ENDERECOESTAB, ES.BAIRROENDERESTAB, ES.NUMENDERESTAB, ES.COMPLENDERESTAB, ES.CEPENDERESTAB, "
          "M.CODIGORAIS, M.NOMEMUNIC, P.CODIGOPAIS, P.NOMEPAIS, UF.ESTADOBRASIL, ES.DDDFONE, ES.NUMEROFONE, "
          "ES.CODIGOTIPOLOGRAD, A.IDCERTIFICADO from ESCRITORIO E join ESTAB ES on ES.CODIGOEMPRESA = "
          "E.CODIGOEMPRESA and ES.CODIGOESTAB = E.CODIGOESTAB join MUNICIPIO M on M.SIGLAESTADO = ES.SIGLAESTADO "
          "and M.CODIGOMUNIC = ES.CODIGOMUNIC join ESTADO UF on UF.SIGLAESTADO = M.SIGLAESTADO left join "
          "ESCRITORIOAPITERCEIROS A on A.CODIGOESCRIT = E.CODIGOESCRIT left join CFGESCRITORIO C on "
          "C.CODIGOESCRIT = E.CODIGOESCRIT left join PAIS P on P.CODIGOPAIS = UF.CODIGOPAIS where E.CODIGOESCRIT = ?"),
        {escrit});
    r->First();
    if (r->IsEmpty())
        return false;
    TnClientDataSet *d = r.get();
    e.IDCertificado = Coluna(d, "IDCERTIFICADO");
    e.NomeRazaoSocial = Coluna(d, "NOMEESTAB");
    e.NomeFantasia = Coluna(d, "NOMEFANTASIA");
    e.TipoConta = Coluna(d, "TIPOINSCR").toInt() == 1 ? L("PF") : L("PJ");
    e.CnpjCpf = Digitos(Coluna(d, "INSCRFEDERAL"));
    if (e.CnpjCpf.isEmpty())
        e.CnpjCpf = L("0");
    e.InscMunicipal = Coluna(d, "INSCRMUNIC");
    e.InscEstadual = Coluna(d, "INSCRESTAD");
    e.Email = Coluna(d, "EMAIL");
    e.Estado = Coluna(d, "SIGLAESTADO");
    e.SimplesNacional = Coluna(d, "OPTANTESIMPLESNACIONAL").toInt() == 1;
    e.RegimeTributario = Coluna(d, "OPTANTESIMPLESNACIONAL");
    e.RegimeTributarioEspecial = Coluna(d, "REGIMEESPECIALTRIBUTACAO");
    e.CalculoAutomaticoIbpt = Coluna(d, "USALEITRANSPARENCIA").toInt() != 0;
    e.Logradouro = Coluna(d, "ENDERECOESTAB");
    e.Bairro = Coluna(d, "BAIRROENDERESTAB");
    e.Numero = Coluna(d, "NUMENDERESTAB");
    e.Complemento = Coluna(d, "COMPLENDERESTAB");
    e.Cep = Coluna(d, "CEPENDERESTAB");
    e.IdCidade = Coluna(d, "CODIGORAIS");
    const bool brasil = Coluna(d, "CODIGOPAIS").isEmpty() || Coluna(d, "ESTADOBRASIL").toInt() == 1;
    e.CodigoPais = brasil ? L("1058") : Coluna(d, "CODIGOPAIS");
    e.DescricaoCidade = Coluna(d, "NOMEMUNIC");
    e.DescricaoPais = brasil || Coluna(d, "NOMEPAIS").isEmpty() ? L("Brasil") : Coluna(d, "NOMEPAIS");
    e.TipoBairro = L("Bairro");
    e.TelefoneDDD = Coluna(d, "DDDFONE");
    e.TelefoneNumero = Coluna(d, "NUMEROFONE");
    e.TipoLogradouro = TipoLogradouro(Coluna(d, "CODIGOTIPOLOGRAD").toInt());
    return true;
}

QString JsonEmpresa(const TnEmpresa &e, const TnWSReqComDadosBanco &banco)
{
    TnJsonIntegrador j;
    j.SetString(L("cpfCnpj"), e.CnpjCpf)
        .SetString(L("inscricaoMunicipal"), e.InscMunicipal)
        .SetString(L("inscricaoEstadual"), e.InscEstadual)
        .SetString(L("razaoSocial"), e.NomeRazaoSocial)
        .SetString(L("nomeFantasia"), e.NomeFantasia)
        .SetString(L("certificado"), e.IDCertificado)
        .SetValor(L("simplesNacional"), e.SimplesNacional)
        .SetNumero(L("regimeTributario"), e.RegimeTributario)
        .SetNumero(L("regimeTributarioEspecial"), e.RegimeTributarioEspecial)
        .SetString(L("endereco/bairro"), e.Bairro)
        .SetString(L("endereco/cep"), e.Cep)
        .SetString(L("endereco/codigoCidade"), e.IdCidade)
        .SetString(L("endereco/estado"), e.Estado)
        .SetString(L("endereco/logradouro"), e.Logradouro)
        .SetString(L("endereco/numero"), e.Numero)
        .SetString(L("endereco/tipoLogradouro"), e.TipoLogradouro)
        .SetString(L("endereco/codigoPais"), e.CodigoPais)
        .SetString(L("endereco/complemento"), e.Complemento)
        .SetString(L("endereco/descricaoCidade"), e.DescricaoCidade)
        .SetString(L("endereco/descricaoPais"), e.DescricaoPais)
        .SetString(L("endereco/tipoBairro"), e.TipoBairro)
        .SetString(L("telefone/numero"), e.TelefoneNumero)
        .SetString(L("telefone/ddd"), e.TelefoneDDD)
        .SetString(L("email"), e.Email)
        .SetValor(L("nfse/ativo"), true)
        .SetValor(L("nfse/tipoContrato"), 0)
        .SetValor(L("nfse/config/producao"), e.Producao)
        .SetNumero(L("nfse/config/rps/lote"), banco.NumeroLote);
    TnJsonIntegrador numeracao;
    numeracao.SetNumero(L("numero"), banco.Numero).SetString(L("serie"), banco.Serie);
    j.SetSubjson(L("nfse/config/rps/numeracao"), QList<TnJsonIntegrador>{numeracao})
        .SetValor(L("nfse/config/rps/numeracaoAutomatica"), false)
        .SetString(L("nfse/config/prefeitura/login"), e.LoginPrefeitura)
        .SetString(L("nfse/config/prefeitura/senha"), e.SenhaPrefeitura)
        .SetValor(L("nfse/config/email/envio"), true)
        .SetValor(L("nfse/config/calculoAutomaticoIbpt/ativo"), e.CalculoAutomaticoIbpt);
    return j.Texto();
}

// The certificate known to the integrator for the CNPJ.
TnWSConsultarCertificadoResponse ConsultarCertificado(TnWebServiceTecnoSpeed &ws, const QString &cnpj,
                                                      const QString &idBanco)
{
    TnWSConsultarCertificadoResponse r;
    r.ResponseComum.Sucesso = true;
    const TnResponseJson a = ws.Get(L("certificado/") + cnpj, L("Consultar_certificado_") + cnpj);
    if (a.CodeResponse != 200) {
        Falhar(r.ResponseComum, a);
        return r;
    }
    const TnRespostaJson j(a.JsonResponse);
    if (!j.Valido()) {
        r.ResponseComum.Sucesso = false;
        r.ResponseComum.AddMensagem(RespostaNaoJson(L("à consulta do certificado")));
        return r;
    }
    r.IDCertificado = j.Valor(L("id"));
    const QDateTime vencimento = LerData(j.Valor(L("vencimento")).left(10), L("o vencimento do certificado"));
    r.DataExpiracao = vencimento.date();
    if (vencimento.isValid() && QDate::currentDate() > r.DataExpiracao) {
        r.ResponseComum.Sucesso = false;
        r.ResponseComum.Codigo = L("400");
        r.CertificadoExpirado = idBanco == r.IDCertificado;
        r.ResponseComum.AddMensagem(L("Certificado Vencido. Favor acessar a rotina Cadastros \\ NFSe \\ Configuração "
                                      "de Sistema NFSe  e efetuar a troca do Certificado."));
    }
    if (!j.Valor(L("nome")).contains(cnpj)) {
        r.ResponseComum.Sucesso = false;
        r.ResponseComum.Codigo = L("400");
    }
    return r;
}

// The office's certificate sent to the integrator.
TnWSCadastroCertificadoResponse CadastrarCertificado(TnWebServiceTecnoSpeed &ws, const TCfgNfse &cfg)
{
    TnWSCadastroCertificadoResponse r;
    if (cfg.CertConteudo.isEmpty()) {
        r.ResponseComum.Codigo = L("400");
        r.ResponseComum.AddMensagem(L("A configuração de NFS-e do escritório não tem o certificado digital que a API "
                                      "de integração precisa. Informe-o em Cadastros \\ NFSe \\ Configuração de "
                                      "Sistema NFSe."));
        return r;
    }
    TnHttpPointIntegrador::TnParteArquivo arq;
    arq.Campo = L("arquivo");
    arq.NomeArquivo = cfg.CertNomeArquivo.trimmed().isEmpty() ? L("certificado.pfx") : cfg.CertNomeArquivo;
    arq.ContentType = L("application/x-pkcs12");
    arq.Conteudo = cfg.CertConteudo;
    const TnResponseJson a =
        ws.PostMultipart(L("certificado"), arq, {{L("senha"), cfg.CertSenha}}, L("Cadastrar_certificado"));
    const TnRespostaJson j(a.JsonResponse);
    if (a.CodeResponse == 201) {
        r.ResponseComum.Sucesso = true;
        r.Id = j.Valor(L("data/id"));
        return r;
    }
    Falhar(r.ResponseComum, a);
    if (j.Valor(L("error/message")).contains(L("Já existe um Certificado"))) {
        r.ResponseComum.Sucesso = true;
        r.Id = j.Valor(L("error/data/current/id"));
    }
    return r;
}
} // namespace

TnWebServiceTecnoSpeed::TnWebServiceTecnoSpeed(const QString &token, const QString &pastaLog,
                                               const QStringList &segredos)
    : FHeaders(MontarHeaders({L("x-api-key"), token})), FHttp(pastaLog, segredos + QStringList{token})
{
}

QString TnWebServiceTecnoSpeed::Base() const
{
    return FTipoAmbiente == 0 ? EnderecoBase(L("nfse/tecnospeed/urlProducao"), L("API de integração (produção)"))
                              : EnderecoBase(L("nfse/tecnospeed/urlSandbox"), L("API de integração (sandbox)"));
}

TnResponseJson TnWebServiceTecnoSpeed::Get(const QString &url, const QString &nomeLog)
{
    return FHttp.Get(Base() + url, FHeaders, nomeLog);
}

TnResponseJson TnWebServiceTecnoSpeed::Post(const QString &url, const QString &json, const QString &nomeLog)
{
    return FHttp.Post(Base() + url, json, FHeaders, nomeLog);
}

TnResponseJson TnWebServiceTecnoSpeed::Patch(const QString &url, const QString &json, const QString &nomeLog)
{
    return FHttp.Patch(Base() + url, json, FHeaders, nomeLog);
}

TnResponseJson TnWebServiceTecnoSpeed::PostMultipart(const QString &url, const TnHttpPointIntegrador::TnParteArquivo &a,
                                                     const QList<QPair<QString, QString>> &campos,
                                                     const QString &nomeLog)
{
    return FHttp.PostMultipart(Base() + url, a, campos, FHeaders, nomeLog);
}

void GravarIdCertificado(int codigoEscrit, const QString &id)
{
    TnTransacao t(nDMConexao());
    if (Nutildb::ExecutarSQLDireto(L("update ESCRITORIOAPITERCEIROS set IDCERTIFICADO = ? where CODIGOESCRIT = ?"),
                                   {id, codigoEscrit}) == 0)
        Nutildb::ExecutarSQLDireto(
            L("insert into ESCRITORIOAPITERCEIROS (CODIGOESCRIT, ID, IDCERTIFICADO) values (?, 0, ?)"),
            {codigoEscrit, id});
    t.Commit();
}

TnDadosEmpresaResponse SincronizarEmpresa(const TnWSReqComDadosBanco &req, bool consultarSomente)
{
    TnDadosEmpresaResponse r;
    TnResponseComum &rc = r.ResponseComum;
    rc.Sucesso = true;
    auto falha = [&](const TnResponseComum &passo) {
        rc.Sucesso = false;
        rc.Codigo = passo.Codigo;
        rc.Mensagem = passo.Mensagem;
        return r;
    };
    const std::unique_ptr<TCfgNfse> cfg = PegarCfgNfsePorEscrit(req.CodigoEscrit);
    r.Authorization = cfg->ExtrairURLDaCfgNfse(L("TokenApi"));
    if (r.Authorization.isEmpty()) {
        TnResponseComum f;
        f.AddMensagem(L("A configuração de NFS-e do escritório não tem o token da API de integração (chave "
                        "TokenApi)."));
        return falha(f);
    }
    TnEmpresa e;
    if (!CarregarEmpresa(req.CodigoEscrit, e)) {
        TnResponseComum f;
        f.AddMensagem(L("Os dados da empresa do escritório %1 (estabelecimento, município e estado) não foram "
                        "encontrados.")
                          .arg(req.CodigoEscrit));
        return falha(f);
    }
    QStringList segredos = cfg->Segredos();
    TnWebServiceTecnoSpeed ws(r.Authorization, req.PathDir, segredos);

    // The city must be one the integrator serves.
    const TnResponseJson cidade = ws.Get(L("nfse/cidades/") + e.IdCidade, L("Consultar_cidade_") + e.IdCidade);
    if (cidade.CodeResponse != 200) {
        TnResponseComum f;
        Falhar(f, cidade);
        return falha(f);
    }

    // The certificate: the one the integrator holds, or the configured one sent to it.
    const TnWSConsultarCertificadoResponse cert = ConsultarCertificado(ws, e.CnpjCpf, e.IDCertificado);
    QString idCertificado;
    if (cert.ResponseComum.Sucesso) {
        idCertificado = cert.IDCertificado;
    } else if (cert.CertificadoExpirado) {
        return falha(cert.ResponseComum);
    } else {
        const TnWSCadastroCertificadoResponse envio = CadastrarCertificado(ws, *cfg);
        if (!envio.ResponseComum.Sucesso)
            return falha(envio.ResponseComum);
        idCertificado = envio.Id;
    }
    if (idCertificado != e.IDCertificado)
        GravarIdCertificado(req.CodigoEscrit, idCertificado);
    e.IDCertificado = idCertificado;

    e.LoginPrefeitura = cfg->ExtrairURLDaCfgNfse(L("UsuarioPrefeitura"));
    e.SenhaPrefeitura = !cfg->Senha.isEmpty() ? cfg->Senha : cfg->ExtrairURLDaCfgNfse(L("Token"));
    bool ok = false;
    const int ambiente = cfg->TipoAmbiente.trimmed().toInt(&ok);
    e.Producao = (ok ? ambiente : 1) == 1;

    const TnResponseJson empresa = ws.Get(L("empresa/") + e.CnpjCpf, L("Consultar_empresa_") + e.CnpjCpf);
    const bool existe = empresa.CodeResponse == 200;
    if (!existe && empresa.CodeResponse != 404) {
        TnResponseComum f;
        Falhar(f, empresa);
        return falha(f);
    }
    if (existe && consultarSomente)
        return r;
    const QString corpo = JsonEmpresa(e, req);
    if (!consultarSomente && !req.PathDir.trimmed().isEmpty())
        GravarArquivo(req.PathDir, L("JsonEnvidoEmpresa_%1_RPS_%2.json").arg(e.CnpjCpf, req.Numero),
                      nLogTroca::Mascarar(corpo, segredos + QStringList{e.SenhaPrefeitura}));
    const TnResponseJson envio = existe
                                     ? ws.Patch(L("empresa/") + e.CnpjCpf, corpo, L("Atualizar_empresa_") + e.CnpjCpf)
                                     : ws.Post(L("empresa"), corpo, L("Cadastrar_empresa_") + e.CnpjCpf);
    if (envio.CodeResponse != 200) {
        TnResponseComum f;
        Falhar(f, envio, existe ? L("error/message") : L("data/message"));
        if (!existe && f.Mensagem.isEmpty())
            f.AddMensagem(TnRespostaJson(envio.JsonResponse).Valor(L("error/message")));
        AdicionarFields(f, envio.JsonResponse);
        return falha(f);
    }
    return r;
}

TnWSConsultadorNotaResponse ConsultarNota(const QString &idNota, const QString &token, const QString &pastaLog)
{
    TnWSConsultadorNotaResponse r;
    TnWebServiceTecnoSpeed ws(token, pastaLog);
    const TnResponseJson a = ws.Get(L("nfse/") + idNota, L("Consultar_nfse_") + idNota);
    if (a.CodeResponse != 200) {
        Falhar(r.ResponseComum, a);
        return r;
    }
    const TnRespostaJson j(a.JsonResponse);
    if (!j.Valido()) {
        r.ResponseComum.Codigo = QString::number(a.CodeResponse);
        r.ResponseComum.AddMensagem(RespostaNaoJson(L("à consulta da nota")));
        return r;
    }
    try {
        r.NumeroNfse = j.Valor(L("numeroNfse"));
        r.Status = j.Valor(L("status"));
        r.SerieNfse = j.Valor(L("rps/serie"));
        r.NumeroLote = j.Valor(L("rps/lote")).toInt();
        r.ChaveVerificacao = j.Valor(L("retorno/codigoVerificacao"));
        r.MSGRetorno = j.Valor(L("retorno/mensagemRetorno"));
        r.Json = a.JsonResponse;
        r.DataEmissao = LerData(j.Valor(L("rps/dataEmissao")).left(10), L("a data de emissão do RPS"));
        r.NumeroRps =
            !j.Valor(L("rps/numero")).isEmpty() ? j.Valor(L("rps/numero")).toInt() : j.Valor(L("idIntegracao")).toInt();
        if (r.Status == L("CANCELADO")) {
            r.SituacaoNota = L("2");
            r.DataCancelamento = LerData(j.Valor(L("cancelamento/date")).left(10), L("a data do cancelamento"));
        }
    } catch (const EnException &e) {
        r.ResponseComum.Codigo = QString::number(a.CodeResponse);
        r.ResponseComum.AddMensagem(e.Message());
        return r;
    }
    r.ResponseComum.Sucesso = true;
    if ((r.Status == L("PROCESSANDO") || r.Status == L("CONCLUIDO")) &&
        j.Valor(L("resolve/success")).toLower() != L("true")) {
        TnJsonIntegrador corpo;
        corpo.SetString(L("identificacaoNota"), idNota);
        ws.Post(L("nfse/resolve/") + idNota, corpo.Texto(), L("Resolver_nfse_") + idNota);
    }
    return r;
}

TnWSBuscarXmlNotaResponse BuscarXmlNota(const QString &idNota, const QString &token, const QString &pastaLog)
{
    TnWSBuscarXmlNotaResponse r;
    TnWebServiceTecnoSpeed ws(token, pastaLog);
    const TnResponseJson a = ws.Get(L("nfse/xml/") + idNota, L("Buscar_xml_nfse_") + idNota);
    if (a.CodeResponse == 200) {
        r.ResponseComum.Sucesso = true;
        r.XML = a.JsonResponse;
        return r;
    }
    r.ResponseComum.Codigo = QString::number(a.CodeResponse);
    const TnRespostaJson j(a.JsonResponse);
    if (a.CodeResponse == 202) {
        r.ResponseComum.Sucesso = true;
        r.ResponseComum.AddMensagem(j.Valor(L("message")));
    } else {
        r.ResponseComum.Sucesso = false;
        r.ResponseComum.AddMensagem(j.Valor(L("error/message")));
    }
    return r;
}

TnWSCanceladorNotaResponse CancelarNota(const TnWSCanceladorNotaRequest &req)
{
    TnWSCanceladorNotaResponse r;
    TnResponseComum &rc = r.ResponseComum;
    TnWebServiceTecnoSpeed ws(req.Token, req.PastaLog);
    // The cancellation's own protocol, kept beside the note (the emission's protocol stays in LOTERPSPROTOCOLO).
    const QString protocolo = req.Protocolo.trimmed();
    if (!protocolo.isEmpty()) {
        const TnResponseJson s =
            ws.Get(L("nfse/cancelar/status/") + protocolo, L("Cancelar_nfse_status_") + QString::number(req.NumeroNS));
        const TnRespostaJson j(s.JsonResponse);
        if ((s.CodeResponse == 200 || s.CodeResponse == 201) && j.Valido()) {
            rc.Sucesso = true;
            rc.Codigo = QString::number(s.CodeResponse);
            if (s.CodeResponse == 200) {
                r.SomenteSolicitacao = false;
                const QString data = j.Valor(L("data/date"));
                r.DataCancelamento =
                    data.isEmpty() ? QDateTime::currentDateTime() : LerData(data, L("a data do cancelamento"));
                rc.AddMensagem(j.Valor(L("data/response")));
            } else {
                // Still waiting for the city: only requested.
                r.SomenteSolicitacao = true;
                r.DataCancelamento = QDateTime::currentDateTime();
                rc.AddMensagem(j.Valor(L("message")));
            }
            r.Json = s.JsonResponse;
            return r;
        }
    }
    TnJsonIntegrador corpo;
    corpo.SetString(L("codigo"), L("1")).SetString(L("motivo"), L("Normal"));
    const TnResponseJson a =
        ws.Post(L("nfse/cancelar/") + req.Id, corpo.Texto(), L("Cancelar_nfse_") + QString::number(req.NumeroNS));
    const TnRespostaJson j(a.JsonResponse);
    if (a.CodeResponse != 200) {
        Falhar(rc, a);
        return r;
    }
    if (!j.Valido()) {
        rc.Codigo = QString::number(a.CodeResponse);
        rc.AddMensagem(RespostaNaoJson(L("ao pedido de cancelamento")));
        return r;
    }
    rc.Sucesso = true;
    r.SomenteSolicitacao = true;
    r.DataCancelamento = QDateTime::currentDateTime();
    r.Json = a.JsonResponse;
    const QString novo = j.Valor(L("data/protocol")).trimmed();
    if (!novo.isEmpty()) {
        TnTransacao t(nDMConexao());
        Nutildb::ExecutarSQLDireto(L("update LOTERPSAPITERCEIROS set PROTOCOLOCANCEL = ? where CODIGOESCRIT = ? and "
                                     "NUMERONS = ? and SERIENS = ?"),
                                   {novo, req.Escritorio, req.NumeroNS, req.SerieNS});
        t.Commit();
    }
    return r;
}
} // namespace nTecnoSpeed

using namespace nTecnoSpeed;

namespace
{
QString Data(const TnMapField &f, const char *forma)
{
    TnField *c = f.Field();
    return c && !c->IsNull() ? c->AsDateTime().toString(L(forma)) : QString();
}

bool Booleano(const TnMapField &f)
{
    TnField *c = f.Field();
    return c && !c->IsNull() && c->AsBoolean();
}

QString CodigoTributacao(int escrit, const QString &cliente)
{
    Nutildb::TnSQLResult r = Nutildb::AbrirSQL(
        L("select SC.CFPS, E.CODIGOTRIBMUNICSERVICO from SERVICOCONTRATO SC join ESCRITORIO E on E.CODIGOESCRIT = "
          "SC.CODIGOESCRIT where SC.CODIGOESCRIT = ? and SC.CODIGOCLIENTE = ?"),
        {escrit, cliente.toInt()});
    r->First();
    if (r->IsEmpty())
        return QString();
    const QString cfps = r->FieldByName(L("CFPS"))->AsString().trimmed();
    return !cfps.isEmpty() ? cfps : r->FieldByName(L("CODIGOTRIBMUNICSERVICO"))->AsString().trimmed().left(20);
}

void Avancar(TnFraProgresso *p)
{
    if (p)
        p->IncProgressoTotal();
}

// Every error of a failed step, or the words of its code when it brought none.
template <class R> void AdicionarErros(R &resp, const TnResponseComum &c)
{
    for (const QString &m : MensagensFalha(c))
        resp.AddErro(m);
}

QString ChaveRps(const QString &lote, const QString &rps, const QString &serie)
{
    return L("Lote_%1_rps_%2_serie_%3").arg(lote, rps, serie);
}
} // namespace

QString TnGeradorLoteTecnoSpeed::MontarJsonRps(const TnGeradorLoteRequest &req)
{
    const TnMapperRps &m = *req.MapperRps;
    const TnMapperItensNota &it = *req.MapperItensNota;
    if (req.CdsItensNota)
        req.CdsItensNota->First();
    auto T = [](const TnMapField &f) { return Texto(f); };
    TnJsonIntegrador j;
    j.SetNumero(L("idIntegracao"), T(m.IdentificacaoRpsNumero))
        .SetTextoOuNulo(L("prestador/cpfCnpj"), T(m.PrestadorCnpj))
        .SetTextoOuNulo(L("tomador/cpfCnpj"), T(m.TomadorInscrFederal))
        .SetTextoOuNulo(L("tomador/razaoSocial"), T(m.TomadorRazaoSocial))
        .SetTextoOuNulo(L("tomador/endereco/bairro"), T(m.TomadorEnderecoBairro))
        .SetTextoOuNulo(L("tomador/endereco/cep"), T(m.TomadorEnderecoCep))
        .SetTextoOuNulo(L("tomador/endereco/codigoCidade"), T(m.TomadorEnderecoCodigoMunicipio))
        .SetTextoOuNulo(L("tomador/endereco/estado"), T(m.TomadorEnderecoUf))
        .SetTextoOuNulo(L("tomador/endereco/logradouro"), T(m.TomadorEnderecoLogradouro))
        .SetTextoOuNulo(L("tomador/endereco/numero"), T(m.TomadorEnderecoNumero))
        .SetTextoOuNulo(L("tomador/endereco/tipoLogradouro"), T(m.TomadorEnderecoTipoLogradouro))
        .SetTextoOuNulo(L("tomador/endereco/codigoPais"), T(m.TomadorEnderecoPais))
        .SetTextoOuNulo(L("tomador/endereco/complemento"), T(m.TomadorEnderecoComplemento))
        .SetTextoOuNulo(L("tomador/endereco/descricaoCidade"), T(m.TomadorEnderecoNomeMunic))
        .SetString(L("tomador/endereco/descricaoPais"),
                   T(m.TomadorEnderecoNomePais).isEmpty() ? L("Brasil") : T(m.TomadorEnderecoNomePais))
        .SetString(L("tomador/endereco/tipoBairro"), L("Bairro"))
        .SetTextoOuNulo(L("tomador/email"), T(m.TomadorEmail))
        .SetString(L("tomador/inscricaoEstadual"),
                   T(m.TomadorInscricaoEstadual).isEmpty() ? L("Isento") : T(m.TomadorInscricaoEstadual))
        .SetTextoOuNulo(L("tomador/inscricaoMunicipal"), T(m.TomadorInscricaoMunicipal))
        .SetValor(L("tomador/inscricaoSuframa"), QJsonValue::Null)
        .SetTextoOuNulo(L("tomador/nomeFantasia"), T(m.TomadorNomeFantasia))
        .SetValor(L("tomador/orgaoPublico"), false)
        .SetTextoOuNulo(L("tomador/telefone/numero"), T(m.TomadorContatoTelefone))
        .SetTextoOuNulo(L("tomador/telefone/ddd"), T(m.TomadorContatoDDD))
        .SetValor(L("tomador/indicadorInscricaoEstadual"), 2)
        .SetValor(L("tomador/codigoEstrangeiro"), QJsonValue::Null);

    const QString cst = Booleano(m.OptanteSimplesNacional) ? L("99") : L("01");
    QString discriminacao = T(m.ServicoDiscriminacao);
    discriminacao.replace(L("\r\r"), L("|")).replace(u'\r', u'|');
    TnJsonIntegrador s;
    s.SetTextoOuNulo(L("codigo"), it.ItemListaServico.Field() && !req.CdsItensNota->IsEmpty()
                                      ? T(it.ItemListaServico)
                                      : T(m.ServicoItemListaServico))
        .SetTextoOuNulo(L("discriminacao"), discriminacao)
        .SetTextoOuNulo(L("codigoTributacao"), CodigoTributacao(req.CodigoEscrit, T(m.CodigoCliente)))
        .SetTextoOuNulo(L("cnae"), T(m.ServicoCodigoCnae))
        .SetTextoOuNulo(L("codigoCidadeIncidencia"), T(m.PrestadorCodigoRAIS))
        .SetTextoOuNulo(L("descricaoCidadeIncidencia"), T(m.PrestadorEnderecoNomeMunic))
        .SetNumero(L("iss/tipoTributacao"), T(m.SituacaoTributaria))
        .SetNumero(L("iss/exigibilidade"), T(m.NaturezaOperacao))
        .SetValor(L("iss/retido"), Booleano(m.ServicoIssRetido))
        .SetNumero(L("iss/aliquota"), T(m.ServicoAliquota))
        .SetNumero(L("iss/valor"), T(m.ServicoValorIss))
        .SetNumero(L("iss/valorRetido"), T(m.ServicoValorIssRetido))
        .SetValor(L("iss/processoSuspensao"), QJsonValue::Null)
        .SetNumero(L("valor/servico"), T(m.ServicoValorBruto))
        .SetNumero(L("valor/baseCalculo"), T(m.ServicoBaseCalculoImpostos))
        .SetValor(L("valor/deducoes"), 0)
        .SetValor(L("valor/descontoCondicionado"), 0)
        .SetNumero(L("valor/descontoIncondicionado"), T(m.ServicoValorIncondicional))
        .SetNumero(L("valor/liquido"), T(m.ServicoValorLiquidoNfse))
        .SetNumero(L("valor/unitario"), T(m.ServicoValorServicos))
        .SetNumero(L("valor/quantidade"), req.CdsItensNota->IsEmpty() ? QString() : T(it.Quantidade))
        .SetValor(L("valor/valorAproximadoTributos"), 0)
        .SetNumero(L("retencao/pis/baseCalculo"), T(m.ServicoBasePIS))
        .SetNumero(L("retencao/pis/aliquota"), T(m.ServicoAliqPis))
        .SetNumero(L("retencao/pis/valor"), T(m.ServicoValorPis))
        .SetString(L("retencao/pis/cst"), cst)
        .SetNumero(L("retencao/cofins/baseCalculo"), T(m.ServicoBaseCOFINS))
        .SetNumero(L("retencao/cofins/aliquota"), T(m.ServicoAliqCofins))
        .SetNumero(L("retencao/cofins/valor"), T(m.ServicoValorCofins))
        .SetString(L("retencao/cofins/cst"), cst)
        .SetNumero(L("retencao/csll/aliquota"), T(m.ServicoAliqCsll))
        .SetNumero(L("retencao/csll/valor"), T(m.ServicoValorCsll))
        .SetNumero(L("retencao/inss/aliquota"), T(m.ServicoAliqInss))
        .SetNumero(L("retencao/inss/valor"), T(m.ServicoValorInss))
        .SetNumero(L("retencao/irrf/aliquota"), T(m.ServicoAliqIr))
        .SetNumero(L("retencao/irrf/valor"), T(m.ServicoValorIr))
        .SetValor(L("retencao/outrasRetencoes"), 0)
        .SetValor(L("retencao/cpp/aliquota"), 0)
        .SetValor(L("retencao/cpp/valor"), 0);
    j.SetSubjson(L("servico"), QList<TnJsonIntegrador>{s})
        .SetTextoOuNulo(L("cidadePrestacao/codigo"), T(m.PrestadorCodigoRAIS))
        .SetTextoOuNulo(L("cidadePrestacao/descricao"), T(m.PrestadorEnderecoNomeMunic))
        .SetTextoOuNulo(L("cidadePrestacao/bairro"), T(m.PrestadorEnderecoBairro))
        .SetTextoOuNulo(L("cidadePrestacao/cep"), T(m.PrestadorCEP))
        .SetTextoOuNulo(L("cidadePrestacao/complemento"), T(m.PrestadorEnderecoComplemento))
        .SetTextoOuNulo(L("cidadePrestacao/estado"), T(m.PrestadorUF))
        .SetTextoOuNulo(L("cidadePrestacao/logradouro"), T(m.PrestadorEnderecoLogradouro))
        .SetTextoOuNulo(L("cidadePrestacao/numero"), T(m.PrestadorEnderecoNumero))
        .SetString(L("cidadePrestacao/tipoBairro"), L("Bairro"))
        .SetTextoOuNulo(L("cidadePrestacao/tipoLogradouro"), T(m.PrestadorEnderecoTipoLogradouro))
        .SetValor(L("informacoesComplementares"), QJsonValue::Null)
        .SetNumero(L("naturezaTributacao"), T(m.NaturezaTributacao))
        .SetTextoOuNulo(L("rps/competencia"), Data(m.DataEmissao, "yyyy-MM-dd"))
        .SetTextoOuNulo(L("rps/dataEmissao"), Data(m.DataEmissao, "yyyy-MM-dd HH:mm:ss"))
        .SetValor(L("rps/dataVencimento"), QJsonValue::Null)
        .SetTextoOuNulo(L("rps/serie"), T(m.IdentificacaoRpsSerie))
        .SetNumero(L("rps/numero"), T(m.IdentificacaoRpsNumero));
    TnJsonIntegrador parcela;
    parcela.SetTextoOuNulo(L("dataVencimento"), Data(m.DataVencimento, "yyyy-MM-dd"))
        .SetValor(L("numero"), 1)
        .SetNumero(L("tipoPagamento"), T(m.ServicoVistaPrazo))
        .SetNumero(L("valor"), T(m.ServicoValorLiquidoNfse));
    j.SetSubjson(L("parcelas"), QList<TnJsonIntegrador>{parcela});
    return u'[' + j.Texto() + u']';
}

namespace
{
// The emission of the current RPS: the note id and protocol are recorded only when the integrator took it.
TnResponseComum Emitir(const TnGeradorLoteRequest &req, const QString &json, const QString &token)
{
    TnResponseComum r;
    const TnMapperRps &m = *req.MapperRps;
    const int rps = m.IdentificacaoRpsNumero->AsInteger();
    const QString serie = Texto(m.IdentificacaoRpsSerie);
    const int lote = m.NumeroLote->AsInteger();
    TnWebServiceTecnoSpeed ws(token, req.PathArquivo);
    const TnResponseJson a = ws.Post(L("nfse"), json, L("Enviar_lote_%1_rps_%2").arg(lote).arg(rps));
    const TnRespostaJson j(a.JsonResponse);
    if (a.CodeResponse != 200) {
        r.Codigo = QString::number(a.CodeResponse);
        if (a.CodeResponse == 409)
            r.AddMensagem(j.Valor(L("error/message")) + L(" - Situação:") + j.Valor(L("error/data/current/situacao")) +
                          L(" - Codigo Verificação:") + j.Valor(L("error/data/current/codigoVerificacao")) +
                          L(" - Emissao:") + j.Valor(L("error/data/current/emissao")));
        else
            r.AddMensagem(j.Valor(L("error/message")));
        r.AddMensagem(DetalheFields(a.JsonResponse));
        return r;
    }
    if (!j.Valido()) {
        r.Codigo = QString::number(a.CodeResponse);
        r.AddMensagem(RespostaNaoJson(L("ao envio do RPS")));
        return r;
    }
    // The document of this RPS: the one whose integration id is the RPS number, else the first.
    const QJsonArray docs = j.Array(L("documents"));
    QString id;
    for (const QJsonValue &d : docs) {
        const QJsonObject o = d.toObject();
        const QString doc = o.value(L("id")).isString() ? o.value(L("id")).toString() : QString();
        const QString integracao = o.value(L("idIntegracao")).toVariant().toString();
        if (id.isEmpty() || integracao == QString::number(rps))
            id = doc.isEmpty() ? id : doc;
        if (integracao == QString::number(rps) && !doc.isEmpty())
            break;
    }
    if (id.isEmpty()) {
        r.Codigo = QString::number(a.CodeResponse);
        r.AddMensagem(
            L("A API de integração aceitou o envio mas não informou o identificador da nota do RPS %1.").arg(rps));
        return r;
    }
    const QString protocolo = j.Valor(L("protocol"));
    TnDMConexao &con = nDMConexao();
    TnTransacao t(con);
    Nutildb::ExecutarSQLDireto(
        L("delete from LOTERPSAPITERCEIROS where CODIGOESCRIT = ? and NUMERONS = ? and SERIENS = ?"),
        {req.CodigoEscrit, rps, serie});
    Nutildb::ExecutarSQLDireto(L("insert into LOTERPSAPITERCEIROS (CODIGOESCRIT, NUMEROLOTERPS, SERIENS, NUMERONS, ID, "
                                 "IDTOTAL, IDNOTATERCEIROS) values (?, ?, ?, ?, 0, 0, ?)"),
                               {req.CodigoEscrit, lote, serie, rps, id});
    Nutildb::ExecutarSQLDireto(L("delete from LOTERPSPROTOCOLO where CODIGOESCRIT = ? and ((NUMERONSINICIO = ? and "
                                 "SERIERPSORIGINAL = ?) or (NUMEROLOTERPS = ? and STATUS = '1' and "
                                 "coalesce(PROTOCOLORECEB, '') = ''))"),
                               {req.CodigoEscrit, rps, serie, lote});
    Nutildb::ExecutarSQLDireto(
        L("insert into LOTERPSPROTOCOLO (CODIGOESCRIT, NUMEROLOTERPS, PROTOCOLORECEB, "
          "DATAEMISSAO, SERIERPSORIGINAL, STATUS, NUMERONSINICIO, NUMERONSFIM) values (?, ?, ?, ") +
            con.Dialect().CurrentTimestamp() + L(", ?, '2', ?, ?)"),
        {req.CodigoEscrit, lote, protocolo, serie, rps, rps});
    t.Commit();
    r.Sucesso = true;
    return r;
}
} // namespace

TnGeradorLoteResponse TnGeradorLoteTecnoSpeed::Exec(const TnGeradorLoteRequest &req)
{
    TnGeradorLoteResponse resp;
    req.CdsRps->First();
    const TnMapperRps &m = *req.MapperRps;
    const QString problema = ValidarRps(req);
    if (!problema.isEmpty()) {
        resp.AddErro(problema);
        return resp;
    }
    Avancar(req.Progresso);
    const QString lote = Texto(m.NumeroLote), rps = Texto(m.IdentificacaoRpsNumero),
                  serie = Texto(m.IdentificacaoRpsSerie);
    try {
        if (!FSincronizou) {
            TnWSReqComDadosBanco banco{req.CodigoEscrit, rps, serie, lote, req.PathArquivo};
            FRespSinc = SincronizarEmpresa(banco, false);
            if (!FRespSinc.ResponseComum.Sucesso) {
                AdicionarErros(resp, FRespSinc.ResponseComum);
                return resp;
            }
        }
        Avancar(req.Progresso);
        FSincronizou = true;
        resp.ExtensaoArquivo = L("txt");
        const QString json = MontarJsonRps(req);
        Avancar(req.Progresso);
        if (req.SomenteGeracao) {
            resp.LoteGerado = json;
            return resp;
        }
        const TnResponseComum r = Emitir(req, json, FRespSinc.Authorization);
        GravarArquivo(req.PathArquivo, L("JsonEnvido_") + ChaveRps(lote, rps, serie) + L(".json"), json);
        if (r.Sucesso) {
            Avancar(req.Progresso);
            resp.LoteGerado = json;
        } else {
            AdicionarErros(resp, r);
        }
    } catch (const EnException &e) {
        // The transport's and the answer's failures are this RPS's errors: nothing was recorded.
        resp.AddErro(L("Falha na comunicação com a API de integração: ") + e.Message());
    }
    return resp;
}

TnConsultadorNfseResponse TnConsultadorNfseTecnoSpeed::Exec(const TnConsultadorNfseRequest &req)
{
    TnConsultadorNfseResponse resp;
    try {
        if (!FSincronizou) {
            TnWSReqComDadosBanco banco{req.CodigoEscrit, QString::number(req.NumeroNSInicio), req.SerieRPSOriginal,
                                       QString::number(req.NumeroLoteRPS), QString()};
            FRespSinc = SincronizarEmpresa(banco, true);
            if (!FRespSinc.ResponseComum.Sucesso) {
                AdicionarErros(resp, FRespSinc.ResponseComum);
                return resp;
            }
        }
        FSincronizou = true;
        Avancar(req.Progresso);
        if (req.IDNotaTerceiros.trimmed().isEmpty()) {
            resp.AddErro(L("O RPS %1 do lote %2 não tem o identificador da nota na API de integração.")
                             .arg(req.NumeroNSInicio)
                             .arg(req.NumeroLoteRPS));
            return resp;
        }
        const TnWSConsultadorNotaResponse c =
            ConsultarNota(req.IDNotaTerceiros, FRespSinc.Authorization, req.PastaLogs);
        Avancar(req.Progresso);
        GravarArquivo(req.PastaLogs,
                      L("JsonResponse_Lote_%1_rps_%2_serie_%3.json")
                          .arg(req.NumeroLoteRPS)
                          .arg(c.NumeroRps)
                          .arg(req.SerieRPSOriginal),
                      c.Json);
        if (!c.ResponseComum.Sucesso) {
            AdicionarErros(resp, c.ResponseComum);
            return resp;
        }
        // A note still without number has no NFS-e to record yet.
        if (!c.NumeroNfse.trimmed().isEmpty()) {
            TnNfseResumo n;
            n.NfseNumero = c.NumeroNfse;
            n.SerieNS = c.SerieNfse;
            n.NumeroNS = c.NumeroRps;
            n.DataEmissao = c.DataEmissao;
            n.CodigoVerif = c.ChaveVerificacao;
            n.Status = c.SituacaoNota;
            n.DataCancelamento = c.DataCancelamento;
            n.CodigoVerifCancel = c.ChaveVerificacao;
            resp.NfseGeradas << n;
        }
        resp.ComplementoStatus = c.MSGRetorno;
        const TnRespostaJson j(c.Json);
        const QString situacao = j.Valor(L("retorno/situacao"));
        if (c.Status == L("REJEITADO") || c.Status == L("PROCESSANDO"))
            resp.Status = situacao + u' ' + j.Valor(L("retorno/mensagemRetorno"));
        else
            resp.Status = situacao.isEmpty() ? c.Status : situacao;
        const TnWSBuscarXmlNotaResponse x = BuscarXmlNota(req.IDNotaTerceiros, FRespSinc.Authorization, req.PastaLogs);
        if (!x.ResponseComum.Sucesso) {
            if (!x.ResponseComum.Mensagem.isEmpty())
                resp.AddErro(x.ResponseComum.Mensagem.first());
        } else if (x.ResponseComum.Codigo == L("202")) {
            if (!x.ResponseComum.Mensagem.isEmpty())
                resp.ComplementoStatus = x.ResponseComum.Mensagem.first();
        } else {
            resp.XML = x.XML;
        }
    } catch (const EnException &e) {
        resp.AddErro(L("Falha na comunicação com a API de integração: ") + e.Message());
    }
    return resp;
}

TnCanceladorNfseResponse TnCanceladorNfseTecnoSpeed::Exec(const TnCanceladorNfseRequest &req)
{
    TnCanceladorNfseResponse resp;
    resp.Init();
    const int rps = req.NfseResumo.NumeroNS;
    const QString serie = req.NfseResumo.SerieNS.trimmed();
    Nutildb::TnSQLResult nota = Nutildb::AbrirSQL(
        L("select NUMEROLOTERPS, IDNOTATERCEIROS, PROTOCOLOCANCEL from LOTERPSAPITERCEIROS where CODIGOESCRIT = ? and "
          "NUMERONS = ? and SERIENS = ?"),
        {req.CodigoEscrit, rps, serie});
    nota->First();
    auto col = [&](const char *c) {
        TnField *f = nota->IsEmpty() ? nullptr : nota->FindField(L(c));
        return f && !f->IsNull() ? f->AsString().trimmed() : QString();
    };
    const QString lote = col("NUMEROLOTERPS"), id = col("IDNOTATERCEIROS"), protocolo = col("PROTOCOLOCANCEL");
    try {
        if (!FSincronizou) {
            FRespSinc = SincronizarEmpresa({req.CodigoEscrit, QString::number(rps), serie, lote, QString()}, true);
            if (!FRespSinc.ResponseComum.Sucesso) {
                AdicionarErros(resp, FRespSinc.ResponseComum);
                resp.Sucesso = false;
                return resp;
            }
        }
        FSincronizou = true;
        if (id.isEmpty()) {
            resp.AddErro(
                L("O RPS %1 série %2 não tem o identificador da nota na API de integração.").arg(rps).arg(serie));
            resp.Sucesso = false;
            return resp;
        }
        TnWSCanceladorNotaRequest c;
        c.Token = FRespSinc.Authorization;
        c.Escritorio = req.CodigoEscrit;
        c.SerieNS = serie;
        c.NumeroNS = rps;
        c.NumeroLote = lote;
        c.Id = id;
        c.Protocolo = protocolo;
        c.PastaLog = req.PastaLogs;
        const TnWSCanceladorNotaResponse r = CancelarNota(c);
        if (!r.ResponseComum.Sucesso) {
            AdicionarErros(resp, r.ResponseComum);
            resp.Sucesso = false;
            return resp;
        }
        resp.Sucesso = true;
        resp.SomenteSolicitacao = r.SomenteSolicitacao;
        resp.DataCancelamento = r.DataCancelamento;
        resp.ExtensaoArquivo = L("txt");
        if (!r.ResponseComum.Mensagem.isEmpty())
            resp.ComplementoStatus = r.ResponseComum.Mensagem.first();
        const TnWSBuscarXmlNotaResponse x = BuscarXmlNota(id, FRespSinc.Authorization, req.PastaLogs);
        if (x.ResponseComum.Sucesso && x.ResponseComum.Codigo == L("202")) {
            if (!x.ResponseComum.Mensagem.isEmpty())
                resp.ComplementoStatus = x.ResponseComum.Mensagem.first();
            resp.Conteudo = r.Json;
        } else if (x.ResponseComum.Sucesso) {
            resp.Conteudo = x.XML;
        } else {
            resp.Conteudo = r.Json;
            for (const QString &e : x.ResponseComum.Mensagem)
                resp.AddErro(e);
        }
    } catch (const EnException &e) {
        resp.Sucesso = false;
        resp.AddErro(L("Falha na comunicação com a API de integração: ") + e.Message());
    }
    return resp;
}

namespace
{
const TnRegistrarProvedorNfse<TnGeradorLote, TnGeradorLoteTecnoSpeed> kGerador(L("TnGeradorLoteTecnoSpeed"));
const TnRegistrarProvedorNfse<TnConsultadorNfse, TnConsultadorNfseTecnoSpeed>
    kConsultor(L("TnConsultadorNfseTecnoSpeed"));
const TnRegistrarProvedorNfse<TnCanceladorNfse, TnCanceladorNfseTecnoSpeed>
    kCancelador(L("TnCanceladorNfseTecnoSpeed"));
} // namespace
