// The providers of NFS-e system 156 and their REST client.
#include "billing/nfse/providers/KalvoNfseVHSys.h"

#include "billing/nfse/core/KalvoProvedoresNfse.h"
#include "framework/core/Decimal.h"
#include "framework/core/Literal.h"
#include "framework/core/Settings.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Connection.h"
#include "framework/data/Fields.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/modules/Progress.h"
#include "framework/nfse/CfgNfse.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace nIntegradorNfse;

namespace nVHSys
{
namespace
{
// The front: base address of the settings + relative path; every answer body comes back.
class TnWebServiceVHSys
{
  public:
    TnWebServiceVHSys(const QString &pastaLog, const QStringList &segredos) : FHttp(pastaLog, segredos) {}
    QString Post(const QString &url, const QString &json, const TnHeaders &h, const QString &log)
    {
        return Texto(FHttp.Post(Base() + url, json, h, log));
    }
    QString Put(const QString &url, const QString &json, const TnHeaders &h, const QString &log)
    {
        return Texto(FHttp.Put(Base() + url, json, h, log));
    }
    QString Get(const QString &url, const TnHeaders &h, const QString &log)
    {
        return Texto(FHttp.Get(Base() + url, h, log));
    }
    static QString Base() { return EnderecoBase(L("nfse/vhsys/url"), L("API de integração")); }
    long UltimoStatus = 0;

