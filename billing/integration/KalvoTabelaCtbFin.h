// The accounting tables of billing: accounts with history and complement template (TABELACTBFIN), and the
// links of services, plan accounts and cash accounts to them; entity modules and browses.
#pragma once

#include "framework/modules/DMClientDataSet.h"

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
    // The description of the history code of the current row (empty when none).
    Q_INVOKABLE QString DescricaoHistorico() const;
    // Appends the macro of the menu item `indice` (0-based) to the complement.
    Q_INVOKABLE void InserirMacro(int indice);
};

class TKalvoDMServicoEscritCtb : public TnDM<TKalvoDMServicoEscritCtb>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;CODIGOSERVICOESCRIT"); }
    void PadroesContexto() override;
    void PrepararSQL(QString &sql, QVariantList &params) override;
    void ValidarDado() override;
};

class TKalvoDMTabelaCtbFinCaixaPlano : public TnDM<TKalvoDMTabelaCtbFinCaixaPlano>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;CODIGOTABCTBFIN;CODIGOCAIXAPLANO"); }
    void PadroesContexto() override;
    void PrepararSQL(QString &sql, QVariantList &params) override;
    void ValidarDado() override;
};

class TKalvoDMTabelaCtbFinCaixaConta : public TnDM<TKalvoDMTabelaCtbFinCaixaConta>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;CODIGOCAIXACONTA"); }
    void PadroesContexto() override;
    void PrepararSQL(QString &sql, QVariantList &params) override;
};

class TKalvoDCTabelaCtbFin : public TnDM<TKalvoDCTabelaCtbFin>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;CODIGOTABCTBFIN"); }
};

class TKalvoDCServicoEscritCtb : public TnDM<TKalvoDCServicoEscritCtb>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;CODIGOSERVICOESCRIT"); }
    void PrepararSQL(QString &sql, QVariantList &params) override;
};

class TKalvoDCTabelaCtbFinCaixaPlano : public TnDM<TKalvoDCTabelaCtbFinCaixaPlano>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;CODIGOTABCTBFIN;CODIGOCAIXAPLANO"); }
    void PrepararSQL(QString &sql, QVariantList &params) override;
};

class TKalvoDCTabelaCtbFinCaixaConta : public TnDM<TKalvoDCTabelaCtbFinCaixaConta>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;CODIGOCAIXACONTA"); }
    void PrepararSQL(QString &sql, QVariantList &params) override;
};
