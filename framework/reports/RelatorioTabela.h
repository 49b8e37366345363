// A report made of one table: a title, a few lines under it (period, filters) and rows of cells, some of them
// heading rows that span the table. The consultations print their grid through it.
#pragma once

#include "framework/reports/DocumentoRelatorio.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

struct TnColunaRelatorio {
    QString Titulo;
    bool Direita = false; // numbers: right-aligned
    int Largura = 0;      // percent of the page width; 0 leaves it to the layout
};

struct TnLinhaRelatorio {
    QStringList Celulas;  // one per column; a heading row shows only its first cell across the table
    bool Titulo = false;  // a heading row: bold on a light green background
    bool Negrito = false; // a row in bold (totals, opening balances)
};

// Shows `documento` in the program's viewer under the name `relatorio` with its parameters; without a viewer
// (a run without windows) the person is told so.
void nMostrarRelatorio(const TnDocumentoRelatorio &documento, const QVariantMap &parametros, const QString &relatorio);

TnDocumentoRelatorio nRelatorioTabela(const QString &titulo, const QStringList &subtitulos,
                                      const QList<TnColunaRelatorio> &colunas, const QList<TnLinhaRelatorio> &linhas);

// What the consultations print of a grid cell: nothing for a null value, a date as "dd/MM/yyyy", anything else as
// its text.
QString nTextoRelatorio(const QVariant &valor);
// The line under a consultation's title: "Período: 01/03/2026 a 31/03/2026".
QString nPeriodoRelatorio(const QDate &inicial, const QDate &final_);
// Shows a consultation's printed grid under the name `relatorio` (nMostrarRelatorio) with the parameters every
// consultation passes ("ReportFor" 1, the period as "pDataInicial"/"pDataFinal" in "dd/MM/yyyy", the office as
// "pCODIGOESCRIT") and its own `outros`.
void nMostrarConsulta(const TnDocumentoRelatorio &documento, const QString &relatorio, const QDate &inicial,
                      const QDate &final_, const QVariant &escritorio, const QVariantMap &outros);
