// The transaction editor's lookup list: the registers its grids and dialogs read over and over (chart of
// accounts, currencies and quotes, cost centres, their splits and restrictions, the office's financial
// configuration, the titles a payment or receipt may settle), read once and kept while an editor is open. The
// registers' modules tell it of their posts and deletes through their subjects; it then reads that lookup again.
#pragma once

#include "framework/core/Decimal.h"
#include "framework/finance/SujeitoObservado.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

struct TnContaCds {
    int CodigoConta = 0;
    QString ClassifConta;
    QString DescrConta;
    int TipoConta = 0; // 1 synthetic, 2 analytic
    int ModalidadeConta = 0;
    int CodigoMoeda = 0;
    QString NomeMoeda;
};

struct TnCentroCustoCds {
    qint64 CodigoCentroCusto = 0;
    int TipoCentroCusto = 0; // 1 synthetic, 2 analytic
    QString ClassifCentroCusto;
    QString DescrCentroCusto;
};

struct TnContaCustoCds {
    qint64 CodigoCentroCusto = 0;
    Decimal PercentualCC;
};

class TListaCds : public TnObservador
{
  public:
    // The instance of this process; the transaction editor makes it in its set-up and destroys it on close.
    static TListaCds &GetInstance();
    static bool ExisteObjeto();
    static void Destruir();

    TListaCds();
    ~TListaCds() override;

    // Forgets every lookup: each is read again on its next use.
    void Clear();

    // Chart of accounts by code (with the name of a currency account's currency). An account not held is looked
    // for once more in the register (another clerk may have added it).
    void CarregarCdsConta();
    const TnContaCds *PegarConta(int codigoConta);
    // Whether lines of the account are apportioned: the account or an account above it is in FPRCONTARATEIOAUTOR.
    void CarregarCdsContaRateioAut();
    bool TemRateioAutorizado(int codigoConta);

    // Currencies and quotes. A quote not held is read again once (quotes are typed while the editor is open).
    void CarregarCdsCotacao();
    // The quote of `moeda` on exactly `data` (1 for the Real, 0); none when the register has none above 0.
    std::optional<Decimal> PegarCotacao(int moeda, const QDate &data);
    // The currency's name (its code as text when unknown).
    QString PegarNomeMoeda(int moeda);

    // Cost centres by code, the fixed split of each account and the cost centres allowed per account.
    void CarregarCdsCentroCusto();
    const TnCentroCustoCds *PegarCentroCusto(qint64 codigo);
    void CarregarCdsContaCusto();
    const QList<TnContaCustoCds> &PegarContaCusto(int codigoConta);
    void CarregarCdsContaRateioRest();
    // The account's own restrictions or, without any, those of its nearest ancestor that has some; a synthetic
    // cost centre allows every cost centre below it. Empty: every cost centre is allowed.
    QList<qint64> CentrosCustoPermitidos(int codigoConta);

    // The office's financial configuration row (column names in upper case); none when the office has none.
    void CarregarCdsCfgFinanceiro(int codigoEscrit);
    const QHash<QString, QVariant> *PegarCfgFinanceiro(int codigoEscrit);
    // A column of it (null when the office or the column has none).
    QVariant CfgFinanceiro(int codigoEscrit, const QString &coluna);

    // The titles of a purpose (1 receivables, 2 payables) the titles dialog lists: the rows of its select, kept
    // while the same select with the same values is asked for (`recarregar` reads them again). Posts and deletes
    // of that office's instalments of the purpose read the kept rows again.
    const QList<QVariantList> &CarregarCdsTitulos(int codigoEscrit, int finalidade, const QString &select,
                                                  const QVariantList &params, bool recarregar);
    // Told after the kept titles were read again because an instalment changed (a titles dialog open on them
    // shows them again); `dono` names the listener for DeixarTitulos.
    void OuvirTitulos(const void *dono, std::function<void()> aviso);
    void DeixarTitulos(const void *dono);

    void Atualizar(const TnSujeitoObservado &sujeito) override;

  private:
    void LerTitulos();

    std::optional<QHash<int, TnContaCds>> FContas;
    std::optional<QList<QString>> FClassifRateioAut;
    std::optional<QHash<qint64, TnCentroCustoCds>> FCentros;
    std::optional<QHash<int, QList<TnContaCustoCds>>> FContaCusto;
    // Restrictions by account: the cost centres, with their kind and classification.
    std::optional<QHash<int, QList<TnCentroCustoCds>>> FRestricoes;
    std::optional<QHash<QPair<int, QDate>, Decimal>> FCotacoes;
    QHash<int, QString> FMoedas;
    // Offices read: their row, or none when the office has no configuration.
    QHash<int, std::optional<QHash<QString, QVariant>>> FCfg;

    struct Titulos {
        int CodigoEscrit = 0;
        int Finalidade = 0;
        QString Select;
        QVariantList Params;
        QList<QVariantList> Linhas;
    };
    std::optional<Titulos> FTitulos;
    QList<QPair<const void *, std::function<void()>>> FOuvintesTitulos;
};

// After a post or delete of a register that feeds the editor's lookups: the register's subject (one per process,
// made on first use) gets the editor's list attached when one exists and none is attached yet, then tells its
// observers. `preparar` gives the subject the office (and purpose) of the change first. Without an open editor
// no list is made and nobody is told.
template <class TSujeito, class TPreparar> void nFprNotificarListaCds(TPreparar preparar)
{
    static TSujeito sujeito;
    preparar(sujeito);
    if (!sujeito.TemObservador() && TListaCds::ExisteObjeto())
        sujeito.Attach(&TListaCds::GetInstance());
    sujeito.Notify();
}

template <class TSujeito> void nFprNotificarListaCds()
{
    nFprNotificarListaCds<TSujeito>([](TSujeito &) {});
}

// Payable (finalidade 2) or receivable (1) instalments of an office changed.
inline void nFprNotificarTitulosListaCds(int codigoEscrit, int finalidade)
{
    nFprNotificarListaCds<TnSujeitoContaRecPag>([&](TnSujeitoContaRecPag &s) {
        s.CodigoEscrit = codigoEscrit;
        s.FinalidadeAcerto = finalidade;
    });
}

// An account and a cost centre as the editor's list holds them when one exists, else as the register has them.
std::optional<TnContaCds> nFprPegarConta(int codigoConta);
std::optional<TnCentroCustoCds> nFprPegarCentroCusto(qint64 codigo);
// A column of the office's financial configuration, the same way (null when the office or column has none).
QVariant nFprCfgFinanceiro(int codigoEscrit, const QString &coluna);