  private:
    QString Texto(const TnResponseJson &r)
    {
        UltimoStatus = r.CodeResponse;
        return r.JsonResponse;
    }
    TnHttpPointIntegrador FHttp;
};

// An answer's verdict: "success" reading true. The error words of a failure: "data/message", else what the
// answer was.
struct TnVeredito {
    TnRespostaJson Json;
    bool Sucesso;
    QString Erro;
    QString Codigo;
};

TnVeredito Ler(const QString &texto, long status, const QString &operacao, const QString &campoCodigo = L("code"))
{
    TnVeredito v{TnRespostaJson(texto), false, QString(), QString()};
    if (!v.Json.Valido()) {
        v.Codigo = QString::number(status);
        v.Erro = status >= 400 ? FalhaSemMensagem(v.Codigo) : RespostaNaoJson(operacao);
        return v;
    }
    v.Sucesso = v.Json.Valor(L("success")) == L("true");
    if (!v.Sucesso) {
        v.Erro = v.Json.Valor(L("data/message"));
        v.Codigo = v.Json.Valor(campoCodigo);
        if (v.Erro.isEmpty())
            v.Erro = FalhaSemMensagem(v.Codigo.isEmpty() ? QString::number(status) : v.Codigo);
    }
    return v;
}

// A whole number of an answer; throws a clear error when it is not one.
int Inteiro(const TnRespostaJson &j, const QString &caminho)
{
    bool ok = false;
    const int n = j.Valor(caminho).trimmed().toInt(&ok);
    if (!ok)
        throw EnException(
            L("A API de integração não informou um número em \"%1\" (\"%2\").").arg(caminho, j.Valor(caminho)));
    return n;
}

QString Coluna(TnClientDataSet *ds, const char *nome)
{
    TnField *f = ds->FindField(L(nome));
    return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}
} // namespace

TnContaIntegrador TnContaIntegrador::DasConfiguracoes()
{
    TnSettings &s = TnSettings::Instance();
    return {s.Value(L("nfse/vhsys/login")).toString(), s.Secret(L("nfse/vhsys/senha")),
            s.Secret(L("nfse/vhsys/secretKey"))};
}

TnWSLoginResponse Login(const QString &usuario, const QString &senha, const QString &secretKey, const QString &pastaLog)
{
    TnWSLoginResponse r;
    if (usuario.trimmed().isEmpty()) {
        r.Erro = L("A conta de integração da API não está configurada nesta instalação (configuração "
                   "\"nfse/vhsys/login\").");
        return r;
    }
    TnWebServiceVHSys ws(pastaLog, {senha, secretKey});
    TnJsonIntegrador j;
    j.SetString(L("login"), usuario).SetString(L("password"), senha);
    const QString a =
        ws.Post(L("v1/auth/login"), j.Texto(true), MontarHeaders({L("secret-key"), secretKey}), L("Login_api"));
    const TnVeredito v = Ler(a, ws.UltimoStatus, L("ao login"));
    r.Sucesso = v.Sucesso;
    if (!v.Sucesso) {
        r.Erro = v.Erro;
        r.Codigo = v.Codigo;
        return r;
    }
    r.Token = L("Bearer ") + v.Json.Valor(L("data/access_token"));
    r.TipoToken = v.Json.Valor(L("data/token_type"));
    return r;
}

TnWSCadastroCertificadoResponse CadastrarCertificado(const TnWSCadastroCertificadoRequest &req, const QString &pastaLog)
{
    TnWSCadastroCertificadoResponse r;
    if (req.Base64.isEmpty()) {
        r.Erro = L("A configuração de NFS-e do escritório não tem o certificado digital que a API de integração "
                   "precisa. Informe-o em Cadastros \\ NFSe \\ Configuração de Sistema NFSe.");
        return r;
    }
    TnWebServiceVHSys ws(pastaLog, {req.Base64, req.Senha, req.SecretKey, req.Authorization});
    TnJsonIntegrador j;
    j.SetString(L("certificado_base64"), req.Base64)
        .SetString(L("certificado_senha"), req.Senha)
        .SetString(L("certificado_tipo"), L("A1"));
    const QString a = ws.Post(L("v1/certificado/salvar"), j.Texto(true),
                              MontarHeaders({L("consumer-id"), req.ConsumerId, L("Authorization"), req.Authorization,
                                             L("secret-key"), req.SecretKey}),
                              L("Cadastrar_certificado"));
    const TnVeredito v = Ler(a, ws.UltimoStatus, L("ao envio do certificado"));
    r.Sucesso = v.Sucesso;
    if (!v.Sucesso) {
        r.Erro = v.Erro;
        r.CodigoErro = v.Codigo;
        return r;
    }
    r.Id = v.Json.Valor(L("data/id"));
    const QString validade = v.Json.Valor(L("data/certificado_expiracao"));
    if (!validade.isEmpty()) {
        QDateTime d = QDateTime::fromString(validade, Qt::ISODate);
        if (!d.isValid())
            d = LerData(validade, L("a validade do certificado"));
        r.DataExpiracao = d.toUTC().date();
    }
    return r;
}

TnMunicipioResponse TnWSConsultadorMunicipio::Exec(const QString &codigoIbge, const QString &token)
{
    TnMunicipioResponse r;
    TnWebServiceVHSys ws(QString(), {token});
    const QString a =
        ws.Get(L("v1/cidade?codigo_ibge=") + codigoIbge, MontarHeaders({L("Authorization"), token}), QString());
    const TnVeredito v = Ler(a, ws.UltimoStatus, L("à consulta da cidade"));
    r.Sucesso = v.Sucesso;
    if (!v.Sucesso) {
        r.Erro = v.Erro;
        r.CodigoErro = v.Codigo;
        return r;
    }
    r.ID = v.Json.Valor(L("data/0/id"));
    if (r.ID.isEmpty()) {
        r.Sucesso = false;
        r.Erro = L("A API de integração não conhece a cidade de código IBGE %1.").arg(codigoIbge);
    }
    return r;
}

TnMunicipioResponse TnWSConsultadorMunicipioCache::Exec(const QString &codigoIbge, const QString &token)
{
    auto it = FDic.constFind(codigoIbge);
    if (it != FDic.constEnd())
        return *it;
    const TnMunicipioResponse r = TnWSConsultadorMunicipio::Exec(codigoIbge, token);
    FDic.insert(codigoIbge, r);
    return r;
}

TnDadosEmpresaResponse SincronizarEmpresa(int codigoEscrit, const QString &pastaLog)
{
    TnDadosEmpresaResponse r;
    const TnContaIntegrador conta = TnContaIntegrador::DasConfiguracoes();
    const TnWSLoginResponse login = Login(conta.Login, conta.Senha, conta.SecretKey, pastaLog);
    if (!login.Sucesso) {
        r.Erro = login.Erro;
        r.CodigoErro = login.Codigo;
        return r;
    }
    const QString token = login.Token;

    Nutildb::TnSQLResult d = Nutildb::AbrirSQL(
        L("select A.ID, M.CODIGORAIS, ES.ENDERECOESTAB, ES.BAIRROENDERESTAB, ES.NUMENDERESTAB, ES.COMPLENDERESTAB, "
          "ES.CEPENDERESTAB, ES.DDDFONE, ES.NUMEROFONE, ES.NOMEESTAB, ES.NOMEFANTASIA, ES.TIPOINSCR, ES.INSCRFEDERAL, "
          "ES.INSCRMUNIC, ES.EMAIL from ESCRITORIO E join ESTAB ES on ES.CODIGOEMPRESA = E.CODIGOEMPRESA and "
          "ES.CODIGOESTAB = E.CODIGOESTAB join MUNICIPIO M on M.SIGLAESTADO = ES.SIGLAESTADO and M.CODIGOMUNIC = "
          "ES.CODIGOMUNIC left join ESCRITORIOAPITERCEIROS A on A.CODIGOESCRIT = E.CODIGOESCRIT where "
          "E.CODIGOESCRIT = ?"),
        {codigoEscrit});
    d->First();
    if (d->IsEmpty()) {
        r.Erro = L("Os dados da empresa do escritório %1 (estabelecimento e município) não foram encontrados.")
                     .arg(codigoEscrit);
        return r;
    }
    TnClientDataSet *e = d.get();
    QString id = Coluna(e, "ID");
    if (id == L("0"))
        id.clear();

    const TnMunicipioResponse cidade = TnWSConsultadorMunicipio().GetId(Coluna(e, "CODIGORAIS"), token);
    if (!cidade.Sucesso) {
        r.Erro = cidade.Erro;
        r.CodigoErro = cidade.CodigoErro;
        return r;
    }

    TnJsonIntegrador j;
    j.SetValor(L("endereco_principal/id_cidade"), cidade.ID)
        .SetValor(L("endereco_principal/logradouro"), Coluna(e, "ENDERECOESTAB"))
        .SetValor(L("endereco_principal/bairro"), Coluna(e, "BAIRROENDERESTAB"))
        .SetValor(L("endereco_principal/numero"), Coluna(e, "NUMENDERESTAB"))
        .SetValor(L("endereco_principal/complemento"), Coluna(e, "COMPLENDERESTAB"))
        .SetValor(L("endereco_principal/cep"), Coluna(e, "CEPENDERESTAB"))
        .SetValor(L("telefone_principal/ddd"), Coluna(e, "DDDFONE"))
        .SetValor(L("telefone_principal/numero"), Coluna(e, "NUMEROFONE"))
        .SetValor(L("telefone_principal/tipo_telefone"), L("1"))
        .SetValor(L("nome_fantasia"), Coluna(e, "NOMEFANTASIA"))
        .SetValor(L("nome_razao_social"), Coluna(e, "NOMEESTAB"))
        .SetValor(L("cnpj_cpf"), Coluna(e, "INSCRFEDERAL"))
        .SetValor(L("email"), Coluna(e, "EMAIL"))
        .SetValor(L("tipo_conta"), Coluna(e, "TIPOINSCR").toInt() == 1 ? L("PF") : L("PJ"))
        .SetValor(L("insc_municipal"), Coluna(e, "INSCRMUNIC"))
        .SetValor(L("status"), L("1"));
    const std::unique_ptr<TCfgNfse> cfg = PegarCfgNfsePorEscrit(codigoEscrit);
    QStringList segredos = cfg->Segredos() << token << conta.Senha << conta.SecretKey;
    TnWebServiceVHSys ws(pastaLog, segredos);
    const TnHeaders auth = MontarHeaders({L("Authorization"), token});
    const QString a = id.isEmpty()
                          ? ws.Post(L("v1/empresa/salvar"), j.Texto(true), auth, L("Cadastrar_empresa"))
                          : ws.Put(L("v1/empresa/atualizar/") + id, j.Texto(true), auth, L("Atualizar_empresa"));
    const TnVeredito v =
        Ler(a, ws.UltimoStatus, L("ao cadastro da empresa"), id.isEmpty() ? L("data/code") : L("code"));
    if (!v.Sucesso) {
        r.Erro = v.Erro;
        r.CodigoErro = v.Codigo;
        return r;
    }
    const int idEmpresa = Inteiro(v.Json, L("data/id"));
    r.Id = QString::number(idEmpresa);
    r.ConsumerId = v.Json.Valor(L("data/consumer_id"));
    {
        TnTransacao t(nDMConexao());
        Nutildb::ExecutarSQLDireto(L("delete from ESCRITORIOAPITERCEIROS where CODIGOESCRIT = ?"), {codigoEscrit});
        Nutildb::ExecutarSQLDireto(L("insert into ESCRITORIOAPITERCEIROS (CODIGOESCRIT, ID) values (?, ?)"),
                                   {codigoEscrit, idEmpresa});
        t.Commit();
    }

    TnJsonIntegrador c;
    c.SetString(L("natureza_operacao"), L("1"))
        .SetString(L("regime_tributacao"), L("1"))
        .SetString(L("usuario_prefeitura"), cfg->ExtrairURLDaCfgNfse(L("UsuarioPrefeitura")))
        .SetString(L("senha_prefeitura"), !cfg->Senha.isEmpty() ? cfg->Senha : cfg->ExtrairURLDaCfgNfse(L("Token")));
    const QString ac =
        ws.Post(L("v1/empresa/config"), c.Texto(true),
                MontarHeaders({L("consumer-id"), r.ConsumerId, L("Authorization"), token}), L("Configurar_empresa"));
    const TnVeredito vc = Ler(ac, ws.UltimoStatus, L("à configuração da empresa"));
    if (!vc.Sucesso) {
        r.Erro = vc.Erro;
        r.CodigoErro = vc.Codigo;
        return r;
    }

    TnWSCadastroCertificadoRequest cr;
    cr.Base64 = QString::fromLatin1(cfg->CertConteudo.toBase64());
    cr.Senha = cfg->CertSenha;
    cr.ConsumerId = r.ConsumerId;
    cr.SecretKey = conta.SecretKey;
    cr.Authorization = token;
    const TnWSCadastroCertificadoResponse cert = CadastrarCertificado(cr, pastaLog);
    if (!cert.Sucesso) {
        r.Erro = cert.Erro;
        r.CodigoErro = cert.CodigoErro;
        return r;
    }
    r.Sucesso = true;
    r.Token = token;
    r.CertificadoVencimento = cert.DataExpiracao;
    return r;
}

TnEmissaoResponse Emitir(const TnGeradorLoteRequest &req, const QString &json, int idAtualizar,
                         const QString &consumerId, const QString &token)
{
    TnEmissaoResponse r;
    const TnMapperRps &m = *req.MapperRps;
    const int rps = m.IdentificacaoRpsNumero->AsInteger();
    const QString serie = Texto(m.IdentificacaoRpsSerie);
    const int lote = m.NumeroLote->AsInteger();
    const TnHeaders h = MontarHeaders({L("Authorization"), token, L("consumer-id"), consumerId});
    TnWebServiceVHSys ws(req.PathArquivo, {token});
    const QString nome = L("Enviar_lote_%1_rps_%2").arg(lote).arg(rps);
    const QString a = idAtualizar != 0 ? ws.Put(L("v1/nfse/atualizar/%1").arg(idAtualizar), json, h, nome)
                                       : ws.Post(L("v1/nfse/salvar"), json, h, nome);
    const TnVeredito v = Ler(a, ws.UltimoStatus, L("ao envio do RPS"));
    if (!v.Sucesso) {
        r.Erro = v.Erro;
        return r;
    }
    const int idCliente = Inteiro(v.Json, L("data/cliente/id"));
    r.Id = Inteiro(v.Json, L("data/id"));
    const int idTotal = Inteiro(v.Json, L("data/nfs_total/id"));

    TnJsonIntegrador e;
    e.SetSubjson(L("ids"), QJsonArray{QString::number(r.Id)});
    const QString ae = ws.Post(L("v1/nfse/emitir"), e.Texto(true), h, L("Emitir_lote_%1_rps_%2").arg(lote).arg(rps));
    const TnVeredito ve = Ler(ae, ws.UltimoStatus, L("à emissão do RPS"));
    if (!ve.Sucesso) {
        r.Erro = ve.Erro;
        return r;
    }
    // Recorded once the note was emitted: a refused emission leaves nothing that says it was sent.
    TnDMConexao &con = nDMConexao();
    TnTransacao t(con);
    Nutildb::ExecutarSQLDireto(
        L("delete from LOTERPSAPITERCEIROS where CODIGOESCRIT = ? and NUMERONS = ? and SERIENS = ?"),
        {req.CodigoEscrit, rps, serie});
    Nutildb::ExecutarSQLDireto(L("insert into LOTERPSAPITERCEIROS (CODIGOESCRIT, NUMEROLOTERPS, SERIENS, NUMERONS, "
                                 "ID, IDTOTAL) values (?, ?, ?, ?, ?, ?)"),
                               {req.CodigoEscrit, lote, serie, rps, r.Id, idTotal});
    const int cliente = m.CodigoCliente->AsInteger();
    Nutildb::ExecutarSQLDireto(L("delete from CLIENTEAPITERCEIROS where CODIGOCLIENTE = ? and CODIGOESCRIT = ?"),
                               {cliente, req.CodigoEscrit});
    Nutildb::ExecutarSQLDireto(L("insert into CLIENTEAPITERCEIROS (CODIGOCLIENTE, ID, CODIGOESCRIT) values (?, ?, ?)"),
                               {cliente, idCliente, req.CodigoEscrit});
    Nutildb::ExecutarSQLDireto(L("delete from LOTERPSPROTOCOLO where CODIGOESCRIT = ? and ((NUMERONSINICIO = ? and "
                                 "SERIERPSORIGINAL = ?) or (NUMEROLOTERPS = ? and STATUS = '1' and "
                                 "coalesce(PROTOCOLORECEB, '') = ''))"),
                               {req.CodigoEscrit, rps, serie, lote});
    Nutildb::ExecutarSQLDireto(
        L("insert into LOTERPSPROTOCOLO (CODIGOESCRIT, NUMEROLOTERPS, PROTOCOLORECEB, "
          "DATAEMISSAO, SERIERPSORIGINAL, STATUS, NUMERONSINICIO, NUMERONSFIM) values (?, ?, ?, ") +
            con.Dialect().CurrentTimestamp() + L(", ?, '2', ?, ?)"),
        {req.CodigoEscrit, lote, QString::number(r.Id), serie, rps, rps});
    t.Commit();
    r.Sucesso = true;
    return r;
}

TnWSConsultadorNotaResponse ConsultarNota(int id, const QString &consumerId, const QString &token,
                                          const QString &pastaLog)
{
    TnWSConsultadorNotaResponse r;
    TnWebServiceVHSys ws(pastaLog, {token});
    const QString caminho = L("v1/nfse/id/%1").arg(id);
    const QString a = ws.Get(caminho, MontarHeaders({L("consumer-id"), consumerId, L("Authorization"), token}),
                             L("Consultar_nfse_%1").arg(id));
    const TnVeredito v = Ler(a, ws.UltimoStatus, L("à consulta da nota"));
    if (!v.Sucesso) {
        r.Erro = v.Erro;
        r.CodigoErro = v.Codigo;
        return r;
    }
    const TnRespostaJson &j = v.Json;
    r.NumeroNfse = j.Valor(L("data/nota_numero"));
    r.SerieNfse = j.Valor(L("data/serie_rps"));
    r.NumeroRps = j.Valor(L("data/numeracao_rps")).toInt();
    r.DataEmissao = LerData(j.Valor(L("data/nota_data_emissao_rps")), L("a data de emissão do RPS"));
    r.NumeroLote = j.Valor(L("data/numeracao_lote")).toInt();
    r.Status = j.Valor(L("data/nota_situacao"));
    r.ChaveVerificacao = j.Valor(L("data/nota_chave"));
    r.Json = a;
    r.Sucesso = true;
    GravarArquivo(pastaLog,
                  L("consulta_lote_%1_rps_%2_serie_%3_request.txt").arg(r.NumeroLote).arg(r.NumeroRps).arg(r.SerieNfse),
                  TnWebServiceVHSys::Base() + caminho);
    return r;
}

TnWSCanceladorNotaResponse CancelarNota(int id, const QString &consumerId, const QString &token,
                                        const QString &pastaLog)
{
    TnWSCanceladorNotaResponse r;
    TnWebServiceVHSys ws(pastaLog, {token});
    TnJsonIntegrador j;
    j.SetSubjson(L("ids"), QJsonArray{QString::number(id)}).SetString(L("motivo_cancelamento"), L("Cancelamento"));
    const QString a = ws.Post(L("v1/nfse/cancelar"), j.Texto(true),
                              MontarHeaders({L("consumer-id"), consumerId, L("Authorization"), token}),
                              L("Cancelar_nfse_%1").arg(id));
    const TnVeredito v = Ler(a, ws.UltimoStatus, L("ao cancelamento"));
    if (!v.Sucesso) {
        r.Erro = v.Erro;
        r.CodigoErro = v.Codigo;
        return r;
    }
    r.Sucesso = true;
    r.Json = a;
    r.DataCancelamento = QDateTime::currentDateTime();
    return r;
}
} // namespace nVHSys

