// Tax-transparency text templates: the entity, its browse and the browse that tells plain templates from those
// with macros.
#pragma once

#include "framework/modules/DMClientDataSet.h"

class TnDMConexao;

// The SQL expression of a template's kind over the text column `coluna`: 0 when
// the text holds "[" or "]" (a template with macros), 1 otherwise (plain text).
QString KalvoSQLTipoLeiTransparencia(const QString &coluna);
// The kind of the stored template `codigo` (0 as well when there is none).
int KalvoTipoLeiTransparencia(int codigo, TnDMConexao *con = nullptr);

class TKalvoDMLeiTransparencia : public TnDM<TKalvoDMLeiTransparencia>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOLEITRANSP"); }

    // The macros the template editor offers, "Caption [Token]", sorted.
    static QStringList Macros();
    // Appends the macro the user picks to the template's text.
    Q_INVOKABLE void nClientDataSetDESCRLEITRANSPDefIntButtonClick();
};

class TKalvoDCLeiTransparencia : public TnDM<TKalvoDCLeiTransparencia>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOLEITRANSP"); }
};

// The templates with their kind in the hidden column TIPO.
class TKalvoDCLeiTransparenciaTipo : public TnDM<TKalvoDCLeiTransparenciaTipo>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOLEITRANSP"); }
    void DataModuleCreate() override;
};
