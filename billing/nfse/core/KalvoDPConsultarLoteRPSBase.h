// "Consultar Lote de RPS": one or several sent lots of an office, each consulted by the consultation of the
// office's NFS-e system; the consultation's own failures become error lines and the next lot is still consulted.
// The RPS generators start it by name right after a lot was accepted.
#pragma once

#include "billing/nfse/core/KalvoDPConsultarLoteRPS.h"
#include "framework/modules/PowerParam.h"

#include <QList>
#include <QPointer>
#include <memory>

class TnActionList;

class TKalvoDPConsultarLoteRPSBase : public TnDMPowerParam, public TnApuracaoConsultaLote
{
    Q_OBJECT
    Q_PROPERTY(QString Certificado READ Certificado WRITE SetCertificado)
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void DataModuleCreate() override;
    void DepoisConfigurar(QObject *form) override;
    void Executar() override;
    QString TextoConclusao(const TnResultadoExecucao &r) const override;

    void ConsultarLote(int numeroLote);
    // A lot reserved for a send that never ended (the program stopped while sending) has no protocol to consult: the
    // clerk is told what to check with the city and, in the window, may release the reservation so the number and
    // the invoices can be sent again. Where the city answers for each RPS, its RPS are consulted one by one first:
    // NFS-e found are stored and the lot recorded as sent; only a lot the city has none of may be released. True
    // when the lot was such a reservation.
    bool TratarReservaSemProtocolo(int numeroLote);
    // A reservation younger than this may still be a send under way (another user's): it is never released.
    static constexpr int kMinutosEnvioEmAndamento = 10;
    // The office's lots with a protocol row within the lot text ("7", "5-9;12"), ascending.
    QList<int> PegarLotesConsulta();
    void ConfigurarCamposPorSistema();
    bool IntegraNfseApiTerceiros();
    // On a change of office: for an office issuing through an integrator, clears a single lot number it has no
    // integrator lot of.
    void AjustarLotePorEscritorio();

    QString Certificado() const { return FCertificado; }
    void SetCertificado(const QString &c) { FCertificado = c; }
    void SetProcessoUser(TnDMPowerParam *p) { FProcessoUser = p; }

  private:
    // The consultation of the office's system when it asks for each RPS of a lot on its own; null otherwise.
    std::unique_ptr<TnDMPowerParam> CriarConsultaCadaRps();
    void ConsultarReservaPorRps(TnDMPowerParam &c, int numeroLote, const QString &desde, const QString &serie,
                                int inicio, int fim);
    // In the window, asks whether the city did not receive the lot and then releases its reservation.
    void OferecerLiberarReserva(int numeroLote);
    // The lot consultation `c` set up from this panel for one lot.
    void PrepararConsulta(TnDMPowerParam &c, int numeroLote);

    QString FCertificado;
    QPointer<TnDMPowerParam> FProcessoUser;
    QPointer<QObject> FForm;
};
