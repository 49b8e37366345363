// The token-protected REST service of system 108.
#include "billing/nfse/cities_own/KalvoRestSoftplan.h"

#include "billing/nfse/core/KalvoWsdlGenerico.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/core/Settings.h"
#include "framework/net/Http.h"
#include "framework/net/Rest.h"
#include "framework/nfse/CfgNfse.h"
#include "framework/nfse/LogTroca.h"

#include <QRegularExpression>

namespace
{
TnWsdlServicoParams ComSegredos(TnWsdlServicoParams p, const QString &senha)
{
    p.MostrarExceptionPadrao = false;
    if (!senha.isEmpty())
        p.Segredos << senha << Nutil::GetMD5(senha).toUpper() << Nutil::GetMD5(senha).toLower();
    return p;
}
} // namespace

TRestServicoSoftplan::TRestServicoSoftplan(TnWsdlServicoParams params, QString login, QString senha, QString urlToken)
    : TWsdlServico(ComSegredos(std::move(params), senha)), FLogin(std::move(login)), FSenha(std::move(senha)),
      FUrlToken(std::move(urlToken))
{
}

QString TRestServicoSoftplan::ClientId()
{
    return TnSettings::Instance().Value(L("nfse/softplanClientId"), L("varnesk-sistemas-client")).toString();
}

QString TRestServicoSoftplan::ClientSecret()
{
    return TnSettings::Instance().Secret(L("nfse/softplanClientSecret"));
}

QString TRestServicoSoftplan::PegarSenhaMD5() const
{
    return Nutil::GetMD5(FSenha).toUpper();
}

QString TRestServicoSoftplan::PegarTokenAutenticacao() const
{
    // The token is asked for with the office's municipal login and the installation's client secret: without them
    // nothing is sent.
    if (FLogin.trimmed().isEmpty() || FSenha.isEmpty())
        throw EnException(L("O login e a senha da prefeitura de Florianópolis (sistema 108) devem estar preenchidos na "
                            "configuração de NFS-e do escritório. Nada foi enviado."));
    if (ClientSecret().isEmpty())
        throw EnException(L("O segredo de cliente do serviço de NFS-e de Florianópolis (sistema 108) não está "
                            "configurado nesta instalação. Nada foi enviado."));
    TnOAuth2Senha t;
    t.UrlToken = FUrlToken;
    t.ClientId = ClientId();
    t.ClientSecret = ClientSecret();
    t.Usuario = FLogin;
    t.Senha = PegarSenhaMD5();
    t.Homologacao = FParams.Homologacao;
    QString token = nRest::ObterTokenOAuth2Senha(t);
    return token.remove(u'"');
}

QString TRestServicoSoftplan::Chamar(const QString &xml)
{
    const QString token = PegarTokenAutenticacao();
    TnApiRequest r;
    r.Metodo = L("POST");
    r.Url = Url();
    r.TipoCorpo = TnApiRequest::ComCorpo;
    r.Corpo = xml.toUtf8();
    r.ContentType = L("application/xml");
    r.AddHeader(L("Authorization"), L("Bearer ") + token);
    r.Homologacao = FParams.Homologacao;
    r.TimeoutSegundos = nWsNfse::TimeoutSegundos();
    r.Segredos = FParams.Segredos << token << ClientSecret();
    const TnApiResponse a = nRest::Executar(r);
    // 400 carries the service's error document: it is the answer.
    if (a.Status != 400 && (a.Status < 200 || a.Status >= 300))
        throw EnHttp(L("O serviço respondeu com o erro HTTP %1.").arg(a.Status), a.Status, a.Texto.toUtf8());
    return LimparRetorno(a.Texto);
}

QString TRestServicoSoftplan::LimparRetorno(const QString &texto)
{
    QString t = texto;
    t.remove(L("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"), Qt::CaseInsensitive);
    t.remove(u'\n');
    return t;
}

QString ValidarAEDFSoftplan(const QString &aedf, const TCfgNfse &cfg)
{
    QString v = aedf.trimmed();
    if (v.isEmpty())
        v = cfg.ExtrairURLDaCfgNfse(L("AEDF")).trimmed();
    if (cfg.Homologacao() && !v.isEmpty())
        v.chop(1);
    if (v.size() < 6 || v.size() > 7)
        throw EnException(L("O valor do campo \"AEDF\" da configuração de NFSe associada a Florianópolis-SC deve ter "
                            "6 ou 7 caracteres."));
    return v;
}
