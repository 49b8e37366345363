// The process "Integrar Duplicatas Pagar / Receber": payables, receivables, payments and receipts of one office and
// period written into the fiscal module's trade bills (origin 3) and their settlements.
#pragma once

#include "framework/core/Decimal.h"
#include "framework/data/BlockCommand.h"
#include "framework/modules/PowerParam.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QVector>
#include <memory>

class TnActionList;

struct TnInsDuplicata {
    int CODIGOEMPRESA = 0, CODIGOPESSOA = 0, CODIGOESTAB = 0;
    QString INDTITULO = QStringLiteral("00");
    QDate DATALCTOFIS;
    QString NUMERODUPLICATA, NUMEROPARCELA;
    QDate DATAVENCIMENTO;
    Decimal VALORPARCELA;
};
struct TnInsDuplicataEnt : TnInsDuplicata {
    qint64 CHAVELCTOFISENT = 0;
};
struct TnInsDuplicataSai : TnInsDuplicata {
    QString CHAVELCTOFISSAI;
    Decimal VALORBRUTO;
    QString NFSENUMERO;
};

struct TnInsDuplicataPgto {
    int CODIGOEMPRESA = 0, CODIGOESTAB = 0;
    QDate DATALCTOFIS;
    QString NUMEROPARCELA;
    int SEQ = 0;
    QDate DATAPGTO;
    Decimal VALORTARIFA, VALORPAGO, VALORJUROS, VALORMULTA, VALORDESCONTO;
};
struct TnInsDuplicataEntPgto : TnInsDuplicataPgto {
    int CODIGOPESSOA = 0;
    int CHAVEDUPLICATAENT = 0;
    QString NUMERODUPLICATAENT;
};
struct TnInsDuplicataSaiPgto : TnInsDuplicataPgto {
    Decimal VALORPARCELA, VALORBRUTO;
    int CHAVEDUPLICATASAI = 0;
    QString NUMERODUPLICATASAI, CHAVELCTOFISSAI;
};

namespace KalvoDuplicatas
{
// Parcel code of parcel n: letters when the company's FORMADUPLICATAPARCELA is 2 ("A", ..., "Z", "AA"...), else
// the number with at least two digits.
QString CodigoParcela(int parcela, int formaParcela);
// Area code and number of a telephone text.
QString DDDTelefone(const QString &fone);
QString NumeroTelefone(const QString &fone);
// The document number right-aligned in 25 characters.
QString NumeroDuplicata(const QString &numero);
} // namespace KalvoDuplicatas

class TKalvoDpIntegrarDuplicatas : public TnDMPowerParam
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void DataModuleCreate() override;
    void Executar() override;
    QString TextoConclusao(const TnResultadoExecucao &r) const override;

  private:
    struct TnParte {
        int CodigoPessoaFin = 0;
        QString InscFederal, SiglaEstado;
        int CodigoPessoa = 0;
    };
    struct TnParcelaEnt {
        int Chave = 0;
        QString Parcela;
    };

    bool Tipo(const char *k) const;
    // Resolves the fiscal person of every party; false when a party has no default address (the run stops).
    bool ResolverPessoas(QVector<TnParte> &partes, bool receber);
    int PessoaFiscal(const TnParte &p);
    int CriarPessoa(int codigoPessoaFin);
    qint64 ChaveEntrada(int empresa, int estab, const QString &serie, qint64 numero, int pessoa, const QDate &d) const;

    void ContasPagar();
    void ContasReceber();
    void Pagamentos();
    void Recebimentos();

    void CarregarEntradas();
    void CarregarParcelasEntrada();
    // Each takes out of the list the rows whose bill (settlement) was typed in the fiscal module and answers how
    // many it took out.
    int ChecarManualEnt(QVector<TnInsDuplicataEnt> &lista, const QString &rotulo);
    int ChecarManualSai(QVector<TnInsDuplicataSai> &lista, const QString &rotulo);
    int ChecarManualEntPgto(QVector<TnInsDuplicataEntPgto> &lista, const QString &rotulo);
    int ChecarManualSaiPgto(QVector<TnInsDuplicataSaiPgto> &lista, const QString &rotulo);
    // Counts what a kind wrote once its batch is written: the rows integrated, and the rows found typed in the
    // fiscal module, which are there already.
    void Gravados(int integrados, int manuais);
    void ComandosEnt(const TnInsDuplicataEnt &d);
    void ComandosEntPgto(const TnInsDuplicataEntPgto &p);
    void ExecutarBloco(const QString &rotulo);

    int FCodigoEscrit = 0, FCodigoEmpresa = 0, FCodigoEstab = 0;
    QDate FDataInicial, FDataFinal, FFimMes;
    QString FTipoMovimento;
    QDateTime FAgora;
    bool FParar = false;
    int FJaGravados = 0; // rows whose bill the fiscal module already holds, typed there
    // Person cache: by finance person and by federal registration.
    QHash<int, int> FPessoaPorFin;
    QHash<QString, int> FPessoaPorInsc;
    struct TnLcto {
        int Empresa, Estab;
        QString Serie;
        qint64 Numero;
        int Pessoa;
        QDate Data;
        QString Chave;
    };
    QVector<TnLcto> FLctoFisEnt, FLctoFisSai;
    // Incoming-bill parcels: (company, establishment, person, number, parcel) -> key and stored parcel code.
    QHash<QString, TnParcelaEnt> FParcelasEnt;
    std::unique_ptr<TBlockCommand> FBlocoComandoSQL;
    QSet<QString> FBillsNoBloco; // incoming bills written by the batch being built
};
