// The reports of bank collection runs: what a remittance file carries ("KalvoRRRemessa") and what a return file
// read and posted ("KalvoRRRetorno"), laid out for the viewer or a PDF; and how a run offers them.
#pragma once

#include "framework/modules/PowerParam.h"
#include "framework/modules/Relatorios.h"
#include "framework/reports/DocumentoRelatorio.h"

#include <QStringList>

class TnClientDataSet;

// A report over the record set of one run. The process sets the panel values it printed with (SetParametro: the
// texts its editors show, by alias) and hands the record set over typed (SetDados); Montar lays the document out.
class TKalvoRRCobranca : public TnRelatorio
{
    Q_OBJECT
  public:
    void SetDados(TnClientDataSet *dados) { FDados = dados; }
    TnClientDataSet *Dados() const { return FDados; }
    virtual TnDocumentoRelatorio Montar() const = 0;

  protected:
    // The parameter's text, empty when not set.
    QString P(const char *alias) const;
    // A two-column table of the options that are set: caption, value.
    QString TabelaOpcoes(const QList<std::pair<QString, QString>> &opcoes) const;

  private:
    TnClientDataSet *FDados = nullptr;
};

// The titles of a remittance: document, payer, dates, nosso número and value, with the count and the total.
class TKalvoRRRemessa : public TKalvoRRCobranca
{
    Q_OBJECT
  public:
    TnDocumentoRelatorio Montar() const override;
};

// The lines of a return: for each paid line its document, nosso número, date, amounts and what became of it, the
// totals, then the errors of the file (parameter "pErros": the lines that could not be read, with their numbers).
// Parameter "pPostou" false: the lines were read and listed only.
class TKalvoRRRetorno : public TKalvoRRCobranca
{
    Q_OBJECT
  public:
    TnDocumentoRelatorio Montar() const override;
};

// What became of a return row, by its status (TKalvoDMRemessa::Status); `postou` false when nothing was posted.
QString KalvoTextoStatusRetorno(int status, bool postou = true);

// Offers the report after a run that wrote or read something: written to the PDF of the parameter `aliasPdf` when
// one is given; else, in a run started from a window, the question `pergunta` ("Sim"/"Não") and on "Sim" the
// viewer; a run without a window skips it (it never asks there). What happened is added to the message tree.
void KalvoOferecerRelatorio(TnDMPowerParam &processo, const TnDocumentoRelatorio &documento, const QString &pergunta,
                            const QString &aliasPdf = QStringLiteral("pArquivoRelatorio"));
// The panel's "Relatório em PDF" (pArquivoRelatorio) that KalvoOferecerRelatorio reads; `quem` names the run in its
// hint ("da remessa").
TnpqParamDef KalvoParamArquivoRelatorio(int posicao, const QString &quem);
// Whether KalvoOferecerRelatorio will do anything with a report: a PDF was named or someone can be asked. A run
// without a window and without a PDF skips building it (a return's report holds a line per title).
bool KalvoRelatorioSeraUsado(TnDMPowerParam &processo, const QString &aliasPdf = QStringLiteral("pArquivoRelatorio"));
