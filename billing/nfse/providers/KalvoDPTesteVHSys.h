// A developer's check of single operations of the integrator client of NFS-e system 156, outside any billing run;
// each outcome is shown in a message. Its menu action ("01 Utilitários" / "template") exists only in the finance
// program and only while the file "habilitar.vhsys" is in the current folder. It writes nothing to the database.
// Test settings (never in the code): "nfse/vhsysTeste/login" and "nfse/vhsysTeste/consumerId"; secrets
// "nfse/vhsysTeste/senha", "nfse/vhsysTeste/secretKey", "nfse/vhsysTeste/token1", "nfse/vhsysTeste/token2",
// "nfse/vhsysTeste/certificadoBase64", "nfse/vhsysTeste/senhaCertificado".
#pragma once

#include "framework/modules/PowerParam.h"

class TnActionList;

class TKalvoDPTesteVHSys : public TnDMPowerParam
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void DataModuleCreate() override;
    void Executar() override;
};
