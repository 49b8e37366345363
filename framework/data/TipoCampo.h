// From a declared column to a dataset field: the one place that maps column types to field types.
#pragma once

#include "framework/data/Fields.h"
#include "framework/data/Schema.h"

#include <QString>
#include <QStringList>

class TnClientDataSet;

// The field type that holds a column of this type.
TnFieldType nTipoCampo(TnColType type);
// The field definition of a column: name, type, text size or NUMERIC precision and scale.
TnFieldDef nDefinicaoCampo(const TnColumnDef &col);

// Gives `ds` (closed, without records) the fields of the declared table `tabela`:
// every column in declaration order, or only `colunas` in the order given. Fields
// get the column's size, precision and scale, and Required from NOT NULL. Throws
// EnException for an undeclared table or column. The dataset is left closed.
void nEstruturaDaTabela(TnClientDataSet &ds, const QString &tabela, const QStringList &colunas = {});
