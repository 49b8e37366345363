// Gives a finance person a new code (and, when the person is an office, the office too).
#pragma once

#include "framework/modules/PowerParam.h"

#include <memory>

class TnActionList;
class TnTrocarCodigoPessoaFinanceiro;

class TKalvoDPTrocarCliente : public TnDMPowerParam
{
    Q_OBJECT
  public:
    TKalvoDPTrocarCliente();
    ~TKalvoDPTrocarCliente() override;

    static void GerarPrincAction(TnActionList &list, int host);
    void DataModuleCreate() override;
    void Executar() override;

    // Whether the run asks "Confirma Troca de Código?" (true after creation).
    Q_INVOKABLE void SetExibeMsg(bool v) { FExibeMsg = v; }
    bool ExibeMsg() const { return FExibeMsg; }
    // The renumbering object of the last run (null before the first).
    const TnTrocarCodigoPessoaFinanceiro *TrocarCodigo() const { return FTrocarCodigo.get(); }
    // What the last renumbering changed, and how many runs the renumbering object made.
    Q_INVOKABLE QStringList Exportar() const;
    Q_INVOKABLE int Execucoes() const;

  private:
    void PrepararEscritorio(int origem, int destino);

    bool FExibeMsg = true;
    std::unique_ptr<TnTrocarCodigoPessoaFinanceiro> FTrocarCodigo;
};
