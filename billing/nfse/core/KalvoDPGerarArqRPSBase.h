// "Gerar RPS NFSe": the lot request of an office's invoice range, checked and handed to the generator of the
// office's NFS-e system.
#pragma once

#include "framework/contracts/SimplesNacionalNfse.h"
#include "framework/modules/PowerParam.h"

class TnActionList;

class TKalvoDPGerarArqRPSBase : public TnDMPowerParam
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void DataModuleCreate() override;
    void DepoisConfigurar(QObject *form) override;
    void Refresh() override;
    void Executar() override;

    // Proposes the office's next lot (NUMEROLOTE + 1; 1 when none; empty without a configuration row).
    void SetarSeqLote();
    // False when the office already has a protocol row of that lot.
    static bool VerificarDisponibilidadeNumeroLoteRPS(int codigoEscrit, int numeroLoteRPS);

  private:
    bool EhSistemaComEnvioOpcional();
    // "Enviar Lote Automaticamente" offered (and "Sim" when it first shows for system 11) for the panel's office.
    void MostrarEnvioOpcional();
    int EscritorioDoPainel();
    bool PegarIgnorarEnvio();
    void HabilitarIdUnicoNfse();
    void CarregarDadosSimplesNacional();
    bool ValidarDataInicioAtividade();
    void AtualizarIdUnicoNfse(int valor);
    void CopiarParametros(TnDMPowerParam &gerador);

    QPointer<QObject> FForm; // the window of the panel, for the generator's progress frames
    bool FIncluirDadosSimplesNacional = false;
    TnEscritorioSimplesNacionalDados FDadosSimplesNacional;
};
