// DARF slips of federal taxes: the slip's data, its collection bar code and digitable line, the engine that emits
// slips as PDF files or on a printer, and the sources of the debits (withheld IRRF; withheld PIS, COFINS and CSLL)
// of the offices' invoices.
#pragma once

#include "framework/core/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

class TnpqPowerParam;

namespace NDarf
{

// One slip (boxes 01 to 10 of the form).
struct TnDadosSicalc {
    int Sequencia = 0;
    QString Nome, Telefone;
    QDate PeriodoApuracao;
    QString InscricaoFederal; // box 03
    int CodigoReceita = 0;    // box 04
    QString Referencia;       // box 05
    QDate Vencimento;
    Decimal Principal, Multa, Juros;
    QDate DataInicial;
    QString OBS;
    int PeriodoDCTF = 0;
    QDateTime DataBase;
    int Ajuste1 = 0, Ajuste2 = 1;
    Decimal Total() const { return Principal + Multa + Juros; }
};

// Identification of the collecting body in the bar code (positions 16 to 19). FEBRABAN's collection layout
// (version 04) gives these four positions to a code FEBRABAN assigns per body, published to the banks, not in the
// layout itself; the federal revenue's free field is set by its own act for the collecting network. "0064" is
// kept until the office confirms the code its bank expects: the slip's digits, check digits and reading back do
// not depend on it.
inline constexpr const char *kOrgaoReceitaFederal = "0064";

// The 44-digit collection bar code of a slip: "8" (collection), segment "5" (government bodies), "6" (effective
// value, modulo-10 digits), the general check digit, the total in cents (11), the collecting body (4), and the
// free field: revenue code (4), taxpayer registration (14), due date as yyMMdd (6) and the DCTF period kind (1).
// Throws EnException for a slip whose pieces do not fit.
QString CodigoBarras(const TnDadosSicalc &d);
// The digitable line: the code in four blocks of 11 digits, each followed by "-" and its modulo-10 digit.
QString LinhaDigitavel(const QString &codigoBarras);

class TnSicalc
{
  public:
    explicit TnSicalc(bool pdf) : FPdf(pdf) {}
    // When set (the default), a slip without taxpayer registration, revenue code or value is refused.
    void SetValidar(bool v) { FValidar = v; }
    // Where PDF files go (created when missing).
    void SetPasta(const QString &pasta) { FPasta = pasta; }
    // Takes one debit; throws EnException naming the problem when the slip cannot be made.
    void AddDebito(const TnDadosSicalc &d);
    // PDF mode: the debits taken so far go into one file named after the taxpayer and `sequencia`.
    void AcumulouQuebraCNPJ(const QString &texto, int sequencia);
    // Printer mode: every debit taken, one slip per page, on the named printer (empty: the default one).
    void Emitir(const QString &impressora);
    const QStringList &Arquivos() const { return FArquivos; }
    // The pause between commands to the printer, as a multiplier (1 to 10).
    static void AlterarIndiceTempo(int indice);
    static int IndiceTempo();

  private:
    QString Html(const QList<TnDadosSicalc> &debitos) const;
    bool FPdf;
    bool FValidar = true;
    QString FPasta;
    QList<TnDadosSicalc> FDebitos;
    QStringList FArquivos;
};

// One debit as the sources deliver it.
struct TnLinhaDarf {
    int CODIGOESCRIT = 0, CODIGOCLIENTE = 0;
    QString VALOR1NOME, VALOR1TELEFONE;
    QDate VALOR2;
    QString VALOR3;
    int VALOR4 = 0;
    int VARIACAOIMPOSTO = 0;
    QString VALOR5;
    QDate DATAVENCIMENTO;
    Decimal VALOR7, VALOR8, VALOR9;
    QDate DATAEMISSAO;
    QString TEXTOCOMPL1;
};

// The debits of the offices' invoices in the panel's period, offices and clients (pDataInicial, pDataFinal,
// pCodigoEscrit, pCodigoCliente, pOrdem): per office, client, month of issue and tax code and variation, the
// withheld amounts of the invoices not cancelled, due on the 20th of the following month.
class TnOrigemDarf
{
  public:
    TnOrigemDarf(int modo, TnpqPowerParam &painel, bool pisCofinsCsll);
    void Executar();
    const QVector<TnLinhaDarf> &Linhas() const { return FLinhas; }

  private:
    TnpqPowerParam &FPainel;
    bool FPisCofinsCsll;
    QVector<TnLinhaDarf> FLinhas;
};
class TnOrigemDarfIRRF : public TnOrigemDarf
{
  public:
    TnOrigemDarfIRRF(int modo, TnpqPowerParam &painel) : TnOrigemDarf(modo, painel, false) {}
};
class TnOrigemDarfPISCOFINSCSLL : public TnOrigemDarf
{
  public:
    TnOrigemDarfPISCOFINSCSLL(int modo, TnpqPowerParam &painel) : TnOrigemDarf(modo, painel, true) {}
};

} // namespace NDarf

namespace NDarf
{
// The installed printers, in the system's order.
QStringList Impressoras();
// The combo values of a printer list: "name=index;" per printer (index over the whole list), leaving out PDF
// writers whose name holds "PDFCREATOR" or "BIO PDF" in any letter case.
QString ValoresImpressoras(const QStringList &impressoras);
} // namespace NDarf
