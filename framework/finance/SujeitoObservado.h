// Subjects and observers of the financial registers: a register that feeds the transaction editor's lookups tells
// its subject after each post and delete, and the observers attached to it (the editor's lookup list) react.
#pragma once

#include <QList>

class TnSujeitoObservado;

// What a subject tells. An observer detaches itself from every subject when it goes, and a subject that goes
// detaches its observers: neither is left holding the other.
class TnObservador
{
  public:
    TnObservador() = default;
    TnObservador(const TnObservador &) = delete;
    TnObservador &operator=(const TnObservador &) = delete;
    virtual ~TnObservador();
    virtual void Atualizar(const TnSujeitoObservado &sujeito) = 0;

  private:
    friend class TnSujeitoObservado;
    QList<TnSujeitoObservado *> FSujeitos;
};

// What changed: the register behind the subject.
enum class TnTipoSujeito {
    Conta,           // chart of accounts (FPRCONTA)
    CentroCusto,     // cost centres (FPRCENTROCUSTO)
    ContaCusto,      // fixed split of an account over cost centres (FPRCONTACUSTO)
    ContaRateioAut,  // accounts whose lines are apportioned (FPRCONTARATEIOAUTOR)
    ContaRateioRest, // cost centres allowed per account (FPRCONTARATEIORESTR)
    CfgFinanceiro,   // an office's financial configuration (FPRCFGFINANCEIRO)
    ContaRecPag      // payable or receivable instalments of an office
};

class TnSujeitoObservado
{
  public:
    explicit TnSujeitoObservado(TnTipoSujeito tipo) : FTipo(tipo) {}
    TnSujeitoObservado(const TnSujeitoObservado &) = delete;
    TnSujeitoObservado &operator=(const TnSujeitoObservado &) = delete;
    virtual ~TnSujeitoObservado();

    TnTipoSujeito Tipo() const { return FTipo; }
    // The office the change belongs to (0: any office).
    int CodigoEscrit = 0;

    // An observer is attached once however often it is given.
    void Attach(TnObservador *observador);
    void Detach(TnObservador *observador);
    void DetachAll();
    bool TemObservador() const { return !FObservadores.isEmpty(); }
    bool Observa(const TnObservador *observador) const;
    // Tells every attached observer (one that detaches meanwhile is not told).
    void Notify();

  private:
    TnTipoSujeito FTipo;
    QList<TnObservador *> FObservadores;
};

class TnSujeitoConta : public TnSujeitoObservado
{
  public:
    TnSujeitoConta() : TnSujeitoObservado(TnTipoSujeito::Conta) {}
};

class TnSujeitoCentroCusto : public TnSujeitoObservado
{
  public:
    TnSujeitoCentroCusto() : TnSujeitoObservado(TnTipoSujeito::CentroCusto) {}
};

class TnSujeitoContaCusto : public TnSujeitoObservado
{
  public:
    TnSujeitoContaCusto() : TnSujeitoObservado(TnTipoSujeito::ContaCusto) {}
};

class TnSujeitoContaRateioAut : public TnSujeitoObservado
{
  public:
    TnSujeitoContaRateioAut() : TnSujeitoObservado(TnTipoSujeito::ContaRateioAut) {}
};

class TnSujeitoContaRateioRest : public TnSujeitoObservado
{
  public:
    TnSujeitoContaRateioRest() : TnSujeitoObservado(TnTipoSujeito::ContaRateioRest) {}
};

class TnSujeitoCfgFinanceiro : public TnSujeitoObservado
{
  public:
    TnSujeitoCfgFinanceiro() : TnSujeitoObservado(TnTipoSujeito::CfgFinanceiro) {}
};

// Instalments of an office: FinalidadeAcerto 1 receivables, 2 payables.
class TnSujeitoContaRecPag : public TnSujeitoObservado
{
  public:
    TnSujeitoContaRecPag() : TnSujeitoObservado(TnTipoSujeito::ContaRecPag) {}
    int FinalidadeAcerto = 0;
};
