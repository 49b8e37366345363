// Documents attached to a client's service contract (entity and browse).
#pragma once

#include "framework/modules/DMClientDataSet.h"

// The class's actions for `host`, outside user-rights control (the segment entity keeps it).
int KalvoGerarActionsSemDireito(TnActionList &list, int host, const QString &className, const TnDefAdic &defAdic,
                                const QString &verificaSelecao);

#define KALVO_ACOES_SEM_DIREITO(T)                                                                                    \
    static void GerarPrincAction(TnActionList &list, int host)                                                        \
    {                                                                                                                  \
        KalvoGerarActionsSemDireito(list, host, nNomeClasseRegistrada(typeid(T)), T::Recurso().DefAdic,               \
                                    T::PegarVerificaSelecao());                                                        \
    }

class TKalvoDMServicoContratoDoc : public TnDM<TKalvoDMServicoContratoDoc>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    KALVO_ACOES_SEM_DIREITO(TKalvoDMServicoContratoDoc)
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;CODIGOCLIENTE;SEQDOC"); }
};

class TKalvoDCServicoContratoDoc : public TnDM<TKalvoDCServicoContratoDoc>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    KALVO_ACOES_SEM_DIREITO(TKalvoDCServicoContratoDoc)
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;CODIGOCLIENTE;SEQDOC"); }
};