using namespace nVHSys;

namespace
{
void Avancar(TnFraProgresso *p)
{
    if (p)
        p->IncProgressoTotal();
}

bool Booleano(const TnMapField &f)
{
    TnField *c = f.Field();
    return c && !c->IsNull() && c->AsBoolean();
}

bool Positivo(const QString &valor)
{
    const std::optional<Decimal> d = Decimal::TryParse(valor);
    return d && *d > Decimal();
}

QString Falha(const QString &e)
{
    return L("Falha na comunicação com a API de integração: ") + e;
}
} // namespace

QString TnGeradorLoteVHSys::MontarJson(const TnGeradorLoteRequest &req)
{
    const TnMapperRps &m = *req.MapperRps;
    auto T = [](const TnMapField &f) { return Texto(f); };
    const QString rps = T(m.IdentificacaoRpsNumero), serie = T(m.IdentificacaoRpsSerie), lote = T(m.NumeroLote);
    const QString idCliente =
        nDMSQLDataSet::PegarValorCampo(L("CLIENTEAPITERCEIROS"), L("ID"), L("CODIGOCLIENTE = ? and CODIGOESCRIT = ?"),
                                       {T(m.CodigoCliente).toInt(), req.CodigoEscrit})
            .toString();
    const TnMunicipioResponse cidade = FWSMunic.GetId(T(m.TomadorEnderecoCodigoMunicipio), FRespSinc.Token);
    TnJsonIntegrador j;
    j.SetString(L("cliente/id"), idCliente)
        .SetString(L("serie_rps"), serie)
        .SetString(L("numeracao_rps"), rps)
        .SetString(L("numeracao_lote"), lote)
        .SetString(L("cliente/endereco_principal/id_cidade"), cidade.Sucesso ? cidade.ID : QString())
        .SetString(L("cliente/endereco_principal/logradouro"), T(m.TomadorEndereco))
        .SetString(L("cliente/endereco_principal/bairro"), T(m.TomadorEnderecoBairro))
        .SetString(L("cliente/endereco_principal/numero"), Digitos(T(m.TomadorEnderecoNumero)))
        .SetString(L("cliente/endereco_principal/complemento"), T(m.TomadorEnderecoComplemento))
        .SetString(L("cliente/endereco_principal/cep"), T(m.TomadorEnderecoCep))
        .SetString(L("cliente/telefone_principal/ddd"), T(m.TomadorContatoDDD))
        .SetString(L("cliente/telefone_principal/numero"), T(m.TomadorContatoTelefone))
        .SetString(L("cliente/nome_razao_social"), T(m.TomadorRazaoSocial))
        .SetString(L("cliente/nome_fantasia"), T(m.TomadorRazaoSocial))
        .SetString(L("cliente/tipo_cliente"), T(m.TomadorInscrFederalTipo) == L("1") ? L("PF") : L("PJ"))
        .SetString(L("cliente/cnpj_cpf"), T(m.TomadorInscrFederal))
        .SetString(L("cliente/tipo_cadastro"), L("Cliente"))
        .SetString(L("cliente/email"), T(m.TomadorEmail))
        .SetString(L("nfs_total/valor_servico"), T(m.ServicoValorServicos))
        .SetString(L("nfs_total/base_calculo"), T(m.ServicoBaseCalculo))
        .SetString(L("nfs_total/valor_deducoes"), L("0"))
        .SetString(L("numeracao_rps"), rps)
        .SetString(L("numeracao_lote"), lote)
        .SetString(L("nome_cliente"), T(m.TomadorRazaoSocial))
        .SetString(L("regime_tributacao"), Booleano(m.OptanteSimplesNacional) ? L("1") : L("0"))
        .SetString(L("regime_especial_tributacao"), T(m.RegimeEspecialTributacao))
        .SetString(L("natureza_operacao"), T(m.NaturezaOperacao))
        .SetString(L("situacao_tributaria"), T(m.SituacaoTributaria));
    j.SetString(L("descricao_servico"), T(m.ServicoDiscriminacao))
        .SetString(L("codigo_cnae"), T(m.ServicoCodigoCnae))
        .SetString(L("codigo_atividade"), T(m.ServicoItemListaServico));
    QString codigo = T(m.ServicoItemListaServico);
    if (T(m.ServicoCodigoMunicipio) == L("3550308"))
        codigo.remove(u'.');
    const QString doEscritorio = nDMSQLDataSet::PegarValorCampo(L("ESCRITORIO"), L("CODIGOTRIBMUNICSERVICO"),
                                                                L("CODIGOESCRIT = ?"), {req.CodigoEscrit})
                                     .toString()
                                     .trimmed();
    if (!doEscritorio.isEmpty())
        codigo = doEscritorio;
    j.SetString(L("codigo_tributacao_municipio"), codigo)
        .SetString(L("unidade_codigo"), T(m.UnidadeCodigo))
        .SetString(L("valor_total_liquido"), T(m.ServicoValorLiquidoNfse))
        .SetString(L("numero_processo_judicial"), T(m.NumeroProcesso))
        .SetString(L("observacao_servico"), T(m.ServicoDiscriminacao))
        .SetString(L("ambiente"), req.CfgNfse && req.CfgNfse->TipoAmbiente.trimmed() == L("1") ? L("1") : L("0"))
        .SetString(L("tipo_local_prestacao_servico"), L("0"));
    QList<TnJsonIntegrador> impostos;
    auto imposto = [&](const char *tipo, bool reter, const QString &aliquota, const QString &valor) {
        TnJsonIntegrador i;
        i.SetValor(L("tipo"), L(tipo))
            .SetValor(L("reter"), reter ? L("1") : L("0"))
            .SetValor(L("aliquota"), aliquota)
            .SetValor(L("valor"), valor);
        impostos << i;
    };
    imposto("COFINS", Positivo(T(m.ServicoValorCofins)), T(m.ServicoAliqCofins), T(m.ServicoValorCofins));
    imposto("PIS", Positivo(T(m.ServicoValorPis)), T(m.ServicoAliqPis), T(m.ServicoValorPis));
    imposto("CSLL", Positivo(T(m.ServicoValorCsll)), T(m.ServicoAliqCsll), T(m.ServicoValorCsll));
    imposto("IR", Positivo(T(m.ServicoValorIr)), T(m.ServicoAliqIr), T(m.ServicoValorIr));
    imposto("INSS", Positivo(T(m.ServicoValorInss)), T(m.ServicoAliqInss), T(m.ServicoValorInss));
    const bool retido = Booleano(m.ServicoIssRetido);
    imposto("ISS", retido, T(m.ServicoAliquota), retido ? T(m.ServicoValorIssRetido) : T(m.ServicoValorIss));
    j.SetSubjson(L("nfs_impostos"), impostos);
    return j.Texto(true);
}

