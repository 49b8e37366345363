// Identifiers that integrator services gave offices, clients and the invoices of lots (entities and browses).
#pragma once

#include "framework/modules/DMClientDataSet.h"

namespace KalvoAPITerceiros
{
// The class's action for host 7: no menu entry, outside user-rights control.
void GerarActions(TnActionList &list, int host, const QString &className, const TnDefAdic &defAdic,
                  const QString &verificaSelecao);
} // namespace KalvoAPITerceiros

#define KALVO_API_TERCEIROS_ACOES(T)                                                                                  \
    static void GerarPrincAction(TnActionList &list, int host)                                                        \
    {                                                                                                                  \
        KalvoAPITerceiros::GerarActions(list, host, nNomeClasseRegistrada(typeid(T)), T::Recurso().DefAdic,           \
                                        T::PegarVerificaSelecao());                                                    \
    }

class TKalvoDMESCRITORIOAPITERCEIROS : public TnDM<TKalvoDMESCRITORIOAPITERCEIROS>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    KALVO_API_TERCEIROS_ACOES(TKalvoDMESCRITORIOAPITERCEIROS)
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT"); }
};

class TKalvoDCESCRITORIOAPITERCEIROS : public TnDM<TKalvoDCESCRITORIOAPITERCEIROS>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    KALVO_API_TERCEIROS_ACOES(TKalvoDCESCRITORIOAPITERCEIROS)
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT"); }
};

class TKalvoDMCLIENTEAPITERCEIROS : public TnDM<TKalvoDMCLIENTEAPITERCEIROS>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    KALVO_API_TERCEIROS_ACOES(TKalvoDMCLIENTEAPITERCEIROS)
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOCLIENTE"); }
};

class TKalvoDCCLIENTEAPITERCEIROS : public TnDM<TKalvoDCCLIENTEAPITERCEIROS>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    KALVO_API_TERCEIROS_ACOES(TKalvoDCCLIENTEAPITERCEIROS)
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOCLIENTE"); }
};

class TKalvoDMLOTERPSAPITERCEIROS : public TnDM<TKalvoDMLOTERPSAPITERCEIROS>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    KALVO_API_TERCEIROS_ACOES(TKalvoDMLOTERPSAPITERCEIROS)
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;NUMEROLOTERPS;SERIENS;NUMERONS"); }
};

class TKalvoDCLOTERPSAPITERCEIROS : public TnDM<TKalvoDCLOTERPSAPITERCEIROS>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    KALVO_API_TERCEIROS_ACOES(TKalvoDCLOTERPSAPITERCEIROS)
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;NUMEROLOTERPS;SERIENS;NUMERONS"); }
};
