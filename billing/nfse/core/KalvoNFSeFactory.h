// The NFS-e factory: an office's system number turns into its lot generator, lot consultation and canceller.
//
// Classic processes are created by their registered names; the providers of the object model are plain objects
// registered below by class name and wrapped in the bridge process of their role. A system whose classes are not
// installed yet answers an EnException naming the system and the missing class, never a null that crashes later.
//   auto gerador = TnNfseFactory::CriarDPGerarLote(sistema, ignorarEnvio);   // nullptr: the system has none
#pragma once

#include "billing/nfse/core/KalvoCancelarNfseAbrasfGenerico.h"
#include "billing/nfse/core/KalvoNfseClasses.h"
#include "billing/nfse/core/KalvoProvedoresNfse.h"
#include "framework/core/Exceptions.h"
#include "framework/modules/PowerParam.h"
#include "framework/nfse/SistemaNFSe.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TnXMLDocument;

// The bridges the factory fills: processes registered as "TKalvoDPGerarArqRPSObj" and
// "TKalvoDPConsultarLoteRpsObj" implement these.
class IKalvoPonteGeracaoLote
{
  public:
    virtual ~IKalvoPonteGeracaoLote() = default;
    virtual void SetProvedores(std::unique_ptr<TnGeradorLote> gerador, std::unique_ptr<TnTransmitidorLote> transm) = 0;
};
class IKalvoPonteConsultaLote
{
  public:
    virtual ~IKalvoPonteConsultaLote() = default;
    virtual void SetConsultador(std::unique_ptr<TnConsultadorNfse> consultador) = 0;
};

// One line of the dispatch table: a classic class name, or the provider classes of a bridge ("" where none).
struct TnEntradaFabricaNfse {
    QString Gerador;               // classic generator
    QString GeradorProvedor;       // bridge: generator role
    QString TransmissorProvedor;   // bridge: transmitter role (may be empty in a bridge)
    QString GeradorSomenteArquivo; // system 11: the classic generator when only the file is wanted
    QString Consulta;
    QString ConsultaProvedor;
    QString Cancelador;
    QString CanceladorProvedor;
};

class TnNfseFactory
{
  public:
    // The table's line of a system (all empty for a system the factory does not serve).
    static TnEntradaFabricaNfse Entrada(int sistema);

    // The generator process, or nullptr when the system has none. Throws EnException naming the system when its
    // classes are not installed.
    static std::unique_ptr<TnDMPowerParam> CriarDPGerarLote(TnSistemaNFSe sistema, bool ignorarEnvio);
    // The consultation process; never nullptr (EConsultarLote instead).
    static std::unique_ptr<TnDMPowerParam> CriarDPConsulta(TnSistemaNFSe sistema);
    // The canceller, or nullptr when the system has none.
    static std::unique_ptr<TKalvoCancelarNfseAbrasfGenerico>
    PegarClasseCancelarNfse(TnSistemaNFSe sistema, int codigoEscrit, const QString &pathLog, TnXMLDocument *xmlDocAux);

    // The debug line of a generator: "Rotina geração lote rps: " and the class names joined by ", ".
    static QString LinhaLog(const QStringList &classes);
    // The last debug line written (for support and tests).
    static QString UltimaLinhaLog();
};

// While it lives, a system's classic generator is the class given instead of the table's (tests put a stand-in
// under its own name, so the real generator of that system stays registered and tested under its own).
class TnGeradorNfseSubstituido
{
  public:
    TnGeradorNfseSubstituido(int sistema, const QString &classe);
    ~TnGeradorNfseSubstituido();
    TnGeradorNfseSubstituido(const TnGeradorNfseSubstituido &) = delete;
    TnGeradorNfseSubstituido &operator=(const TnGeradorNfseSubstituido &) = delete;

  private:
    int FSistema;
};
