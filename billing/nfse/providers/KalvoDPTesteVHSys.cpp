// The integrator client's diagnostic process.
#include "billing/nfse/providers/KalvoDPTesteVHSys.h"

#include "billing/nfse/providers/KalvoNfseVHSys.h"
#include "framework/core/Action.h"
#include "framework/core/Dialogs.h"
#include "framework/core/Literal.h"
#include "framework/core/Registry.h"
#include "framework/core/Settings.h"
#include "framework/nfse/CfgNfse.h"

#include <QFileInfo>

using Ndialogs::nShowMessage;

namespace
{
QString Valor(const char *nome)
{
    return TnSettings::Instance().Value(L("nfse/vhsysTeste/") + L(nome)).toString();
}

QString Segredo(const char *nome)
{
    return TnSettings::Instance().Secret(L("nfse/vhsysTeste/") + L(nome));
}
} // namespace

void TKalvoDPTesteVHSys::GerarPrincAction(TnActionList &list, int host)
{
    if (!QFileInfo::exists(L("habilitar.vhsys")) || !nRamoAtende({7}, host))
        return;
    TnAction *a = nNovaActionClasse(list, L("TKalvoDPTesteVHSys"), L("01 Utilitários"), L("template"), 1000);
    a->SetImageIndex(173);
    a->SetVerificaSelecao(TnDMPowerParam::PegarVerificaSelecao());
}

void TKalvoDPTesteVHSys::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    npqPowerParam().SetCaption(L("Agenda Tributária"));
    npqPowerParam().Add({.Alias = L("pTipoTeste"),
                         .Caption = L("tipo teste"),
                         .CtrlType = ntcComboBox,
                         .CtrlNameValues = L("login=1;certificado=2; empresa=3;base64=4;municipio=5;dll=10"),
                         .Position = 0});
}

void TKalvoDPTesteVHSys::Executar()
{
    TnDMPowerParam::Executar();
    using namespace nVHSys;
    const int teste = Param(L("pTipoTeste")).GetAsIntegerDef(0);
    // 10, the check of a library beside the program, is not offered: this installation loads no code it did not
    // build.
    if (teste == 1) {
        const TnWSLoginResponse r = Login(Valor("login"), Segredo("senha"), Segredo("secretKey"));
        nShowMessage(r.Sucesso ? L("sim  ") : L("nao: ") + r.Erro);
    } else if (teste == 2) {
        TnWSCadastroCertificadoRequest c;
        c.Base64 = Segredo("certificadoBase64");
        c.Senha = Segredo("senhaCertificado");
        c.SecretKey = Segredo("secretKey");
        c.ConsumerId = Valor("consumerId");
        c.Authorization = Segredo("token2");
        const TnWSCadastroCertificadoResponse r = CadastrarCertificado(c);
        nShowMessage(r.Sucesso ? L("Sim") : r.Erro);
    } else if (teste == 3) {
        nShowMessage(L("Não"));
    } else if (teste == 4) {
        const std::unique_ptr<TCfgNfse> cfg = PegarCfgNfsePorEscrit(1);
        TnWSCadastroCertificadoRequest c;
        c.Base64 = QString::fromLatin1(cfg->CertConteudo.toBase64());
        c.Senha = cfg->CertSenha;
        c.SecretKey = Segredo("secretKey");
        c.ConsumerId = Valor("consumerId");
        c.Authorization = Segredo("token1");
        const TnWSCadastroCertificadoResponse r = CadastrarCertificado(c);
        nShowMessage((r.Sucesso ? L("true") : L("false")) + L("\r\n") + r.Erro);
        nShowMessage(L("Senha do certificado: %1\r\nConteúdo do certificado: %2")
                         .arg(cfg->CertSenha.isEmpty() ? L("não informada") : L("informada"),
                              cfg->CertConteudo.isEmpty() ? L("não informado") : L("informado")));
    } else if (teste == 5) {
        const TnMunicipioResponse r = TnWSConsultadorMunicipio().GetId(L("4313300"), Segredo("token1"));
        if (r.Sucesso)
            nShowMessage(r.ID);
    }
}

KALVO_REGISTER_CLASS(TKalvoDPTesteVHSys);
