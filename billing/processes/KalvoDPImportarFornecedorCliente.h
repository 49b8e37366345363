// "Importar Fornecedores/Clientes": makes finance persons, with their default address and telephone and e-mail
// contacts, of the chosen persons of the suite's person register that have none yet. Each person is written in
// its own transaction; a failing person is rolled back and listed, and the run goes on.
#pragma once

#include "framework/modules/PowerParam.h"

#include <QStringList>

class TnActionList;

class TKalvoDPImportarFornecedorCliente : public TnDMPowerParam
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);

    void DataModuleCreate() override;
    void Executar() override;

    // A street or street type as stored: trimmed, one final ",", "." or ":" dropped.
    static QString Limpar(const QString &texto);
    QString TextoConclusao(const TnResultadoExecucao &r) const override;

  private:
    int FJaGravados = 0; // persons asked for that an earlier run imported
    int FCountImportacao = 0;
    QStringList FListaErro;
};