TnGeradorLoteResponse TnGeradorLoteVHSys::Exec(const TnGeradorLoteRequest &req)
{
    TnGeradorLoteResponse resp;
    req.CdsRps->First();
    const QString problema = ValidarRps(req);
    if (!problema.isEmpty()) {
        resp.AddErro(problema);
        return resp;
    }
    Avancar(req.Progresso);
    try {
        if (!FSincronizou) {
            FRespSinc = SincronizarEmpresa(req.CodigoEscrit, req.PathArquivo);
            if (!FRespSinc.Sucesso) {
                resp.AddErro(L("Erro: ") + FRespSinc.Erro);
                return resp;
            }
        }
        Avancar(req.Progresso);
        FSincronizou = true;
        req.CdsRps->First();
        resp.ExtensaoArquivo = L("txt");
        const TnMapperRps &m = *req.MapperRps;
        Nutildb::TnSQLResult antes = Nutildb::AbrirSQL(
            L("select ID, IDTOTAL from LOTERPSAPITERCEIROS where CODIGOESCRIT = ? and SERIENS = ? and NUMERONS "
              "between ? and ? order by NUMEROLOTERPS desc"),
            {req.CodigoEscrit, Texto(m.IdentificacaoRpsSerie), m.IdentificacaoRpsNumero->AsInteger(),
             m.IdentificacaoRpsNumero->AsInteger()});
        antes->First();
        FIdNota = antes->IsEmpty() ? 0 : antes->FieldByName(L("ID"))->AsInteger();
        FIdTotal = antes->IsEmpty() ? 0 : antes->FieldByName(L("IDTOTAL"))->AsInteger();
        const QString json = MontarJson(req);
        Avancar(req.Progresso);
        if (req.SomenteGeracao) {
            resp.LoteGerado = json;
            return resp;
        }
        const TnEmissaoResponse r = Emitir(req, json, FIdNota, FRespSinc.ConsumerId, FRespSinc.Token);
        if (r.Sucesso) {
            Avancar(req.Progresso);
            resp.LoteGerado = json;
        } else {
            resp.AddErro(r.Erro);
        }
    } catch (const EnException &e) {
        resp.AddErro(Falha(e.Message()));
    }
    return resp;
}

