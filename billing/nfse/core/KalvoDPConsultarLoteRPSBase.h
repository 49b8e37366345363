// "Consultar Lote de RPS": one or several sent lots of an office, each consulted by the consultation of the
// office's NFS-e system; the consultation's own failures become error lines and the next lot is still consulted.
// The RPS generators start it by name right after a lot was accepted.
#pragma once

#include "framework/modules/PowerParam.h"

#include <QList>
#include <QPointer>

class TnActionList;

class TKalvoDPConsultarLoteRPSBase : public TnDMPowerParam
{
    Q_OBJECT
    Q_PROPERTY(QString Certificado READ Certificado WRITE SetCertificado)
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void DataModuleCreate() override;
    void DepoisConfigurar(QObject *form) override;
    void Executar() override;

    void ConsultarLote(int numeroLote);
    // The office's lots with a protocol row within the lot text ("7", "5-9;12"), ascending.
    QList<int> PegarLotesConsulta();
    void ConfigurarCamposPorSistema();
    bool IntegraNfseApiTerceiros();

    QString Certificado() const { return FCertificado; }
    void SetCertificado(const QString &c) { FCertificado = c; }
    void SetProcessoUser(TnDMPowerParam *p) { FProcessoUser = p; }

  private:
    QString FCertificado;
    QPointer<TnDMPowerParam> FProcessoUser;
    QPointer<QObject> FForm;
};
