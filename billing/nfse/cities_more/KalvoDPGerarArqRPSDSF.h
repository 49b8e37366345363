// The RPS lot of NFS-e system 7 (DSF): one ReqEnvioLoteRPS with one RPS per invoice, each carrying the SHA-1 digest
// of its fixed-width summary, written in ISO-8859-1 as "<CPF/CNPJ>_<lot>.xml" to the DSF component's folder of
// generated lots (a copy in the chosen folder), then signed and sent by the component (TnComponenteNFSeDsf). The
// accepted lot is recorded with the city's lot number and consulted; a refusal, a failed exchange or an unreadable
// answer records nothing and leaves the office's lot number where it was.
#pragma once

#include "billing/nfse/core/KalvoGerarArqRPS.h"

class TKalvoDPGerarArqRPSDSF : public TKalvoGerarArqRPS
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void Executar() override;

    // The full path of the lot file written by the last run.
    QString FPathArquivoGerado;

    static QStringList PegarTiposBairro();
    // The first neighbourhood type found anywhere in the text, and the text after it (untrimmed); "BAIRRO" and the
    // whole text when none is.
    static void ExtrairTipoBairroENomeBairro(const QString &bairro, QString &tipo, QString &nome);
    // The federal municipality code as an integer; false when it is empty or not a number.
    static bool ExtrairCodigoSIAFI(const QString &codigoFederal, int &codigo);
    static QString FormatarDateTimeParaXML(const QDateTime &d);
    static QString retirarAcentosEUpperCase(const QString &s);
    // SHA-1 of the text in ISO-8859-1, 40 lower-case hexadecimal digits.
    static QString CalcularHashSHA1(const QString &texto);

  private:
    // Builds the RPS of the current invoice; answers its markup and adds its total to `soma`.
    QString MontarRps(int posicao, Decimal &soma, QString &municipioPrestacao);
    void GerarNFSE(const QString &certificado, const QString &cpfCnpj, const QString &codCidade, int lote);
};