TnConsultadorNfseResponse TnConsultadorNfseVHSys::Exec(const TnConsultadorNfseRequest &req)
{
    TnConsultadorNfseResponse resp;
    try {
        if (!FSincronizou) {
            FRespSinc = SincronizarEmpresa(req.CodigoEscrit, req.PastaLogs);
            if (!FRespSinc.Sucesso) {
                resp.AddErro(FRespSinc.Erro);
                return resp;
            }
        }
        FSincronizou = true;
        Avancar(req.Progresso);
        bool ok = false;
        const int id = req.Protocolo.trimmed().toInt(&ok);
        if (!ok) {
            resp.AddErro(L("O protocolo \"%1\" do lote %2 não é o número de uma nota da API de integração.")
                             .arg(req.Protocolo)
                             .arg(req.NumeroLoteRPS));
            return resp;
        }
        const TnWSConsultadorNotaResponse c = ConsultarNota(id, FRespSinc.ConsumerId, FRespSinc.Token, req.PastaLogs);
        Avancar(req.Progresso);
        if (!c.Sucesso) {
            resp.AddErro(c.Erro);
            return resp;
        }
        if (!c.NumeroNfse.trimmed().isEmpty()) {
            TnNfseResumo n;
            n.NfseNumero = c.NumeroNfse;
            n.SerieNS = c.SerieNfse;
            n.NumeroNS = c.NumeroRps;
            n.DataEmissao = c.DataEmissao;
            n.CodigoVerif = c.ChaveVerificacao;
            resp.NfseGeradas << n;
        }
        const TnRespostaJson j(c.Json);
        const QString situacao = j.Valor(L("data/nota_situacao"));
        if (situacao == L("REJEITADO") || situacao == L("ERRO DE PROCESSAMENTO")) {
            const QString obs = j.Valor(L("data/nfs_status/0/observacao_status"));
            resp.Status = obs.isEmpty() ? situacao : situacao + u' ' + obs;
        } else {
            resp.Status = situacao;
        }
        const QString xml = j.Valor(L("data/nota_xml")), chave = j.Valor(L("data/nota_key"));
        resp.XML = !xml.isEmpty() && !chave.isEmpty() ? L("Xml: ") + xml + u'\r' + L("Danfe: ") + chave : c.Json;
    } catch (const EnException &e) {
        resp.AddErro(Falha(e.Message()));
    }
    return resp;
}

