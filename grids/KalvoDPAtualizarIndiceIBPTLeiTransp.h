// Import of the IBPT tax-transparency tables (one CSV file per state) into the service and rate tables of the
// tax-transparency law, in one transaction.
#pragma once

#include "framework/data/BlockCommand.h"
#include "framework/modules/PowerParam.h"

#include <QDate>
#include <QHash>
#include <QStringList>
#include <memory>

class TnActionList;

enum TnTipoLocal { loArquivoUnico = 0, loVariosArquivos = 1 };
enum TnProcessamento { poNaoImportados = 0, poAtualizarQdoExiste = 1 };

// Reads every chosen file first (the database is only read), queueing the statements, then runs the queue. Any
// problem in a file (a row that does not parse, a number or date that does not read) stops the run naming the file
// and the line, and nothing is written.
class TKalvoDPAtualizarIndiceIBPTLeiTransp : public TnDMPowerParam
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);

    QString GetFormClass() const override;
    void DataModuleCreate() override;
    void DepoisConfigurar(QObject *form) override;
    // The file or folder field is required by the place chosen, however the value was set.
    void ValidarDado() override;
    void Executar() override;

    // Statements queued by the last run (each new service, new rate and updated rate).
    int CountReg() const { return FCountReg; }

    // The address of the IBPT's step-by-step page (setting "ibpt/urlInstrucoes").
    static QString UrlInstrucoes();

  private:
    struct TnAliquotaGuardada {
        int seq = 0;
    };

    void npqPowerParamParamChange(TnpqParamItem &item);
    void LerParametros();
    void MontarListaArquivos();
    void ImportarArquivosIBPT();
    void ImportarArquivo(const QString &arquivo);
    void AbrirAliquotasUF();
    void ProcessarLinhaIBPT(const QStringList &linha, const QString &arquivo, int numeroLinha);
    void ListarServicosDuplicados();
    void GravarComandos();

    TnTipoLocal FTipoLocal = loArquivoUnico;
    TnProcessamento FProcessamento = poNaoImportados;
    QStringList FListaArquivo;
    QString FSiglaEstado;
    QDate FDataInicial;
    QDate FDataFinal;
    int FCountReg = 0;
    std::unique_ptr<TBlockCommand> FBlockCommand;
    // Known services: code -> lower-cased, trimmed description (also those queued in this run).
    QHash<int, QString> FServicos;
    // Duplicate candidates, in order: lower-cased, trimmed descriptions.
    QStringList FServicoDuplicado;
    // Rates stored for the current file's state and period: code -> sequence.
    QHash<int, int> FAliquotaUF;
};
