// The Nfse.Execute operation of system 30.
#include "billing/nfse/cities_own/KalvoWsdlSP0032.h"

#include "billing/nfse/core/KalvoWsdlGenerico.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/nfse/CfgNfse.h"

namespace
{
TnWsdlServicoParams ComSegredo(TnWsdlServicoParams p, const QString &segredo)
{
    p.MostrarExceptionPadrao = false;
    if (!segredo.isEmpty())
        p.Segredos << segredo;
    return p;
}
} // namespace

TWsdlServicoSP0032::TWsdlServicoSP0032(TnWsdlServicoParams params, const QString &login, const QString &senha)
    : TWsdlServico(ComSegredo(std::move(params), Nutil::GetMD5(senha).toLower())), FUsuario(login),
      FSenha(Nutil::GetMD5(senha).toLower()), FSenhaVazia(senha.isEmpty())
{
    if (!senha.isEmpty())
        FParams.Segredos << senha;
}

QString TWsdlServicoSP0032::Chamar(const QString &xml)
{
    if (Url().trimmed().isEmpty())
        throw EnException(L("O endereço do serviço de NFS-e do sistema 30 não está configurado."));
    // The service takes the office's municipal login with every call: without it nothing is sent.
    if (FUsuario.trimmed().isEmpty() || FSenhaVazia)
        throw EnException(L("O login e a senha da prefeitura (sistema 30) devem estar preenchidos na configuração "
                            "de NFS-e do escritório. Nada foi enviado."));
    TnOperacaoSoap op;
    op.Namespace = L(nSP0032::Namespace);
    op.Operacao = L("Nfse.Execute");
    op.Argumentos = {{L("Operacao"), QString::number(FOperacao)},
                     {L("Usuario"), FUsuario},
                     {L("Senha"), FSenha},
                     {L("Webxml"), xml}};
    op.SoapAction = L(nSP0032::SoapAction);
    return nWsNfse::ChamarOperacao(RequisicaoSoap(), op);
}

TnWsdlServicoParams ParametrosSP0032(int codigoEscrit, const QString &chave, const QString &descricao,
                                     const QString &pastaLog)
{
    const auto cfg = PegarCfgNfsePorEscrit(codigoEscrit);
    TnWsdlServicoParams p;
    p.Url = cfg->ExtrairURLDaCfgNfse(chave);
    if (p.Url.trimmed().isEmpty())
        p.Url = cfg->ExtrairURLDaCfgNfse(QStringLiteral("URLEnvio"), true);
    p.Descricao = descricao;
    p.PastaLog = pastaLog;
    p.Homologacao = cfg->Homologacao();
    p.Segredos = cfg->Segredos();
    return p;
}