TnCanceladorNfseResponse TnCanceladorNfseVHSys::Exec(const TnCanceladorNfseRequest &req)
{
    TnCanceladorNfseResponse resp;
    resp.Init();
    try {
        if (!FSincronizou) {
            FRespSinc = SincronizarEmpresa(req.CodigoEscrit, req.PastaLogs);
            if (!FRespSinc.Sucesso) {
                resp.Sucesso = false;
                resp.AddErro(FRespSinc.Erro);
                return resp;
            }
        }
        FSincronizou = true;
        const int id = nDMSQLDataSet::PegarValorCampo(
                           L("LOTERPSAPITERCEIROS"), L("ID"), L("CODIGOESCRIT = ? and SERIENS = ? and NUMERONS = ?"),
                           {req.CodigoEscrit, req.NfseResumo.SerieNS.trimmed(), req.NfseResumo.NumeroNS})
                           .toInt();
        if (id == 0) {
            resp.Sucesso = false;
            resp.AddErro(L("O RPS %1 série %2 não tem o identificador da nota na API de integração.")
                             .arg(req.NfseResumo.NumeroNS)
                             .arg(req.NfseResumo.SerieNS.trimmed()));
            return resp;
        }
        const TnWSCanceladorNotaResponse c = CancelarNota(id, FRespSinc.ConsumerId, FRespSinc.Token, req.PastaLogs);
        if (!c.Sucesso) {
            resp.Sucesso = false;
            resp.AddErro(c.Erro);
            return resp;
        }
        resp.Sucesso = true;
        resp.SomenteSolicitacao = true;
        resp.DataCancelamento = c.DataCancelamento;
        resp.ExtensaoArquivo = L("txt");
        resp.Conteudo = c.Json;
    } catch (const EnException &e) {
        resp.Sucesso = false;
        resp.AddErro(Falha(e.Message()));
    }
    return resp;
}

namespace
{
const TnRegistrarProvedorNfse<TnGeradorLote, TnGeradorLoteVHSys> kGerador(L("TnGeradorLoteVHSys"));
const TnRegistrarProvedorNfse<TnConsultadorNfse, TnConsultadorNfseVHSys> kConsultor(L("TnConsultadorNfseVHSys"));
const TnRegistrarProvedorNfse<TnCanceladorNfse, TnCanceladorNfseVHSys> kCancelador(L("TnCanceladorNfseVHSys"));
} // namespace
