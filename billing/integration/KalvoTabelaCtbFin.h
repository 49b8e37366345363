// The accounting tables of billing: accounts with history and complement template (TABELACTBFIN), and the
// links of services, plan accounts and cash accounts to them; entity modules and browses.
#pragma once

#include "framework/modules/DMClientDataSet.h"

// The active office's rows only, and the active office proposed for a new row.
void KalvoFiltrarEscritorioAtivo(QString &sql, QVariantList &params);
void KalvoProporEscritorioAtivo(TnDMClientDataSet &dm);

template <class T> class TKalvoDMDoEscritorio : public TnDM<T>
{
  public:
    void PadroesContexto() override
    {
        TnDMClientDataSet::PadroesContexto();
        KalvoProporEscritorioAtivo(*this);
    }
    void PrepararSQL(QString &sql, QVariantList &params) override
    {
        TnDMClientDataSet::PrepararSQL(sql, params);
        KalvoFiltrarEscritorioAtivo(sql, params);
    }
};

// The complement macros, as the complement field offers them and the "Macros" button's menu lists them.
QStringList KalvoMacrosComplemento();
QStringList KalvoItensMenuMacros();

class TKalvoDMTabelaCtbFin : public TnDM<TKalvoDMTabelaCtbFin>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;CODIGOTABCTBFIN"); }
    void PadroesContexto() override;
    void ValidarDado() override;
    // "Macros" (F6), while the complement is typed: the menu of macros, the chosen one appended to it.
    void DepoisConfigurar(TnFormModel &form) override;
    // The description of the history code of the current row (empty when none).
    Q_INVOKABLE QString DescricaoHistorico() const;
    // Appends the macro of the menu item `indice` (0-based) to the complement.
    Q_INVOKABLE void InserirMacro(int indice);
};

class TKalvoDMServicoEscritCtb : public TKalvoDMDoEscritorio<TKalvoDMServicoEscritCtb>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;CODIGOSERVICOESCRIT"); }
    void ValidarDado() override;
};

class TKalvoDMTabelaCtbFinCaixaPlano : public TKalvoDMDoEscritorio<TKalvoDMTabelaCtbFinCaixaPlano>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;CODIGOTABCTBFIN;CODIGOCAIXAPLANO"); }
    void ValidarDado() override;
};

class TKalvoDMTabelaCtbFinCaixaConta : public TKalvoDMDoEscritorio<TKalvoDMTabelaCtbFinCaixaConta>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;CODIGOCAIXACONTA"); }
};

class TKalvoDCTabelaCtbFin : public TnDM<TKalvoDCTabelaCtbFin>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;CODIGOTABCTBFIN"); }
};

class TKalvoDCServicoEscritCtb : public TKalvoDMDoEscritorio<TKalvoDCServicoEscritCtb>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;CODIGOSERVICOESCRIT"); }
};

class TKalvoDCTabelaCtbFinCaixaPlano : public TKalvoDMDoEscritorio<TKalvoDCTabelaCtbFinCaixaPlano>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;CODIGOTABCTBFIN;CODIGOCAIXAPLANO"); }
};

class TKalvoDCTabelaCtbFinCaixaConta : public TKalvoDMDoEscritorio<TKalvoDCTabelaCtbFinCaixaConta>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;CODIGOCAIXACONTA"); }
};
